/*
 * Maps a customer version to its UserInfo row and back, reads fee rules out of its note, and opens
 * new versions when a period starts. GetColumns and UserInfoFields are parallel lists: Select
 * binds the columns by the first, Load fills the members by the second, and Insert pairs the two,
 * so a column added to one needs the same place in the other. Load expects a recordset that Select
 * has bound. SplitVersionsAtPeriod finds all versions to split first and then changes them in the
 * same locked transaction.
 */
#include "CUserInfo.h"

#include "DlRecordFields.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/DlStatementRunners.h"
#include "util/NumberText.h"

#include <cstdlib>

namespace {

int PriceParts()
{
    return DlIntParam(DlSystemParams::PricePartCount);
}

// The fields in the order of the column lists.
DlRecordFields UserInfoFields(CUserInfo &u)
{
    // The lists hold pointers into the record, so they are usable only while it lives and its part
    // lists are not resized.
    DlRecordFields fields;
    fields.ints = {&u.BCl, &u.DLY00, &u.DLY01, &u.DLY10, &u.DLY11, &u.BNUM0, &u.BNUM1, &u.ZB};
    for (int &share : u.DLPer)
        fields.ints << &share;
    for (int &share : u.DJJPer)
        fields.ints << &share;
    fields.reals = {&u.LLLevel, &u.GDF, &u.DYA, &u.DLRon};
    // Some integer members, such as DNFS, HGBZ and BState, stand among the texts because their
    // columns are read and written as texts.
    fields.texts = {&u.HO,      &u.KO,   &u.JO,     &u.HA,       &u.ADR,     &u.MMAN, &u.TELNO,
                    &u.WO,      &u.UO,   &u.DNFS,   &u.CCI,      &u.MBO,     &u.HGBZ, &u.LLQH,
                    &u.GDFNote, &u.DFJS, &u.TSBank, &u.TSBankZH, &u.BState,  &u.T0,   &u.T1};
    for (auto &group : u.BH) {
        for (auto &meter : group) {
            for (QString &text : meter)
                fields.texts << &text;
        }
    }
    for (QString &category : u.DJCL)
        fields.texts << &category;
    return fields;
}

} // namespace

void CUserInfo::GetColumns(QStringList &ints, QStringList &reals, QStringList &texts)
{
    const int parts = PriceParts();
    ints = QStringList{"BCl", "DLY00", "DLY01", "DLY10", "DLY11", "BNUM0", "BNUM1", "ZB"};
    // All DLPer columns come before the first DJJPer column, as in UserInfoFields.
    for (const char *share : {"DLPer%1", "DJJPer%1"}) {
        for (int n = 0; n < parts; ++n)
            ints << QString::fromLatin1(share).arg(n);
    }
    reals = QStringList{"LLLevel", "GDF", "DYA", "DLRon"};
    texts = QStringList{"HO",  "KO",      "JO",   "HA",     "ADR",      "MMAN",   "TELNO", "WO", "UO", "DNFS", "CCI",
                        "MBO", "HGBZ",    "LLQH", "GDFNote", "DFJS",    "TSBank", "TSBankZH", "BState", "T0", "T1"};
    for (int g = 0; g < 2; ++g) {
        for (int m = 0; m < 3; ++m) {
            for (int k = 0; k < 2; ++k)
                texts << QStringLiteral("BH%1%2%3").arg(g).arg(m).arg(k);
        }
    }
    for (int n = 0; n < parts; ++n)
        texts << QStringLiteral("DJCL%1").arg(n);
}

void CUserInfo::Reset()
{
    *this = CUserInfo();
    DLY01 = 5;
    DLY11 = 100;
    BNUM0 = 1;
    DYA = 0.22;
    const int parts = PriceParts();
    // The assignment above emptied the part lists, so appending leaves exactly the configured
    // number of parts.
    for (int n = 0; n < parts; ++n) {
        DJCL << QString();
        DLPer << 0;
        DJJPer << 0;
    }
}

QString CUserInfo::Select(CTqDbRd &rd, CDatabase &db)
{
    QStringList ints;
    QStringList reals;
    QStringList texts;
    GetColumns(ints, reals, texts);
    return DlRecordFields::BindSelect(rd, db, ints, reals, texts, QStringLiteral("UserInfo"));
}

void CUserInfo::Load(const CTqDbRd &rd)
{
    const int parts = PriceParts();
    // The sizes must be set before UserInfoFields takes the element addresses, and must match the
    // number of part columns that Select listed.
    DJCL.resize(parts);
    DLPer.resize(parts);
    DJJPer.resize(parts);
    UserInfoFields(*this).Read(rd);
}

BoundSql CUserInfo::Insert() const
{
    QStringList ints;
    QStringList reals;
    QStringList texts;
    GetColumns(ints, reals, texts);
    const DlRecordFields fields = UserInfoFields(const_cast<CUserInfo &>(*this));
    // Texts come first, then integers, then the reals rounded to six decimals: the order in which
    // the column names are joined below.
    QVariantList values = fields.TextAndIntValues();
    for (const double *value : std::as_const(fields.reals))
        values << RoundTo(*value, 6);
    return BoundSql::Insert(QStringLiteral("UserInfo"), texts + ints + reals, values);
}

std::optional<bool> CUserInfo::LoadValidAt(CDatabase &db, const QString &month, const QString &ho)
{
    CTqDbRd rd(0, 0, 0, nullptr);
    // Months are compared as texts, which agrees with time for six-digit months. An empty T1 is an
    // open end.
    const QString sql = Select(rd, db) + QStringLiteral("Where HO=? And T0<=? And (T1>=? Or T1='') And BState<>'0'");
    if (!rd.Open(sql, {ho, month, month}))
        return std::nullopt;
    if (rd.IsEOF())
        return false;
    Load(rd);
    return true;
}

std::optional<int> CUserInfo::LoadHoPrefixes(CDatabase &db, QStringList &prefixes)
{
    return LoadAccountPrefixes(db, prefixes);
}

double CUserInfo::GetNoteValue() const
{
    const qsizetype tag = GDFNote.indexOf(QLatin1String("&0:"));
    if (tag < 0 || DlIntParam(DlSystemParams::TransformerLossTable) != 2)
        return 0;
    // strtod stops at the first character that cannot belong to the number, so "&0:0.35&1:" gives
    // 0.35 and later tags do no harm.
    return std::strtod(GDFNote.mid(tag + 3).toUtf8().constData(), nullptr);
}

int CUserInfo::GetLinkedMeters(QStringList &customers) const
{
    customers.clear();
    const qsizetype tag = GDFNote.indexOf(QLatin1String("&1:"));
    if (LLQH != 1 || tag < 0)
        return 0;
    const QString list = GDFNote.mid(tag + 3).section(u';', 0, 0);
    const int width = DlIntParam(DlSystemParams::CustomerNumberLength);
    // Entries have a fixed width with one separator between them, and adding 1 stands in for the
    // separator the last one lacks. At width 6, "100001,100002" has 13 characters, and 14 / 7
    // gives 2 entries.
    const qsizetype entries = (list.size() + 1) / (width + 1);
    for (qsizetype i = 0; i < entries; ++i) {
        const QString customer = list.mid(i * (width + 1), width);
        if (customer != HO && !customers.contains(customer))
            customers << customer;
    }
    return int(customers.size());
}

int CUserInfo::GetMultiplier() const
{
    int multiplier = 1;
    // Both ratios are whole-number divisions. With HGBZ 3, 200/5 and 10000/100 give 40 * 100 =
    // 4000; a selected ratio with divisor 0 makes the multiplier 0.
    if (HGBZ % 2 == 1)
        multiplier = DLY01 == 0 ? 0 : DLY00 / DLY01;
    if (HGBZ / 2 == 1)
        multiplier = DLY11 == 0 ? 0 : multiplier * (DLY10 / DLY11);
    return multiplier;
}

namespace {

// The month before a six-digit month, as year * 100 + month.
QString MonthBefore(const QString &month)
{
    const int value = ReadLeadingInt(month);
    // January steps back to December of the year before: 202401 - 100 + 11 = 202312.
    return QString::number(value % 100 == 1 ? value - 100 + 11 : value - 1);
}

struct Split
{
    QString ho;
    int version;
    // Set when a version with a higher number exists, whose number must move before the copy can
    // take the next one.
    bool hasLater;
};

// The current versions (the highest numbered of state 1) that began
// before the month, one per customer.
std::optional<QList<Split>> FindSplits(CDatabase *db, const QString &month)
{
    QList<Split> splits;
    CTqDbRd rd(1, 0, 3, db);
    QString ho;
    int current = -1;
    int last = -1;
    QString currentStart;
    // Runs whenever the customer changes and once after the loop. Before the first customer,
    // current is still -1, so nothing is added.
    const auto close = [&] {
        if (current >= 0 && currentStart < month)
            splits.append({ho, current, last > current});
    };
    // The order is essential: rows of a customer must be adjacent, and with rising BCl the last
    // row of state 1 is the highest numbered.
    if (!rd.Open(QStringLiteral("Select BCl,HO,BState,T0 From UserInfo Order By HO,BCl")))
        return std::nullopt;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        if (rd.m_strValues[0] != ho) {
            close();
            ho = rd.m_strValues[0];
            current = -1;
        }
        last = rd.m_lValues[0];
        if (StrToInt(rd.m_strValues[1]) == 1) {
            current = last;
            currentStart = rd.m_strValues[2];
        }
    }
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return std::nullopt;
    // No further row announces the end of the last customer.
    close();
    return splits;
}

// The statement that copies a customer's version (HO, BCl bound) as the
// next version, opened in the month bound first; the columns are the
// table's.
QString NextVersionCopy(const QStringList &columns)
{
    // Columns HO,BCl,T0 give "Select HO,BCl+1,?", so the month is bound ahead of the customer and
    // version in the condition.
    QStringList copied;
    for (const QString &column : columns) {
        const QString name = column.toUpper();
        if (name == QLatin1String("BCL"))
            copied << QStringLiteral("BCl+1");
        else if (name == QLatin1String("T0"))
            copied << QStringLiteral("?");
        else if (name == QLatin1String("T1"))
            copied << QStringLiteral("''");
        else if (name == QLatin1String("BSTATE"))
            copied << QStringLiteral("'1'");
        else
            copied << column;
    }
    return QStringLiteral("Insert Into UserInfo(%1) Select %2 From UserInfo Where HO=? And BCl=?")
        .arg(columns.join(u','), copied.join(u','));
}

} // namespace

bool CUserInfo::SplitVersionsAtPeriod(CDatabase &db, const QString &month)
{
    ScopedTransaction transaction(&db);
    // The lock comes before the versions are read, so the numbers found still hold when they are
    // changed.
    if (!transaction.LockTables({QStringLiteral("UserInfo")}))
        return false;
    const std::optional<QList<Split>> splits = FindSplits(&db, month);
    // The copy takes every column the table has, so that no column is lost
    // whatever the number of price parts.
    QStringList columns;
    if (!splits || !GetColumnNames(&db, QStringLiteral("UserInfo"), columns))
        return transaction.Finish(false);
    const QString copy = NextVersionCopy(columns);
    const QString closedEnd = MonthBefore(month);
    bool ok = true;
    // Later versions move up first to free the number for the copy. With current version 3 and a
    // later 4, the 4 becomes 5, the copy of 3 becomes 4, and 3 is closed.
    for (const Split &split : *splits) {
        if (ok && split.hasLater)
            ok = ExecSql(&db, QStringLiteral("Update UserInfo Set BCl=BCl+1 Where HO=? And BCl>?"),
                         {split.ho, split.version});
        ok = ok && ExecSql(&db, copy, {month, split.ho, split.version})
             && ExecSql(&db, QStringLiteral("Update UserInfo Set BState='6',T1=? Where HO=? And BCl=?"),
                        {closedEnd, split.ho, split.version});
        if (!ok)
            break;
    }
    return transaction.Finish(ok);
}
