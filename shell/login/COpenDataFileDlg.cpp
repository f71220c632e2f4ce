#include "COpenDataFileDlg.h"

#include "CCloseUpComboBox.h"
#include "CNewAccountSetDlg.h"
#include "COdbcSourceDlg.h"
#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/ConnectionSettings.h"
#include "db/OperatorPassword.h"
#include "db/SqlHelpers.h"
#include "db/WorkDatabase.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/admin/COperatorPasswordDlg.h"
#include "shell/admin/COperatorRec.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

QPushButton *addButton(QWidget *dialog, QVBoxLayout *layout, const QString &text, int id)
{
    auto *button = new QPushButton(text, dialog);
    SetControlId(button, id);
    layout->addWidget(button);
    return button;
}

} // namespace

COpenDataFileDlg::COpenDataFileDlg(QWidget *parent)
    : CTqDlg(Idd::OpenDataFile, parent)
    , m_tree(new CBookDirTree(this))
    , m_operators(new CCloseUpComboBox(this))
    , m_password(new CCheckEdit(this))
{
    // Enter after the password logs in at once.
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("打开Vorlan数据文件"));
    SetControlId(m_tree, 1050);
    SetControlId(m_operators, 1051);
    SetControlId(m_password, 1049);
    m_password->SetValueKind(QStringLiteral("STRING 0123456789abcdefghijklmnopqrstuvwxyz"), 10, 0);
    m_password->setMaxLength(10);
    m_password->setEchoMode(QLineEdit::Password);
    m_tree->setMinimumSize(240, 260);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&C.操作员："), m_operators);
    fields->addRow(QStringLiteral("&K.口令："), m_password);
    auto *buttons = new QVBoxLayout;
    addButton(this, buttons, QStringLiteral("&O.打开"), DlgId::Ok);
    addButton(this, buttons, QStringLiteral("&X.取消"), DlgId::Cancel);
    auto *dataSource = addButton(this, buttons, QStringLiteral("&S.数据源"), 1076);
    auto *newSet = addButton(this, buttons, QStringLiteral("&N.新建"), 1072);
    buttons->addStretch();
    auto *right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(right);

    connect(dataSource, &QPushButton::clicked, this, &COpenDataFileDlg::OnDataSource);
    connect(newSet, &QPushButton::clicked, this, &COpenDataFileDlg::OnNewAccountSet);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &COpenDataFileDlg::OnTreeSelChanged);
    connect(m_operators, &QComboBox::activated, this, &COpenDataFileDlg::OnOperatorChosen);
}

QString COpenDataFileDlg::TypedPassword() const
{
    return m_password->text();
}

QString COpenDataFileDlg::DataCode() const
{
    const CTqApp *app = GetTqApp();
    return app ? app->m_strDataCode : QString();
}

bool COpenDataFileDlg::Refuse(const QString &text, QWidget *focus)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
    focus->setFocus();
    return false;
}

bool COpenDataFileDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    CTqApp *app = GetTqApp();
    if (app->m_dsnInfo.m_strDatabase.size() != 11)
        app->m_dsnInfo.m_strDatabase.clear();
    m_dsnInfo = app->m_dsnInfo;
    if (!OpenServer()) {
        EndUnshown();
        return true;
    }
    ShowDataSource();
    m_tree->SetServer(&m_server);
    m_tree->SetOwner(this);
    m_tree->Initialize();
    // Before the dialog shows, at start-up: the wait cursor comes only if
    // the listing lasts.
    m_tree->Fill(CWaitBox::Cursor::WithTheBox);
    m_strOperatorCode = app->m_accountDb.GetOperatorCode();
    m_strOperatorName = app->m_accountDb.GetOperatorName();
    SelectLastYear();
    return true;
}

// The connection to the data source's "master"; when the saved settings do
// not open it, the data-source dialog asks for others.
bool COpenDataFileDlg::OpenServer()
{
    CDsnInfo master = m_dsnInfo;
    master.m_strDatabase = QStringLiteral("master");
    if (!m_server.OpenEx(master.GetConnectString())) {
        // Why the saved data source did not open is told before another is
        // asked for.
        COdbcSourceDlg::ReportNotOpened(m_server);
        COdbcSourceDlg source(this);
        source.m_dsnInfo = m_dsnInfo;
        source.m_pServer = &m_server;
        if (source.DoModal() != QDialog::Accepted)
            return false;
        m_dsnInfo = source.m_dsnInfo;
        if (!m_server.OpenEx(m_dsnInfo.GetConnectString()))
            return false;
        m_dsnInfo.m_strDatabase.clear();
    }
    WorkDatabase::SweepLeftovers(m_server.engine());
    return true;
}

void COpenDataFileDlg::ShowDataSource()
{
    // Over an open year the main window names that year and its data source
    // alike until a login changes both.
    if (GetTqApp()->m_accountDb.GetDatabase()->IsOpen())
        return;
    if (CTqMainFrm *frame = GetTqApp()->MainFrame())
        frame->ShowDataSource(m_dsnInfo.m_strDsn, m_server.engine());
}

bool COpenDataFileDlg::FindYear(const QString &name, QTreeWidgetItem *&set, QTreeWidgetItem *&year) const
{
    set = nullptr;
    year = nullptr;
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    const QString number = name.mid(3, 4);
    for (int i = 0; root && i < root->childCount() && !set; ++i) {
        if (root->child(i)->text(0).mid(1, 4) == number)
            set = root->child(i);
    }
    for (int j = 0; set && j < set->childCount(); ++j) {
        if (set->child(j)->text(0).left(4) == name.mid(7, 4))
            year = set->child(j);
    }
    return set;
}

void COpenDataFileDlg::SelectDatabase(const QString &name)
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    QTreeWidgetItem *set = nullptr;
    QTreeWidgetItem *year = nullptr;
    if (!root)
        return;
    root->setExpanded(true);
    if (!FindYear(name, set, year))
        return;
    set->setExpanded(true);
    // A year gone since leaves its set chosen.
    m_tree->setCurrentItem(year ? year : set);
}

// The year this workstation last logged into on the tree's data source (by
// the dialog's operator, else by anyone), else the newest of the set at
// hand: never a year of another data source, which may have the same set.
void COpenDataFileDlg::SelectLastYear()
{
    const CTqApp *app = GetTqApp();
    QString name = LastYearDatabase(GetLocalDatabase(), m_dsnInfo.m_strDsn, m_strOperatorCode);
    // The last login of a workstation that kept no year per data source yet.
    if (name.isEmpty() && m_dsnInfo.m_strDsn.compare(app->m_dsnInfo.m_strDsn, Qt::CaseInsensitive) == 0)
        name = app->m_dsnInfo.m_strDatabase;
    {
        const QScopedValueRollback offering(m_bOfferingYear, true);
        if (!name.isEmpty())
            SelectDatabase(name);
        QStringList selection;
        if (m_tree->GetSelectedSetYear(selection) != 2)
            m_tree->SelectNewestYear();
    }
    m_bYearOffered = !m_dsnInfo.m_strDatabase.isEmpty();
    if (m_bYearOffered)
        m_password->setFocus();
}

// The year offered follows the operator chosen: to the year he last logged
// into on the data source, where he is listed. A year the operator picked
// in the tree himself stays, as does the year shown for one who never
// logged in here.
void COpenDataFileDlg::OfferOperatorsYear()
{
    if (!m_bYearOffered)
        return;
    const QString name = OperatorsLastYearDatabase(GetLocalDatabase(), m_dsnInfo.m_strDsn, m_strOperatorCode);
    QTreeWidgetItem *set = nullptr;
    QTreeWidgetItem *year = nullptr;
    if (name.compare(m_dsnInfo.m_strDatabase, Qt::CaseInsensitive) == 0 || !FindYear(name, set, year) || !year)
        return;
    const QString code = m_strOperatorCode;
    const QString operatorName = m_strOperatorName;
    QTreeWidgetItem *shown = m_tree->currentItem();
    const QScopedValueRollback offering(m_bOfferingYear, true);
    set->setExpanded(true);
    m_tree->setCurrentItem(year);
    if (m_strOperatorCode == code)
        return;
    // Gone from that year's operators since: back to the year he was
    // chosen in.
    m_strOperatorCode = code;
    m_strOperatorName = operatorName;
    m_tree->setCurrentItem(shown);
}

void COpenDataFileDlg::OnTreeSelChanged()
{
    if (!m_bOfferingYear)
        m_bYearOffered = false;
    QStringList selection;
    const bool year = m_tree->GetSelectedSetYear(selection) == 2;
    m_dsnInfo.m_strDatabase = year ? DataCode() + selection[0] + selection[1] : QString();
    FillOperators();
}

// The operators of the chosen year database, codes and names only; the
// dialog's operator stays when listed, else the first one is taken. When
// they cannot be read (the read told why) the list stays empty and the
// dialog's operator stays for the next read; false.
bool COpenDataFileDlg::FillOperators()
{
    m_operators->clear();
    m_password->clear();
    if (m_dsnInfo.m_strDatabase.isEmpty())
        return true;
    QList<COperatorRec> operators;
    if (!COperatorRec::LoadAll(operators, &m_server, true, m_dsnInfo.m_strDatabase))
        return false;
    for (const COperatorRec &rec : std::as_const(operators))
        m_operators->addItem(rec.strCode + u' ' + rec.strName);
    const int listed = m_operators->findText(m_strOperatorCode + u' ' + m_strOperatorName, Qt::MatchStartsWith);
    const int index = qMax(listed, 0);
    const COperatorRec chosen = operators.value(index);
    m_strOperatorCode = chosen.strCode;
    m_strOperatorName = chosen.strName;
    m_operators->setCurrentIndex(index);
    return true;
}

// A choice in the opened list moves on to the password; the arrows in the
// closed list choose and leave the caret there, for the next arrow.
void COpenDataFileDlg::OnOperatorChosen()
{
    const QString text = m_operators->currentText();
    if (m_operators->currentIndex() < 0 || text == m_strOperatorCode + u' ' + m_strOperatorName)
        return;
    m_strOperatorCode = text.left(3);
    m_strOperatorName = text.mid(4);
    m_password->clear();
    OfferOperatorsYear();
    if (m_operators->IsClosingUp())
        m_password->setFocus();
}

bool COpenDataFileDlg::CheckData()
{
    m_bPasswordChecked = false;
    if (m_dsnInfo.m_strDatabase.isEmpty())
        return Refuse(QStringLiteral("未选择年度数据文件！"), m_tree);
    // Operators that could not be read when the year was chosen are read
    // again, the password typed kept.
    if (m_operators->count() == 0) {
        const QString password = m_password->text();
        if (!FillOperators())
            return false;
        m_password->setText(password);
    }
    CTqApp *app = GetTqApp();
    CAccountDb &account = app->m_accountDb;
    // The operator already logged into this database is not asked again,
    // unless a restore replaced the database under his connection.
    const bool loggedIn = m_dsnInfo.IsSame(app->m_dsnInfo) && account.GetDatabase()->IsOpen()
                          && !account.GetDatabase()->engine()->databaseReplaced()
                          && m_strOperatorCode == account.GetOperatorCode();
    if (!loggedIn && !LogIntoChosenDatabase())
        return false;
    if (!TestDataVersion()) {
        account.GetDatabase()->Close();
        m_tree->setFocus();
        return false;
    }
    m_server.Close();
    return true;
}

// Checks the operator and the password on a connection of its own, then
// points the application's account connection at the chosen database.
bool COpenDataFileDlg::LogIntoChosenDatabase()
{
    const QString name = m_dsnInfo.m_strDatabase;
    CAccountDb chosen;
    if (!chosen.Open(&m_dsnInfo, name, m_strOperatorCode, true)) {
        m_tree->setFocus();
        return false;
    }
    if (chosen.GetOperatorCode() != m_strOperatorCode) {
        m_operators->setFocus();
        return false;
    }
    if (!chosen.CheckPassword(m_password->text()))
        return Refuse(QStringLiteral("口令有误，请重输！"), m_password);
    if (!SetFirstPassword(chosen)) {
        m_password->setFocus();
        return false;
    }
    chosen.GetDatabase()->Close();
    CTqApp *app = GetTqApp();
    CAccountDb &account = app->m_accountDb;
    account.GetDatabase()->Close();
    app->m_dsnInfo = m_dsnInfo;
    account = chosen;
    if (!account.Open(&app->m_dsnInfo, name, m_strOperatorCode, true)) {
        m_tree->setFocus();
        return false;
    }
    m_bPasswordChecked = true;
    return true;
}

bool COpenDataFileDlg::SetFirstPassword(CAccountDb &chosen)
{
    if (!OperatorPassword::Verify(QString(), chosen.GetOperatorPassword()))
        return true;
    ShowMessage(QStringLiteral("操作员“%1”尚未设置口令，请先设置口令！").arg(chosen.GetOperatorCode()), MsgButtons::Ok,
                MsgIcon::Information);
    // A year made by an earlier version has no room for the hash yet.
    CTqApp::UpgradeSystemTables(chosen.GetDatabase());
    COperatorPasswordDlg dialog(chosen.GetDatabase(), chosen.GetOperatorCode(), this,
                                COperatorPasswordDlg::FirstPassword);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    chosen.SetOperatorPassword(dialog.StoredPassword());
    return true;
}

// Version 5 is this program's; a database of a higher version is refused,
// one of a lower version (or without version rows) is upgraded by the
// modules when the operator agrees.
bool COpenDataFileDlg::TestDataVersion()
{
    CCsRecord store(GetAppDatabase());
    int format = -1;
    int version = -1;
    QString product;
    // Version rows that could not be read (their box has shown) are not
    // taken for a database without them, which would be offered an upgrade.
    const std::optional<bool> versioned = store.Read(kVersionGroup, 1, store);
    if (!versioned)
        return false;
    if (*versioned) {
        format = StrToLong(store.m_strCsNa);
        version = StrToLong(store.m_strCsVal);
        const std::optional<bool> named = store.Read(kVersionGroup, 2, store);
        if (!named)
            return false;
        if (*named)
            product = store.m_strCsVal;
    }
    if (version > kDataVersion) {
        ShowMessage(QStringLiteral("这是高版本软件“%1”创建的数据文件,不能打开！").arg(product), MsgButtons::Ok,
                    MsgIcon::Stop);
        return false;
    }
    if (version < kDataVersion
        && ShowMessage(QStringLiteral("这是低版本软件“%1”创建的数据文件，要升级数据吗？").arg(product),
                       MsgButtons::YesNoCancel, MsgIcon::Question)
               != IDYES)
        return false;
    if (format != kDataFormat && format != -1) {
        const QString engine = format == 0 ? QStringLiteral("Access") : QStringLiteral("SQL Server");
        ShowMessage(QStringLiteral("此文件中的数据原来是%1数据库格式的，").arg(engine)
                        + QStringLiteral("用此版软件打开后，需要手工修改部份公式，方可正常使用！"),
                    MsgButtons::Ok, MsgIcon::Information);
    }
    return true;
}

// The set number and, when a year is selected, the year: the name the
// account-set dialog starts from.
QString COpenDataFileDlg::SelectedName()
{
    QStringList selection;
    return m_tree->GetSelectedSetYear(selection) > 0 ? selection.join(QString()) : QString();
}

void COpenDataFileDlg::RunAccountSetDialog(int mode, const QString &name)
{
    CNewAccountSetDlg dialog(mode, name, this);
    dialog.m_dsnInfo = m_dsnInfo;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    m_dsnInfo = dialog.m_dsnInfo;
    const QString database = m_dsnInfo.m_strDatabase;
    // A set or year just made is first opened by its administrator: his
    // password is the one to set first, and he gives the others theirs.
    if (mode == CNewAccountSetDlg::NewSetOrYear) {
        m_strOperatorCode = COperatorRec::kAdministrator;
        m_strOperatorName.clear();
    }
    m_tree->OnRefresh();
    SelectDatabase(database);
}

void COpenDataFileDlg::OnNewAccountSet()
{
    RunAccountSetDialog(CNewAccountSetDlg::NewSetOrYear, SelectedName());
}

void COpenDataFileDlg::OnChangeSetNumber()
{
    const QString question = QStringLiteral("    修改账套号时应确保他人不在该账套下\n")
                             + QStringLiteral("的任何一个年度数据文件中工作，否则会造\n")
                             + QStringLiteral("成修改失败或修改不彻底！\n\n") + QStringLiteral("    继续吗？");
    if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return;
    const QString name = SelectedName();
    if (!name.isEmpty())
        RunAccountSetDialog(CNewAccountSetDlg::RenameSet, name);
}

void COpenDataFileDlg::OnDeleteYearFile()
{
    const QString name = m_dsnInfo.m_strDatabase;
    if (name.isEmpty()) {
        Refuse(QStringLiteral("未选择年度数据文件！"), m_tree);
        return;
    }
    if (m_strOperatorCode != COperatorRec::kAdministrator) {
        Refuse(QStringLiteral("请选择系统管理操作员“101”，并输入其口令！"), m_operators);
        return;
    }
    if (!CheckAdministrator())
        return;
    if (ShowMessage(QStringLiteral("真的要删除下列数据文件吗？\n\t%1").arg(name), MsgButtons::YesNo, MsgIcon::Question)
        != IDYES)
        return;
    DropYearFile(name);
}

// The administrator's password of the chosen database, typed in the dialog.
bool COpenDataFileDlg::CheckAdministrator()
{
    CDsnInfo dsn = m_dsnInfo;
    CAccountDb check;
    if (!check.Open(&dsn, m_dsnInfo.m_strDatabase, COperatorRec::kAdministrator, true)) {
        m_tree->setFocus();
        return false;
    }
    if (check.GetOperatorCode() != COperatorRec::kAdministrator) {
        ShowMessage(QStringLiteral("该年度文件中无操作员列表！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (!check.CheckPassword(m_password->text()))
        return Refuse(QStringLiteral("系统操作员口令有误，请重输！"), m_password);
    return true;
}

// Without the year database it had open, the application cannot go on.
void COpenDataFileDlg::DropYearFile(const QString &name)
{
    CTqApp *app = GetTqApp();
    CAppDatabase *open = app->m_accountDb.GetDatabase();
    const bool own = m_dsnInfo.IsSame(app->m_dsnInfo) && open->IsOpen();
    if (own)
        open->Close();
    SqlEngine *engine = m_server.engine();
    bool dropped = false;
    {
        CWaitBox wait;
        dropped = engine && engine->dropDatabase(name);
    }
    if (!dropped) {
        ShowSqlError(engine, QString());
        ShowMessage(QStringLiteral("删除数据文件失败，可能是别人正在使用该数据文件！"), MsgButtons::Ok, MsgIcon::Stop);
        if (own && !open->OpenEx(m_dsnInfo.GetConnectString()))
            app->TerminateAtOnce(0);
        return;
    }
    ShowMessage(QStringLiteral("下列数据文件已被删除！\n\t%1").arg(name), MsgButtons::Ok, MsgIcon::Information);
    if (own) {
        app->TerminateAtOnce(0);
        return;
    }
    m_tree->OnRefresh();
}

// Another data source for the tree. When it cannot be opened the dialog
// goes back to the former one and keeps its settings, so that the tree and
// the login always mean the same data source.
void COpenDataFileDlg::OnDataSource()
{
    COdbcSourceDlg source(this);
    source.m_dsnInfo = m_dsnInfo;
    source.m_pServer = &m_server;
    if (source.DoModal() != QDialog::Accepted)
        return;
    CDsnInfo former = m_dsnInfo;
    former.m_strDatabase = QStringLiteral("master");
    if (source.m_dsnInfo.IsSame(former))
        return;
    m_server.Close();
    if (m_server.OpenEx(source.m_dsnInfo.GetConnectString())) {
        m_dsnInfo = source.m_dsnInfo;
        WorkDatabase::SweepLeftovers(m_server.engine());
    } else {
        COdbcSourceDlg::ReportNotOpened(m_server);
        m_server.Close();
        if (!m_server.OpenEx(former.GetConnectString())) {
            ShowMessage(QStringLiteral("无法打开原数据源！"), MsgButtons::Ok, MsgIcon::Stop);
            GetTqApp()->TerminateAtOnce(0);
            return;
        }
    }
    m_dsnInfo.m_strDatabase.clear();
    ShowDataSource();
    m_tree->Fill();
    SelectLastYear();
}
