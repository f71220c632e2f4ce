// One version of a customer as the table UserInfo keeps it: the customer,
// card-book and settlement numbers, the meters and their transformer
// ratios, the split of the energy over tariff categories (price parts),
// the power-factor settings, a tagged note whose tags switch special fee
// rules on, and the months the version is valid.
//
// Versions of one customer are numbered upward in time (BCl); the current
// one has BState 1 and an open end month. The number of price parts is the
// system parameter of the electricity module. Copied by value; statements
// run on the database the caller gives. GUI thread only.
#pragma once

#include "db/BoundSql.h"

#include <QList>
#include <QStringList>

#include <optional>

class CDatabase;
class CTqDbRd;

class CUserInfo
{
public:
    CUserInfo() = default;
    virtual ~CUserInfo() = default;
    CUserInfo(const CUserInfo &) = default;
    CUserInfo &operator=(const CUserInfo &) = default;

    // Empty texts, zero numbers, the transformer ratios 0/5 and 0/100, one
    // active meter, DYA 0.22, as many empty price parts as configured.
    void Reset();

    // The column names read and written, by kind: integers, reals, texts.
    static void GetColumns(QStringList &ints, QStringList &reals, QStringList &texts);
    // "Select <integers>,<reals>,<texts> From UserInfo " with the recordset
    // bound to those columns on the database; the caller appends its
    // condition.
    static QString Select(CTqDbRd &rd, CDatabase &db);
    // Fills the record from the recordset's current row.
    void Load(const CTqDbRd &rd);
    // The statement that inserts the record, its values bound.
    BoundSql Insert() const;

    // The version valid in the month (not one of state 0); false when the
    // customer has none, none when the select failed (its box shown).
    [[nodiscard]] std::optional<bool> LoadValidAt(CDatabase &db, const QString &month, const QString &ho);
    // The distinct customer-number prefixes (the number's length less 2),
    // in place of the list's; how many, none (the list emptied) when they
    // could not be read.
    [[nodiscard]] static std::optional<int> LoadHoPrefixes(CDatabase &db, QStringList &prefixes);

    // The no-load loss ratio of the note's "&0:" tag; 0 unless the
    // transformer-loss table is the no-load one.
    double GetNoteValue() const;
    // The customers of the note's "&1:" list (power-factor mode 1 only),
    // without this customer and without repeats; how many.
    int GetLinkedMeters(QStringList &customers) const;
    // The meter multiplier from the transformer ratios the flag HGBZ
    // selects (bit 0 current, 2 voltage).
    int GetMultiplier() const;

    // A new network period starts in `month`: every customer whose current
    // version began earlier gets that version closed (state 6, ending the
    // month before) and a copy of it opened from the month on, later
    // versions moving one number up. All of it or nothing; false when a
    // statement failed.
    static bool SplitVersionsAtPeriod(CDatabase &db, const QString &month);

    int BCl = 0;
    QString HO;
    QString KO;
    QString JO;
    QString HA;
    QString ADR;
    QString MMAN;
    QString TELNO;
    QString WO;
    QString UO;
    int DNFS = 0;
    int CCI = 0;
    QString MBO;
    int HGBZ = 0;
    int DLY00 = 0;
    int DLY01 = 0;
    int DLY10 = 0;
    int DLY11 = 0;
    int BNUM0 = 0;
    int BNUM1 = 0;
    // BH[g][m][k]: group g (0 active, 1 reactive), meter m, k 0 the model
    // code, 1 the meter number.
    QString BH[2][3][2];
    QStringList DJCL;
    QList<int> DLPer;
    QList<int> DJJPer;
    int LLQH = 0;
    double LLLevel = 0;
    double DYA = 0;
    double DLRon = 0;
    int ZB = 0;
    double GDF = 0;
    QString GDFNote;
    int DFJS = 0;
    QString TSBank;
    QString TSBankZH;
    int BState = 0;
    QString T0;
    QString T1;
};
