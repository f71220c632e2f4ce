// The accounting subject and item record: its columns and edit fields, where
// its code is used, carrying a code change into every table that holds
// codes (all or nothing), and the FZ mark of a subject with codes below it.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "report/model/CZwSubt.h"
#include "shell/frame/CTqDataType.h"

#include <gtest/gtest.h>

namespace {

// Drives CZwSubt records against a small set of tables that the fixture fills anew for each
// database test. A record is made from a code, an FZ mark and a kind, together with the columns
// the module names at that moment; RenameCode, IsReferenced or CheckChange then runs on the
// fixture's CDatabase. Results are read back by plain selects, from the record's own values and
// from the recorded messages. A module setting therefore has to be changed before the record is
// made, and rows have to be in place before the call. The field test at the start needs no
// database.
CZwSubt Subject(const QString &code, const QString &fz = QStringLiteral("0"), int kind = CZwSubt::Subjects,
                const QList<CZwSubt::Column> &moduleColumns = {})
{
    CZwSubt record(kind, moduleColumns);
    record.m_strValues[CZwSubt::Code] = code;
    record.m_strValues[CZwSubt::Fz] = fz;
    return record;
}

} // namespace

// A module whose table Ledger holds subject codes in column SUBNO.
class LedgerModule : public CTqDataType
{
public:
    void GetCodeReferences(const QString &kind, QStringList &tables, QStringList &columns) override
    {
        // Tables and columns are parallel lists: one entry goes into both, so that the same index
        // pairs Ledger with SUBNO. Any other kind leaves both lists untouched.
        if (kind == QLatin1String("SUBT")) {
            tables << m_table;
            columns << m_column;
        }
    }
    QString m_table = QStringLiteral("Ledger");
    QString m_column = QStringLiteral("SUBNO");
};

TEST(CZwSubt, KindChoosesTheTablesAndTheFieldsKeepTheirOrder)
{
    // Made without a kind, the record has to come out as an item, which the table XM below
    // confirms.
    CZwSubt items;
    CZwSubt subjects(CZwSubt::Subjects);
    const CTqData::ParsedFields fields = subjects.ParseFields();
    EXPECT_EQ(fields.table, QStringLiteral("Subt"));
    EXPECT_EQ(items.ParseFields().table, QStringLiteral("XM"));
    EXPECT_EQ(fields.names.join(u','), QStringLiteral("CLAS,DLF,DLW,KNO,NA,OP,FZ,FZN,DL,K0,K1,DW"));
    // The counts split the name list in order: 3 longs (CLAS, DLF, DLW), no doubles, then 9 texts
    // from KNO to DW, 12 names in all. A column added or moved has to keep this grouping.
    EXPECT_EQ((QList<int>{fields.layout.nLongs, fields.layout.nDoubles, fields.layout.nTexts}), (QList<int>{3, 0, 9}));
    // Each position counts within its own group: level 0 is the first long, CLAS, while code 0 and
    // name 1 are the first two texts, KNO and NA.
    EXPECT_EQ((QList<int>{fields.layout.nLevel, fields.layout.nCode, fields.layout.nName}), (QList<int>{0, 0, 1}));
    EXPECT_EQ(fields.separator, QStringLiteral("-"));

    QList<CFieldSpec> specs;
    subjects.SetFieldSpecs(specs);
    ASSERT_EQ(specs.size(), 5);
    EXPECT_EQ(specs[0].m_strCaption, QStringLiteral("级次"));
    EXPECT_EQ(specs[1].m_strKind, QStringLiteral("NUMBER -1 1"));
    EXPECT_EQ((QList<int>{specs[3].m_nP1, specs[3].m_nP2, specs[3].m_nFlag}), (QList<int>{13, 25, 0}));
    EXPECT_EQ(specs[4].m_strColumn, QStringLiteral("NA"));
    // A new record has to inherit the kind, or a subject's copy would turn to the items' tables.
    // The cast to a reference throws if CreateNew gives another type.
    EXPECT_EQ(dynamic_cast<CZwSubt &>(*subjects.CreateNew()).m_nKind, int(CZwSubt::Subjects));
}

class CZwSubtDb : public testing::Test
{
protected:
    void SetUp() override
    {
        // The list takes ownership here; the raw pointer stays valid beside it so that a test can
        // still change the module's table or column.
        modules.emplace_back(module);
        source.connect(QStringLiteral("zw0001"));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("zw0001")));
        const char *tables[] = {
            "Create Table Subt(CLAS INT,DLF INT,DLW INT,KNO varchar(25),NA varchar(30),OP varchar(2),FZ varchar(2),"
            "FZN varchar(2),DL varchar(2),K0 varchar(2),K1 varchar(2),DW varchar(2))",
            "Create Table P0(KNO varchar(25))",     "Create Table PX(KNO varchar(25))",
            "Create Table Wbt(HO varchar(25))",     "Create Table PzMakerKno(ZWNO varchar(25))",
            "Create Table PM(KNO varchar(30))",     "Create Table AST(KNO varchar(30),MO varchar(30),ZO varchar(30))",
            "Create Table Ledger(SUBNO varchar(25))",
        };
        for (const char *sql : tables)
            ASSERT_TRUE(Exec(QString::fromLatin1(sql)));
        // The codes are a subject, one below it, a look-alike that shares the prefix 1001 but not
        // the separator, and one that is entered in Subt alone.
        for (const char *code : {"1001", "1001-01", "10011", "1002"}) {
            ASSERT_TRUE(Exec(QStringLiteral("Insert Into Subt(CLAS,KNO,NA,OP,FZ) Values(%1,'%2','科目','0','0')")
                                 .arg(QString::fromLatin1(code).count(u'-') + 1)
                                 .arg(QString::fromLatin1(code))));
        }
        for (const char *table : {"P0", "PX", "PM"}) {
            for (const char *code : {"1001", "1001-01", "10011"})
                ASSERT_TRUE(Exec(QStringLiteral("Insert Into %1 Values('%2')").arg(table, code)));
        }
        // These tables lack 1001 itself, so a rename of 1001 has to find 1001-01 there without
        // meeting its parent first.
        for (const char *code : {"1001-01", "10011"}) {
            ASSERT_TRUE(Exec(QStringLiteral("Insert Into Wbt Values('%1')").arg(code)));
            ASSERT_TRUE(Exec(QStringLiteral("Insert Into PzMakerKno Values('%1')").arg(code)));
            ASSERT_TRUE(Exec(QStringLiteral("Insert Into Ledger Values('%1')").arg(code)));
            // One arg() call fills all three places, since it replaces every occurrence of the
            // same marker.
            ASSERT_TRUE(Exec(QStringLiteral("Insert Into AST Values('%1','%1','%1')").arg(code)));
        }
    }

    bool Exec(const QString &sql) { return db.engine()->exec(sql); }
    // A record that knows the columns the module lists when it is made.
    CZwSubt Subject(const QString &code, const QString &fz = QStringLiteral("0"), int kind = CZwSubt::Subjects)
    {
        // The leading :: reaches the free function, which the member of the same name hides.
        return ::Subject(code, fz, kind, CZwSubt::ModuleColumns(modules));
    }

    // The codes of a column, sorted.
    QString Codes(const QString &table, const QString &column)
    {
        auto rows = db.engine()->query(QStringLiteral("Select %1 From %2").arg(column, table));
        QStringList codes;
        // A query that fails gives an empty text, the same as an empty table.
        while (rows && rows->next())
            codes.append(rows->text(0));
        // Sorting makes the result independent of row order. It goes by character, and a dash
        // comes before a digit: 1001, 1001-01, 10011.
        codes.sort();
        return codes.join(u' ');
    }

    MessageRecorder messages;
    TestDataSource source;
    std::vector<std::unique_ptr<CTqDataType>> modules;
    LedgerModule *module = new LedgerModule;
    // Declared last, the database is destroyed first, while its source and the message recorder
    // still exist.
    CDatabase db;
};

TEST_F(CZwSubtDb, ARenamedCodeReachesEveryTableThatHoldsIt)
{
    // The record carries the new code; the old one is passed to RenameCode.
    CZwSubt renamed = Subject(QStringLiteral("2001"));
    renamed.RenameCode(&db, QStringLiteral("1001"));
    const std::pair<const char *, const char *> columns[] = {
        {"P0", "KNO"}, {"Wbt", "HO"}, {"PzMakerKno", "ZWNO"}, {"PM", "KNO"},
        {"AST", "KNO"}, {"AST", "MO"}, {"AST", "ZO"}, {"Ledger", "SUBNO"},
    };
    for (const auto &[table, column] : columns) {
        const QString codes = Codes(QLatin1String(table), QLatin1String(column));
        EXPECT_TRUE(codes.contains(QStringLiteral("2001-01"))) << table << "." << column;
        EXPECT_TRUE(codes.contains(QStringLiteral("10011"))) << table << "." << column;
        // The dash matters: a search for 1001 alone would also hit 10011, which has to stay.
        EXPECT_FALSE(codes.contains(QStringLiteral("1001-"))) << table << "." << column;
    }
    // The exact list shows what the searches above can't: 1001 itself became 2001.
    EXPECT_EQ(Codes(QStringLiteral("P0"), QStringLiteral("KNO")), QStringLiteral("10011 2001 2001-01"));
    EXPECT_EQ(Codes(QStringLiteral("PX"), QStringLiteral("KNO")), QStringLiteral("1001 1001-01 10011"))
        << "items' entries are another table";
    EXPECT_EQ(Codes(QStringLiteral("Subt"), QStringLiteral("KNO")), QStringLiteral("1001 1001-01 10011 1002"))
        << "the own table is the caller's";

    // An item renames in its own entry table and leaves the templates.
    CZwSubt item = Subject(QStringLiteral("3"), QStringLiteral("0"), CZwSubt::Items);
    item.RenameCode(&db, QStringLiteral("10011"));
    EXPECT_EQ(Codes(QStringLiteral("PX"), QStringLiteral("KNO")), QStringLiteral("1001 1001-01 3"));
    EXPECT_EQ(Codes(QStringLiteral("PM"), QStringLiteral("KNO")), QStringLiteral("10011 2001 2001-01"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CZwSubtDb, ARenameThatFailsAnywhereChangesNothing)
{
    ASSERT_TRUE(Exec(QStringLiteral("Drop Table PzMakerKno")));
    // Set before the record is made, because the record takes its module columns at that point.
    // Ledger exists but has no such column, so its statement fails, whereas the dropped table is
    // passed over silently.
    module->m_column = QStringLiteral("NOSUCH");
    CZwSubt renamed = Subject(QStringLiteral("2001"));
    renamed.RenameCode(&db, QStringLiteral("1001"));
    ASSERT_EQ(messages.count(), 1) << "the failing statement, and no word of the missing table";
    EXPECT_TRUE(messages.texts().value(0).contains(QStringLiteral("NOSUCH")));
    // Any part of the rename that had been kept would show here as 2001 or 2001-01.
    EXPECT_EQ(Codes(QStringLiteral("P0"), QStringLiteral("KNO")), QStringLiteral("1001 1001-01 10011"));
    EXPECT_EQ(Codes(QStringLiteral("AST"), QStringLiteral("ZO")), QStringLiteral("1001-01 10011"));
}

TEST_F(CZwSubtDb, UsedCodesAreFoundInTheTablesOfTheirKind)
{
    // With the fixture's codes gone from PX, 7-1 is the sole item entry, so a hit for item 1001-01
    // has to come from another table.
    ASSERT_TRUE(Exec(QStringLiteral("Delete From PX")));
    ASSERT_TRUE(Exec(QStringLiteral("Insert Into PX Values('7-1')")));
    ASSERT_TRUE(Exec(QStringLiteral("Insert Into P0 Values('8')")));
    // Codes 7 and 8 are asked under both kinds, and the answer flips with the entry table. 1002
    // stands in Subt, yet counts as unused: a subject's own table is no use of it.
    const struct
    {
        QString code;
        int kind;
        bool used;
    } cases[] = {
        {QStringLiteral("8"), CZwSubt::Subjects, true}, // in P0
        {QStringLiteral("8"), CZwSubt::Items, false},
        {QStringLiteral("7"), CZwSubt::Items, true}, // 7-1 of PX lies below 7
        {QStringLiteral("7"), CZwSubt::Subjects, false},
        {QStringLiteral("100"), CZwSubt::Subjects, false}, // 1001 does not lie below 100
        {QStringLiteral("1002"), CZwSubt::Subjects, false},
        {QStringLiteral("1001-01"), CZwSubt::Items, true}, // balances and the module's table
    };
    // XM is the items' own table.
    ASSERT_TRUE(Exec(QStringLiteral("Create Table XM(KNO varchar(25),OP varchar(2))")));
    for (const auto &c : cases) {
        CZwSubt record = Subject(c.code, QStringLiteral("0"), c.kind);
        EXPECT_EQ(record.IsReferenced(&db), c.used) << c.code.toStdString() << " kind " << c.kind;
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CZwSubtDb, FzOneIsTakenBackOnASubjectWithCodesBelowIt)
{
    // The new mark is "1" in each case. It falls back to "0" when the old mark was "2" and a code
    // lies below; either condition alone leaves it.
    const struct
    {
        const char *code;
        const char *before;
        const char *after;
    } cases[] = {
        {"1001", "2", "0"},    // has 1001-01 below it
        {"1001", "0", "1"},    // was "0": stays
        {"1002", "2", "1"},    // nothing below it
        {"1001-01", "2", "1"},
    };
    for (const auto &c : cases) {
        CZwSubt changed = Subject(QString::fromLatin1(c.code), QStringLiteral("1"));
        const CZwSubt before = Subject(QString::fromLatin1(c.code), QString::fromLatin1(c.before));
        QString message;
        // The correction is made in the changed record itself, and silently: the message stays
        // empty even when the mark is taken back.
        changed.CheckChange(&db, before, message);
        EXPECT_EQ(changed.m_strValues[CZwSubt::Fz], QString::fromLatin1(c.after)) << c.code << " was " << c.before;
        EXPECT_EQ(changed.m_strValues[CZwSubt::Code], QString::fromLatin1(c.code)) << "the record keeps its values";
        EXPECT_TRUE(message.isEmpty());
    }
}
