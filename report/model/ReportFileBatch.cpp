#include "ReportFileBatch.h"

#include "CTqbbData.h"

#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/FaultHook.h"
#include "core/MessageBox.h"
#include "util/CFilePathTool.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kJournal = QStringLiteral("journal");
// Far more than the entries of the largest batch.
constexpr qint64 kMaxJournalBytes = qint64(64) * 1024 * 1024;

QString MarkerPath(const QString &report)
{
    const QFileInfo file(report);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".saving");
}

QString FolderPath(const QString &report)
{
    return MarkerPath(report) + QStringLiteral(".d");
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

} // namespace

ReportFileBatch::ReportFileBatch(const QString &report) : m_report(report), m_marker(MarkerPath(report)) {}

ReportFileBatch::~ReportFileBatch()
{
    // A batch recorded but not all in place stays for the next open.
    if (m_begun && !m_recorded)
        Discard();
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
    QDir folder(Folder());
    if (folder.exists())
        folder.removeRecursively();
    if (!QDir().mkdir(Folder())) {
        Discard();
        return Fail(QStringLiteral("保存文档失败。"));
    }
    return true;
}

bool ReportFileBatch::Add(const QString &path, const CTqbbData &image)
{
    if (!Begin())
        return false;
    // The written file takes the target's name by a rename: the target's
    // folder must take files and lie on the batch's device.
    const qint64 device = WritableFolderDevice(QFileInfo(path).absolutePath());
    if (device < 0 || device != WritableFolderDevice(Folder()))
        return Fail(QStringLiteral("无效的文件名。"));
    const QString target = QDir(QFileInfo(m_report).absolutePath()).relativeFilePath(QFileInfo(path).absoluteFilePath());
    qsizetype at = 0;
    while (at < m_entries.size() && m_entries[at].target != target)
        ++at;
    if (at == m_entries.size())
        m_entries.append({QStringLiteral("%1.%2").arg(at + 1).arg(CFilePathTool::GetExtension(path)), target});
    AtomicFile file(QDir(Folder()).filePath(m_entries[at].written));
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
    QJsonArray entries;
    for (const Entry &entry : std::as_const(m_entries))
        entries.append(QJsonArray{entry.written, entry.target});
    if (!AtomicFile::replace(QDir(Folder()).filePath(kJournal), QJsonDocument(entries).toJson())) {
        Discard();
        return Fail(QStringLiteral("保存文档失败。"));
    }
    m_recorded = true;
    FaultHook::step("report files: journal written");
    if (!PutInPlace(m_report, m_entries))
        return Fail(QStringLiteral("保存文档失败。"));
    Discard();
    return true;
}

void ReportFileBatch::Discard()
{
    QDir(Folder()).removeRecursively();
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

void ReportFileBatch::Recover(const QString &report)
{
    if (report.isEmpty() || !QFileInfo::exists(MarkerPath(report)))
        return;
    RunMarker marker(MarkerPath(report));
    if (!marker.takeLeftOver())
        return;
    QByteArray journal;
    if (BoundedFile::readAll(QDir(FolderPath(report)).filePath(kJournal), kMaxJournalBytes, journal)
        == BoundedFile::Opened) {
        QList<Entry> entries;
        for (const QJsonValue &value : QJsonDocument::fromJson(journal).array()) {
            const Entry entry{value.toArray().at(0).toString(), value.toArray().at(1).toString()};
            // The journal is written whole or not at all: one that is not
            // the batch's own is left alone.
            if (entry.written.isEmpty() || entry.written.contains(u'/') || entry.target.isEmpty())
                return;
            entries.append(entry);
        }
        if (!PutInPlace(report, entries))
            return;
    }
    QDir(FolderPath(report)).removeRecursively();
    marker.remove();
}
