#include "CBackupMedia.h"

#include "db/CCsRecord.h"
#include "util/CFilePathTool.h"

#include <QDir>

QString CBackupMedia::RememberedFolder(CDaoDatabase *local)
{
    CCsRecord row;
    if (local && CCsRecord(local).Read(kGroup, 1, row) == true)
        return row.m_strCsVal;
    return QString();
}

QString CBackupMedia::Folder(CDaoDatabase *local)
{
    const QString remembered = RememberedFolder(local);
    return remembered.isEmpty() ? WithSeparator(QDir::homePath()) : remembered;
}

bool CBackupMedia::SaveFolder(CDaoDatabase *local, const QString &folder)
{
    return CCsRecord(local).Replace(kGroup, 1, QString(), folder);
}

QString CBackupMedia::WithSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

namespace {

// The unit and the data source are named by operators: a separator in
// them must not lead the copy into another folder, nor a character the
// name's field refuses keep it from being typed on.
QString NamePart(const QString &text)
{
    QString part = text;
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        part.replace(c, u'_');
    return part;
}

} // namespace

QString CBackupMedia::FileName(const QString &unit, const QDate &date, const QString &dataSource, int year,
                               const QString &dataCode)
{
    return NamePart(unit) + date.toString(QStringLiteral("yyyyMMdd")) + u'_' + NamePart(dataSource)
           + QStringLiteral("_%1_").arg(year) + dataCode + QStringLiteral(".bak");
}

bool CBackupMedia::IsBackupFile(const QString &path, const QString &dataCode)
{
    return CFilePathTool::GetExtension(path) == QLatin1String("BAK")
           && CFilePathTool::GetTitle(path).toUpper().endsWith(dataCode.toUpper());
}
