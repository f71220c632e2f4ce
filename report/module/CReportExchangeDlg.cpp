/*
 * Carries report tables between the year database and a report data file through BbDataExchange,
 * with one dialog serving both directions. The rows of m_list are the working set: AddTable fills
 * them from the tree for an export, FillLoadList from the opened file for a load. In load mode the
 * tree's preview is computed from those rows and the unit name, so a change to either has to be
 * followed by FillTree. The selections of tree and list follow each other, with m_bFollowing
 * stopping the echo. CheckData does the work at OK and always returns false, which keeps the
 * dialog open.
 */
#include "CReportExchangeDlg.h"

#include "report/model/BbTreePath.h"
#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/admin/AppBackupContext.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/ModalRunner.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/lists/CFileListModel.h"
#include "ui/ControlIds.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kUnitWidth = 40;
const QString kFileSettingName = QStringLiteral("报表数据文件");

void Stop(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
}

QLabel *Buddy(const QString &text, QWidget *control, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(control);
    return label;
}

} // namespace

// Any mode other than LoadMode is taken as an export. m_nMode is declared before m_tree and so is
// already set when the tree's constructor argument reads it through the member.
CReportExchangeDlg::CReportExchangeDlg(int mode, CDatabase *yearDatabase, const CBackupContext &context,
                                       QWidget *parent)
    : CTqDlg(Idd::ReportExchange, parent)
    , m_nMode(mode == LoadMode ? LoadMode : ExportMode)
    , m_pYear(yearDatabase)
    , m_exchange(yearDatabase, context)
    , m_file(new QLineEdit(this))
    , m_unit(new CCheckEdit(this))
    , m_tree(new CBbExChangeTree(m_nMode == ExportMode, yearDatabase, this))
    , m_list(new CReportExchangeList(this))
    , m_ok(new QPushButton(this))
{
    auto *browse = new QPushButton(QStringLiteral("&B"), this);
    auto *close = new QPushButton(QStringLiteral("&X.关闭"), this);
    SetControlId(m_file, IdFile);
    SetControlId(m_unit, IdUnit);
    SetControlId(m_tree, IdTree);
    SetControlId(m_list, IdList);
    SetControlId(browse, IdBrowse);
    SetControlId(m_ok, DlgId::Ok);
    SetControlId(close, DlgId::Cancel);
    m_tree->SetOwner(this);
    m_list->SetOwner(this);
    m_tree->setMinimumSize(240, 300);
    m_list->setMinimumSize(380, 300);
    browse->setFixedWidth(browse->sizeHint().height() * 3 / 2);
    auto *layout = new QGridLayout(this);
    layout->addWidget(Buddy(QStringLiteral("&K.备份件："), m_file, this), 0, 0);
    layout->addWidget(m_file, 0, 1, 1, 2);
    layout->addWidget(browse, 0, 3);
    layout->addWidget(Buddy(QStringLiteral("&R.上报单位："), m_unit, this), 1, 0);
    layout->addWidget(m_unit, 1, 1, 1, 3);
    layout->addWidget(m_tree, 2, 0, 1, 2);
    layout->addWidget(m_list, 2, 2, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    layout->addLayout(buttons, 3, 0, 1, 4);
    layout->setColumnStretch(2, 1);
    connect(browse, &QPushButton::clicked, this, &CReportExchangeDlg::OnBrowse);
    // textEdited is emitted for the operator's typing but not for setText, so filling in the unit
    // of an opened file does not refill the tree here; OpenExchangeFile does that itself once the
    // list is ready.
    connect(m_unit, &QLineEdit::textEdited, this, [this] {
        // New child tables of a load take the unit's name.
        if (!IsExport())
            m_tree->FillTree();
    });
}

int CReportExchangeDlg::Run(int mode, QWidget *parent)
{
    CReportExchangeDlg dialog(mode, GetAppDatabase(), AppBackupContext(), parent);
    return dialog.DoModal();
}

bool CReportExchangeDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_unit->SetValueKind(QStringLiteral("MDBSTRING"), kUnitWidth, 0);
    if (IsExport()) {
        setWindowTitle(QStringLiteral("导出报表"));
        m_ok->setText(QStringLiteral("&S.导出"));
        // The unit name of the last export comes first, and the database's own name is the
        // fallback; if that cannot be read the field starts empty. A load leaves the field alone
        // until a file supplies its unit.
        const QString unit = LocalSetting(BbDataExchange::kUnitItem);
        m_unit->setText(unit.isEmpty() ? ReadString(m_pYear, QStringLiteral("Select NA From SYSTAB")).value_or(QString()) : unit);
    } else {
        setWindowTitle(QStringLiteral("载入报表"));
        m_ok->setText(QStringLiteral("&S.载入"));
    }
    m_tree->Initialize();
    m_tree->FillTree();
    m_list->Setup(!IsExport());
    return true;
}

// An exported table is found in the tree by its own key. A table to be loaded is found by its
// reporting number, since that names its place there.
int CReportExchangeDlg::TreeColumn() const
{
    return IsExport() ? CReportExchangeList::KeyColumn : CReportExchangeList::ReportingNoColumn;
}

// Without a local database the answer is empty, the same as for an item never stored, so callers
// need only one fallback.
QString CReportExchangeDlg::LocalSetting(int item) const
{
    CDaoDatabase *local = GetLocalDatabase();
    return local ? CCsRecord(local).GetValue(BbDataExchange::kSettingsGroup, item) : QString();
}

void CReportExchangeDlg::StoreLocalSetting(int item, const QString &name, const QString &value) const
{
    CDaoDatabase *local = GetLocalDatabase();
    if (!local)
        return;
    CCsRecord store(local);
    CCsRecord row;
    row.Set(BbDataExchange::kSettingsGroup, item, name, value);
    // The old row is deleted before the insert, so that the item does not pile up one row per
    // save.
    store.Delete(BbDataExchange::kSettingsGroup, item);
    store.Insert(row);
}

void CReportExchangeDlg::OnBrowse()
{
    // The starting path is the typed one, else the last one used in this mode (the mode number
    // doubles as the setting's item number), else a name in the home directory built from the
    // unit.
    QString path = m_file->text().trimmed();
    if (path.isEmpty())
        path = LocalSetting(m_nMode);
    if (path.isEmpty())
        path = QDir::home().filePath(QStringLiteral("%1报表数据.%2").arg(m_unit->text(), BbDataExchange::kExtension));
    QFileDialog dialog(this);
    // Qt's own box, whose list shows the sizes and dates whole.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(&dialog);
    dialog.setAcceptMode(IsExport() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(IsExport() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("报表数据文件(*.%1)").arg(BbDataExchange::kExtension));
    dialog.setDefaultSuffix(BbDataExchange::kExtension);
    dialog.setDirectory(QFileInfo(path).absolutePath());
    dialog.selectFile(QFileInfo(path).fileName());
    if (ModalRunner::current()->Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    path = dialog.selectedFiles().first();
    m_file->setText(path);
    if (!IsExport())
        OpenExchangeFile(path);
    StoreLocalSetting(m_nMode, kFileSettingName, path);
}

// The order matters: the unit name and the list rows are what PreviewEntries reads, so both are
// set before the tree is filled. A failed open clears m_strOpenedFile, and list and tree are
// refreshed all the same so that they do not go on showing the previous file.
bool CReportExchangeDlg::OpenExchangeFile(const QString &path)
{
    const bool opened = m_exchange.OpenFile(path);
    m_strOpenedFile = opened ? path : QString();
    if (opened)
        m_unit->setText(m_exchange.FileUnitName());
    FillLoadList();
    m_tree->FillTree();
    return opened;
}

void CReportExchangeDlg::FillLoadList()
{
    m_list->DeleteAllItems();
    for (const BbExchangeRow &row : m_exchange.FileRows()) {
        // The row goes in as loadable only provisionally. ShowLoadable judges it from the list's
        // own rows, so it has to be there first.
        m_list->AddExchangeRow(row, CReportExchangeList::LoadableImage);
        ShowLoadable(m_list->GetItemCount() - 1);
    }
}

// Image and note are written on both outcomes, so a row whose number was corrected loses its
// earlier mark and reason.
bool CReportExchangeDlg::ShowLoadable(int row)
{
    QString why;
    const bool loadable = m_exchange.IsLoadable(m_list->Rows().value(row), &why);
    m_list->SetRowImage(row, loadable ? CReportExchangeList::LoadableImage : CReportExchangeList::UnloadableImage);
    m_list->SetRowNote(row, why);
    return loadable;
}

// "a" becomes "a.bbdata" and "a.txt" becomes "a.txt.bbdata", while "a.BBDATA" stays as it is.
QString CReportExchangeDlg::WithExtension(const QString &path)
{
    const QString extension = QLatin1Char('.') + QLatin1String(BbDataExchange::kExtension);
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

// OK does the export or the load; the dialog stays open either way. A
// reporting number still being typed is taken first, as leaving its cell
// takes it: the list is read as the operator sees it. An export is written
// under the extension the load looks for; a load from a path typed (or
// changed) since the last file was opened opens that file first, as
// choosing it would, and leaves the choice of tables to the operator.
bool CReportExchangeDlg::CheckData()
{
    // If the edit in progress cannot be ended, nothing is exported, opened or loaded.
    if (!m_list->EndEdit(true))
        return false;
    QString path = m_file->text().trimmed();
    if (path.isEmpty()) {
        Stop(QStringLiteral("未指定备份件！"));
        m_file->setFocus();
        return false;
    }
    if (IsExport()) {
        if (!MayExportUnnumbered())
            return false;
        // The completed name goes back into the field, so the operator sees which file is really
        // written.
        path = WithExtension(path);
        m_file->setText(path);
        m_exchange.Export(m_list->Rows(), m_unit->text(), path);
        StoreLocalSetting(BbDataExchange::kUnitItem, BbDataExchange::kUnitItemName, m_unit->text());
    } else if (!m_exchange.IsFileOpen() || path != m_strOpenedFile) {
        // This OK only opens the file; storing its tables takes another OK with the path
        // unchanged. The path is remembered only if the file opened.
        if (OpenExchangeFile(path))
            StoreLocalSetting(m_nMode, kFileSettingName, path);
    } else {
        // The plan is built anew from the current rows and unit, by the same call that
        // PreviewEntries uses, so the load follows what the tree previews.
        m_exchange.Load(m_exchange.BuildLoadPlan(m_list->Rows(), m_unit->text()));
    }
    return false;
}

// A table without a reporting number has no place at the receiving unit:
// its load refuses it. The operator is told before anything is written;
// when he stops, the first such row is selected for its number.
bool CReportExchangeDlg::MayExportUnnumbered()
{
    QStringList unnumbered;
    int first = -1;
    const QList<BbExchangeRow> rows = m_list->Rows();
    for (int row = 0; row < rows.size(); ++row) {
        // A number made only of blanks counts as missing.
        if (!rows[row].reportingNo.trimmed().isEmpty())
            continue;
        if (first < 0)
            first = row;
        unnumbered << QStringLiteral("\t%1 %2").arg(rows[row].key, rows[row].name);
    }
    if (first < 0)
        return true;
    const QString question = QStringLiteral("下列报表没有上报表号，导出后在别处不能载入：\n") + unnumbered.join(u'\n')
                             + QStringLiteral("\n要输入上报表号，请选“否”，在列表中选中该表，按Ctrl+M（或双击）输入。\n"
                                              "仍要导出吗？");
    // Only an explicit Yes lets the export go on.
    if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question, QString(), IDNO) == IDYES)
        return true;
    // With the row selected and the focus in the list, the key named in the message works at once.
    m_list->SelectRow(first);
    m_list->CurrentView()->setFocus();
    return false;
}

void CReportExchangeDlg::OnCancel()
{
    m_exchange.CloseFile();
    CTqDlg::OnCancel();
}

// Builds a load plan just for its preview part and stores nothing. With no file open there is
// nothing to place, so the result is empty.
CBbDirItemArray CReportExchangeDlg::PreviewEntries()
{
    if (!m_exchange.IsFileOpen())
        return CBbDirItemArray();
    return m_exchange.BuildLoadPlan(m_list->Rows(), m_unit->text()).preview;
}

void CReportExchangeDlg::AddTable(int number, const QString &subNo)
{
    BbExchangeRow row;
    // The tests run in this order on purpose: a load takes no tables from the tree, a table
    // already listed is not added twice, and only then does ExportRow fill `row`, which is used
    // below only if that succeeded.
    if (!IsExport() || m_list->FindRow(CReportExchangeList::KeyColumn, BbTreePath::KeyText(number, subNo)) >= 0
        || !m_exchange.ExportRow(number, subNo, row))
        return;
    m_list->AddExchangeRow(row, CReportExchangeList::LoadableImage);
    m_list->SelectRow(m_list->GetItemCount() - 1);
}

// A tree entry without a row in the list leaves the list's selection as it is, and a row already
// selected is not selected again.
void CReportExchangeDlg::TreeSelectionChanged(const QStringList &path)
{
    if (m_bFollowing || path.isEmpty())
        return;
    int number = 0;
    QString subNo;
    BbTreePath::ParsePath(path, number, subNo);
    const int row = m_list->FindRow(TreeColumn(), BbTreePath::KeyText(number, subNo));
    if (row < 0 || row == m_list->GetSelectedItem())
        return;
    // Selecting the row can call RowSelected, which would then move the tree selection in turn;
    // the flag makes that call return at once. RowSelected sets it for the opposite direction.
    m_bFollowing = true;
    m_list->SelectRow(row);
    m_bFollowing = false;
}

void CReportExchangeDlg::RowSelected(int row)
{
    int number = 0;
    QString subNo;
    // The parse also fills `number` and `subNo` for the path below. A row whose key does not
    // parse, such as a load row with an unusable reporting number, leaves the tree where it is.
    if (m_bFollowing || !BbTreePath::ParseSoundKey(m_list->GetItemText(row, TreeColumn()), number, subNo))
        return;
    QStringList path;
    QStringList shown;
    BbTreePath::MakePath(path, number, subNo);
    if (m_tree->GetItemPath(shown, nullptr) > 0 && shown == path)
        return;
    m_bFollowing = true;
    m_tree->SelectPath(path);
    m_bFollowing = false;
}

// The text is taken in either mode, even if it makes the row unloadable; the row's mark and note
// then say so. It must be in the list before ShowLoadable and FillTree, which both work from the
// rows.
bool CReportExchangeDlg::AcceptReportingNumber(int row, const QString &text)
{
    m_list->SetItemText(row, CReportExchangeList::ReportingNoColumn, text);
    if (IsExport()) {
        m_list->SetRowImage(row, CReportExchangeList::LoadableImage);
        return true;
    }
    const bool loadable = ShowLoadable(row);
    // The preview is rebuilt before the selection, because the table's new place may not exist in
    // the tree until then.
    m_tree->FillTree();
    if (loadable) {
        int number = 0;
        QString subNo;
        QStringList path;
        BbTreePath::ParseSoundKey(text, number, subNo);
        BbTreePath::MakePath(path, number, subNo);
        m_tree->SelectPath(path);
    }
    return true;
}

// Only the load preview is derived from the list's rows, so an export needs no refill.
void CReportExchangeDlg::RowRemoved()
{
    if (!IsExport())
        m_tree->FillTree();
}
