#include "BackgroundPictureFile.h"

#include "CBmpFileDialog.h"
#include "CDib.h"
#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/MessageBox.h"

#include <QFile>
#include <QFileInfo>


namespace {

// Linux names are case-sensitive: the same file is the same canonical path.
bool isSameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// A copy that fails half-way leaves the old picture whole.
bool copyOver(QFile &source, const QString &target)
{
    const QByteArray bytes = source.readAll();
    return bytes.size() == source.size() && AtomicFile::replace(target, bytes);
}

} // namespace

bool BackgroundPictureFile::ChooseAndReplace(QWidget *parent, const QString &target, const QString &title)
{
    const QString chosen = CBmpFileDialog::Choose(parent, title, target);
    if (chosen.isEmpty() || isSameFile(chosen, target))
        return false;
    QFile source;
    const BoundedFile::Status status = BoundedFile::open(source, chosen, CDib::kMaxFileBytes);
    if (status != BoundedFile::Unreadable && !BoundedFile::report(status, chosen, CDib::kMaxFileBytes))
        return false;
    if (status == BoundedFile::Unreadable || !copyOver(source, target)) {
        ShowMessage(QStringLiteral("拷贝文件失败！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    return true;
}
