/*
 * Creates, removes and recovers the marker of a file replacement; recovery judges by which of the
 * two database files exist.
 */
#include "SqliteReplaceMarker.h"

#include "store/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kMarkerSuffix = QStringLiteral("-replace");

} // namespace

SqliteReplaceMarker::SqliteReplaceMarker(const QString &file) : m_file(file), m_marker(file + kMarkerSuffix) {}

bool SqliteReplaceMarker::create()
{
    return m_marker.create();
}

void SqliteReplaceMarker::remove()
{
    m_marker.remove();
}

void SqliteReplaceMarker::recover()
{
    // If the file exists, the one laid aside is surplus; otherwise that one is renamed back. When
    // the rename fails, the marker stays, so that a later recoverAll() can try again.
    if (QFileInfo::exists(m_file))
        QFile::remove(asidePath());
    else if (QFileInfo::exists(asidePath()) && !QFile::rename(asidePath(), m_file))
        return;
    remove();
}

void SqliteReplaceMarker::recoverAll(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : FolderEntries::endingWith(folder, kMarkerSuffix, QDir::Files | QDir::Hidden)) {
        SqliteReplaceMarker marker(dir.filePath(name.chopped(kMarkerSuffix.size())));
        if (marker.m_marker.takeLeftOver())
            marker.recover();
    }
}
