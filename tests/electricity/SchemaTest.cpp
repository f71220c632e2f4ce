// The electricity tables of a year database: made whole in a new one, and
// brought from each older layout to the same tables, columns and indexes.
#include "DatabaseOutage.h"
#include "ElectricityFixture.h"
#include "FailedRead.h"

#include "report/module/CBbDataType.h"

#include <QMap>
#include <QRegularExpression>

namespace {

// Table: columns with their kinds (Integer, Numeric, Character) | indexes,
// a unique one marked "!".
const char kLayout[] = R"(
Elnet: T C, KNO C, NA C, ADR C, SPE C, RONL I, SCC C, T0 C | Elnet_TKNO!(T,KNO)
Depart: KNO C, NA C, ADR C | Depart_KNO!(KNO)
UserClass: KNO C, NA C | UserClass_KNO!(KNO)
KBook: KNO C, NA C | KBook_KNO!(KNO)
glBank: KNO C, NA C, ADR C, TELNO C | glBank_KNO!(KNO)
DirSheet: Cl C, T C, OPNO C | DirSheet_ClT!(Cl,T)
ElPriceCl: KNO C, NA C | ElPriceCl_KNO!(KNO)
ElPrice: T C, KNO C, CL C, PRI C |
LLiDir: Dci N |
LLiPercent: T C, Dci N, LLi N, Perc N |
Byq: KNO C, NA C | Byq_KNO!(KNO)
Bh1: T C, RN I, RL I, FeDl0 I, FeDl1 I, CuDl0 N, CuDl1 N |
Bh2: T C, RL I, CuDl0 N, CuDl1 N |
Dnb: KNO C, NA C, ZL I, XL I, L0 I, L1 I | Dnb_KNO!(KNO)
DnbDl: T C, KNO C, Dl I |
UserInfo: BCl I, HO C, KO C, JO C, HA C, ADR C, MMAN C, TELNO C, WO C, UO C, DNFS C, CCI C, MBO C, HGBZ C, DLY00 I, DLY01 I, DLY10 I, DLY11 I, BNUM0 I, BNUM1 I, BH000 C, BH001 C, BH010 C, BH011 C, BH020 C, BH021 C, BH100 C, BH101 C, BH110 C, BH111 C, BH120 C, BH121 C, DJCL0 C, DLPer0 I, DJJPer0 I, DJCL1 C, DLPer1 I, DJJPer1 I, DJCL2 C, DLPer2 I, DJJPer2 I, DJCL3 C, DLPer3 I, DJJPer3 I, DJCL4 C, DLPer4 I, DJJPer4 I, LLQH C, LLLevel N, DYA N, DLRon N, ZB I, GDF N, GDFNote C, DFJS C, TSBank C, TSBankZH C, BState C, T0 C, T1 C | UserInfo1(HO) UserInfo2(KO) UserInfo3(JO) UserInfo4(WO) UserInfo5(UO) UserInfo_Counts(CCI,T0,T1,BCl,BState,KO,UO,WO)
TXInfo: BCl I, HO C, T C, CL C, OPNO C | TXInfo_HO(HO)
DLDF: HO C, KO C, JO C, WO C, UO C, MT C, OPNO0 C, OPNO1 C, OPNO2 C, OPNO3 C, OPNO4 C, T0 C, T1 C, T2 C, T3 C, DL000 N, DL001 N, DL010 N, DL011 N, DL020 N, DL021 N, DL100 N, DL101 N, DL110 N, DL111 N, DL120 N, DL121 N, TZDL0 I, FeDL0 I, CuDL0 I, ZBDL0 I, BJDL0 I, TZDL1 I, FeDL1 I, CuDL1 I, ZBDL1 I, BJDL1 I, XSDL I, JFDL I, DJDL I, DLDF N, LL N, LLDF N, JBDF N, DJDF N, DYDL N, QTDF N, FPO C, ZNO C, YE N, BC1 N, BC2 N, FL N, SZN N, ZN N, CCI C, BhDF N | DLDF1(HO) DLDF2(KO) DLDF3(JO) DLDF4(WO) DLDF5(UO) DLDF6(MT) DLDF7(T2) DLDF_HOMT(HO,MT) DLDF_MTT2(MT,T2)
DLDFPer: HO C, KO C, JO C, WO C, UO C, MT C, DJCL C, DL I, DF N, DJDL I, DJDF N, CCI C, T2 C, LLDF N, JBDF N, DYDL N, QTDF N, BhDL I, BhDF N, SZN N, ZN N, YE N, BC1 N, BC2 N | DLDFPer1(HO) DLDFPer2(KO) DLDFPer3(JO) DLDFPer4(WO) DLDFPer5(UO) DLDFPer_MTT2(MT,T2) DLDFPer_Fees(HO,MT,T2,JBDF,DF,LLDF,DJDF,DYDL,QTDF,BC1,BC2)
CBBook: MT C, BKO C, CB C, CDT C, LR C, LDT C, SH C, SDT C, JF C, JDT C | CBBook_MT(MT)
YSBook: JO C, T C, FPO C, HO C, MT C, Rn I, F I, MY N, OPNO0 C, OPNO1 C | YSBook1(JO) YSBook2(HO) YSBook3(T)
BJDL: MT C, HO C, DL00 N, DL01 N, DL02 N, DL10 N, DL11 N, DL12 N | BJDL_MTHO(MT,HO)
UserPsd: HO C, Psd C, T C | UserPsd_HO(HO)
UserRest: JO C, DfRest N | UserRest_JO(JO)
CarriedRest: JO C, DfRest N, YsMY N | CarriedRest_JO(JO)
Dlrpt0: KO C, KNO C, MT C, T2 C, v1 I, v10 I, v11 I, v12 I, v20 I, v50 I, v51 I, v52 I, v70 N, v71 N, v72 N, v73 N, v74 N, v75 N, v76 N, v77 N, v90 N, v91 N, v92 N, v93 N, v94 N | Dlrpt0_KNO(KNO,MT,T2)
Dlrpt1: KO C, KNO C, MT C, T2 C, v1 I, v10 I, v11 I, v12 I, v20 I, v50 I, v51 I, v52 I, v70 N, v71 N, v72 N, v73 N, v74 N, v75 N, v76 N, v77 N, v90 N, v91 N, v92 N, v93 N, v94 N | Dlrpt1_KNO(KNO,MT,T2)
Dlrpt2: KO C, KNO C, MT C, T2 C, v1 I, v10 I, v11 I, v12 I, v20 I, v50 I, v51 I, v52 I, v70 N, v71 N, v72 N, v73 N, v74 N, v75 N, v76 N, v77 N, v90 N, v91 N, v92 N, v93 N, v94 N | Dlrpt2_KNO(KNO,MT,T2)
Dlrpt3: KO C, KNO C, MT C, T2 C, v20 I, v50 I, v51 I, v52 I, v70 N, v71 N, v72 N, v73 N, v74 N, v75 N, v76 N, v77 N, v90 N, v91 N, v92 N, v93 N, v94 N | Dlrpt3_KNO(KNO,MT,T2)
Dlco: KNO C, NA C | Dlco_KNO!(KNO)
)";

// One table's shape as plain text, so that a declared layout and one read from the catalogue
// compare as string lists. Column names keep their case, while index entries are lower case, carry
// "!" when unique and are sorted. Column widths are not recorded, so a code column that is too
// narrow has to be found by inserting a long code.
struct TableLayout
{
    QStringList columns; // "name kind", in declared order
    QStringList indexes; // "name(columns)", lower case, by name
};

// Parses kLayout into a map keyed by lower-case table name. The line "Depart: KNO C, NA C, ADR C |
// Depart_KNO!(KNO)" becomes key "depart", columns "KNO C", "NA C", "ADR C" and the index
// "depart_kno!(kno)". ActualLayout has to build its strings in exactly this form, or equal tables
// would compare as different.
QMap<QString, TableLayout> ExpectedLayout()
{
    QMap<QString, TableLayout> layout;
    for (const QString &line : QString::fromUtf8(kLayout).split(u'\n', Qt::SkipEmptyParts)) {
        const QString table = line.section(u':', 0, 0);
        TableLayout t;
        // The separator is a comma with one space, so a second space in kLayout would become part
        // of the next column's name and fail the comparison.
        t.columns = line.section(u':', 1).section(u'|', 0, 0).trimmed().split(QStringLiteral(", "));
        // Indexes are split at spaces, which is why the column lists in their brackets are written
        // without any. A table with nothing after the bar, such as ElPrice, gets an empty list.
        t.indexes = line.section(u'|', 1).trimmed().toLower().split(u' ', Qt::SkipEmptyParts);
        t.indexes.sort();
        layout.insert(table.toLower(), t);
    }
    return layout;
}

// Gives the letter that kLayout uses for a kind. Any other kind becomes "?", which stands nowhere
// in kLayout, so a column of an unforeseen kind shows up as a mismatch.
char KindLetter(SqlColumnKind kind)
{
    switch (kind) {
    case SqlColumnKind::Integer:
        return 'I';
    case SqlColumnKind::Numeric:
        return 'N';
    case SqlColumnKind::Character:
        return 'C';
    default:
        return '?';
    }
}

// Every table of the database but the system tables, as the engine's
// catalogue gives it.
QMap<QString, TableLayout> ActualLayout(CDatabase *db, const QStringList &systemTables)
{
    SqlEngine *engine = db->engine();
    QMap<QString, TableLayout> layout;
    for (const QString &table : engine->tables()) {
        // Leaving these tables out keeps them from appearing as extra keys in ExpectSameLayout.
        // The comparison ignores case because an engine may spell a table's name differently from
        // the list.
        if (systemTables.contains(table, Qt::CaseInsensitive))
            continue;
        TableLayout t;
        for (const SqlColumn &column : engine->columns(table))
            t.columns << column.name + u' ' + QLatin1Char(KindLetter(column.kind));
        // A unique index on KNO named Depart_KNO is written "depart_kno!(kno)", a plain one
        // "depart_kno(kno)". Uniqueness and column order are therefore part of the comparison, not
        // just the name.
        for (const SqlIndex &index : engine->indexes(table))
            t.indexes << (index.name + (index.unique ? QStringLiteral("!(") : QStringLiteral("("))
                          + index.columns.join(u',') + u')')
                             .toLower();
        // Sorted as in ExpectedLayout, so the order in which the engine lists its indexes does not
        // matter.
        t.indexes.sort();
        layout.insert(table.toLower(), t);
    }
    return layout;
}

// The same layout with each table's columns in name order: columns that
// an upgrade adds come last.
QMap<QString, TableLayout> Unordered(QMap<QString, TableLayout> layout)
{
    for (TableLayout &t : layout)
        std::sort(t.columns.begin(), t.columns.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return layout;
}

// Compares two layouts with non-fatal checks, so one run reports every table that differs. The
// names are compared first because the loop walks the expected tables alone and would not notice
// an extra one.
void ExpectSameLayout(const QMap<QString, TableLayout> &actual, const QMap<QString, TableLayout> &expected,
                      const char *what)
{
    EXPECT_EQ(actual.keys(), expected.keys()) << what;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // A table missing from the actual layout yields an empty TableLayout from value(), so it
        // is reported as a difference in columns instead of stopping the test.
        EXPECT_EQ(actual.value(it.key()).columns, it->columns) << what << ": " << it.key().toStdString();
        EXPECT_EQ(actual.value(it.key()).indexes, it->indexes) << what << ": " << it.key().toStdString();
    }
}

// Fixture for comparing the electricity tables by themselves. It learns which tables belong to
// others from a second year database on which the electricity module's preparation is not run, and
// layoutOf leaves those names out.
class SchemaDb : public ElectricityFixture
{
protected:
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        // The tables of a year database before the electricity module's:
        // the system's and the report module's.
        ASSERT_TRUE(YearDatabaseFixture::create(source, QStringLiteral("wxp00019999"), 2024));
        CDatabase others;
        ASSERT_TRUE(others.Open(source.source(), QStringLiteral("wxp00019999")));
        // Just the report module prepares this database. Running the electricity module here too
        // would put its tables into systemTables, and layoutOf would then hide the very tables
        // under test.
        CBbDataType().PrepareTables(&others);
        systemTables = source.connect(QStringLiteral("wxp00019999"))->tables();
    }
    QMap<QString, TableLayout> layoutOf(CDatabase *db) const { return ActualLayout(db, systemTables); }

    QStringList systemTables;
};

TEST_F(SchemaDb, ANewYearDatabaseGetsEveryTableColumnAndIndex)
{
    // Declared column order counts here, unlike in the upgrade test, because a new table is
    // created with its columns in their final places.
    ExpectSameLayout(layoutOf(db()), ExpectedLayout(), "created");

    // A second preparation takes the upgrade path and changes nothing.
    module()->PrepareTables(db());
    ExpectSameLayout(layoutOf(db()), ExpectedLayout(), "prepared again");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The layout strings hold a column's kind but not its width, so the widths are tested by storing
// codes of full length. Reading them back also catches an engine that shortens a value instead of
// refusing it.
TEST_F(SchemaDb, CodesOfTheLongestAllowedLengthsFit)
{
    // Ten-digit node codes in the node summary, eleven-digit card books in
    // the card books and the reading books.
    exec(QStringLiteral("Insert Into Dlrpt2(KO,KNO,MT,T2) Values('0101','0102030405','202401','202401')"));
    exec(QStringLiteral("Insert Into KBook(KNO,NA) Values('01010000007','卡本')"));
    exec(QStringLiteral("Insert Into CBBook(MT,BKO) Values('01','01010000007')"));
    EXPECT_EQ(text(QStringLiteral("Select KNO From Dlrpt2")), QStringLiteral("0102030405"));
    EXPECT_EQ(text(QStringLiteral("Select KNO From KBook")), QStringLiteral("01010000007"));
    EXPECT_EQ(text(QStringLiteral("Select BKO From CBBook")), QStringLiteral("01010000007"));
}

// For each case a fresh database is prepared, taken back to an older layout by SQL statements and
// prepared again. The result must match the current layout apart from column order, with the
// expected rows and messages. A new older layout needs a statement list and an entry in cases.
TEST_F(SchemaDb, EachOlderLayoutIsUpgradedToTheCurrentOne)
{
    // The row is there to show what the upgrade does with existing data: it must survive and get 0
    // in the added RN column.
    const QStringList noRn = {"Drop Table Bh1", "Create Table BH1(T varchar(6),RL INT,FeDl0 INT,FeDl1 INT,"
                                                "CuDl0 Numeric(7,4),CuDl1 Numeric(7,4))",
                              "Insert Into BH1(T,RL) Values('202401',100)"};
    // The SysCsTab row of group 9132 must be gone once the upgrade has made BJDL anew. noSummaries
    // inserts the same row but leaves BJDL in place, and there the row must stay.
    const QStringList noBjdl = {"Drop Table BJDL", "Insert Into SysCsTab Values(9132,1,'读数','1')"};
    // The two indexes go before the columns because they cover some of them, T2 and LLDF for
    // example, and a database generally refuses to drop a column that an index still uses.
    QStringList oldFees = {"Drop Index DLDFPer_MTT2", "Drop Index DLDFPer_Fees", "Alter Table DLDF Drop Column BhDF"};
    for (const char *column : {"CCI", "T2", "LLDF", "JBDF", "DYDL", "QTDF", "BhDL", "BhDF", "SZN", "ZN", "YE", "BC1",
                               "BC2"})
        oldFees << QStringLiteral("Alter Table DLDFPer Drop Column %1").arg(QLatin1String(column));
    // These tables are missing altogether, so the upgrade has to create them together with their
    // indexes.
    const QStringList noAccounts = {"Drop Table UserPsd", "Drop Table UserRest", "Drop Table CarriedRest"};
    // None of these five tables is in kLayout, so the comparison of table names passes only if the
    // upgrade drops them.
    const QStringList oldReports = {"Create Table TqReportSQL(A INT)", "Create Table TqReport(A INT)",
                                    "Create Table TqReport0(A INT)", "Create Table TqReport1(A INT)",
                                    "Create Table DlMonth(A INT)"};
    // The insert must stay last: the combined case takes the first five statements with mid(0, 5)
    // to leave it out, as noBjdl already inserts the same row.
    const QStringList noSummaries = {"Drop Table Dlco", "Drop Table Dlrpt0", "Drop Table Dlrpt1", "Drop Table Dlrpt2",
                                     "Drop Table Dlrpt3", "Insert Into SysCsTab Values(9132,1,'读数','1')"};
    // Both book code columns are ten characters wide here, one short of a code such as
    // 01010000007. KBook also comes back without its unique index, while CBBook gets its index
    // again.
    const QStringList narrowBooks = {"Drop Table KBook", "Create Table KBook(KNO varchar(10),NA varchar(40))",
                                     "Drop Table CBBook",
                                     "Create Table CBBook(MT varchar(2),BKO varchar(10),CB varchar(3),CDT varchar(2),"
                                     "LR varchar(3),LDT varchar(2),SH varchar(3),SDT varchar(2),JF varchar(3),"
                                     "JDT varchar(2))",
                                     "Create Index CBBook_MT On CBBook(MT)"};
    // KNO holds seven characters here, too few for the ten-digit code 0102030405. The other
    // columns and the index are as in the current layout, so the width is what this case tests.
    const QStringList narrowNodes = {"Drop Table Dlrpt2", "Create Table Dlrpt2(KO varchar(7),KNO varchar(7),"
                                                          "MT varchar(8),T2 varchar(6),v1 INT,v10 INT,v11 INT,v12 INT,"
                                                          "v20 INT,v50 INT,v51 INT,v52 INT,v70 Numeric(14,2),"
                                                          "v71 Numeric(14,2),v72 Numeric(14,2),v73 Numeric(14,2),"
                                                          "v74 Numeric(14,2),v75 Numeric(14,2),v76 Numeric(14,2),"
                                                          "v77 Numeric(14,2),v90 Numeric(14,2),v91 Numeric(14,2),"
                                                          "v92 Numeric(14,2),v93 Numeric(14,2),v94 Numeric(14,2))",
                                     "Create Index Dlrpt2_KNO On Dlrpt2(KNO,MT,T2)"};
    // Dnb lacks both XL and its unique index. The upgrade must keep the row with XL at 0 and show
    // the message that asks the operator to upgrade the data by way of a backup.
    const QStringList noXl = {"Drop Table Dnb", "Create Table Dnb(KNO varchar(4),NA varchar(10),ZL INT,L0 INT,L1 INT)",
                              "Insert Into Dnb(KNO,NA,ZL) Values('01','单相',5)"};
    // DirSheet_ClT keeps its name but loses its uniqueness, so looking for the index by name would
    // not be enough. UserClass gets three rows, two of them identical, which must shrink to two
    // before its unique index can be made.
    const QStringList noKeys = {"Drop Index DirSheet_ClT", "Create Index DirSheet_ClT On DirSheet(Cl,T)",
                                "Drop Index UserClass_KNO", "Insert Into UserClass(KNO,NA) Values('01','居民')",
                                "Insert Into UserClass(KNO,NA) Values('01','居民')",
                                "Insert Into UserClass(KNO,NA) Values('02','商业')"};
    struct Case
    {
        const char *layout;
        // Run in order on a database that already has the current tables, so a table must be
        // dropped before its older form is created.
        QStringList statements;
        // The number of SysCsTab rows of group 9132 left, and the message.
        int readingRows;
        // The whole text expected from the upgrade, or null when it must show no message.
        const char *message;
    } cases[] = {
        {"power-transformer losses without list numbers", noRn, 0, nullptr},
        {"no initial readings", noBjdl, 0, nullptr},
        {"fee tables before the per-category amounts", oldFees, 0, nullptr},
        {"no customer passwords and balances", noAccounts, 0, nullptr},
        {"old report tables", oldReports, 0, nullptr},
        {"no summary tables, readings kept", noSummaries, 1, nullptr},
        {"codes cut short", narrowNodes + narrowBooks, 0, nullptr},
        {"meter models without decimals", noXl, 0, "请使用数据备份法升级数据！"},
        {"code tables without their keys, a row repeated", noKeys, 0, nullptr},
        {"all of them", noRn + noBjdl + oldFees + noAccounts + oldReports + noSummaries.mid(0, 5) + narrowBooks + noXl,
         0, "请使用数据备份法升级数据！"},
    };
    // Sorted once for all the cases, since upgraded tables may have their added columns at the
    // end.
    const QMap<QString, TableLayout> current = Unordered(ExpectedLayout());
    int n = 0;
    for (const Case &c : cases) {
        // Each case has a database of its own, from wxp00012000 for the first to wxp00012009 for
        // the tenth, so no case sees what another left behind.
        const QString name = QStringLiteral("wxp0001%1").arg(2000 + n++);
        ASSERT_TRUE(YearDatabaseFixture::create(source, name, 2000 + n));
        CDatabase old;
        ASSERT_TRUE(old.Open(source.source(), name));
        // The first preparation makes the current tables, which the statements then turn into the
        // older layout. The call after them is the upgrade under test.
        module()->PrepareTables(&old);
        for (const QString &sql : c.statements)
            ASSERT_TRUE(ExecSql(&old, sql)) << c.layout << ": " << sql.toStdString();
        // Drops whatever the first preparation reported, so that the text compared below comes
        // from the upgrade alone.
        messages.clear();
        module()->PrepareTables(&old);
        ExpectSameLayout(Unordered(layoutOf(&old)), current, c.layout);
        EXPECT_EQ(ReadLong(&old, QStringLiteral("Select Count(*) From SysCsTab Where Cs=9132")), c.readingRows)
            << c.layout;
        // The texts are joined before the comparison, so a second message fails the case even when
        // the expected one is among them.
        EXPECT_EQ(messages.texts().join(u'\n').toStdString(), c.message ? c.message : "") << c.layout;
        // The layout comparison cannot see widths, so these three inserts show that the code
        // columns take ten and eleven characters after the upgrade, whichever older layout it
        // started from.
        EXPECT_TRUE(ExecSql(&old, QStringLiteral("Insert Into Dlrpt2(KNO) Values('0102030405')"))) << c.layout;
        EXPECT_TRUE(ExecSql(&old, QStringLiteral("Insert Into KBook(KNO) Values('01010000007')"))) << c.layout;
        EXPECT_TRUE(ExecSql(&old, QStringLiteral("Insert Into CBBook(BKO) Values('01010000007')"))) << c.layout;
        // The last statement of a list serves as its mark, so the check also runs for the combined
        // case, which contains noRn. The insert must therefore stay last in noRn, and likewise in
        // noKeys and noXl for the checks below.
        if (c.statements.contains(noRn.last())) {
            EXPECT_EQ(ReadLong(&old, QStringLiteral("Select Count(*) From BH1 Where RN=0")), 1) << c.layout;
        }
        if (c.statements.contains(noKeys.last())) {
            // Two of the three inserted rows were the same, so one 居民 row and the 商业 row remain.
            EXPECT_EQ(ReadLong(&old, QStringLiteral("Select Count(*) From UserClass")), 2) << c.layout;
        }
        if (c.statements.contains(noXl.last())) {
            EXPECT_EQ(ReadLong(&old, QStringLiteral("Select Count(*) From Dnb Where XL=0")), 1) << c.layout;
        }
    }
}

// A code table whose codes repeat with different names keeps every row and
// goes without its key until the rows are mended, and the operator is told
// at each preparation; the keys refuse a repeated code on both engines.
TEST_F(SchemaDb, RepeatedCodesAreToldAndKeptUntilMended)
{
    // The unique indexes are dropped first, as they would refuse the second row of each pair. The
    // names in a pair differ, so these rows are not plain copies like those in noKeys, which the
    // upgrade may reduce to one.
    for (const char *sql : {"Drop Index Depart_KNO", "Drop Index Elnet_TKNO",
                            "Insert Into Depart(KNO,NA) Values('01','城关所')",
                            "Insert Into Depart(KNO,NA) Values('01','城关营业所')",
                            "Insert Into Elnet(T,KNO,NA) Values('202401','01','一号')",
                            "Insert Into Elnet(T,KNO,NA) Values('202401','01','一号变')"})
        exec(QString::fromUtf8(sql));
    messages.clear();
    module()->PrepareTables(db());
    // One message covers both tables, with a line for each. A key of several columns is shown with
    // its values joined by a slash, so T 202401 and KNO 01 read 202401/01.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("下列代码表中有重复的代码，请修正：\nDepart：01\n"
                                                           "Elnet：202401/01")});
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Depart")), 2);
    // Shows that Depart is still without its unique index, so the repeated rows were left alone
    // and not forced under a key.
    EXPECT_FALSE(ExpectedLayout().value(QStringLiteral("depart")).indexes == layoutOf(db()).value("depart").indexes);

    // The two tables are mended in different ways, Depart by deleting a row and Elnet by giving
    // one row a new code. Afterwards Depart holds 01 once, and Elnet holds 202401/01 and
    // 202401/02.
    exec(QStringLiteral("Delete From Depart Where NA='城关营业所'"));
    exec(QStringLiteral("Update Elnet Set KNO='02' Where NA='一号变'"));
    messages.clear();
    module()->PrepareTables(db());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    ExpectSameLayout(layoutOf(db()), ExpectedLayout(), "mended");
    // Both inserts repeat a key that is in use after the mending, 01 in Depart and 202401/02 in
    // Elnet, so the restored unique indexes must refuse them.
    EXPECT_FALSE(db()->engine()->exec(QStringLiteral("Insert Into Depart(KNO,NA) Values('01','又一个')")));
    EXPECT_FALSE(db()->engine()->exec(QStringLiteral("Insert Into Elnet(T,KNO,NA) Values('202401','02','重码')")));
}

// Each read of the preparation of a year that has its tables fails in
// turn: a catalogue question that could not be answered makes, drops and
// alters no table, and the preparation stops after that read's one box.
TEST_F(SchemaDb, AFailedReadOfTheCatalogueChangesNoTable)
{
    FailedRead::EachFailing(
        source, nullptr, kYear,
        [&] {
            // Cleared at the start of each round, so the count checked afterwards belongs to that
            // round alone.
            messages.clear();
            module()->PrepareTables(db());
        },
        [&](int n, bool failed) {
            EndOfAction();
            // A round in which no read failed must pass without a message, which shows that the
            // boxes in the other rounds come from the failed read.
            EXPECT_EQ(messages.count(), failed ? 1 : 0)
                << "read " << n << ": " << messages.texts().join(u'|').toStdString();
            ExpectSameLayout(layoutOf(db()), ExpectedLayout(), "a read failed");
        });
}

// Checks the item lists for three combinations of the flags. Compared with the full list, a
// summary leaves out 30 to 39, and the per-part form of a summary also leaves out 1, 10, 11 and
// 12, so the lists shrink from 31 items to 21 and then 17.
TEST(StatItems, TheListsLeaveOutWhatTheirTablesDoNotCount)
{
    struct Case
    {
        bool summary;
        bool perPart;
        const char *numbers;
        int expressionOf72; // index of item 72's expression in the fee or per-part form
    } cases[] = {
        {false, false, "1 10 11 12 20 30 31 32 33 34 35 36 37 38 39 50 51 52 70 71 72 73 74 75 76 77 90 91 92 93 94", 0},
        {true, false, "1 10 11 12 20 50 51 52 70 71 72 73 74 75 76 77 90 91 92 93 94", 0},
        {true, true, "20 50 51 52 70 71 72 73 74 75 76 77 90 91 92 93 94", 1},
    };
    for (const Case &c : cases) {
        QStringList names;
        QList<int> numbers;
        QStringList expressions;
        const int count = CDlDataType::GetStatItems(c.summary, c.perPart, names, numbers, expressions);
        QStringList listed;
        for (int number : numbers)
            listed << QString::number(number);
        // Comparing the numbers as one string checks their order as well as which items are
        // present.
        EXPECT_EQ(listed.join(u' '), QLatin1String(c.numbers));
        EXPECT_EQ(count, numbers.size());
        // Names, numbers and expressions are parallel lists, so the position of a number finds its
        // expression and its name. Items 72 and 77 are used because they occur in all three
        // expected lists, and 72 reads DF in the per-part form but DLDF in the others.
        EXPECT_EQ(expressions[numbers.indexOf(72)], c.expressionOf72 ? QStringLiteral("DF") : QStringLiteral("DLDF"));
        EXPECT_EQ(names[numbers.indexOf(77)], QStringLiteral("抄表电费"));
    }
}

} // namespace
