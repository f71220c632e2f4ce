// dl() cells of a report calculation, which share one grouped reading of
// the rows they have in common, against the same cells each running its
// own statement, on both engines: a report of some thousand cells over
// generated years (a business office's customer versions, fee records and
// per-category rows with empty and missing settlement dates, unbilled
// classes, earlier years and missing amounts; summary rows of the open
// set), every value the same to the cent.
#include "GridImage.h"
#include "SummaryFixture.h"

#include "db/CTqDbRd.h"
#include "db/SqlLiteral.h"
#include "electricity/billing/CDlSumRow.h"
#include "electricity/billing/DlCodePrefix.h"
#include "report/model/CTqbbDoc.h"
#include "report/module/ApplicationReportAccount.h"
#include "report/view/ReportCalcRun.h"
#include "text/Gbk.h"

#include <cmath>

namespace {

const QString kBusiness = QStringLiteral("wxb00012024");

// A deterministic stream of small numbers.
class Dice
{
public:
    explicit Dice(quint32 seed) : m_state(seed) {}
    int Next(int bound)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return int((m_state >> 8) % quint32(bound));
    }
    // An amount in cents, now and then none.
    QVariant Money() { return Next(9) == 0 ? QVariant() : QVariant(QString::number(Next(100000) / 100.0, 'f', 2)); }
    QVariant Whole() { return Next(9) == 0 ? QVariant() : QVariant(Next(3000)); }
    // A month of the years 2023 to 2025, as a fee month or a date's start.
    QString Month() { return QString::number(202301 + 100 * Next(3) + Next(12)); }

private:
    quint32 m_state;
};

QVariant Code(int office, int book)
{
    return QStringLiteral("0%1%2").arg(office).arg(book, 5, 10, QLatin1Char('0'));
}

// A settlement date: none, empty, in the fee month, after it or before.
QVariant Settlement(Dice &dice, const QString &feeMonth)
{
    switch (dice.Next(6)) {
    case 0: return QVariant();
    case 1: return QString();
    case 2: return feeMonth + QStringLiteral("15");
    default: return dice.Month() + QStringLiteral("0%1").arg(1 + dice.Next(9));
    }
}

// Customers, versions and fee records whose every column that a period or
// an item reads varies.
void WriteBusinessYear(CDatabase *db)
{
    Dice dice(7);
    const QStringList versionColumns = {"BCl", "HO", "KO", "UO", "WO", "CCI", "T0", "T1", "BState", "DJCL0", "DJCL1"};
    const QStringList feeColumns = {"HO", "KO", "WO", "UO", "MT", "T2", "CCI", "BJDL0", "BJDL1", "ZBDL0", "ZBDL1",
                                    "FeDL0", "FeDL1", "CuDL0", "CuDL1", "TZDL0", "TZDL1", "JFDL", "DJDL", "BhDF",
                                    "JBDF", "DLDF", "LLDF", "DJDF", "DYDL", "QTDF", "BC1", "BC2", "ZN", "SZN"};
    const QStringList perColumns = {"HO", "KO", "WO", "UO", "MT", "DJCL", "CCI", "T2", "BhDL", "DL", "DJDL", "BhDF",
                                    "JBDF", "DF", "LLDF", "DJDF", "DYDL", "QTDF", "BC1", "BC2", "ZN", "SZN"};
    ASSERT_TRUE(db->BeginTrans());
    for (int customer = 0; customer < 60; ++customer) {
        const QString ho = QStringLiteral("%1").arg(customer + 1, 8, 10, QLatin1Char('0'));
        const QVariant ko = Code(1 + customer % 3, customer % 5);
        const QVariant uo = QStringLiteral("0%1").arg(1 + customer % 4);
        const QVariant wo = QStringLiteral("0%1010%2").arg(1 + customer % 2).arg(1 + customer % 3);
        const QVariant cci = dice.Next(12) == 0 ? QVariant() : QVariant(QString::number(dice.Next(6)));
        const int versions = 1 + dice.Next(3);
        for (int version = 0; version < versions; ++version) {
            const int end = dice.Next(4);
            const QVariant t1 = end == 0 ? QVariant() : end == 1 ? QVariant(dice.Month()) : QVariant(QString());
            const QVariant categories[] = {QStringLiteral("0%1").arg(1 + dice.Next(3)),
                                           dice.Next(2) ? QVariant(QStringLiteral("02")) : QVariant(QString())};
            ASSERT_TRUE(ExecSql(db, BoundSql::Insert(QStringLiteral("UserInfo"), versionColumns,
                                                     {version == 2 ? -1 : version, ho, ko, uo, wo, cci, dice.Month(),
                                                      t1, dice.Next(4) ? QStringLiteral("1") : QStringLiteral("7"),
                                                      categories[0], categories[1]})));
        }
        for (int month = 0; month < 16; ++month) {
            if (dice.Next(5) == 0)
                continue;
            const QString mt = QString::number(month < 3 ? 202310 + month : 202401 + month - 3);
            const QVariant t2 = Settlement(dice, mt);
            QVariantList fee{ho, ko, wo, uo, mt, t2, dice.Next(8) ? QVariant(QString::number(dice.Next(6))) : cci};
            while (fee.size() < 19)
                fee << dice.Whole();
            while (fee.size() < feeColumns.size())
                fee << dice.Money();
            ASSERT_TRUE(ExecSql(db, BoundSql::Insert(QStringLiteral("DLDF"), feeColumns, fee)));
            for (int part = dice.Next(3); part > 0; --part) {
                QVariantList row{ho, ko, wo, uo, mt, QStringLiteral("0%1").arg(1 + dice.Next(3)), fee[6], t2};
                while (row.size() < 11)
                    row << dice.Whole();
                while (row.size() < perColumns.size())
                    row << dice.Money();
                ASSERT_TRUE(ExecSql(db, BoundSql::Insert(QStringLiteral("DLDFPer"), perColumns, row)));
            }
        }
    }
    ASSERT_TRUE(db->CommitTrans());
}

// Summary rows of offices 01 to 03 in the four summary tables.
void WriteSummaryRows(CDatabase *db)
{
    Dice dice(11);
    ASSERT_TRUE(db->BeginTrans());
    for (int table = 0; table < 4; ++table) {
        QStringList columns{"KO", "KNO", "MT", "T2"};
        for (int item : CDlSumRow::Items(table))
            columns << QStringLiteral("v%1").arg(item);
        for (int i = 0; i < 120; ++i) {
            const QString mt = dice.Month();
            const int settled = dice.Next(5);
            QVariantList row{QStringLiteral("0%1").arg(1 + dice.Next(3)), QStringLiteral("0%1").arg(1 + dice.Next(4)),
                             mt, settled == 0 ? QVariant() : settled == 1 ? QVariant(QString()) : QVariant(dice.Month())};
            for (qsizetype column = 4; column < columns.size(); ++column)
                row << (columns[column].mid(1).toInt() < 70 ? dice.Whole() : dice.Money());
            ASSERT_TRUE(ExecSql(db, BoundSql::Insert(QStringLiteral("Dlrpt%1").arg(table), columns, row)));
        }
    }
    ASSERT_TRUE(db->CommitTrans());
}

// Code lists as dl()'s arguments 3 to 6.
const char *const kLists[] = {",,,", "01,,,", "01;03,,,", ",0_,,", ",,0101,", ",,,02", "02,01,,", "01,,,01;03"};
const char *const kPeriods[] = {"MM", "Mm", "MY", "My", "MN", "YM", "Ym", "YY", "Yy", "YN",
                                "LM", "Lm", "LY", "Ly", "LN", "AM", "Am", "AY", "Ay", "AN"};
const int kFeeItems[] = {20, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 50, 51, 52,
                         70, 71, 72, 73, 74, 75, 76, 77, 90, 91, 92, 93, 94};
const int kCountItems[] = {1, 10, 11, 12};

// Every `stride`th cell of periods x items x lists x months, the database
// argument given or not.
QStringList Formulas(const QStringList &periods, const QList<int> &items, int stride, const QString &database)
{
    QStringList formulas;
    int n = 0;
    for (const QString &period : periods) {
        for (int item : items) {
            for (const char *lists : kLists) {
                for (int month = 1; month <= 12; ++month) {
                    if (n++ % stride == 0)
                        formulas << QStringLiteral("dl(%1,%2,%3,%4,%5)")
                                        .arg(period)
                                        .arg(item)
                                        .arg(QLatin1String(lists))
                                        .arg(month)
                                        .arg(database);
                }
            }
        }
    }
    return formulas;
}

// A child table whose cells hold the formulas, eight to a row, numbers in
// cents; the database a formula leaves out (#z) is the open one.
CTqbbDoc *Report(const QStringList &formulas)
{
    const int columns = 8;
    const int rows = int(formulas.size() + columns - 1) / columns;
    CTqbbData image = GridImage(rows, columns);
    for (int i = 0; i < rows * columns; ++i) {
        image.m_cellTexts.Set(i, QString() + QChar(1) + formulas.value(i));
        image.m_numFormats[i] = {2, 2};
    }
    image.Variables().Add(CReportVar(QStringLiteral("#z"), QStringLiteral("zw()"), CReportVar::TypeText, {}));
    auto *doc = new CTqbbDoc;
    doc->SetAccount(&ApplicationReportAccount::Instance());
    doc->LoadImage(image);
    doc->m_bIsChild = true;
    doc->m_nEditState = CTqbbDoc::EditChildText;
    doc->m_strParentPath = QStringLiteral("/tmp/dl.KRZ");
    doc->m_strChildPath = QStringLiteral("/tmp/dl/1.KRD");
    return doc;
}

class DlSharedCellsDb : public SummaryFixture
{
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        business = OpenYearDatabase(kBusiness);
        WriteBusinessYear(business.get());
        WriteSummaryRows(db());
    }

    // The values of a calculation of the whole report, the cells sharing
    // their readings or not.
    static QStringList Calculate(const CTqbbDoc &doc, bool shared)
    {
        ReportCalcRun run(doc);
        run.Evaluator().m_bShareWork = shared;
        run.RunToEnd(false);
        EXPECT_TRUE(run.IsDone());
        return run.Values();
    }

    std::unique_ptr<CAppDatabase> business;
};

TEST_F(DlSharedCellsDb, EveryCellAsItsOwnStatementGivesIt)
{
    QStringList periods;
    for (const char *period : kPeriods)
        periods << QLatin1String(period);
    QStringList formulas = Formulas(periods, QList<int>(std::begin(kFeeItems), std::end(kFeeItems)), 41, kBusiness);
    formulas << Formulas({"M", "Y"}, QList<int>(std::begin(kCountItems), std::end(kCountItems)), 3, kBusiness);
    formulas << Formulas(periods, QList<int>(std::begin(kFeeItems), std::end(kFeeItems)), 67, QString());
    formulas << Formulas({"M", "Y"}, QList<int>(std::begin(kCountItems), std::end(kCountItems)), 3, QString());
    std::unique_ptr<CTqbbDoc> doc(Report(formulas));

    const QStringList shared = Calculate(*doc, true);
    const QStringList alone = Calculate(*doc, false);
    ASSERT_EQ(shared.size(), alone.size());
    int filled = 0;
    for (qsizetype i = 0; i < formulas.size(); ++i) {
        EXPECT_EQ(shared[i], alone[i]) << formulas[i].toStdString();
        filled += alone[i].toDouble() != 0.0;
    }
    // The data leave few cells empty: the comparison is of figures.
    EXPECT_GT(filled, formulas.size() / 2) << formulas.size() << " cells";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The cells of a calculation read their rows once: what changes in the
// database meanwhile is not seen until the next calculation.
TEST_F(DlSharedCellsDb, ACalculationReadsItsRowsOnce)
{
    const QString cells[] = {QStringLiteral("dl(YN,72,01,,,,12,wxb00012024)"),
                             QStringLiteral("dl(MN,72,01,,,,3,wxb00012024)")};
    std::unique_ptr<CTqbbDoc> doc(Report({cells[0]}));
    ReportCalcRun run(*doc);
    run.RunToEnd(false);
    ASSERT_NE(run.Values().first(), QString());
    ASSERT_TRUE(ExecSql(business.get(), QStringLiteral("Delete From DLDF")));
    QString value;
    int type = 0;
    ASSERT_TRUE(run.Evaluator().Evaluate(value, type, cells[1]));
    EXPECT_NE(value, QString()) << "answered from the rows read for the first cell";
    EXPECT_EQ(Calculate(*doc, true).first(), QString());
}

// A summary table of an older layout lacks a column that the grouped
// reading sums: its cells run their own statements, and only the cell of
// the missing column fails as it always has.
TEST_F(DlSharedCellsDb, ASourceThatCannotBeGroupedFallsBackToItsOwnStatements)
{
    exec(QStringLiteral("Drop Table Dlrpt1"));
    exec(QStringLiteral("Create Table Dlrpt1(KO varchar(7),KNO varchar(7),MT varchar(8),T2 varchar(6),v1 INT,v72 "
                        "Numeric(14,2))"));
    exec(QStringLiteral("Insert Into Dlrpt1(KO,KNO,MT,T2,v1,v72) Values('01','01','202403','',4,12.5)"));
    std::unique_ptr<CTqbbDoc> doc(
        Report({QStringLiteral("dl(M,1,,01,,,3)"), QStringLiteral("dl(MN,72,,01,,,3)"), QStringLiteral("dl(MN,73,,01,,,3)")}));
    const QStringList values = Calculate(*doc, true);
    EXPECT_EQ(values.mid(0, 3), QStringList({QStringLiteral("4.00"), QStringLiteral("12.50"), QString()}));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("v73"))) << messages.texts().first().toStdString();
}

// A calculation knows its cells before the first is answered, those of
// calls inside other functions and of later passes too: the first cell of
// a source reads what every cell of the source asks for, once. A cell that
// was not foreseen, or asks its source for an item no cell named, gives
// what its own statement gives.
TEST_F(DlSharedCellsDb, ACalculationReadsWhatItsCellsAskOnceAndWhatItDidNotForeseeAfresh)
{
    const QStringList cells = {QStringLiteral("dl(YN,72,01,,,,12,wxb00012024)"),
                               QStringLiteral("abs(dl(YM,90,01,,,,12,wxb00012024))"),
                               QStringLiteral("1:dl(YN,77,01,,,,12,wxb00012024)")};
    const QStringList unforeseen = {QStringLiteral("dl(YN,93,01,,,,12,wxb00012024)"),
                                    QStringLiteral("dl(YN,72,03,,,,12,wxb00012024)")};
    std::unique_ptr<CTqbbDoc> all(Report(cells + unforeseen));
    const QStringList alone = Calculate(*all, false).mid(0, 5);
    for (const QString &value : alone)
        ASSERT_NE(value, QString()) << "every cell has rows";
    std::unique_ptr<CTqbbDoc> doc(Report(cells));
    {
        ReportCalcRun run(*doc);
        run.RunToEnd(false);
        for (int i = 0; i < unforeseen.size(); ++i) {
            QString value;
            int type = 0;
            ASSERT_TRUE(run.Evaluator().Evaluate(value, type, unforeseen[i]));
            EXPECT_EQ(QString::number(value.toDouble(), 'f', 2), alone[3 + i]) << unforeseen[i].toStdString();
        }
    }
    ReportCalcRun run(*doc);
    run.ShowCurrentCell();
    ASSERT_TRUE(run.EvaluateCell());
    run.CountCell();
    ASSERT_TRUE(ExecSql(business.get(), QStringLiteral("Delete From DLDF")));
    ASSERT_TRUE(run.NextCell());
    run.RunToEnd(false);
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(run.Values()[i], alone[i]) << cells[i].toStdString() << ": answered from the rows read first";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// Texts a code column may hold beside the codes of the year: digits on
// both sides of where a prefix ends, nines that carry, blanks, signs,
// letters, wide digits and the last character there is.
const char *const kOddCodes[] = {"19", "190", "199", "19a", "1:", "1:0", "2", "20", "1-9", "19 ", "0", "00",
                                 "09", "0:", "99", "999", "99:", "9a", "\xef\xbc\x99\xef\xbc\x99", "",
                                 "\xf4\x8f\xbf\xbf", "1\xf4\x8f\xbf\xbf"};

// The prefixes the comparison reads: every beginning of every text of the
// column, and prefixes no text begins with.
QStringList Prefixes(CDatabase *db, const QString &table, const QString &column)
{
    QStringList prefixes{QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("9999"), QStringLiteral("1099")};
    CTqDbRd rd(0, 0, 1, db);
    EXPECT_TRUE(rd.Open(QStringLiteral("Select Distinct %1 From %2").arg(column, table)));
    for (; !rd.IsEOF(); rd.MoveNext()) {
        for (qsizetype length = 1; length <= rd.m_strValues[0].size(); ++length)
            prefixes << rd.m_strValues[0].left(length);
    }
    prefixes.removeDuplicates();
    return prefixes;
}

// The count and the sum in cents of the rows of a condition.
QString CountAndCents(CDatabase *db, const QString &table, const QString &sum, const BoundSql &where)
{
    CTqDbRd rd(1, 1, 0, db);
    EXPECT_TRUE(rd.Open(QStringLiteral("Select Count(*),Sum(%1) From %2 Where %3").arg(sum, table, where.text),
                        where.params))
        << where.text.toStdString();
    return QStringLiteral("%1 %2").arg(rd.m_lValues[0]).arg(std::llround(rd.m_dValues[0] * 100));
}

// Codes read as ranges of their column take the rows their LIKE takes, to
// the cent: the codes of the generated year and texts no code holds.
TEST_F(DlSharedCellsDb, ACodeReadAsARangeTakesTheRowsOfItsLike)
{
    Dice dice(5);
    ASSERT_TRUE(business->BeginTrans());
    for (const char *code : kOddCodes) {
        const QString text = QString::fromUtf8(code);
        for (const char *table : {"DLDF", "DLDFPer"}) {
            const QString money = QLatin1String(table) == QLatin1String("DLDF") ? QStringLiteral("DLDF")
                                                                                : QStringLiteral("DF");
            ASSERT_TRUE(ExecSql(business.get(), BoundSql::Insert(QLatin1String(table),
                                                                  {"HO", "KO", "UO", "WO", "MT", money},
                                                                  {QStringLiteral("00000099"), text, text, text,
                                                                   QStringLiteral("202403"), dice.Money()})));
        }
        ASSERT_TRUE(ExecSql(business.get(), BoundSql::Insert(QStringLiteral("DLDFPer"), {"HO", "DJCL", "DF"},
                                                              {QStringLiteral("00000098"), Gbk::cutToWidth(text, 2),
                                                               dice.Money()})));
    }
    ASSERT_TRUE(business->CommitTrans());
    const struct
    {
        const char *table;
        const char *column;
        const char *sum;
    } columns[] = {{"DLDF", "KO", "DLDF"}, {"DLDF", "UO", "DLDF"},    {"DLDF", "WO", "DLDF"},
                   {"DLDFPer", "KO", "DF"}, {"DLDFPer", "DJCL", "DF"}};
    int ranges = 0;
    for (const auto &c : columns) {
        const QString table = QLatin1String(c.table);
        const QString column = QLatin1String(c.column);
        for (const QString &prefix : Prefixes(business.get(), table, column)) {
            const BoundSql range = DlCodePrefix::OfCode(column, prefix);
            const BoundSql like(SqlLikeParameter(column), {SqlLikeEscape(prefix) + u'%'});
            ranges += range.text != like.text;
            EXPECT_EQ(CountAndCents(business.get(), table, QLatin1String(c.sum), range),
                      CountAndCents(business.get(), table, QLatin1String(c.sum), like))
                << c.table << "." << c.column << " " << prefix.toStdString();
        }
    }
    EXPECT_GT(ranges, 100) << "the digits' prefixes are read as ranges";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST(DlCodePrefix, ThePrefixAfterAPrefixOfDigitsCarriesItsNines)
{
    const struct
    {
        const char *digits;
        const char *next;
    } cases[] = {{"12", "13"}, {"0", "1"}, {"19", "2"}, {"0999", "1"}, {"1099", "11"}, {"9", ""}, {"999", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(DlCodePrefix::NextPrefix(QLatin1String(c.digits)), QLatin1String(c.next)) << c.digits;
    // A pattern with wildcards of its own, or a code of other characters,
    // stays a LIKE.
    for (const char *pattern : {"0_%", "01", "%", "1-%", "１%"})
        EXPECT_EQ(DlCodePrefix::OfPattern(QStringLiteral("KO"), QString::fromUtf8(pattern)).text,
                  SqlLikeParameter(QStringLiteral("KO")))
            << pattern;
}

} // namespace
