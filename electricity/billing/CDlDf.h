// A customer's monthly fee record, one row of DLDF: the customer version it
// was calculated for, the meter readings, the energies (metered, losses,
// sub-meters, billing), the six fee parts, payments, late fees and the
// calculation and settlement stamps. Its per-category rows are DLDFPer
// (CDlDfPer); together they add up to the record.
//
// Energies are whole kWh; readings and money are doubles (three and two
// decimals in the table). Statements run on the database the caller
// gives. Copied by value; GUI thread only.
#pragma once

#include "CDlDfPer.h"
#include "db/BoundSql.h"

#include <QList>
#include <QStringList>

class CDatabase;
class CElPrice;
class CTqDbRd;
class CUserInfo;
class SqlRows;

class CDlDf
{
public:
    // Empty texts, zero numbers.
    void Reset() { *this = CDlDf(); }

    // The column names read and written, by kind: 13 integers, 26 reals,
    // 18 texts.
    static void GetColumns(QStringList &ints, QStringList &reals, QStringList &texts);
    // "Select <integers>,<reals>,<texts> From DLDF " with the recordset
    // bound to those columns; the caller appends its condition.
    static QString Select(CTqDbRd &rd, CDatabase &db);
    // Fills the record from the recordset's current row.
    void Load(const CTqDbRd &rd);
    // The statement that inserts the record, values bound: money with two
    // decimals, readings with three, LL with six.
    BoundSql Insert() const;
    // The statement that writes the record over the stored row of its HO
    // and MT in place, every other column bound as Insert binds it: a
    // writer of the row that waits for it meanwhile finds it still there.
    BoundSql Update() const;
    // Loads the row of the record's HO and MT; false (the record
    // unchanged) when there is none, none when the select failed (its box
    // shown).
    [[nodiscard]] std::optional<bool> LoadMonth(CDatabase &db);
    // The same inside a writer's transaction: the row stays locked against
    // other connections' writes until the transaction ends.
    [[nodiscard]] std::optional<bool> LockMonth(CDatabase &db);

    // The month's per-category rows, one per price part of the customer
    // (whose parts a tiered-category tariff rewrites for the billing
    // energy JFDL): each part's stored row, unit price and category name.
    // Stored rows of categories the parts do not name are left out. The
    // category names come from the code table of the open year database.
    void LoadPerRows(CDatabase &db, CUserInfo &customer, QList<CDlDfPer> &rows) const;
    // The same with the tariffs given and the category codes as texts.
    void LoadPerRows(CDatabase &db, CUserInfo &customer, const QList<CElPrice> &prices,
                     QList<CDlDfPer> &rows) const;
    // The same from the stored rows given (ReadStoredPerRows).
    void LoadPerRows(CUserInfo &customer, const QList<CElPrice> &prices, const QList<CDlDfPer> &stored,
                     QList<CDlDfPer> &rows) const;
    // Every stored per-category row of the record's HO and MT in category
    // order, unpriced; false when the select failed.
    bool ReadStoredPerRows(CDatabase &db, QList<CDlDfPer> &rows) const;
    // The select of those rows, for a writer that sends it with its writes,
    // and the rows it gives.
    BoundSql StoredPerRowsSelect() const;
    static void ReadStoredPerRows(SqlRows &result, QList<CDlDfPer> &rows);

    // Fills the per-category columns that an upgrade added to the stored
    // rows of the record's HO and MT: the record's amounts shared by each
    // row's energy fee, its transformer loss shared by each row's energy,
    // and the loss fee of each row added up into the record's. Nothing
    // without a stored record; false when a statement failed, the record's
    // read included.
    bool FillNewPerColumns(CDatabase &db);

    // JBDF + DLDF + LLDF + DJDF + DYDL + QTDF.
    double SumFeeParts() const { return JBDF + DLDF + LLDF + DJDF + DYDL + QTDF; }

    QString HO;
    QString KO;
    QString JO;
    QString WO;
    QString UO;
    QString MT;
    int CCI = 0;
    // T1: day of the month the fee was calculated; T2: settlement date.
    QString T0;
    QString T1;
    QString T2;
    QString T3;
    // OPNO[1] calculated, OPNO[2] settled.
    QString OPNO[5];
    // Readings DL[g][m][k]: group g (0 active, 1 reactive), meter m, k 0
    // the start and 1 the end reading.
    double DL[2][3][2] = {};
    // Energy of each meter before the multiplier (not stored).
    double MeterEnergy[2][3] = {};
    // By group: adjustment, iron loss, copper loss, sub-meters deducted,
    // metered.
    int TZDL[2] = {};
    int FeDL[2] = {};
    int CuDL[2] = {};
    int ZBDL[2] = {};
    int BJDL[2] = {};
    int XSDL = 0;
    int JFDL = 0;
    int DJDL = 0;
    double JBDF = 0;
    double DLDF = 0;
    double LLDF = 0;
    double DJDF = 0;
    double DYDL = 0;
    double QTDF = 0;
    double LL = 0;
    QString FPO;
    QString ZNO;
    double YE = 0;
    double BC1 = 0;
    double BC2 = 0;
    double FL = 0;
    double ZN = 0;
    double SZN = 0;
    double BhDF = 0;

private:
    // Every column in the order texts, integers, reals, and the values
    // bound to them.
    QStringList Values(QVariantList &values) const;
    // LoadMonth with the clause that ends its select.
    std::optional<bool> ReadMonth(CDatabase &db, const QString &lockClause);
};
