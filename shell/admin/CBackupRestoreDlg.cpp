#include "CBackupRestoreDlg.h"

#include "AppBackupContext.h"
#include "CBackupMedia.h"
#include "core/AtomicFile.h"
#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "db/CTqMDBBak.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "store/ProgramFolder.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CCommonFileBox.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/ControlIds.h"
#include "util/CFilePathTool.h"
#include "util/NumberText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The question before a copy replaces the file at `target`: a backup there
// is named by its data source and time, so that the operator sees whose
// backup he would throw away.
QString OverwriteQuestion(const QString &target)
{
    const QString exists = QStringLiteral("“%1”已存在，").arg(target);
    const QString question = QStringLiteral("覆盖它吗？");
    CTqMDBBak archive;
    if (!archive.ReadHeaderOf(target))
        return exists + question;
    // The time is written with a tab before its day's "日".
    const QString time = archive.m_strTime.remove(u'\t');
    const QString whose = archive.m_strDataSource.isEmpty()
                              ? QStringLiteral("它是未记载数据源的备份")
                              : QStringLiteral("它是数据源“%1”的备份").arg(archive.m_strDataSource);
    return exists + u'\n' + whose + QStringLiteral("，备份时间：%1。\n").arg(time) + question;
}

// Every paragraph of a hint begins with four blanks.
const QString kIndent = QStringLiteral("    ");
const QString kNotUsable = QStringLiteral("所选择源文件，不是可用备份件！");
const QString kNoneSelected = QStringLiteral("未选择源文件！");
const QString kChooseFolder =
    kIndent
    + QStringLiteral("恢复数据前应当先从存储介质中选择备份文件，请按“浏览”按扭选择备份文件所处的位置（即所处的文件夹）。");

void Warn(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Warning);
}

// The size in kilobytes as the hints show it; 0 for a missing file.
QString KiloBytes(const QString &path)
{
    const qint64 size = QFileInfo(path).exists() ? QFileInfo(path).size() : 0;
    return FormatNumber(double(size / 1024), 0, 0, 0);
}

// The copy replaces the target only once it is complete. It holds the
// whole year database, customers and the operators' passwords: its owner
// alone reads it, as the unloaded file beside the program.
bool CopyFile(const QString &from, const QString &to)
{
    QFile source(from);
    AtomicFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)
        || !target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 16);
        if (block.isEmpty() || target.write(block) != block.size())
            return false;
    }
    return target.commit();
}

// The longest path a field widens for, in pixels; a longer one scrolls.
constexpr int kWidestPath = 720;

// The field shows the path whole, as far as the screen allows.
void FitWidthToPath(QLineEdit *field, const QString &path)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    // The field keeps two pixels of its own on either side of the text.
    const QSize text(field->fontMetrics().horizontalAdvance(path) + 4, field->fontMetrics().height());
    const int needed = field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field).width();
    field->setMinimumWidth(qMin(needed, kWidestPath));
}

CAccountDb *Account()
{
    CTqApp *app = GetTqApp();
    return app ? &app->m_accountDb : nullptr;
}

} // namespace

CBackupRestoreDlg::CBackupRestoreDlg(int mode, QWidget *parent)
    : CTqDlg(Idd::BackupRestore, parent)
    , m_nMode(mode)
    , m_nStep(mode * 10)
    , m_files(new QComboBox(this))
    , m_target(new CCheckEdit(this))
    , m_browse(new QPushButton(QStringLiteral("&B.浏览"), this))
    , m_ok(new QPushButton(this))
    , m_cancel(new QPushButton(QStringLiteral("&X.取消"), this))
    , m_hint(new QPlainTextEdit(this))
    , m_folder(new QLabel(this))
{
    if (const CTqApp *app = GetTqApp()) {
        m_strDataCode = app->m_strDataCode;
        m_strDataSource = app->m_dsnInfo.m_strDsn;
        CAccountDb *account = Account();
        m_strFileName = CBackupMedia::FileName(account->GetUnitName(), QDate::currentDate(), m_strDataSource,
                                               account->GetYear(), m_strDataCode);
    }
    // Enter takes the step the OK button shows.
    m_bEnterMovesFocus = false;
    auto *fileBox = new QPushButton(QStringLiteral("&F.文件框"), this);
    SetControlId(m_files, IdFiles);
    SetControlId(m_target, IdTarget);
    SetControlId(m_browse, IdBrowse);
    SetControlId(m_ok, DlgId::Ok);
    SetControlId(m_cancel, DlgId::Cancel);
    SetControlId(m_hint, IdHint);
    SetControlId(m_folder, IdFolder);
    SetControlId(fileBox, IdFileBox);
    m_hint->setReadOnly(true);
    m_target->setMaxLength(260);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("备份件："), this), 0, 0);
    layout->addWidget(m_folder, 0, 1, 1, 2);
    layout->addWidget(m_files, 1, 0, 1, 3);
    layout->addWidget(m_target, 2, 0, 1, 2);
    layout->addWidget(m_browse, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("操作提示"), this), 3, 0);
    layout->addWidget(m_hint, 4, 0, 1, 3);
    layout->addWidget(fileBox, 5, 0);
    layout->addWidget(m_ok, 5, 1);
    layout->addWidget(m_cancel, 5, 2);
    connect(m_browse, &QPushButton::clicked, this, &CBackupRestoreDlg::OnBrowse);
    connect(fileBox, &QPushButton::clicked, this, &CBackupRestoreDlg::OnFileBox);
    connect(m_files, &QComboBox::activated, this, &CBackupRestoreDlg::OnCloseUpFiles);
}

CBackupRestoreDlg::~CBackupRestoreDlg()
{
    if (m_nMode == Backup && m_nStep == 2)
        QFile::remove(m_strUnloadPath);
}

bool CBackupRestoreDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_target->SetValueKind(QStringLiteral("STRING NOT :*?\"<>|"), 260, 0);
    if (m_nMode == Backup)
        InitBackup();
    else
        InitRestore();
    return true;
}

bool CBackupRestoreDlg::CheckData()
{
    switch (m_nStep) {
    case 0:
        Unload();
        return false;
    case 1:
    case 2:
        CopyToMedia();
        return false;
    case 10:
        RestoreData();
        return false;
    case 11:
        return true;
    default:
        return false;
    }
}

void CBackupRestoreDlg::SetHint(const QString &hint)
{
    m_strHint = hint;
    m_hint->setPlainText(QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CBackupRestoreDlg::SetFolder(const QString &folder)
{
    m_strFolder = folder;
    m_folder->setText(folder);
}

void CBackupRestoreDlg::SetTarget(const QString &target)
{
    m_strTarget = target;
    m_target->setText(target);
    FitWidthToPath(m_target, target);
}

void CBackupRestoreDlg::SetOkCaption(const QString &caption)
{
    m_ok->setText(caption);
}

void CBackupRestoreDlg::InitBackup()
{
    setWindowTitle(QStringLiteral("数据备份"));
    m_files->hide();
    m_files->setEnabled(false);
    m_browse->setEnabled(false);
    m_target->setEnabled(false);
    SetOkCaption(QStringLiteral("&S.卸出数据"));
    CAppDatabase *db = GetAppDatabase();
    m_strUnloadPath = ProgramFolder::filePath((db ? db->GetDatabaseName() : QString()) + QStringLiteral(".bak"));
    SetTarget(m_strUnloadPath);
    SetFolder(CBackupMedia::WithSeparator(CFilePathTool::GetDirectory(m_strUnloadPath)));
    SetHint(kIndent + QStringLiteral("备份数据前应当先从数据库中卸出数据，请按“卸出数据”按扭卸出数据。"));
}

void CBackupRestoreDlg::InitRestore()
{
    setWindowTitle(QStringLiteral("数据恢复"));
    m_target->hide();
    m_target->setEnabled(false);
    m_ok->setEnabled(false);
    SetOkCaption(QStringLiteral("&S.拷贝"));
    const QString remembered = CBackupMedia::RememberedFolder(GetLocalDatabase());
    SetFolder(CBackupMedia::Folder(GetLocalDatabase()));
    SetHint(kChooseFolder);
    // The folder the last backup went to, or the last browse chose, is
    // searched at once (the home folder shown when there is none is not);
    // the operator may still browse for another.
    if (!remembered.isEmpty())
        SearchFolder();
}

// The archive writer tells its own errors; the step stays.
void CBackupRestoreDlg::Unload()
{
    bool saved = false;
    {
        CWaitBox wait;
        CBackupContext context = AppBackupContext();
        context.strDataSource = m_strDataSource;
        CTqMDBBak archive(GetAppDatabase(), context);
        archive.SetProgress(&wait);
        saved = archive.SaveBackup(m_strUnloadPath);
    }
    if (!saved)
        return;
    m_browse->setEnabled(true);
    m_target->setEnabled(true);
    SetOkCaption(QStringLiteral("&S.拷贝"));
    SetHint(kIndent + QStringLiteral("已成功地卸出数据！\r\n") + kIndent + QStringLiteral("备份件长度为：")
            + KiloBytes(m_strUnloadPath) + QStringLiteral("千字节。\r\n") + kIndent
            + QStringLiteral("准备好备份介质（如U盘），系统为您默认备份到您的主目录，")
            + QStringLiteral("若不是默认备份介质，请按“浏览”按扭找出您的备份文件存放位置。")
            + QStringLiteral("然后请按“拷贝”按扭拷贝备份文件。\r\n") + kIndent
            + QStringLiteral("此时您也可以使用其它备份工具将文件“") + m_strUnloadPath
            + QStringLiteral("”拷贝到您的介质上") + QStringLiteral("(如光盘刻录程序)，若这样，现在您即可退出！"));
    SetFolder(CBackupMedia::WithSeparator(CBackupMedia::Folder(GetLocalDatabase())));
    SetTarget(m_strFolder + m_strFileName);
    m_nStep = 1;
}

void CBackupRestoreDlg::CopyToMedia()
{
    m_strTarget = m_target->text();
    if (!QFileInfo::exists(m_strFolder)) {
        Warn(QStringLiteral("“%1”不存在！").arg(m_strFolder));
        return;
    }
    if (QFileInfo::exists(m_strTarget)
        && ShowMessage(OverwriteQuestion(m_strTarget), MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return;
    bool copied = false;
    {
        CWaitBox wait;
        copied = CopyFile(m_strUnloadPath, m_strTarget);
    }
    if (!copied) {
        Warn(QStringLiteral("拷贝失败！"));
        return;
    }
    SetHint(kIndent
            + QStringLiteral("备份成功，若还想拷贝一个备件，请更换存储介质(或位置)后，再按“拷贝”按扭拷贝！"));
    // The restore looks there first.
    CBackupMedia::SaveFolder(GetLocalDatabase(),
                             CBackupMedia::WithSeparator(QFileInfo(m_strTarget).absolutePath()));
    m_nStep = 2;
}

void CBackupRestoreDlg::OnBrowse()
{
    CFolderBrowseDlg browse(m_strFolder, this);
    if (browse.DoModal() != QDialog::Accepted)
        return;
    SetFolder(CBackupMedia::WithSeparator(browse.Folder()));
    SetTarget(m_strFolder + m_strFileName);
    CBackupMedia::SaveFolder(GetLocalDatabase(), m_strFolder);
    if (m_nMode == Restore && SearchFolder())
        m_browse->setEnabled(false);
}

void CBackupRestoreDlg::FindBackupFiles(const QString &folder, const QString &dataCode, QStringList &files,
                                        int depth)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            if (!entry.isSymLink() && depth < kMaxSearchDepth)
                FindBackupFiles(CBackupMedia::WithSeparator(entry.filePath()), dataCode, files, depth + 1);
        } else if (CBackupMedia::IsBackupFile(entry.filePath(), dataCode)) {
            files.append(entry.filePath());
        }
    }
}

bool CBackupRestoreDlg::IsUsable(const QString &path, CTqMDBBak &archive)
{
    return archive.LoadBackup(path, 0) && archive.LoadBackup(path, 1);
}

bool CBackupRestoreDlg::SearchFolder()
{
    {
        CWaitBox wait;
        m_files->clear();
        QStringList found;
        FindBackupFiles(m_strFolder, m_strDataCode, found);
        for (const QString &path : std::as_const(found)) {
            CTqMDBBak archive(GetAppDatabase(), AppBackupContext());
            if (IsUsable(path, archive))
                m_files->addItem(path);
        }
    }
    // A folder without copies leaves nothing to restore, whatever the one
    // searched before held.
    if (m_files->count() == 0) {
        m_ok->setEnabled(false);
        SetHint(kChooseFolder);
        return false;
    }
    m_files->setCurrentIndex(0);
    m_ok->setEnabled(true);
    SetOkCaption(QStringLiteral("&S.恢复数据"));
    OnCloseUpFiles();
    return true;
}

// The chosen file; empty, after a message, when none is chosen.
QString CBackupRestoreDlg::SelectedFile()
{
    if (m_files->currentIndex() < 0) {
        Warn(kNoneSelected);
        return {};
    }
    return m_files->currentText();
}

void CBackupRestoreDlg::OnCloseUpFiles()
{
    if (m_files->count() == 0)
        return;
    const QString path = SelectedFile();
    if (path.isEmpty())
        return;
    CTqMDBBak archive(GetAppDatabase(), AppBackupContext());
    if (!IsUsable(path, archive)) {
        Warn(kNotUsable);
        return;
    }
    SetHint(kIndent + QStringLiteral("这是一个可用备份件：\r\n") + kIndent + QStringLiteral("备份件长度为：")
            + KiloBytes(path) + QStringLiteral("千字节。\r\n") + kIndent + QStringLiteral("原始数据文件名：")
            + archive.m_strDatabase + QStringLiteral("\r\n") + kIndent + QStringLiteral("数据文件的主体：")
            + archive.m_strUnit + QStringLiteral("\r\n") + kIndent + QStringLiteral("原备份人：")
            + archive.m_strOperator + QStringLiteral("\r\n") + kIndent + QStringLiteral("备份时间：")
            + archive.m_strTime + QStringLiteral("\r\n") + kIndent
            + QStringLiteral("请按“恢复数据”按扭即可将所选备份件中的数据") + QStringLiteral("替换您当前年度文件中的数据！"));
}

void CBackupRestoreDlg::RestoreData()
{
    if (m_files->count() == 0)
        return;
    const QString path = SelectedFile();
    if (path.isEmpty())
        return;
    CAppDatabase *db = GetAppDatabase();
    CTqMDBBak archive(db, AppBackupContext());
    if (!IsUsable(path, archive)) {
        Warn(kNotUsable);
        return;
    }
    const QString name = db->GetDatabaseName();
    bool restored = false;
    {
        CWaitBox wait;
        archive.SetProgress(&wait);
        restored = archive.LoadBackup(path, 2);
        archive.SetProgress(nullptr);
    }
    if (!restored) {
        ActionNotice::ShowWorkFailure(QStringLiteral("数据恢复失败！"));
        KeepDatabaseOpen(name);
        return;
    }
    ShowMessage(QStringLiteral("数据恢复成功！\n  请退出重新注册。"), MsgButtons::Ok, MsgIcon::Information);
    m_nStep = 11;
    m_cancel->setEnabled(false);
    m_files->setEnabled(false);
    SetOkCaption(QStringLiteral("&S.重新注册"));
}

// A failed restore leaves the old database in place; should the connection
// have lost it on the way, it is opened again, and a program that cannot
// reach its year database any more ends.
void CBackupRestoreDlg::KeepDatabaseOpen(const QString &name)
{
    CAppDatabase *db = GetAppDatabase();
    if (db->IsOpen() && db->GetDatabaseName().compare(name, Qt::CaseInsensitive) == 0)
        return;
    CTqApp *app = GetTqApp();
    if (!OpenDatabaseByName(name, db) && app)
        app->TerminateAtOnce(0);
}

// Once the database was replaced the way out is the login: Escape and the
// window's close button do nothing while cancel is disabled.
void CBackupRestoreDlg::OnCancel()
{
    if (m_cancel->isEnabled())
        CTqDlg::OnCancel();
}

void CBackupRestoreDlg::OnFileBox()
{
    CCommonFileBox box;
    box.DoModal();
}
