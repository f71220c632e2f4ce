// A report-group entry (SheetTab): its number, its format, its name and the
// path pattern in which "<n>" stands for the chosen value of key n of the
// format.
#pragma once

#include "BbGroupResult.h"

#include <QList>
#include <QString>

class CDatabase;

class CBbGroupEntry
{
public:
    int nNo = 0;
    int nFormat = 0;
    QString sNa;
    QString sPth;
    QString sFormatName; // FMT1.Na of nFormat; filled by ReadListed only

    // Every entry, by number: the choice offered when opening by group.
    static QList<CBbGroupEntry> ReadAll(CDatabase *db);
    // The entries whose format exists, by number, with the format's name:
    // the rows of the group list.
    static QList<CBbGroupEntry> ReadListed(CDatabase *db);

    // Stores this entry as a new one, or in place of the entry numbered
    // `oldNo`. Name and pattern are stored trimmed; a number that another
    // entry has is refused and nothing changes.
    BbGroupResult Add(CDatabase *db) const;
    BbGroupResult Modify(CDatabase *db, int oldNo) const;

    static bool Delete(CDatabase *db, int number);

private:
    BbGroupResult Check() const;
};
