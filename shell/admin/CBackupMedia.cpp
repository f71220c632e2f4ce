#include "CBackupMedia.h"

#include "db/CCsRecord.h"
#include "util/CFilePathTool.h"

#include <QDir>

QString CBackupMedia::Folder(CDaoDatabase *local)
{
    CCsRecord row;
    if (local && CCsRecord(local).Read(kGroup, 1, row) == true && !row.m_strCsVal.isEmpty())
        return row.m_strCsVal;
    return WithSeparator(QDir::homePath());
}

bool CBackupMedia::SaveFolder(CDaoDatabase *local, const QString &folder)
{
    CCsRecord store(local);
    CCsRecord row;
    row.Set(kGroup, 1, QString(), folder);
    store.Delete(kGroup, 1);
    return store.Insert(row);
}

QString CBackupMedia::WithSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The unit name is the operator's text: a separator in it must not lead the
// copy into another folder.
QString CBackupMedia::FileName(const QString &unit, const QDate &date, int year, const QString &dataCode)
{
    QString safeUnit = unit;
    safeUnit.replace(u'/', u'_');
    return safeUnit + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_%1_").arg(year) + dataCode
           + QStringLiteral(".bak");
}

bool CBackupMedia::IsBackupFile(const QString &path, const QString &dataCode)
{
    return CFilePathTool::GetExtension(path) == QLatin1String("BAK")
           && CFilePathTool::GetTitle(path).toUpper().endsWith(dataCode.toUpper());
}
