/*
 * Fills an electricity billing database with one synthetic year: code tables, the supply network,
 * customers, and their monthly bills split into price parts. Nothing is looked up while writing.
 * Small pure functions derive each key from the customer's index, so rows written by separate
 * methods refer to the same book, node, industry and category. Bills are computed in memory with
 * the billing classes, from the same tariffs that go into the price table. The inserts share one
 * transaction and one pair of row and value totals, and the planner statistics are gathered after
 * the commit.
 */
#include "ElectricityDataGenerator.h"

#include "db/BatchInsert.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "electricity/billing/CDlDf.h"
#include "electricity/billing/CDlDfPer.h"
#include "electricity/billing/CElPrice.h"
#include "electricity/master/module/CDlReportDataType.h"
#include "electricity/master/settings/DlSystemParams.h"
#include "util/NumberText.h"

#include <QVariantList>

namespace {

constexpr int kOffices = 5;
constexpr int kSubstations = 10;
constexpr int kLinesPerSubstation = 10;
// With the two counts above this gives 10 * 10 * 10 = 1000 transformers. NodeOf splits an index by
// the literals 100 and 10, so changing the lines or transformers per parent means changing that
// split too.
constexpr int kTransformersPerLine = 10;
// The position inside a book is written with two digits, 00 to 99, so a larger book would lengthen
// the KO code.
constexpr int kCustomersPerBook = 100;
constexpr int kIndustries = 8;
constexpr int kCategories = 5;
constexpr int kMonths = 12;

// A small deterministic generator of pseudo-random numbers.
class Lcg
{
public:
    // Unsigned arithmetic wraps modulo 2^32, and multiplying by an odd number maps different seeds
    // to different states, so neighbouring customers do not start alike.
    explicit Lcg(quint32 seed) : m_state(seed * 2654435761u + 1) {}
    int Next(int bound)
    {
        // Advances the state and returns a number from 0 to bound - 1; bound must be positive. The
        // low eight bits are dropped because the low bits of such a generator repeat after very
        // short periods.
        m_state = m_state * 1664525u + 1013904223u;
        return int((m_state >> 8) % quint32(bound));
    }

private:
    quint32 m_state;
};

// Pads with zeros to at least the given width: Digits(7, 3) is "007". A longer number is not cut,
// so codes keep a fixed length only while the value fits.
QString Digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Whole books rotate through the offices, since the division comes before the remainder: customer
// 250 is in book 2 and gets office "13", customer 700 is in book 7 and gets "13" again. The codes
// "11" to "15" are the ones WriteCodeTables inserts.
QString OfficeOf(int customer)
{
    return QStringLiteral("1") + QString::number(1 + customer / kCustomersPerBook % kOffices);
}

// Books are numbered within their office, so the office code has to lead to make the number
// unique. Customer 250 gives "13001"; customer 700, in the same office's next book, gives "13002".
QString CardBookOf(int customer)
{
    return OfficeOf(customer) + Digits(1 + customer / kCustomersPerBook / kOffices, 3);
}

// Spreads customers over the transformers in turn, starting again after 1000. Customer 1234 has
// transformer index 234, which gives "03", "04" and "05", so node "030405". WriteNetwork builds
// its codes in the same substation, line, transformer order.
QString NodeOf(int customer)
{
    const int transformer = customer % (kSubstations * kLinesPerSubstation * kTransformersPerLine);
    return Digits(transformer / 100 + 1, 2) + Digits(transformer / 10 % 10 + 1, 2) + Digits(transformer % 10 + 1, 2);
}

QString IndustryOf(int customer)
{
    return Digits(1 + customer % kIndustries, 2);
}

// The part shifts the category by one, so a customer's two parts never share a price. A two-part
// customer has customer % 5 == 4, which gives "05" for part 0 and "01" for part 1.
QString CategoryOf(int customer, int part)
{
    return Digits(1 + (customer + part) % kCategories, 2);
}

int PartsOf(int customer)
{
    return customer % 5 == 4 ? 2 : 1;
}

// The percentage of the energy that falls into a price part.
int ShareOf(int customer, int part)
{
    // The shares of a customer's parts add up to 100. WriteCustomers stores the same figures that
    // Bill splits the energy by.
    return PartsOf(customer) == 1 ? 100 : (part == 0 ? 70 : 30);
}

// The transformer capacity in kVA: some above the capacity from which the
// basic fee is charged, most below.
int CapacityOf(int customer)
{
    // Gives 50 to 500 in steps of 50. The generator is seeded afresh on each call, so the customer
    // record and each monthly bill see the same capacity.
    return 50 * (1 + Lcg{quint32(customer) + 104729u}.Next(10));
}

// One tariff period's plain prices, category by category.
QList<CElPrice> Tariffs(const QString &period)
{
    QList<CElPrice> tariffs;
    for (int category = 1; category <= kCategories; ++category) {
        CElPrice tariff;
        tariff.T = period;
        tariff.KNO = Digits(category, 2);
        // Prices run from 0.5 for category "01" to 0.9 for "05". WriteCodeTables stores this list
        // and WriteFees bills with it, so stored prices and fees agree.
        tariff.PRI = QString::number(0.4 + category * 0.1);
        tariffs.append(tariff);
    }
    return tariffs;
}

// A generated customer's month as the fee calculation bills it with the
// default system parameters: the metered energy is the billing energy (no
// instrument transformers, no loss or meter-loss tables), split over the
// customer's price parts and all of it bearing the levy, each part priced
// by its tariff, the basic fee by the capacity; the bill paid in cash,
// and the record's other amounts shared over the rows by their energy
// fees.
struct BilledMonth
{
    CDlDf record;
    QList<CDlDfPer> rows;
};

// Expects a positive energy: the energy fee total is the divisor when the ratios are formed below.
BilledMonth Bill(int customer, int energy, const QList<CElPrice> &tariffs, const DlSystemParams &params)
{
    BilledMonth month;
    CDlDf &record = month.record;
    record.BJDL[0] = record.JFDL = energy;
    int rest = energy;
    for (int part = 0; part < PartsOf(customer); ++part) {
        CDlDfPer row;
        row.DJCL = CategoryOf(customer, part);
        // The last part takes what is left instead of its own percentage, so integer division
        // loses no energy. With 101 split 70 to 30, part 0 gets 7070 / 100 = 70 and part 1 gets
        // 31.
        row.DL = part + 1 < PartsOf(customer) ? ShareOf(customer, part) * energy / 100 : rest;
        rest -= row.DL;
        row.DJDL = row.DL;
        row.DJDF = RoundTo(row.DJDL * params.reals[DlSystemParams::LevyRate], 2);
        row.DF = RoundTo(row.DL * GetUnitPrice(row.DJCL, row.DL, tariffs), 2);
        record.DJDL += row.DJDL;
        // Rows are rounded before they are added, so the record's total is the sum of the amounts
        // shown in its rows; the sum is rounded again to remove binary residue.
        record.DLDF = RoundTo(record.DLDF + row.DF, 2);
        record.DJDF = RoundTo(record.DJDF + row.DJDF, 2);
        month.rows.append(row);
    }
    if (CapacityOf(customer) >= params.ints[DlSystemParams::BasicFeeCapacity])
        record.JBDF = RoundTo(CapacityOf(customer) * params.reals[DlSystemParams::BasicFeeRate], 2);
    // Taken only after the energy, levy and basic fees are in the record, as it is their total.
    record.BC1 = RoundTo(record.SumFeeParts(), 2);
    QList<double> ratios;
    for (const CDlDfPer &row : std::as_const(month.rows))
        ratios << row.DF / record.DLDF;
    // Comes last because it distributes the finished record amounts, the basic fee and BC1 among
    // them, over rows whose own energy fees are already known.
    CDlDfPer::ShareRecordAmounts(record, month.rows, ratios, false);
    return month;
}

// Couples a batch insert into one table with the generator's running totals. Callers add rows and
// then call Finish once, before the transaction is committed.
class Table
{
public:
    // The column list is split at bare commas, so it must hold no spaces. Values passed to Add
    // follow the same order.
    Table(CDatabase *db, const QString &table, const QString &columns, ElectricityDataGenerator::Totals *count)
        : m_insert(db, table, columns.split(u',')), m_count(count)
    {
    }
    // Counts the row before inserting it, so the totals include a row whose insert fails.
    bool Add(const QVariantList &row)
    {
        ++m_count->rows;
        m_count->values += row.size();
        return m_insert.Add(row);
    }
    // Writes the error text only on failure. When an Add has failed, callers skip Finish, the text
    // stays empty, and Generate falls back on the database's own error.
    bool Finish(QString *error)
    {
        if (m_insert.Finish())
            return true;
        *error = m_insert.lastError();
        return false;
    }

private:
    BatchInsert m_insert;
    // Not owned; points at the generator's totals, which all its tables share.
    ElectricityDataGenerator::Totals *m_count;
};

} // namespace

ElectricityDataGenerator::ElectricityDataGenerator(CDatabase *db, int year) : m_db(db), m_nYear(year) {}

// Returns true only when the rows are committed and the statistics gathered. If just the
// statistics fail, it returns false with the rows already in the database.
bool ElectricityDataGenerator::Generate(int customers)
{
    m_count = {};
    m_lastError.clear();
    // Three outcomes: no value means the catalogue query failed, false means the table is absent
    // and the schema has to be prepared, true means it is there already. UserClass stands for the
    // whole schema here.
    const std::optional<bool> prepared = ReadTableExists(m_db, QStringLiteral("UserClass"));
    if (!prepared) {
        m_lastError = QStringLiteral("The catalogue could not be read.");
        return false;
    }
    if (!*prepared)
        CDlReportDataType().PrepareTables(m_db);
    if (!m_db->BeginTrans()) {
        m_lastError = m_db->GetLastError();
        return false;
    }
    // The first failing step stops the rest, and the rollback below then undoes the steps before
    // it.
    const bool ok = WriteCodeTables() && WriteNetwork() && WriteCustomers(customers) && WriteFees(customers);
    if (ok && m_db->CommitTrans())
        return Analyse();
    // Read before the rollback, which is itself a database call and could replace the error. A
    // more specific text from a table's Finish is kept.
    if (m_lastError.isEmpty())
        m_lastError = m_db->GetLastError();
    m_db->Rollback();
    return false;
}

// The planners choose between the indexes of the fee tables by their
// statistics; without them SQLite takes any index over a whole-table walk.
bool ElectricityDataGenerator::Analyse()
{
    // The names are fixed literals joined into the statement, since SQL cannot bind a table name
    // as a parameter.
    for (const char *table : {"UserInfo", "DLDF", "DLDFPer"}) {
        if (!ExecSql(m_db, QStringLiteral("ANALYZE %1").arg(QLatin1String(table)))) {
            m_lastError = m_db->GetLastError();
            return false;
        }
    }
    return true;
}

bool ElectricityDataGenerator::WriteCodeTables()
{
    // The first month of the year, "202401" for 2024. Tariffs, network nodes and customers all
    // start from it, so they are in force for every generated bill.
    const QString start = QString::number(m_nYear) + QStringLiteral("01");
    Table branches(m_db, QStringLiteral("Dlco"), QStringLiteral("KNO,NA"), &m_count);
    Table offices(m_db, QStringLiteral("Depart"), QStringLiteral("KNO,NA,ADR"), &m_count);
    Table industries(m_db, QStringLiteral("UserClass"), QStringLiteral("KNO,NA"), &m_count);
    Table categories(m_db, QStringLiteral("ElPriceCl"), QStringLiteral("KNO,NA"), &m_count);
    Table prices(m_db, QStringLiteral("ElPrice"), QStringLiteral("T,KNO,CL,PRI"), &m_count);
    Table periods(m_db, QStringLiteral("DirSheet"), QStringLiteral("Cl,T,OPNO"), &m_count);
    bool ok = branches.Add({QStringLiteral("1"), QStringLiteral("分公司")});
    for (int office = 1; ok && office <= kOffices; ++office)
        ok = offices.Add({QStringLiteral("1") + QString::number(office), QStringLiteral("营业所%1").arg(office),
                          QStringLiteral("营业路%1号").arg(office)});
    for (int industry = 1; ok && industry <= kIndustries; ++industry)
        ok = industries.Add({Digits(industry, 2), QStringLiteral("行业%1").arg(industry)});
    for (int category = 1; ok && category <= kCategories; ++category)
        ok = categories.Add({Digits(category, 2), QStringLiteral("电价%1").arg(category)});
    for (const CElPrice &tariff : Tariffs(start)) {
        if (ok)
            ok = prices.Add({tariff.T, tariff.KNO, tariff.CL, tariff.PRI});
    }
    ok = ok && periods.Add({QStringLiteral("0"), start, QStringLiteral("101")})
         && periods.Add({QStringLiteral("2"), start, QStringLiteral("101")});
    // Each table holds its own batch, so each needs its own Finish; the chain stops at the first
    // that fails and keeps its error.
    return ok && branches.Finish(&m_lastError) && offices.Finish(&m_lastError) && industries.Finish(&m_lastError)
           && categories.Finish(&m_lastError) && prices.Finish(&m_lastError) && periods.Finish(&m_lastError);
}

// Writes 10 substations, 100 lines and 1000 transformers. Each code extends its parent's by two
// digits, as in "03", "0304", "030405", so the hierarchy can be read from the code alone.
bool ElectricityDataGenerator::WriteNetwork()
{
    const QString start = QString::number(m_nYear) + QStringLiteral("01");
    Table nodes(m_db, QStringLiteral("Elnet"), QStringLiteral("T,KNO,NA,ADR,SPE,RONL,SCC,T0"), &m_count);
    bool ok = true;
    for (int s = 1; ok && s <= kSubstations; ++s) {
        const QString substation = Digits(s, 2);
        ok = nodes.Add({start, substation, QStringLiteral("变电站%1").arg(s), QString(), QString(), 0, QString(), QString()});
        for (int l = 1; ok && l <= kLinesPerSubstation; ++l) {
            const QString line = substation + Digits(l, 2);
            ok = nodes.Add({start, line, QStringLiteral("线路%1").arg(line), QString(), QString(), 0, QString(), QString()});
            // Capacities cycle through 200, 300, 400 and 100 as t rises. The last value dates the
            // transformer to five years before the generated year.
            for (int t = 1; ok && t <= kTransformersPerLine; ++t)
                ok = nodes.Add({start, line + Digits(t, 2), QStringLiteral("变压器%1").arg(t), QString(),
                                QStringLiteral("01"), 100 * (1 + t % 4), QStringLiteral("制造厂"),
                                QString::number(m_nYear - 5) + QStringLiteral("0101")});
        }
    }
    return ok && nodes.Finish(&m_lastError);
}

bool ElectricityDataGenerator::WriteCustomers(int customers)
{
    const QString start = QString::number(m_nYear) + QStringLiteral("01");
    Table books(m_db, QStringLiteral("KBook"), QStringLiteral("KNO,NA"), &m_count);
    Table versions(m_db, QStringLiteral("UserInfo"),
                   QStringLiteral("BCl,HO,KO,JO,HA,ADR,WO,UO,DNFS,CCI,HGBZ,DLY00,DLY01,DLY10,DLY11,BNUM0,BNUM1,"
                                  "BH000,BH001,DJCL0,DLPer0,DJJPer0,DJCL1,DLPer1,DJJPer1,LLQH,LLLevel,DYA,DLRon,ZB,GDF,"
                                  "DFJS,BState,T0,T1"),
                   &m_count);
    bool ok = true;
    for (int customer = 0; ok && customer < customers; ++customer) {
        // The first customer of each hundred brings the book's row along, so 250 customers make
        // three books, the last partly filled.
        if (customer % kCustomersPerBook == 0)
            ok = books.Add({CardBookOf(customer), QStringLiteral("卡本%1").arg(CardBookOf(customer))});
        const QString number = Digits(customer + 1, 6);
        const bool twoParts = PartsOf(customer) == 2;
        Lcg random{quint32(customer)};
        // One value for each of the 35 columns above, in their order. Customers with one part get
        // an empty second category with zero percentages, matching what Bill produces for them.
        ok = ok
             && versions.Add({0, number, CardBookOf(customer) + Digits(customer % kCustomersPerBook, 2), number,
                              QStringLiteral("户%1").arg(number), QStringLiteral("幸福路%1号").arg(customer + 1),
                              NodeOf(customer), IndustryOf(customer), QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("0"), 100, 5, 10000, 100, 1, 0, QStringLiteral("01"),
                              QStringLiteral("M%1").arg(number), CategoryOf(customer, 0), ShareOf(customer, 0), 100,
                              twoParts ? CategoryOf(customer, 1) : QString(), twoParts ? ShareOf(customer, 1) : 0,
                              twoParts ? 100 : 0, QStringLiteral("0"), 0.9, 0.22, 0.0, CapacityOf(customer), 0.0,
                              QString::number(random.Next(4)), QStringLiteral("1"), start, QString()});
    }
    return ok && books.Finish(&m_lastError) && versions.Finish(&m_lastError);
}

// Writes twelve bills per customer, each with one or two part rows: 1000 customers give 12,000 fee
// rows and 14,400 part rows. Numbers, books and nodes are derived exactly as in WriteCustomers, so
// the bills match their customers.
bool ElectricityDataGenerator::WriteFees(int customers)
{
    const QList<CElPrice> tariffs = Tariffs(QString::number(m_nYear) + QStringLiteral("01"));
    // Left at its defaults, and used for every bill so that all are charged by the same levy rate,
    // basic fee rate and capacity limit.
    const DlSystemParams params;
    Table fees(m_db, QStringLiteral("DLDF"),
               QStringLiteral("HO,KO,JO,WO,UO,MT,OPNO0,OPNO1,T1,T2,DL000,DL001,BJDL0,FeDL0,CuDL0,JFDL,DJDL,DLDF,"
                              "LLDF,JBDF,DJDF,DYDL,QTDF,YE,BC1,BC2,SZN,ZN,CCI,BhDF"),
               &m_count);
    Table parts(m_db, QStringLiteral("DLDFPer"),
                QStringLiteral("HO,KO,JO,WO,UO,MT,DJCL,DL,DF,DJDL,DJDF,CCI,T2,LLDF,JBDF,DYDL,QTDF,BhDL,BhDF,SZN,ZN,YE,"
                               "BC1,BC2"),
                &m_count);
    bool ok = true;
    for (int customer = 0; ok && customer < customers; ++customer) {
        const QString number = Digits(customer + 1, 6);
        const QString book = CardBookOf(customer) + Digits(customer % kCustomersPerBook, 2);
        const QString node = NodeOf(customer);
        const QString industry = IndustryOf(customer);
        // The offset gives the readings another sequence than the one WriteCustomers draws for the
        // same customer.
        Lcg random{quint32(customer) + 7919u};
        double reading = random.Next(5000);
        for (int month = 1; ok && month <= kMonths; ++month) {
            // For March 2024 this is "202403", and the settlement date below becomes "20240315".
            const QString feeMonth = QString::number(m_nYear * 100 + month);
            const QString settled = feeMonth + QStringLiteral("15");
            // Between 50 and 2049, never zero, as Bill requires.
            const int energy = 50 + random.Next(2000);
            const BilledMonth billed = Bill(customer, energy, tariffs, params);
            const CDlDf &r = billed.record;
            ok = fees.Add({number, book, number, node, industry, feeMonth, QStringLiteral("101"), QStringLiteral("101"),
                           QStringLiteral("15"), settled, reading, reading + energy, r.BJDL[0], r.FeDL[0], r.CuDL[0],
                           r.JFDL, r.DJDL, r.DLDF, r.LLDF, r.JBDF, r.DJDF, r.DYDL, r.QTDF, r.YE, r.BC1, r.BC2, r.SZN,
                           r.ZN, QStringLiteral("0"), r.BhDF});
            // This month's closing reading opens the next month, so the meter runs on without gaps
            // through the year.
            reading += energy;
            for (qsizetype part = 0; ok && part < billed.rows.size(); ++part) {
                const CDlDfPer &p = billed.rows[part];
                // Repeats the bill's customer, month and settlement date, which tie the part to
                // its fee row.
                ok = parts.Add({number, book, number, node, industry, feeMonth, p.DJCL, p.DL, p.DF, p.DJDL, p.DJDF,
                                QStringLiteral("0"), settled, p.LLDF, p.JBDF, p.DYDL, p.QTDF, p.BhDL, p.BhDF, p.SZN,
                                p.ZN, p.YE, p.BC1, p.BC2});
            }
        }
    }
    return ok && fees.Finish(&m_lastError) && parts.Finish(&m_lastError);
}
