/*
 * Moves fee records between DLDF and memory and works out the per-category rows that belong to
 * them. Columns and fields are matched by position only: GetColumns names the columns, FeeFields
 * points at the fields in the same order, and Load, Insert and Update all depend on the two
 * agreeing. The record's HO and MT are the key of every select and update here, so they must be
 * set before a month is loaded.
 */
#include "CDlDf.h"

#include "CElPrice.h"
#include "CUserInfo.h"
#include "DlRecordFields.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "electricity/master/codes/CElPriceCl.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/network/CDirSheet.h"
#include "util/NumberText.h"

#include <cmath>
#include <tuple>

namespace {

// The kind of sheet whose period for the month LoadPerRows looks up to find the tariffs.
constexpr int kPriceKind = 2;

// The fields in the order of the column lists.
DlRecordFields FeeFields(CDlDf &r)
{
    // The result holds pointers into r, so r must outlive it. A field added here needs its column
    // at the same place in GetColumns, or later values land in the wrong fields.
    DlRecordFields fields;
    for (int *pair : {r.TZDL, r.FeDL, r.CuDL, r.ZBDL, r.BJDL})
        fields.ints << &pair[0] << &pair[1];
    fields.ints << &r.XSDL << &r.JFDL << &r.DJDL;
    fields.reals = {&r.LL, &r.JBDF, &r.DLDF, &r.LLDF, &r.DJDF, &r.DYDL, &r.QTDF,
                    &r.YE, &r.BC1,  &r.BC2,  &r.FL,   &r.ZN,   &r.SZN,  &r.BhDF};
    // Twelve readings follow the fourteen reals above, the last index running fastest: DL000,
    // DL001, DL010 and so on to DL121.
    for (auto &group : r.DL) {
        for (auto &meter : group) {
            for (double &reading : meter)
                fields.reals << &reading;
        }
    }
    // CCI is a number in the record but goes with the texts, as FillNewPerColumns also binds it.
    fields.texts = {&r.HO, &r.KO, &r.JO, &r.WO, &r.UO, &r.MT, &r.FPO, &r.ZNO, &r.CCI};
    for (QString &op : r.OPNO)
        fields.texts << &op;
    fields.texts << &r.T0 << &r.T1 << &r.T2 << &r.T3;
    return fields;
}

} // namespace

void CDlDf::GetColumns(QStringList &ints, QStringList &reals, QStringList &texts)
{
    // Built once: every read and write of a record names them.
    static const QStringList kInts{"TZDL0", "TZDL1", "FeDL0", "FeDL1", "CuDL0", "CuDL1", "ZBDL0",
                                   "ZBDL1", "BJDL0", "BJDL1", "XSDL",  "JFDL",  "DJDL"};
    static const QStringList kReals = [] {
        QStringList columns{"LL", "JBDF", "DLDF", "LLDF", "DJDF", "DYDL", "QTDF",
                            "YE", "BC1",  "BC2",  "FL",   "ZN",   "SZN",  "BhDF"};
        for (int g = 0; g < 2; ++g) {
            for (int m = 0; m < 3; ++m) {
                for (int k = 0; k < 2; ++k)
                    columns << QStringLiteral("DL%1%2%3").arg(g).arg(m).arg(k);
            }
        }
        return columns;
    }();
    static const QStringList kTexts = [] {
        QStringList columns{"HO", "KO", "JO", "WO", "UO", "MT", "FPO", "ZNO", "CCI"};
        for (int i = 0; i < 5; ++i)
            columns << QStringLiteral("OPNO%1").arg(i);
        return columns << "T0" << "T1" << "T2" << "T3";
    }();
    ints = kInts;
    reals = kReals;
    texts = kTexts;
}

QString CDlDf::Select(CTqDbRd &rd, CDatabase &db)
{
    QStringList ints;
    QStringList reals;
    QStringList texts;
    GetColumns(ints, reals, texts);
    return DlRecordFields::BindSelect(rd, db, ints, reals, texts, QStringLiteral("DLDF"));
}

void CDlDf::Load(const CTqDbRd &rd)
{
    FeeFields(*this).Read(rd);
}

QStringList CDlDf::Values(QVariantList &values) const
{
    QStringList ints;
    QStringList reals;
    QStringList texts;
    GetColumns(ints, reals, texts);
    // The field list takes pointers that can be written through; here they are only read, so the
    // record stays unchanged.
    const DlRecordFields fields = FeeFields(const_cast<CDlDf &>(*this));
    values = fields.TextAndIntValues();
    // LL, then the money columns, then the readings.
    constexpr qsizetype kMoneyEnd = 14;
    // Index 0 gets six decimals, 1 to 13 two, and 14 to 25 three. An amount added before the
    // readings must move kMoneyEnd too.
    for (qsizetype i = 0; i < fields.reals.size(); ++i)
        values << RoundTo(*fields.reals[i], i == 0 ? 6 : i < kMoneyEnd ? 2 : 3);
    // The names must follow the order in which the values were added: texts and integers first,
    // then reals.
    return texts + ints + reals;
}

BoundSql CDlDf::Insert() const
{
    QVariantList values;
    const QStringList columns = Values(values);
    return BoundSql::Insert(QStringLiteral("DLDF"), columns, values);
}

BoundSql CDlDf::Update() const
{
    QVariantList all;
    const QStringList columns = Values(all);
    // The key stays as it is.
    QStringList assigned;
    QVariantList values;
    // A key column is skipped together with its value, so names and values stay in step.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i] != QLatin1String("HO") && columns[i] != QLatin1String("MT")) {
            assigned << columns[i];
            values << all[i];
        }
    }
    // The join puts "=?" after each name but the last, which gets it from the template. The key's
    // values come last, as its marks do.
    return {QStringLiteral("Update DLDF Set %1=? Where HO=? And MT=?").arg(assigned.join(QStringLiteral("=?,"))),
            values << HO << MT};
}

std::optional<bool> CDlDf::LoadMonth(CDatabase &db)
{
    return ReadMonth(db, QString());
}

std::optional<bool> CDlDf::LockMonth(CDatabase &db)
{
    // The engine supplies the clause that locks; without an engine the select is the same as
    // LoadMonth's.
    return ReadMonth(db, db.engine() ? db.engine()->rowLockClause() : QString());
}

std::optional<bool> CDlDf::ReadMonth(CDatabase &db, const QString &lockClause)
{
    // The recordset starts with no columns and no database, because Select binds both.
    CTqDbRd rd(0, 0, 0, nullptr);
    const QString sql = Select(rd, db) + QStringLiteral("Where HO=? And MT=?") + lockClause;
    if (!rd.Open(sql, {HO, MT}))
        return std::nullopt;
    if (rd.IsEOF())
        return false;
    Load(rd);
    return true;
}

BoundSql CDlDf::StoredPerRowsSelect() const
{
    // ReadStoredPerRows takes these by position: 0 to 2 integers, 3 to 14 amounts, 15 the
    // category. A change here must be made there too.
    return {QStringLiteral("Select DL,DJDL,BhDL,JBDF,DF,LLDF,DJDF,DYDL,QTDF,BhDF,ZN,SZN,YE,BC1,BC2,DJCL "
                           "From DLDFPer Where HO=? And MT=? Order By DJCL"),
            {HO, MT}};
}

bool CDlDf::ReadStoredPerRows(CDatabase &db, QList<CDlDfPer> &rows) const
{
    rows.clear();
    std::unique_ptr<SqlRows> result;
    if (!ExecSqlBatch(&db, {StoredPerRowsSelect()}, &result))
        return false;
    ReadStoredPerRows(*result, rows);
    return true;
}

void CDlDf::ReadStoredPerRows(SqlRows &result, QList<CDlDfPer> &rows)
{
    rows.clear();
    while (result.next()) {
        CDlDfPer row;
        row.DL = int(result.integer(0));
        row.DJDL = int(result.integer(1));
        row.BhDL = int(result.integer(2));
        double *amounts[] = {&row.JBDF, &row.DF,  &row.LLDF, &row.DJDF, &row.DYDL, &row.QTDF,
                             &row.BhDF, &row.ZN,  &row.SZN,  &row.YE,   &row.BC1,  &row.BC2};
        for (int i = 0; i < 12; ++i)
            *amounts[i] = result.real(3 + i);
        row.DJCL = result.text(15);
        // The code stands in for the name until a caller that has the code table replaces it.
        row.CategoryText = row.DJCL;
        rows.append(row);
    }
}

void CDlDf::LoadPerRows(CDatabase &db, CUserInfo &customer, const QList<CElPrice> &prices,
                        QList<CDlDfPer> &rows) const
{
    QList<CDlDfPer> stored;
    ReadStoredPerRows(db, stored);
    LoadPerRows(customer, prices, stored, rows);
}

void CDlDf::LoadPerRows(CUserInfo &customer, const QList<CElPrice> &prices, const QList<CDlDfPer> &stored,
                        QList<CDlDfPer> &rows) const
{
    QList<int> tierEnergies;
    // This must come before the slots are made, as it can rewrite the customer's categories that
    // name them.
    SplitByTieredCategories(customer, JFDL, prices, tierEnergies);
    const int parts = DlIntParam(DlSystemParams::PricePartCount);
    rows = QList<CDlDfPer>(parts);
    for (int i = 0; i < parts; ++i) {
        // A part beyond the customer's categories gets an empty code and stays unpriced.
        rows[i].DJCL = customer.DJCL.value(i);
        rows[i].CategoryText = rows[i].DJCL;
    }
    for (const CDlDfPer &row : std::as_const(stored)) {
        for (CDlDfPer &slot : rows) {
            if (slot.DJCL == row.DJCL) {
                slot = row;
                // Only the first slot of a category takes the stored row, so a category named
                // twice does not show its energy twice.
                break;
            }
        }
    }
    // Pricing comes last: the stored row has overwritten the whole slot, and the price is looked
    // up with its energy DL.
    for (CDlDfPer &slot : rows) {
        if (!slot.DJCL.isEmpty())
            slot.UnitPrice = GetUnitPrice(slot.DJCL, slot.DL, prices);
    }
}

void CDlDf::LoadPerRows(CDatabase &db, CUserInfo &customer, QList<CDlDfPer> &rows) const
{
    // The prices and the categories' names are only shown: a read that
    // failed (its box has shown) leaves them out.
    QList<CElPrice> prices;
    CDirSheet period;
    if (period.LoadForMonth(kPriceKind, MT, &db).value_or(false))
        std::ignore = CElPrice::LoadAll(db, period.T, prices);
    LoadPerRows(db, customer, prices, rows);
    QList<CElPriceCl> categories;
    std::ignore = CElPriceCl::LoadAll(categories);
    // A category missing from the code table keeps its code as the text.
    for (CDlDfPer &row : rows) {
        for (const CElPriceCl &category : std::as_const(categories)) {
            if (category.KNO == row.DJCL)
                row.CategoryText = category.NA;
        }
    }
}

bool CDlDf::FillNewPerColumns(CDatabase &db)
{
    const std::optional<bool> found = LoadMonth(db);
    if (!found)
        return false;
    if (!*found)
        return true;
    const QString where = QStringLiteral(" Where HO=? And MT=?");
    const QVariantList key{HO, MT};
    CTqDbRd rd(1, 1, 1, &db);
    if (!rd.Open(QStringLiteral("Select DL,DF,DJCL From DLDFPer") + where + QStringLiteral(" Order By DJCL"), key))
        return false;
    QList<CDlDfPer> rows;
    QList<double> ratios;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CDlDfPer row;
        row.DL = rd.m_lValues[0];
        row.DF = rd.m_dValues[0];
        row.DJCL = rd.m_strValues[0];
        rows << row;
        // A row with a fee of 30 in a record of 120 gets the ratio 0.25. A record fee of about
        // zero gives 0 instead of a division by zero.
        ratios << (std::fabs(DLDF) > 0.001 ? row.DF / DLDF : 0);
    }
    CDlDfPer::ShareRecordAmounts(*this, rows, ratios, true);
    // Only the active group's losses, index 0, are shared.
    const int loss = CuDL[0] + FeDL[0];
    int shared = 0;
    for (CDlDfPer &row : rows) {
        row.BhDL = JFDL >= 1 ? int(RoundTo(double(row.DL) / JFDL * loss, 0)) : 0;
        shared += row.BhDL;
    }
    // The first row takes what rounding left over, so the rows add up to the loss exactly. With a
    // loss of 10 over three rows of 100 kWh and JFDL 300, each gets 3 and the first then 4.
    if (!rows.isEmpty())
        rows.first().BhDL += loss - shared;
    // The stored sum was loaded with the record and would otherwise be counted again.
    BhDF = 0;
    for (CDlDfPer &row : rows) {
        // The row's average price times its loss energy: a fee of 50 for 100 kWh and a loss of 4
        // give 2.00.
        row.BhDF = row.DL > 0 && JFDL >= 1 ? RoundTo(row.DF / row.DL * row.BhDL, 2) : 0;
        BhDF += row.BhDF;
    }
    for (const CDlDfPer &row : std::as_const(rows)) {
        QVariantList values{QString::number(CCI), T2, row.BhDL};
        for (double amount : {row.JBDF, row.LLDF, row.DYDL, row.QTDF, row.BhDF, row.ZN, row.SZN, row.YE, row.BC1, row.BC2})
            values << RoundTo(amount, 6);
        const QString set = QStringLiteral("Update DLDFPer Set CCI=?,T2=?,BhDL=?,JBDF=?,LLDF=?,DYDL=?,QTDF=?,BhDF=?,"
                                           "ZN=?,SZN=?,YE=?,BC1=?,BC2=?");
        // The values follow the marks: thirteen columns, then HO and MT, then the category. DL and
        // DF, from which the shares come, are not written.
        if (!ExecSql(&db, set + where + QStringLiteral(" And DJCL=?"), values + key + QVariantList{row.DJCL}))
            return false;
    }
    // Only this column of the record is written; without category rows it becomes 0.
    return ExecSql(&db, QStringLiteral("Update DLDF Set BhDF=?") + where, QVariantList{RoundTo(BhDF, 6)} + key);
}
