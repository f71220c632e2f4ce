/*
 * Replaces a picture file with one the user picks. ChooseAndReplace() reads the chosen file into
 * memory once, tries those bytes with the requested reader, and only then writes the same bytes
 * over the target, so what was tested is what is stored.
 */
#include "BackgroundPictureFile.h"

#include "CBmpFileDialog.h"
#include "CDib.h"
#include "CDibImage.h"
#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/MessageBox.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

// Linux names are case-sensitive: the same file is the same canonical path.
bool isSameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // canonicalFilePath() resolves links but is empty for a missing file, so two missing files
    // would look equal; absolute paths are compared then.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

bool readWhole(QFile &source, QByteArray &bytes)
{
    bytes = source.readAll();
    // readAll() has no error result, so a failed read shows as a size mismatch.
    return bytes.size() == source.size();
}

} // namespace

bool BackgroundPictureFile::IsReadable(const QByteArray &bytes, const QString &path, Reader reader)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // CDib::Read() shows its own message, while CDibImage only records a reason that has to be
    // shown here.
    if (reader == FramePicture) {
        CDib picture;
        return picture.Read(buffer);
    }
    CDibImage picture;
    if (picture.Read(&buffer))
        return true;
    ShowMessage(QStringLiteral("“%1”不能作为背景图案：%2！\n原来的背景图案未改变。").arg(path, picture.LastReason()),
                MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

// A copy that fails half-way leaves the old picture whole.
bool BackgroundPictureFile::ChooseAndReplace(QWidget *parent, const QString &target, const QString &title,
                                             Reader reader)
{
    const QString chosen = CBmpFileDialog::Choose(parent, title, target);
    if (chosen.isEmpty() || isSameFile(chosen, target))
        return false;
    QFile source;
    const BoundedFile::Status status = BoundedFile::open(source, chosen, CDib::kMaxFileBytes);
    // An unreadable file skips report() and gets the copy message below instead.
    if (status != BoundedFile::Unreadable && !BoundedFile::report(status, chosen, CDib::kMaxFileBytes))
        return false;
    QByteArray bytes;
    if (status == BoundedFile::Unreadable || !readWhole(source, bytes)) {
        ShowMessage(QStringLiteral("拷贝文件失败！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (!IsReadable(bytes, chosen, reader))
        return false;
    if (!AtomicFile::replace(target, bytes)) {
        ShowMessage(QStringLiteral("拷贝文件失败！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    return true;
}
