#include "ReportFileBatch.h"

#include "CTqbbData.h"

#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/FaultHook.h"
#include "core/MessageBox.h"
#include "util/CFilePathTool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cstdio>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kJournal = QStringLiteral("journal");
const QString kEntries = QStringLiteral("entries");
const QString kCheck = QStringLiteral("check");
const QString kDataExtension = QStringLiteral("KRD");
// Far more than the entries of the largest batch.
constexpr qint64 kMaxJournalBytes = qint64(64) * 1024 * 1024;
constexpr qint64 kMaxStampBytes = 32;

QString MarkerPath(const QString &report)
{
    const QFileInfo file(report);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".saving");
}

QString FolderPath(const QString &report)
{
    return MarkerPath(report) + QStringLiteral(".d");
}

QString StampName(const QString &report)
{
    return QStringLiteral(".") + QFileInfo(report).fileName() + QStringLiteral(".stamp");
}

// The device a folder lies on; -1 when it is no folder that takes files.
qint64 WritableFolderDevice(const QString &folder)
{
    struct stat st = {};
    const QByteArray name = QFile::encodeName(folder);
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(name.constData(), W_OK) != 0)
        return -1;
    return qint64(st.st_dev);
}

bool Rename(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool IsPlainFolder(const QString &path)
{
    const QFileInfo folder(path);
    return folder.isDir() && !folder.isSymLink();
}

// A link in the folder's place goes itself: what it points to stays.
void RemoveFolder(const QString &path)
{
    if (IsPlainFolder(path))
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// What makes a journal the batch's own.
QString CheckSum(const QJsonArray &entries)
{
    const QByteArray text = QJsonDocument(entries).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// A number and the target's extension, as the batch names what it writes.
bool IsWrittenName(const QString &written, const QString &target)
{
    const qsizetype dot = written.indexOf(u'.');
    if (dot <= 0)
        return false;
    for (qsizetype i = 0; i < dot; ++i) {
        if (written[i] < u'0' || written[i] > u'9')
            return false;
    }
    return written.mid(dot + 1) == CFilePathTool::GetExtension(target);
}

// `target` (relative to the report's folder) names one of the report's
// own files: the report file, its save stamp, the data file beside it, or
// a data file in the folder named after the report or below it, reached
// through no link.
bool IsOwnFile(const QString &report, const QString &target)
{
    const QFileInfo file(report);
    if (target == file.fileName() || target == StampName(report))
        return true;
    const QStringList parts = target.split(u'/');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == u'.' || part == QStringLiteral("..") || part.contains(u'\\'))
            return false;
    }
    const QString stem = CFilePathTool::GetTitle(file.fileName());
    if (CFilePathTool::GetExtension(parts.last()) != kDataExtension)
        return false;
    if (parts.size() == 1)
        return CFilePathTool::GetTitle(parts.last()) == stem;
    if (parts.first() != stem)
        return false;
    QString folder = file.absolutePath();
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += u'/' + parts[i];
        const QFileInfo below(folder);
        if (below.isSymLink() || (below.exists() && !below.isDir()))
            return false;
    }
    return true;
}

} // namespace

ReportFileBatch::ReportFileBatch(const QString &report) : m_report(report), m_marker(MarkerPath(report)) {}

ReportFileBatch::~ReportFileBatch()
{
    // A batch recorded but not all in place stays for the next open.
    if (m_begun && !m_recorded)
        GiveUp();
}

QString ReportFileBatch::Folder() const
{
    return FolderPath(m_report);
}

bool ReportFileBatch::Fail(const QString &message)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

bool ReportFileBatch::Begin()
{
    if (m_begun)
        return true;
    if (WritableFolderDevice(QFileInfo(m_report).absolutePath()) < 0)
        return Fail(QStringLiteral("无效的文件名。"));
    Recover(m_report);
    // Another workstation saving the same report holds the marker.
    if (!m_marker.create())
        return Fail(QStringLiteral("保存文档失败。"));
    m_begun = true;
    m_stamp = ReadStamp(m_report);
    RemoveFolder(Folder());
    if (!QDir().mkdir(Folder())) {
        GiveUp();
        return Fail(QStringLiteral("保存文档失败。"));
    }
    return true;
}

QString ReportFileBatch::WrittenPath(const QString &target)
{
    qsizetype at = 0;
    while (at < m_entries.size() && m_entries[at].target != target)
        ++at;
    if (at == m_entries.size())
        m_entries.append({QStringLiteral("%1.%2").arg(at + 1).arg(CFilePathTool::GetExtension(target)), target});
    return QDir(Folder()).filePath(m_entries[at].written);
}

bool ReportFileBatch::Add(const QString &path, const CTqbbData &image)
{
    if (!Begin())
        return false;
    // The written file takes the target's name by a rename: the target's
    // folder must take files and lie on the batch's device.
    const qint64 device = WritableFolderDevice(QFileInfo(path).absolutePath());
    const QString target = QDir(QFileInfo(m_report).absolutePath()).relativeFilePath(QFileInfo(path).absoluteFilePath());
    if (device < 0 || device != WritableFolderDevice(Folder()) || !IsOwnFile(m_report, target))
        return Fail(QStringLiteral("无效的文件名。"));
    AtomicFile file(WrittenPath(target));
    if (!image.WriteFile(&file))
        return false;
    if (!file.commit())
        return Fail(QStringLiteral("保存文档失败。"));
    FaultHook::step("report files: file written");
    return true;
}

bool ReportFileBatch::Commit()
{
    if (!m_begun)
        return true;
    // The stamp is the last entry: it takes its name after every file.
    if (!AtomicFile::replace(WrittenPath(StampName(m_report)), QByteArray::number(m_stamp + 1)))
        return Fail(QStringLiteral("保存文档失败。"));
    FaultHook::step("report files: file written");
    QJsonArray entries;
    for (const Entry &entry : std::as_const(m_entries))
        entries.append(QJsonArray{entry.written, entry.target});
    const QJsonObject journal{{kEntries, entries}, {kCheck, CheckSum(entries)}};
    if (!AtomicFile::replace(QDir(Folder()).filePath(kJournal), QJsonDocument(journal).toJson())) {
        GiveUp();
        return Fail(QStringLiteral("保存文档失败。"));
    }
    m_recorded = true;
    FaultHook::step("report files: journal written");
    if (!PutInPlace(m_report, m_entries))
        return Fail(QStringLiteral("保存文档失败。"));
    GiveUp();
    return true;
}

void ReportFileBatch::GiveUp()
{
    RemoveFolder(Folder());
    m_marker.remove();
    m_begun = false;
    m_entries.clear();
}

// A file that is no longer in the batch's folder has taken its name
// already.
bool ReportFileBatch::PutInPlace(const QString &report, const QList<Entry> &entries)
{
    const QDir base(QFileInfo(report).absolutePath());
    const QDir folder(FolderPath(report));
    QStringList targetFolders;
    for (const Entry &entry : entries) {
        const QString written = folder.filePath(entry.written);
        const QString target = base.filePath(entry.target);
        if (QFileInfo::exists(written) && !Rename(written, target))
            return false;
        FaultHook::step("report files: file in place");
        const QString targetFolder = QFileInfo(target).absolutePath();
        if (!targetFolders.contains(targetFolder))
            targetFolders.append(targetFolder);
    }
    // The renames are on the disk before the journal goes.
    for (const QString &targetFolder : std::as_const(targetFolders))
        AtomicFile::syncFolder(targetFolder);
    return true;
}

// Every entry names a file the batch writes and one of the report's own,
// no file is named twice, and every file the batch wrote and has not put
// in place yet is named: a journal that names part of the batch would put
// part of it in place.
bool ReportFileBatch::ReadJournal(const QString &report, const QByteArray &journal, QList<Entry> &entries)
{
    const QString folder = FolderPath(report);
    const QJsonObject object = QJsonDocument::fromJson(journal).object();
    const QJsonArray list = object.value(kEntries).toArray();
    if (!IsPlainFolder(folder) || list.isEmpty() || object.value(kCheck).toString() != CheckSum(list))
        return false;
    QSet<QString> written;
    QSet<QString> targets;
    for (const QJsonValue &value : list) {
        const QJsonArray pair = value.toArray();
        const Entry entry{pair.at(0).toString(), pair.at(1).toString()};
        const QFileInfo file(QDir(folder).filePath(entry.written));
        if (pair.size() != 2 || !IsWrittenName(entry.written, entry.target) || !IsOwnFile(report, entry.target)
            || written.contains(entry.written) || targets.contains(entry.target) || file.isSymLink()
            || (file.exists() && !file.isFile()))
            return false;
        written.insert(entry.written);
        targets.insert(entry.target);
        entries.append(entry);
    }
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString &name : QDir(folder).entryList(all)) {
        if (name != kJournal && !written.contains(name))
            return false;
    }
    return true;
}

void ReportFileBatch::Recover(const QString &report)
{
    if (report.isEmpty() || !QFileInfo::exists(MarkerPath(report)))
        return;
    RunMarker marker(MarkerPath(report));
    if (!marker.takeLeftOver())
        return;
    // Without a journal the batch was not recorded: it is undone.
    const QFileInfo journalFile(QDir(FolderPath(report)).filePath(kJournal));
    if (journalFile.exists() || journalFile.isSymLink()) {
        QByteArray journal;
        QList<Entry> entries;
        if (BoundedFile::readAll(journalFile.filePath(), kMaxJournalBytes, journal) != BoundedFile::Opened
            || !ReadJournal(report, journal, entries)) {
            ShowMessage(QStringLiteral("报表“%1”有一次未完成的存盘，其存盘记录已损坏或所记的文件不属于该报表，"
                                       "未予完成：报表文件保持原样。")
                            .arg(report),
                        MsgButtons::Ok, MsgIcon::Warning);
        } else if (!PutInPlace(report, entries)) {
            return;
        }
    }
    RemoveFolder(FolderPath(report));
    marker.remove();
}

int ReportFileBatch::ReadStamp(const QString &report)
{
    QByteArray bytes;
    if (report.isEmpty()
        || BoundedFile::readAll(QFileInfo(report).absolutePath() + u'/' + StampName(report), kMaxStampBytes, bytes)
            != BoundedFile::Opened)
        return 0;
    bool read = false;
    const int stamp = bytes.trimmed().toInt(&read);
    return read && stamp > 0 && stamp < std::numeric_limits<int>::max() ? stamp : 0;
}
