// One level of the report-group formats: the formats (FMT1), the keys of a
// chosen format (FMT2) or the values of a chosen key (FMT3). Numbers are
// unique within their level and parent; renumbering a format or key takes
// its dependent rows along, in the same transaction.
#pragma once

#include "BbGroupResult.h"
#include "db/BoundSql.h"

#include <QList>
#include <QString>

class CDatabase;

class CBbGroupFmtTable
{
public:
    enum Level { Formats = 0, Keys = 1, Values = 2 };

    struct Item
    {
        int nNo = 0;
        QString sNa;
    };

    // `format` and `key` are the choices above the level; -1 for none.
    CBbGroupFmtTable(CDatabase *db, Level level, int format = -1, int key = -1);

    // The level's rows by number; none when a needed choice is missing.
    QList<Item> Read() const;

    // The name is stored trimmed. A number taken within the level is
    // refused and nothing changes.
    BbGroupResult Add(int number, const QString &name) const;
    BbGroupResult Modify(int oldNumber, int number, const QString &name) const;

    // A format goes with its keys and values, a key with its values; a
    // format that group entries use is refused.
    BbGroupResult Delete(int number) const;

private:
    bool HasChoice() const;
    BbGroupResult CheckInput(int number, const QString &name) const;
    QString Table() const;
    QString Column() const;
    QString ParentClause() const;
    QString Where(int number) const;
    QList<BoundSql> Renumbering(int oldNumber, int number) const;

    CDatabase *m_db;
    Level m_level;
    int m_format;
    int m_key;
};
