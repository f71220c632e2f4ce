// The report document's saving: in place or under a new number or file,
// into the database or the report files, and as a text of parent texts.
#include "CTqbbDoc.h"

#include "CTqbbDataStore.h"
#include "ReportFileBatch.h"
#include "ReportImageMerge.h"
#include "core/AtomicFile.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/CFilePathTool.h"
#include "util/FileToken.h"
#include "util/TextUtil.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr QChar kPartSeparator = QChar(1);
constexpr int kChildPart = 3;
// The parameter group that counts the saves of each report (item: the
// report number, value: the count).
constexpr int kSaveStampGroup = 9304;

QString CellPart(const QString &cell, int part)
{
    return GetDelimitedField(cell, part, kPartSeparator, QChar());
}

QString VisibleText(const QString &text)
{
    QString visible = text;
    int width = Gbk::byteWidth(text);
    CFilePathTool::CutTextToWidth(visible, width);
    return visible;
}

bool IsBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

} // namespace

QString CTqbbDoc::WithoutChildText(const QString &cell)
{
    qsizetype at = -1;
    for (int i = 0; i < kChildPart; ++i) {
        at = cell.indexOf(kPartSeparator, at + 1);
        if (at < 0)
            return cell;
    }
    return cell.left(at + 1);
}

bool CTqbbDoc::DoFileSave()
{
    if (m_bInDatabase) {
        const int headers =
            SelectLong(Database(), QStringLiteral("Select Count(*) From bbInfo Where nNo=%1").arg(nNo));
        return DoSave(QString(), headers >= 1 ? nNo : -1);
    }
    if (!m_bIsChild) {
        const QFileInfo file(pathName());
        if (!file.exists() || !file.isWritable())
            return DoSave(QString(), -1);
    }
    return DoSave(m_strParentPath, -1);
}

bool CTqbbDoc::DoSave(const QString &path, int number)
{
    if (m_bReadOnly) {
        ShowMessage(QStringLiteral("以只读方式打开的报表，不予存盘！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (m_bSavedInOtherWindow && SavesInPlace(path, number) && !TakeOtherWindowSave())
        return false;
    return m_bInDatabase ? SaveToDatabase(number) : SaveIntoFiles(path);
}

bool CTqbbDoc::SavesInPlace(const QString &path, int number) const
{
    return IsSavedInPlace() && (m_bInDatabase ? number == nNo : !path.isEmpty());
}

// The window shows the report as it is saved: the other window's save with
// this one's changes. The saved image becomes the other window's save, so
// that only this window's changes are written over it.
bool CTqbbDoc::TakeOtherWindowSave()
{
    const ReportImageMerge merged(m_saved, m_current, m_otherWindowSave);
    if (!merged.Overwritten().isEmpty()) {
        const QString question = QStringLiteral("该报表在本窗口修改以后已在本机的另一个窗口中保存过。\n\n"
                                                "存盘将以本窗口的修改覆盖另一个窗口保存的：\n    %1\n\n覆盖吗？")
                                     .arg(merged.Overwritten().join(QStringLiteral("\n    ")));
        if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES)
            return false;
    }
    const ReportImageMerge stored(m_saved, m_saved, m_otherWindowSave);
    const QList<RowColChange> changes = m_rowColChanges;
    LoadImage(merged.Result());
    m_rowColChanges = changes;
    setModified(true);
    m_saved = stored.Result();
    m_saved.Variables() = stored.Result().Variables();
    m_bSavedInOtherWindow = false;
    m_otherWindowSave = CTqbbData();
    return true;
}

bool CTqbbDoc::OverwriteOtherWorkstationsSave(const CTqbbData &stored) const
{
    if (stored.nRowNum != m_saved.nRowNum || stored.nColNum != m_saved.nColNum) {
        ShowMessage(QStringLiteral("该报表在打开以后已被其他工作站增删过行、栏，本窗口的修改不能存盘：请关闭本窗口，"
                                   "重新打开该报表后再修改。"),
                    MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    return ShowMessage(QStringLiteral("该报表在打开以后已被其他工作站保存过，覆盖吗？"), MsgButtons::YesNo,
                       MsgIcon::Question)
        == IDYES;
}

bool CTqbbDoc::SaveToDatabase(int number)
{
    m_bOnlyChanged = true;
    if (number < 0) {
        QString name = m_current.sNa;
        int newNumber = -1;
        QString subNumber;
        if (!RunSaveDialog(m_bIsChild ? SaveParentAndChild : SaveParent, name, newNumber, subNumber))
            return false;
        m_current.sNa = name;
        nNo = newNumber;
        if (m_bIsChild)
            sSubNo = subNumber;
        m_bOnlyChanged = false;
    } else if (!m_rowColChanges.isEmpty()) {
        CWaitBox wait;
        const bool saved = RestructureAndSave();
        if (saved)
            TakeSavedImage();
        m_bOnlyChanged = true;
        return saved;
    } else {
        nNo = number;
    }
    return WriteToDatabase();
}

int CTqbbDoc::ReadSaveStamp(bool *read) const
{
    CTqDbRd rd(1, 0, 0, Database());
    const bool opened = rd.Open(QStringLiteral("Select CAST(CsVal AS INT) From SysCsTab Where Cs=%1 And CsN=%2")
                                    .arg(kSaveStampGroup)
                                    .arg(nNo));
    if (read)
        *read = opened;
    return opened && !rd.IsEOF() ? rd.m_lValues[0] : 0;
}

// Taken under the report's lock, so the counter read is the last save's.
int CTqbbDoc::TakeSaveStamp() const
{
    CDatabase *db = Database();
    int counted = 0;
    if (!ExecSqlRowCount(db,
                         QStringLiteral("Update SysCsTab Set CsVal=CAST(CAST(CsVal AS INT)+1 AS varchar(20)) "
                                        "Where Cs=%1 And CsN=%2")
                             .arg(kSaveStampGroup)
                             .arg(nNo),
                         counted))
        return -1;
    if (counted == 0)
        return ExecSql(db, QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(%1,%2,'','1')")
                               .arg(kSaveStampGroup)
                               .arg(nNo))
            ? 1
            : -1;
    CTqDbRd rd(1, 0, 0, db);
    if (!rd.Open(QStringLiteral("Select CAST(CsVal AS INT) From SysCsTab Where Cs=%1 And CsN=%2")
                     .arg(kSaveStampGroup)
                     .arg(nNo))
        || rd.IsEOF())
        return -1;
    return rd.m_lValues[0];
}

// Only the groups that differ from the saved image are written, and only
// while that image is what the database holds for this report: after a
// save to files or under another number it is not, and the whole report
// goes in. A report that another workstation saved since this one read it
// is overwritten only when the operator agrees, and then as a whole.
bool CTqbbDoc::WriteToDatabase(bool restructure)
{
    CWaitBox wait;
    CDatabase *db = Database();
    const bool inPlace = IsSavedInPlace();
    bool onlyChanged = m_bOnlyChanged && inPlace && !restructure && !m_bSavedInOtherWindow;
    m_bOnlyChanged = true;
    int accepted = m_nSaveStamp;
    const CTqbbDataStore store(db);
    for (;;) {
        ScopedTransaction transaction(db);
        if (!store.LockReport(transaction, nNo)) {
            transaction.Finish(false);
            return false;
        }
        // The stamp is written with the report or not at all.
        const int stamp = TakeSaveStamp();
        if (stamp < 0) {
            transaction.Finish(false);
            return false;
        }
        if (inPlace && stamp != accepted + 1) {
            CTqbbData stored = m_saved;
            store.ReadBbInfo(stored, nNo);
            transaction.Finish(false);
            if (!OverwriteOtherWorkstationsSave(stored))
                return false;
            accepted = stamp - 1;
            onlyChanged = false;
            continue;
        }
        if (restructure) {
            QString name;
            const int error = RestructureDatabaseChildren(store, name);
            if (error != 0) {
                transaction.Finish(false);
                wait.Hide();
                ReportRestructureError(name, error);
                return false;
            }
        }
        const bool saved = store.SaveChangesToDb(m_current, m_saved, onlyChanged, nNo, sSubNo);
        if (!transaction.Finish(saved))
            return false;
        m_nSaveStamp = stamp;
        break;
    }
    AfterDatabaseSave();
    TakeSavedImage();
    ShareSave(m_nSaveStamp);
    return true;
}

void CTqbbDoc::AfterDatabaseSave()
{
    ShowSavedReport();
    SetPathName(QString(), true);
}

// A table saved under a new file name becomes a parent report there; a
// failed save keeps the files and the state it had.
bool CTqbbDoc::SaveIntoFiles(const QString &path)
{
    if (path.isEmpty()) {
        const QString chosen = ChooseSaveFile(QString(), QStringLiteral("Vorlan报表文件(*.KRZ)"), QStringLiteral("KRZ"));
        if (chosen.isEmpty())
            return false;
        if (CFilePathTool::GetExtension(chosen) != QStringLiteral("KRZ")) {
            ShowMessage(QStringLiteral("无效的文件名。"), MsgButtons::Ok, MsgIcon::Warning);
            return false;
        }
        const QString parentPath = m_strParentPath;
        const int editState = m_nEditState;
        const bool child = m_bIsChild;
        m_strParentPath = chosen;
        m_nEditState = EditParentText;
        m_bIsChild = false;
        if (SaveTable())
            return true;
        m_strParentPath = parentPath;
        m_nEditState = editState;
        m_bIsChild = child;
        return false;
    }
    if (!m_rowColChanges.isEmpty()) {
        CWaitBox wait;
        const bool saved = RestructureAndSave();
        if (saved) {
            TakeSavedImage();
            ShareSave(m_nSaveStamp);
        }
        m_bOnlyChanged = true;
        return saved;
    }
    return SaveTable();
}

bool CTqbbDoc::SaveTable()
{
    if (m_bInDatabase)
        return WriteToDatabase();
    CWaitBox wait;
    const bool saved = SaveToFiles(true);
    if (saved) {
        TakeSavedImage();
        ShareSave(m_nSaveStamp);
    }
    m_bOnlyChanged = true;
    return saved;
}

bool CTqbbDoc::SaveToFiles(bool withParent)
{
    ReportFileBatch files(m_strParentPath);
    return !m_bReadOnly && BeginFileSave(files) && SaveFilesWith(files, withParent);
}

// The stamp is read under the batch's marker, so no other save of the
// report's files comes between the check and this save.
bool CTqbbDoc::BeginFileSave(ReportFileBatch &files)
{
    const bool inPlace = IsSavedInPlace();
    int accepted = m_nSaveStamp;
    while (files.Begin()) {
        if (!inPlace || files.Stamp() == accepted)
            return true;
        accepted = files.Stamp();
        CTqbbData stored = m_saved;
        if (QFileInfo::exists(m_strParentPath))
            stored.OpenFile(m_strParentPath);
        files.GiveUp();
        if (!OverwriteOtherWorkstationsSave(stored))
            return false;
    }
    return false;
}

// The table's own files go into the batch after whatever the caller put
// there, so they win over an older version of the same file.
bool CTqbbDoc::SaveFilesWith(ReportFileBatch &files, bool withParent)
{
    if (m_bReadOnly)
        return false;
    if (m_bIsChild && !files.Add(m_strChildPath, ChildValues()))
        return false;
    if ((!m_bIsChild || withParent) && !files.Add(m_strParentPath, ParentImage()))
        return false;
    if (!files.Commit())
        return false;
    m_nSaveStamp = files.Stamp() + 1;
    SetPathName(m_bIsChild ? m_strChildPath : m_strParentPath, true);
    return true;
}

CTqbbData CTqbbDoc::ChildValues() const
{
    CTqbbData values;
    values.nRowNum = m_current.nRowNum;
    values.nColNum = m_current.nColNum;
    for (const QString &cell : m_current.m_cellTexts)
        values.m_cellTexts.append(CellPart(cell, kChildPart));
    return values;
}

// The layout, formats and parent texts as this window has them; the child
// values belong to the data files.
CTqbbData CTqbbDoc::ParentImage() const
{
    CTqbbData parent = m_current;
    parent.Variables() = m_current.Variables();
    for (QString &cell : parent.m_cellTexts)
        cell = WithoutChildText(cell);
    return parent;
}

void CTqbbDoc::OnSaveAsText()
{
    const QString path =
        ChooseSaveFile(DefaultTextFileName(), QStringLiteral("文本文档(*.TXT *.XLS)"), QStringLiteral("TXT"));
    if (path.isEmpty())
        return;
    CWaitBox wait;
    if (!WriteText(path)) {
        wait.Hide();
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
    }
}

// There is no floppy drive to propose: the file goes into the home folder,
// and a "/" of the report's name would name a folder there.
QString CTqbbDoc::DefaultTextFileName() const
{
    QString name = QStringLiteral("××表");
    if (!m_current.sNa.isEmpty()) {
        name = m_current.sNa;
        if (!sSubNo.isEmpty())
            name += QStringLiteral("(%1%2)").arg(QString(sSubNo).replace(QLatin1Char('\\'), QLatin1Char('-')),
                                                 m_current.m_strTitle);
    }
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir::home().filePath(name + QStringLiteral(".TXT"));
}

bool CTqbbDoc::WriteText(const QString &path) const
{
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int row = 0; row < m_current.nRowNum; ++row) {
        QStringList cells;
        for (int column = 0; column < m_current.nColNum; ++column) {
            const QString cell = m_current.CellText(row, column);
            const QString parent = VisibleText(CellPart(cell, 0));
            cells.append(IsBlank(parent) ? CellPart(cell, kChildPart) : parent);
        }
        if (!WriteFileText(&file, cells.join(QLatin1Char('\t')), QStringLiteral("\n")))
            return false;
    }
    return file.commit();
}
