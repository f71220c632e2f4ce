// Carrying inserted and deleted rows and columns into the stored child
// tables of a report when it is saved: the child tables of the database in
// the saving transaction, the data files of a parent report file in the
// batch that writes the report's own files.
#include "CTqbbDoc.h"

#include "CBbDirItem.h"
#include "CTqbbDataStore.h"
#include "CTqbbDocTemplate.h"
#include "ReportFileBatch.h"
#include "ReportGridMap.h"

#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "shell/frame/CTqMainFrm.h"
#include "util/CFilePathTool.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace {

// Errors of a child table that restructuring tells by their own message.
constexpr int kUnreadable = -1;
// A child table that could not be written; its statement box was shown.
constexpr int kNotWritten = -6;

// The report window in front tells which table is being worked on.
void ShowProcessing(const CTqMainFrm *main, const QString &name)
{
    QMdiSubWindow *active = main ? main->mdiArea()->activeSubWindow() : nullptr;
    auto *bar = active ? active->findChild<QStatusBar *>() : nullptr;
    if (!bar)
        return;
    bar->showMessage(QStringLiteral("处理:") + name);
    bar->repaint();
}

// The sub-numbers of the child tables of report `number` that hold values;
// none when they could not be read (the statement box was shown).
std::optional<QStringList> ChildSubNumbers(int number, CDatabase *db)
{
    CTqDbRd rd(0, 0, 1, db);
    if (!rd.Open(QStringLiteral("Select distinct sSubNo From bbInfo6 Where nNo=%1").arg(number)))
        return std::nullopt;
    QStringList subs;
    for (; !rd.IsEOF(); rd.MoveNext())
        subs.append(rd.m_strValues[0]);
    return subs;
}

// The data file beside a parent report file, "" when there is none.
QString DataFileBeside(const QString &stem)
{
    for (const QString &candidate : {stem + QStringLiteral(".KRD"), stem + QStringLiteral(".krd")}) {
        if (QFileInfo(candidate).isFile() && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return QString();
}

} // namespace

bool CTqbbDoc::RestructureAndSave()
{
    if (!m_bInDatabase)
        return RestructureFiles();
    const std::optional<bool> children = CBbDirItem::HasChildData(nNo, Database());
    if (!children || (*children && CheckOtherOpenDocuments()))
        return false;
    return WriteToDatabase(true);
}

bool CTqbbDoc::CheckOtherOpenDocuments() const
{
    QString text = QStringLiteral("    请关闭下列已打开的报表后，\n") + QStringLiteral("才可以将当前的报表存盘！\n");
    bool found = false;
    for (const CTqbbDoc *other : CTqbbDocTemplate::OpenReports(MainFrame())) {
        if (!ShowsSameReport(*other))
            continue;
        QString identity;
        if (m_bInDatabase)
            identity = other->m_bIsChild ? QStringLiteral("(%1)%2\\%3").arg(other->nNo).arg(other->Image().sNa, other->sSubNo)
                                         : QStringLiteral("(%1)%2").arg(other->nNo).arg(other->Image().sNa);
        else
            identity = other->m_bIsChild ? other->m_strChildPath : other->m_strParentPath;
        text += QStringLiteral("\n    ") + identity;
        found = true;
    }
    if (found)
        ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
    return found;
}

// Reads each child table on the grid the report has in the database, as
// it was before this save.
int CTqbbDoc::RestructureDatabaseChildren(const ReportRowWriter &store, QString &name) const
{
    CTqbbData image;
    const std::optional<bool> found = store.ReadBbInfoRow(image, nNo);
    if (found != true)
        return found ? 0 : kNotWritten;
    const int rows = image.nRowNum;
    const int columns = image.nColNum;
    const std::optional<QStringList> subs = ChildSubNumbers(nNo, Database());
    if (!subs)
        return kNotWritten;
    for (const QString &sub : *subs) {
        name = QStringLiteral("(%1)%2\\%3").arg(nNo).arg(m_current.sNa, sub);
        image.nRowNum = rows;
        image.nColNum = columns;
        image.m_strTitle.clear();
        image.srptNo.clear();
        // A read that failed told why: it is no reason to delete the table.
        if (!store.ReadBbInfo6(image, nNo, sub, true))
            return kNotWritten;
        const int error = ApplyRowColumnChanges(name, image);
        if (error != 0)
            return error;
        if (!store.WriteBbInfo6(image, nNo, sub, true))
            return kNotWritten;
    }
    return 0;
}

bool CTqbbDoc::RestructureFiles()
{
    ReportFileBatch files(m_strParentPath);
    const bool children = CFilePathTool::FindDataFiles(m_strParentPath);
    if ((children && CheckOtherOpenDocuments()) || !BeginFileSave(files))
        return false;
    if (children) {
        const QString directory = CFilePathTool::GetDirectory(m_strParentPath);
        const QString title = CFilePathTool::GetTitle(m_strParentPath);
        const QString stem = directory.isEmpty() ? title : directory + u'/' + title;
        const QString beside = DataFileBeside(stem);
        if (!beside.isEmpty() && !RestructureDataFile(beside, files))
            return false;
        if (!RestructureFolder(stem, files))
            return false;
    }
    return SaveFilesWith(files, true);
}

// Files first, then the folders below; links are not followed.
bool CTqbbDoc::RestructureFolder(const QString &folder, ReportFileBatch &files) const
{
    const QDir dir(folder);
    if (!dir.exists())
        return true;
    const QDir::Filters plain = QDir::NoSymLinks | QDir::Hidden;
    for (const QString &file : dir.entryList({QStringLiteral("*.KRD")}, QDir::Files | plain, QDir::Name)) {
        if (!RestructureDataFile(dir.filePath(file), files))
            return false;
    }
    for (const QString &below : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | plain, QDir::Name)) {
        if (!RestructureFolder(dir.filePath(below), files))
            return false;
    }
    return true;
}

bool CTqbbDoc::RestructureDataFile(const QString &path, ReportFileBatch &files) const
{
    CTqbbData image;
    if (!image.OpenFile(path)) {
        ReportRestructureError(path, kUnreadable);
        return false;
    }
    const int error = ApplyRowColumnChanges(path, image);
    if (error != 0) {
        ReportRestructureError(path, error);
        return false;
    }
    return files.Add(path, image);
}

int CTqbbDoc::ApplyRowColumnChanges(const QString &name, CTqbbData &image) const
{
    ShowProcessing(MainFrame(), name);
    return ApplyRowColumnChanges(m_rowColChanges, image, m_current.nColNum, m_current.nRowNum);
}

int CTqbbDoc::ApplyRowColumnChanges(const QList<RowColChange> &changes, CTqbbData &image, int columns, int rows)
{
    const int c = image.nColNum;
    const int r = image.nRowNum;
    if (c < 0 || r < 0 || image.m_cellTexts.size() != qsizetype(c) * r)
        return kUnreadable;
    const ReportGridMap map(changes, c, r);
    if (map.Error() != 0)
        return map.Error();
    QStringList cells;
    for (const int origin : map.Cells(c))
        cells.append(origin < 0 ? QString() : image.m_cellTexts.at(origin));
    image.m_cellTexts = cells;
    image.nColNum = int(map.Columns().size());
    image.nRowNum = int(map.Rows().size());
    return image.nColNum == columns && image.nRowNum == rows ? 0 : -5;
}

// The report's own save stops with the child table: the operator learns
// that nothing was saved, and how to save again.
void CTqbbDoc::ReportRestructureError(const QString &name, int code) const
{
    static const char *const kMessages[] = {
        "\n\n无法读出该表的数据！",         "\n\n行栏增减数目不合理，修改失败！", "\n\n行、栏起始坐标不合理，修改失败！",
        "\n\n删除区域过大，修改失败！",     "\n\n该表和母表的栏、行数目不相等，修改失败！",
    };
    if (code < -5 || code > -1)
        return;
    const QString remedy = m_bInDatabase ? QStringLiteral("或在报表树中删除该子表") : QStringLiteral("或删除该子表的数据文件");
    ShowMessage(name + QString::fromUtf8(kMessages[-code - 1])
                    + QStringLiteral("\n\n报表没有存盘。请用“编辑→撤消”撤回增加或删除的行、栏，%1，然后再存盘。").arg(remedy),
                MsgButtons::Ok, MsgIcon::Stop);
}
