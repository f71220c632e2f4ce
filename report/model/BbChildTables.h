// The generation of a full set of child tables under a report or a child
// table: twelve month tables "月", four quarter tables "季", or one table
// per unit of the unit table CKDW (numbered by the unit code's value,
// named after the unit). Only directory rows are written, all of them or
// none, under the report's writer lock; the new child tables hold no
// values until they are opened and saved. Refusals are told in messages,
// and so is a unit name cut to fit the directory.
// GUI thread only.
#pragma once

#include <QString>

class BbEntryAsRead;
class CDatabase;

class BbChildTables
{
public:
    enum Kind { Months, Quarters, Units };

    // False, after a message, when the table has child tables already, a
    // new sub-number would not fit, a unit code is no number, or a
    // statement failed; without a word when the table is no longer as a
    // report tree listed it (`asRead`, if any: asRead->Changed()).
    static bool Make(Kind kind, int number, const QString &subNo, CDatabase *db, BbEntryAsRead *asRead = nullptr);
    // The kind the menu command generates ("产生当前报表的月子表", ...);
    // false for any other command.
    static bool KindOfCommand(int command, Kind &kind);
};
