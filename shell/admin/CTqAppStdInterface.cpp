// The standard interface: a whole year of the open account set written to,
// or read from, a format file and the modules' data files in one folder.
#include "shell/login/CMonthArray.h"
#include "CStdInterfaceFile.h"
#include "core/AtomicFileSet.h"
#include "core/MessageBox.h"
#include "core/MessageHold.h"
#include "db/CCsRecord.h"
#include "db/FreshDatabase.h"
#include "db/OperatorPassword.h"
#include "db/SqlHelpers.h"
#include "shell/admin/COperatorRec.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/FileToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <tuple>

namespace {

// SYSTAB.NA holds 40 bytes.
constexpr int kUnitNameBytes = 40;

// The local parameter file's row of the folder last chosen for the
// standard interface, by its export or its import.
constexpr int kLastFolderGroup = 9009;
constexpr int kLastFolderItem = 20;
const QString kLastFolderName = QStringLiteral("标准接口文件夹");
// The names of the files written, so many to a line of the closing box.
constexpr int kNamesPerLine = 5;

// The folder the operator chooses, the browser open at the one chosen last
// (the home folder at first); empty after a cancel.
QString ChooseFolder()
{
    CDaoDatabase *local = GetLocalDatabase();
    const QString last = local ? CCsRecord(local).GetValue(kLastFolderGroup, kLastFolderItem) : QString();
    CFolderBrowseDlg dialog(last.isEmpty() ? QDir::homePath() : last);
    if (dialog.DoModal() != QDialog::Accepted)
        return QString();
    // A folder that could not be remembered is still the one chosen: the
    // browser opens elsewhere next time, and the local file tells nothing.
    if (local)
        std::ignore = CCsRecord(local).Replace(kLastFolderGroup, kLastFolderItem, kLastFolderName, dialog.Folder());
    return dialog.Folder();
}

// The closing line of an export: the folder and the names of the files.
QString ExportedText(const QString &folder, const QStringList &paths)
{
    QStringList lines;
    for (qsizetype at = 0; at < paths.size(); at += kNamesPerLine) {
        QStringList names;
        for (const QString &path : paths.mid(at, kNamesPerLine))
            names << QFileInfo(path).fileName();
        lines << names.join(QStringLiteral("、"));
    }
    return QStringLiteral("导出完毕：标准接口数据已写入文件夹\n%1\n共%2个文件：\n%3")
        .arg(folder, QString::number(paths.size()), lines.join(u'\n'));
}

// The stored form of a password nobody knows: the operator cannot log in
// until the administrator deals with him.
QString LockedPassword()
{
    QByteArray secret(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(secret.data()), secret.size() / 4);
    return OperatorPassword::Hash(QString::fromLatin1(secret.toBase64()));
}

} // namespace

std::optional<QString> CTqApp::WriteFormatFile()
{
    CDatabase *db = GetAppDatabase();
    const QString unitName = m_accountDb.GetUnitName(true);
    const int openMonth = m_accountDb.GetMonth();
    const std::optional<QString> opened = GetBusinessMonthText(db, 1, false);
    if (!opened)
        return std::nullopt;
    QString text = QStringLiteral("[帐套]\n");
    text += QStringLiteral("帐套名称=%1\n").arg(unitName);
    text += QStringLiteral("单位名称=%1\n").arg(unitName);
    text += QStringLiteral("启用会计期=%1\n").arg(*opened);
    text += QStringLiteral("会计年度=%1\n").arg(m_accountDb.GetYear());
    text += QStringLiteral("软件名称=%1\n").arg(m_strProductName);
    text += QStringLiteral("软件版本=%1\n").arg(m_strVersion);
    text += QStringLiteral("帐套号=0001\n");
    text += QStringLiteral("[会计月历]\n期间数=12\n");
    for (int month = 1; month <= 12; ++month) {
        const std::optional<QString> first = GetBusinessMonthText(db, month, false);
        const std::optional<QString> last = first ? GetBusinessMonthText(db, month, true) : std::nullopt;
        if (!last)
            return std::nullopt;
        text += QStringLiteral("期间=%1,%2,%3,%4\n")
                    .arg(QString::number(month), *first, *last, QString::number(month <= openMonth ? 1 : 0));
    }
    for (const auto &module : m_modules) {
        const std::optional<QString> section = module->GetFormatSection();
        if (!section)
            return std::nullopt;
        text += *section;
    }
    return text;
}

// The format file and every module's data files, put in place together
// once all are written; false, after the box of what failed, when they
// are not whole.
bool CTqApp::WriteStdInterfaceFiles(const QString &folder, QStringList &written)
{
    AtomicFileSet files;
    // The file is text as the other software reads it: GBK, lines ended by
    // a carriage return and a line feed.
    std::optional<QString> format = WriteFormatFile();
    if (!format)
        return false;
    const QString path = QDir(folder).filePath(GetFormatFileName());
    AtomicFile *file = files.add(path);
    if (!file || !WriteFileText(file, format->replace(u'\n', QStringLiteral("\r\n")), QString())) {
        ShowMessage(QStringLiteral("文件“%1”无法写入！").arg(path), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    for (const auto &module : m_modules) {
        QDir::setCurrent(folder);
        if (!module->ExportStdInterface(files))
            return false;
    }
    const QStringList paths = files.paths();
    if (files.commit()) {
        written = paths;
        return true;
    }
    ShowMessage(QStringLiteral("文件“%1”无法写入！").arg(files.failedPath()), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

void CTqApp::OnExportStdInterface()
{
    const QString previous = QDir::currentPath();
    const QString folder = ChooseFolder();
    if (folder.isEmpty())
        return;
    CWaitBox wait;
    QDir::setCurrent(folder);
    // The other office's import replaces a year with what the files hold:
    // an export that could not read or write all of it leaves the folder
    // as it was, and its one box says why and so.
    const QString notExported = QStringLiteral("标准接口数据没有导出，所选文件夹中的文件都未改动。");
    bool told = false;
    bool exported = false;
    QStringList written;
    {
        MessageHold why;
        exported = WriteStdInterfaceFiles(folder, written);
        told = why.count() > 0;
        if (!exported) {
            wait.Hide();
            why.showFirst(QStringLiteral("\n\n") + notExported);
        }
    }
    QDir::setCurrent(previous);
    wait.Hide();
    if (exported)
        ShowMessage(ExportedText(folder, written), MsgButtons::Ok, MsgIcon::Information);
    else if (!told)
        ShowMessage(notExported, MsgButtons::Ok, MsgIcon::Stop);
}

void CTqApp::OnImportStdInterface()
{
    const QString previous = QDir::currentPath();
    const QString folder = ChooseFolder();
    if (folder.isEmpty())
        return;
    QDir::setCurrent(folder);
    ImportStdInterface(folder);
    QDir::setCurrent(previous);
}

void CTqApp::ImportStdInterface(const QString &folder)
{
    CStdInterfaceFile file;
    if (!file.Read(folder, GetFormatFileName(), m_accountDb.GetYear()))
        return;
    if (ShowMessage(file.Question(), MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return;
    CAppDatabase *db = GetAppDatabase();
    const QString name = db->GetDatabaseName();
    // The new database keeps the administrator's password: never an empty
    // one from a read that failed.
    const std::optional<QString> adminPassword =
        ReadString(db, QStringLiteral("Select PSD From OPR Where OPNO=?"), {COperatorRec::kAdministrator});
    if (!adminPassword)
        return;
    bool replaced = false;
    {
        // The open database stays as it is until the new one is complete.
        FreshDatabase fresh(db);
        if (fresh.Create() && FillImportedDatabase(db, file, *adminPassword) && ImportModules(folder, file.Text()))
            replaced = fresh.PutInPlace();
    }
    // A database that took the name but could not be opened again still
    // needs the login.
    if (!replaced && db->GetDatabaseName().compare(name, Qt::CaseInsensitive) == 0)
        return;
    m_accountDb.LoadSystab(false);
    OnLogin();
}

bool CTqApp::FillImportedDatabase(CDatabase *db, const CStdInterfaceFile &file, const QString &adminPassword)
{
    const int year = m_accountDb.GetYear();
    if (!CreateSystemTables(db) || !SeedSystemTables(db, year) || !KeepAdministratorPassword(db, adminPassword))
        return false;
    const QString calendar = QStringLiteral("Update SysCsTab Set CsVal=? Where Cs=4 And CsN=?");
    for (const CStdInterfacePeriod &period : file.Periods()) {
        if (!ExecSql(db, calendar, {period.strStart, period.nPeriod}))
            return false;
        if (period.nPeriod == 12 && !ExecSql(db, calendar, {period.strEnd, 13}))
            return false;
    }
    int rows = 0;
    return ExecSqlRowCount(db, QStringLiteral("Update SYSTAB Set NA=?,MM=?"), rows,
                           {Gbk::cutToWidth(file.UnitName(), kUnitNameBytes), file.BusinessMonth()})
           && rows == 1;
}

// The seeding makes its operators with empty passwords. The administrator
// keeps his own; the others get his too, or are locked when he has none,
// so that the import opens no door.
bool CTqApp::KeepAdministratorPassword(CDatabase *db, const QString &adminPassword)
{
    const QString others = OperatorPassword::Verify(QString(), adminPassword) ? LockedPassword() : adminPassword;
    const QVariant admin = adminPassword.isEmpty() ? QVariant() : QVariant(adminPassword);
    return ExecSql(db, QStringLiteral("Update OPR Set PSD=? Where OPNO=?"), {admin, COperatorRec::kAdministrator})
           && ExecSql(db, QStringLiteral("Update OPR Set PSD=? Where OPNO<>?"), {others, COperatorRec::kAdministrator});
}

bool CTqApp::ImportModules(const QString &folder, const QString &formatText)
{
    CWaitBox wait;
    for (const auto &module : m_modules) {
        QDir::setCurrent(folder);
        if (!module->ImportStdInterface(formatText))
            return false;
    }
    return true;
}
