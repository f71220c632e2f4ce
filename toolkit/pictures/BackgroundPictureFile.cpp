#include "BackgroundPictureFile.h"

#include "CBmpFileDialog.h"
#include "CDib.h"
#include "core/BoundedFile.h"
#include "core/MessageBox.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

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

// Copies through a file beside the target that then replaces it, so that a
// copy that fails half-way leaves the old picture whole.
bool copyOver(QFile &source, const QString &target)
{
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    QFile copy(part);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(source.readAll()) != source.size() || !copy.flush()) {
        copy.remove();
        return false;
    }
    copy.close();
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error) {
        QFile::remove(part);
        return false;
    }
    return true;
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
