// The fill of the per-category columns that an upgrade adds: each fee
// record's amounts shared over its rows by their energy fees, the rounding
// left to the first row, the transformer loss shared by energy and its fee
// summed into the record.
#include "ElectricityFixture.h"

#include "db/CTqDbRd.h"

namespace {

// A stored DLDFPer row as rowsOf reads it back. The amounts are compared by position, so their
// order has to match both the Select and the expected tables.
struct FilledRow
{
    QString djcl;
    int bhdl;
    QList<double> amounts; // JBDF, LLDF, DYDL, QTDF, BhDF, BC1, YE
};

class PerColumnFillDb : public ElectricityFixture
{
protected:
    // Each record has a loss energy of 20 + 10 = 30 and the same LLDF, DYDL, QTDF, BC1 and YE;
    // only DLDF, JBDF and the rows vary. Neither Insert names a dropped column, so both work on
    // the old layout.
    void addRecord(const QString &ho, double dldf, double jbdf, const QList<std::pair<int, double>> &rows)
    {
        exec(QStringLiteral("Insert Into DLDF(HO,KO,MT,CCI,T2,DLDF,JBDF,LLDF,DYDL,QTDF,ZN,SZN,BC1,BC2,YE,JFDL,"
                            "CuDL0,FeDL0) Values('%1','1100101','202401','1','20240210',%2,%3,3,0.5,1,0,0,30,0,7,"
                            "300,20,10)")
                 .arg(ho)
                 .arg(dldf)
                 .arg(jbdf));
        // Categories count up from 01, so the first pair given is also first by DJCL and takes the
        // rounding.
        for (qsizetype i = 0; i < rows.size(); ++i)
            exec(QStringLiteral("Insert Into DLDFPer(HO,KO,MT,DJCL,DL,DF) Values('%1','1100101','202401','0%2',%3,%4)")
                     .arg(ho)
                     .arg(i + 1)
                     .arg(rows[i].first)
                     .arg(rows[i].second));
    }

    QList<FilledRow> rowsOf(const QString &ho) const
    {
        // One whole number, seven decimals and two strings: the Select has to list its columns
        // grouped in that order.
        CTqDbRd rd(1, 7, 2, db());
        QList<FilledRow> rows;
        for (rd.Open(QStringLiteral("Select BhDL,JBDF,LLDF,DYDL,QTDF,BhDF,BC1,YE,DJCL,CCI||T2 From DLDFPer "
                                    "Where HO='%1' Order By DJCL")
                         .arg(ho));
             rd.IsOpen() && !rd.IsEOF(); rd.MoveNext()) {
            // The row was inserted without these two, so the upgrade must have copied them from
            // the record: CCI 1 and T2 20240210.
            EXPECT_EQ(rd.m_strValues[1], QStringLiteral("120240210"));
            rows.append({rd.m_strValues[0], int(rd.m_lValues[0]), rd.m_dValues});
        }
        return rows;
    }
};

TEST_F(PerColumnFillDb, RecordAmountsAreSharedByEnergyFeeWithTheRoundingOnTheFirstRow)
{
    // The layout before the per-category amounts, with its records; then
    // the upgrade.
    exec(QStringLiteral("Drop Index DLDFPer_MTT2"));
    // SQLite refuses to drop a column that an index still uses, so the indexes go before the
    // columns.
    exec(QStringLiteral("Drop Index DLDFPer_Fees"));
    exec(QStringLiteral("Alter Table DLDF Drop Column BhDF"));
    for (const char *column : {"CCI", "T2", "LLDF", "JBDF", "DYDL", "QTDF", "BhDL", "BhDF", "SZN", "ZN", "YE", "BC1",
                               "BC2"})
        exec(QStringLiteral("Alter Table DLDFPer Drop Column %1").arg(QLatin1String(column)));
    // The second row's JBDF is 10 x 66.67 / 100, rounded to 6.67, and the first keeps the
    // remaining 3.33. The loss splits 30 x 200 / 300 = 20 against 10, and the second row's loss
    // fee is 66.67 x 20 / 200 = 6.67.
    addRecord(QStringLiteral("000001"), 100, 10, {{100, 33.33}, {200, 66.67}});
    // The remainder can go either way: 10 / 3 gives 3.33 twice and leaves 3.34, while 0.5 / 3
    // gives 0.17 twice and leaves 0.16.
    addRecord(QStringLiteral("000002"), 90, 10, {{100, 30}, {100, 30}, {100, 30}});
    addRecord(QStringLiteral("000003"), 0, 5, {{0, 0}, {0, 0}});
    module()->PrepareTables(db());
    EXPECT_EQ(messages.count(), 0);

    const struct
    {
        const char *ho;
        QList<FilledRow> rows;
        double bhdf;
    } cases[] = {
        {"000001",
         {{"01", 10, {3.33, 1.00, 0.17, 0.33, 3.33, 10.00, 7}}, {"02", 20, {6.67, 2.00, 0.33, 0.67, 6.67, 20.00, 0}}},
         10.00},
        {"000002",
         {{"01", 10, {3.34, 1.00, 0.16, 0.34, 3.00, 10.00, 7}},
          {"02", 10, {3.33, 1.00, 0.17, 0.33, 3.00, 10.00, 0}},
          {"03", 10, {3.33, 1.00, 0.17, 0.33, 3.00, 10.00, 0}}},
         9.00},
        // Without an energy fee nothing is shared: the first row takes all.
        {"000003", {{"01", 30, {5, 3, 0.5, 1, 0, 30, 7}}, {"02", 0, {0, 0, 0, 0, 0, 0, 0}}}, 0},
    };
    for (const auto &c : cases) {
        const QString ho = QString::fromLatin1(c.ho);
        const QList<FilledRow> rows = rowsOf(ho);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.ho;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].djcl, c.rows[r].djcl) << c.ho;
            EXPECT_EQ(rows[r].bhdl, c.rows[r].bhdl) << c.ho << " row " << r;
            for (qsizetype a = 0; a < rows[r].amounts.size(); ++a)
                EXPECT_NEAR(rows[r].amounts[a], c.rows[r].amounts[a], 0.000001) << c.ho << " row " << r << " part " << a;
        }
        EXPECT_NEAR(ReadDouble(db(), QStringLiteral("Select BhDF From DLDF Where HO='%1'").arg(ho)).value(), c.bhdf,
                    0.000001)
            << c.ho;
    }
}

} // namespace
