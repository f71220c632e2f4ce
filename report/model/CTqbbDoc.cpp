/*
 * Sets up a report document, wires its save and storage commands, and decides when closing must
 * ask to save and what title the window bears. Creating or loading a report ends in
 * TakeSavedImage, whose copy and storage key later tell what changed and where it belongs.
 * m_bInDatabase steers most of this: with it set, nNo and sSubNo identify the report, otherwise
 * the file paths do.
 */
#include "CTqbbDoc.h"

#include "CTqbbDocTemplate.h"
#include "ReportAccount.h"
#include "ReportFrameBars.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "text/Gbk.h"

#include <QFileInfo>
#include <QUndoStack>

namespace {

constexpr int kShownTitleBytes = 30;
constexpr int kCutTitleBytes = 28;

} // namespace

CTqbbDoc::CTqbbDoc(QObject *parent) : Document(parent)
{
    // QUndoStack takes a limit only while it is empty, so this must come before any edit is
    // pushed.
    undoStack()->setUndoLimit(kUndoSteps);
    AddCommands();
}

CTqbbDoc::~CTqbbDoc() = default;

void CTqbbDoc::OpenedBy(CTqbbDocTemplate *docTemplate)
{
    m_pTemplate = docTemplate;
    m_pAccount = &docTemplate->Account();
}

CDatabase *CTqbbDoc::Database() const
{
    return m_pAccount ? m_pAccount->Database() : nullptr;
}

CTqMainFrm *CTqbbDoc::MainFrame() const
{
    return m_pAccount ? m_pAccount->MainFrame() : nullptr;
}

// No operator known counts as the administrator, who runs no directory
// command.
bool CTqbbDoc::IsAdministrator() const
{
    return !m_pAccount || m_pAccount->IsAdministrator();
}

void CTqbbDoc::AddCommands()
{
    const auto savable = [this](CommandState &state) { state.enable(IsSaveAllowed()); };
    onCommand(
        Cmd::FileSave, [this] { DoFileSave(); }, savable);
    // The empty path and the negative number make DoSave ask for a place in either storage.
    onCommand(
        Cmd::FileSaveAs, [this] { DoSave(QString(), -1); }, savable);
    onCommand(
        Cmd::SaveReportAsText, [this] { OnSaveAsText(); }, savable);
    onCommand(
        Cmd::StoreReportInFiles, [this] { SwitchStorage(false); },
        [this](CommandState &state) { state.check(!m_bInDatabase); });
    onCommand(
        Cmd::StoreReportInDatabase, [this] { SwitchStorage(true); },
        [this](CommandState &state) { state.check(m_bInDatabase); });
    AddDirectoryCommands();
}

// The number, the sub-number and both paths stay: the next save finds
// whether the report already has a place in the new storage.
void CTqbbDoc::SwitchStorage(bool database)
{
    m_bInDatabase = database;
    // The arguments are ignored; the call rebuilds the title from the storage flag, which must
    // therefore be set first.
    SetPathName(QString(), true);
}

bool CTqbbDoc::onNewDocument()
{
    if (!Document::onNewDocument())
        return false;
    // The paths must be empty before TakeSavedImage takes the storage key: in files an empty key
    // means the report has no place yet.
    m_strParentPath.clear();
    m_strChildPath.clear();
    ResetForNew();
    TakeSavedImage();
    return true;
}

bool CTqbbDoc::onOpenDocument(const QString &path)
{
    if (!LoadReport(path))
        return false;
    TakeSavedImage();
    return true;
}

void CTqbbDoc::onCloseDocument()
{
    ReportFrameBars::RestoreAfterLast(MainFrame(), this);
}

void CTqbbDoc::ResetForNew()
{
    // A new table has no rows yet: the fixed print rows and columns of a
    // finished report would take the first ones added and leave no body
    // to print.
    m_current.rectStatic = {};
    m_nEditState = EditParentText;
    m_bIsChild = false;
    CReportVarSet &variables = m_current.Variables();
    variables.Clear();
    // The module and report number must be in place when LoadDefaults runs.
    variables.m_nModule = kReportModule;
    variables.m_nReport = nNo;
    variables.LoadDefaults();
    ClearChangeState();
}

void CTqbbDoc::ClearChangeState()
{
    m_bBold = false;
    m_bItalic = false;
    m_bUnderline = false;
    m_nHorzAlign = 0;
    m_nVertAlign = 0;
}

void CTqbbDoc::TakeSavedImage()
{
    m_saved.TakeImage(m_current);
    m_saved.Variables() = m_current.Variables();
    // IsSavedInPlace compares this key with the present one, so after a change of number, path or
    // storage the copy no longer counts as what is stored.
    m_savedKey = StorageKey();
    m_rowColChanges.clear();
    m_bSavedInOtherWindow = false;
    m_otherWindowSave = CTqbbData();
    setModified(false);
}

QString CTqbbDoc::StorageKey() const
{
    if (!m_bInDatabase)
        return m_strParentPath;
    // Report 8 with sub-number 02 gives "8\02", and with an empty sub-number "8\". In files the
    // child path does not enter the key.
    return nNo < 0 ? QString() : QString::number(nNo) + QLatin1Char('\\') + sSubNo;
}

// A new report asks to be saved only once something was put into it: the
// blank sheet it opens on is nothing to keep.
bool CTqbbDoc::IsModified() const
{
    if (!IsSaveAllowed())
        return false;
    if (isModified())
        return true;
    // Both comparisons are needed: HaveSameParent disregards child values, which the cell texts
    // include.
    return IsNeverStored()
        && !(HaveSameParent(m_current, m_saved) && m_current.m_cellTexts == m_saved.m_cellTexts);
}

QString CTqbbDoc::CloseQuestion() const
{
    const bool rowsColumns = !m_rowColChanges.isEmpty();
    if (m_bInDatabase) {
        if (nNo < 0)
            return QStringLiteral("新建报表存盘吗？");
        const QString child = m_bIsChild ? QStringLiteral("\\") + sSubNo : QString();
        const QString format = rowsColumns ? QStringLiteral("当前报表：\n\n  (%1)%2%3\n\n    的行栏数已被改变，存盘吗？")
                                           : QStringLiteral("当前报表：\n\n  (%1)%2%3\n\n    已被改变，存盘吗？");
        // Name and child go in with one arg call, so a "%3" inside a report name is not taken for
        // a placeholder.
        return format.arg(nNo).arg(m_current.sNa, child);
    }
    if (m_strParentPath.isEmpty())
        return QStringLiteral("新建报表存盘吗？");
    // Tested before the child case, because row and column changes reach the parent report and its
    // child tables; the parent path alone is named.
    if (rowsColumns)
        return QStringLiteral("当前报表：\n\n  %1\n\n    的行栏数已被改变，存盘吗？").arg(m_strParentPath);
    if (m_bIsChild)
        return QStringLiteral("当前报表：\n\n  %1\n  %2\n\n    已被改变，存盘吗？").arg(m_strParentPath, m_strChildPath);
    return QStringLiteral("当前报表：\n\n  %1\n\n    已被改变，存盘吗？").arg(m_strParentPath);
}

bool CTqbbDoc::saveModified()
{
    if (!IsModified())
        return true;
    const int answer = ShowMessage(CloseQuestion(), MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == IDCANCEL)
        return false;
    // No lets the close go on without saving; after Yes a failed or cancelled save returns false,
    // which keeps the document open.
    return answer != IDYES || DoFileSave();
}

QString CTqbbDoc::DatabaseTitle() const
{
    if (nNo < 0)
        return QStringLiteral("新报表");
    if (m_bIsChild)
        return QStringLiteral("(%1)%2\\%3").arg(nNo).arg(m_current.sNa, sSubNo);
    return QStringLiteral("(%1)%2").arg(nNo).arg(m_current.sNa);
}

void CTqbbDoc::SetPathName(const QString &, bool)
{
    QString name;
    if (m_bInDatabase)
        name = DatabaseTitle();
    else if (m_bIsChild)
        name = m_strChildPath;
    else
        name = m_strParentPath.isEmpty() ? QStringLiteral("新报表文件") : m_strParentPath;
    Document::setPathName(name);
    // Only a file name is stripped of its folder; a report name containing a slash must stay
    // whole.
    SetTitle(m_bInDatabase ? name : QFileInfo(name).fileName());
    // A report file goes to the top of the recent-file list.
    if (m_pAccount && !m_bInDatabase && name != QStringLiteral("新报表文件"))
        m_pAccount->AddToRecentFiles(name);
}

QString CTqbbDoc::ShownTitle(const QString &title)
{
    // Widths count GBK bytes, two for a Chinese character: 15 of them (30 bytes) are shown whole,
    // 16 become 14 and the dots.
    if (Gbk::byteWidth(title) <= kShownTitleBytes)
        return title;
    return Gbk::cutToWidth(title, kCutTitleBytes) + QStringLiteral("...");
}

void CTqbbDoc::SetTitle(const QString &title)
{
    setTitle(ShownTitle(title));
}

bool CTqbbDoc::LoadReport(const QString &path)
{
    // The database loader gets no path, so nNo and sSubNo must be set before the document is
    // opened.
    return m_bInDatabase ? LoadFromDatabase() : LoadFromFiles(path);
}

bool CTqbbDoc::RunSaveDialog(int mode, CBbDirItem &parent, CBbDirItem &child)
{
    return false;
}

bool CTqbbDoc::RunPasswordDialog(const QString &label, const QString &password)
{
    return false;
}

void CTqbbDoc::ShowSavedReport() {}

void CTqbbDoc::RefreshReportTree() {}

void CTqbbDoc::NameNewChild(const QString &title, const QString &reportingNo)
{
    m_current.m_strTitle = title;
    m_current.srptNo = reportingNo;
    // Set outright, because HaveSameParent disregards title and reporting number and IsModified
    // would otherwise miss the new name.
    setModified(true);
}

QString CTqbbDoc::ChooseSaveFile(const QString &defaultName, const QString &filter, const QString &suffix)
{
    return QString();
}
