/*
 * Carries a report tree's path over the clipboard together with the name of its database, and
 * turns it back into a copy inside the target database. Copy puts both on the clipboard;
 * PasteClipboard takes them off and hands them to Paste, which checks the paths before it opens
 * the source. From there a structure goes to CBbDirItem::CopyStructure, while a whole report is
 * copied under a new number inside a transaction.
 */
#include "BbTreePaste.h"

#include "BbTreePath.h"
#include "CBbDirItem.h"
#include "CTqbbData.h"
#include "CTqbbDataStore.h"
#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "db/CDatabase.h"
#include "db/ScopedTransaction.h"
#include "db/SiblingDatabase.h"
#include "toolkit/lists/ControlClipboardText.h"

namespace {

void RefusePaste(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
}

} // namespace

// A list of the databases, or a database, that could not be read is told
// by its own box alone; a name the data source does not hold by the paste.
CDatabase *BbTreePaste::SourceDatabase(const QString &identity, CDatabase *treeDatabase, CDatabase &opened)
{
    if (CDatabase *source = SiblingDatabase::Open(identity, treeDatabase, opened, SiblingDatabase::Failure::Told))
        return source;
    ActionNotice::ShowWorkFailure(QStringLiteral("打开源数据库：") + identity + QStringLiteral(" 失败！"));
    return nullptr;
}

bool BbTreePaste::Paste(bool structure, const QStringList &copied, const QString &identity, const QStringList &target,
                        CDatabase *treeDatabase, QStringList &pasted, BbEntryAsRead *asRead)
{
    // A structure needs a source and a target path; a whole report needs exactly one element, so
    // "5" passes and "5", "3" is refused because it names a child table. The target is not looked
    // at for a whole report.
    const bool shape = structure ? !copied.isEmpty() && !target.isEmpty() : copied.size() == 1;
    if (!shape || !BbTreePath::IsSoundPath(copied) || (structure && !BbTreePath::IsSoundPath(target))
        || !treeDatabase || !treeDatabase->IsOpen())
        return false;
    int sourceNo = 0;
    QString sourceSub;
    BbTreePath::ParsePath(copied, sourceNo, sourceSub);
    // `source` may point to this object, so it has to live until the copy is done.
    CDatabase opened;
    CDatabase *source = SourceDatabase(identity, treeDatabase, opened);
    if (!source)
        return false;
    if (structure) {
        int targetNo = 0;
        QString targetSub;
        BbTreePath::ParsePath(target, targetNo, targetSub);
        pasted = target;
        return CBbDirItem::CopyStructure(sourceNo, sourceSub, targetNo, targetSub, treeDatabase, source, asRead);
    }
    // A header that could not be read was told by its box.
    CTqbbData header;
    // Three outcomes: true goes on, false means the row is gone and is told here, and an empty
    // result leaves silently.
    const std::optional<bool> found = ReportRows(source).ReadBbInfoRow(header, sourceNo);
    if (found == false)
        RefusePaste(QStringLiteral("源报表已不存在！"));
    if (found != true)
        return false;
    // Pastes of the same report at once would take the same new number.
    ScopedTransaction transaction(treeDatabase);
    int newNo = -1;
    bool taken = false;
    // The numbers are locked before CopyReport picks the new one; the && skips the copy when the
    // lock fails.
    const bool ok = CTqbbDataStore(treeDatabase).LockNumbers(transaction)
        && CBbDirItem::CopyReport(sourceNo, newNo, treeDatabase, source, &taken);
    // Set even when the copy failed, so `pasted` means something only after a true result.
    BbTreePath::MakePath(pasted, newNo, QString());
    if (transaction.Finish(ok))
        return true;
    if (taken)
        RefusePaste(QStringLiteral("表号%1在粘贴时已被其他工作站占用，没有粘贴，请再粘贴一次。").arg(newNo));
    return false;
}

QString BbTreePaste::ClipboardFormat()
{
    return ControlClipboardText::Format(kClipboardFormat);
}

bool BbTreePaste::CanPaste()
{
    return ControlClipboardText::IsAvailable(ClipboardFormat());
}

bool BbTreePaste::Copy(const QStringList &path, CDatabase *db, QWidget *owner)
{
    ControlClipboardText text;
    text.identity = db->GetDatabaseName();
    text.lines = path;
    return text.Put(ClipboardFormat(), owner);
}

bool BbTreePaste::PasteClipboard(bool structure, const QStringList &target, CDatabase *treeDatabase, QWidget *owner,
                                 QStringList &pasted, BbEntryAsRead *asRead)
{
    const std::optional<ControlClipboardText> copied = ControlClipboardText::Take(ClipboardFormat(), owner);
    // The && keeps an empty result from being dereferenced.
    return copied && Paste(structure, copied->lines, copied->identity, target, treeDatabase, pasted, asRead);
}
