// The electricity tables of a year database: creation in a database that
// has none, the step-by-step upgrade of older layouts, the summary tables
// and the statistic items they hold. Texts are varchar so that both
// engines keep them as written; an index never takes its table's name.
#include "CDlDataType.h"

#include "DlFeeJobs.h"
#include "core/MessageBox.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/UniqueKey.h"
#include "toolkit/dialogs/CWaitBox.h"

#include <span>

namespace {

// Widths that the codes of the longest configured lengths need: a node
// code is at most 10 digits, a card-book code an office code (4) and an
// account-book number (7).
constexpr int kNodeCodeWidth = 10;
constexpr int kCardBookWidth = 11;

const char *const kCodeTables[] = {
    "CREATE TABLE Depart(KNO varchar(4),NA varchar(20),ADR varchar(40))",
    "CREATE TABLE UserClass(KNO varchar(4),NA varchar(30))",
    "CREATE TABLE KBook(KNO varchar(11),NA varchar(40))",
    "CREATE TABLE glBank(KNO varchar(3),NA varchar(30),ADR varchar(40),TELNO varchar(20))",
    "CREATE TABLE DirSheet(Cl varchar(1),T varchar(6),OPNO varchar(3))",
    "CREATE TABLE ElPriceCl(KNO varchar(2),NA varchar(20))",
    "CREATE TABLE ElPrice(T varchar(6),KNO varchar(2),CL varchar(1),PRI varchar(100))",
    "CREATE TABLE LLiDir(Dci Numeric(7,3))",
    "CREATE TABLE LLiPercent(T varchar(6),Dci Numeric(7,3),LLi Numeric(8,4),Perc Numeric(7,3))",
    "CREATE TABLE Byq(KNO varchar(4),NA varchar(10))",
    "CREATE TABLE Bh1(T varchar(6),RN INT,RL INT,FeDl0 INT,FeDl1 INT,CuDl0 Numeric(7,4),CuDl1 Numeric(7,4))",
    "CREATE TABLE Bh2(T varchar(6),RL INT,CuDl0 Numeric(7,4),CuDl1 Numeric(7,4))",
    "CREATE TABLE Dnb(KNO varchar(4),NA varchar(10),ZL INT,XL INT,L0 INT,L1 INT)",
    "CREATE TABLE DnbDl(T varchar(6),KNO varchar(4),Dl INT)",
};

const char *const kElnet[] = {
    "CREATE TABLE Elnet(T varchar(6),KNO varchar(10),NA varchar(30),ADR varchar(40),SPE varchar(4),RONL INT,"
    "SCC varchar(20),T0 varchar(8))",
};

// The code tables' unique keys; those of the periods and the nodes take
// the place and the names of the plain indexes of earlier layouts.
const struct
{
    const char *table;
    const char *index;
    QStringList columns;
} kCodeKeys[] = {
    {"Dlco", "Dlco_KNO", {"KNO"}},           {"Depart", "Depart_KNO", {"KNO"}},
    {"UserClass", "UserClass_KNO", {"KNO"}}, {"KBook", "KBook_KNO", {"KNO"}},
    {"glBank", "glBank_KNO", {"KNO"}},       {"ElPriceCl", "ElPriceCl_KNO", {"KNO"}},
    {"Byq", "Byq_KNO", {"KNO"}},             {"Dnb", "Dnb_KNO", {"KNO"}},
    {"DirSheet", "DirSheet_ClT", {"Cl", "T"}}, {"Elnet", "Elnet_TKNO", {"T", "KNO"}},
};

const char *const kAfterFees[] = {
    "CREATE TABLE CBBook(MT varchar(2),BKO varchar(11),CB varchar(3),CDT varchar(2),LR varchar(3),LDT varchar(2),"
    "SH varchar(3),SDT varchar(2),JF varchar(3),JDT varchar(2))",
    "CREATE INDEX CBBook_MT ON CBBook(MT)",
    "CREATE TABLE YSBook(JO varchar(8),T varchar(4),FPO varchar(10),HO varchar(8),MT varchar(6),Rn INT,F INT,"
    "MY Numeric(14,2),OPNO0 varchar(3),OPNO1 varchar(3))",
    "CREATE INDEX YSBook1 ON YSBook(JO)",
    "CREATE INDEX YSBook2 ON YSBook(HO)",
    "CREATE INDEX YSBook3 ON YSBook(T)",
};

const char *const kBjdl[] = {
    "CREATE TABLE BJDL(MT varchar(6),HO varchar(8),DL00 Numeric(14,3),DL01 Numeric(14,3),DL02 Numeric(14,3),"
    "DL10 Numeric(14,3),DL11 Numeric(14,3),DL12 Numeric(14,3))",
    "CREATE INDEX BJDL_MTHO ON BJDL(MT,HO)",
};

// Indexes later layouts added, made when missing. A customer's fee record
// of a month is found by both at once; without it an engine that keeps no
// statistics walks the whole month. The fee tables' rows of a month (and
// settlement) are found without a walk of the year, and the reports' sums
// by month and settlement read them in that order, without a sort. The
// counts of customer versions, and the fee check's sums of a record's rows,
// read a few of many columns: their indexes hold them.
const char *const kLaterIndexes[] = {
    "CREATE INDEX IF NOT EXISTS DLDF_HOMT ON DLDF(HO,MT)",
    "CREATE INDEX IF NOT EXISTS DLDF_MTT2 ON DLDF(MT,T2)",
    "CREATE INDEX IF NOT EXISTS DLDFPer_MTT2 ON DLDFPer(MT,T2)",
    "CREATE INDEX IF NOT EXISTS DLDFPer_Fees ON DLDFPer(HO,MT,T2,JBDF,DF,LLDF,DJDF,DYDL,QTDF,BC1,BC2)",
    "CREATE INDEX IF NOT EXISTS UserInfo_Counts ON UserInfo(CCI,T0,T1,BCl,BState,KO,UO,WO)",
};

const char *const kUserPsd[] = {
    "CREATE TABLE UserPsd(HO varchar(8),Psd varchar(10),T varchar(8))",
    "CREATE INDEX UserPsd_HO ON UserPsd(HO)",
};

const char *const kUserRest[] = {
    "CREATE TABLE UserRest(JO varchar(8),DfRest Numeric(10,2))",
    "CREATE INDEX UserRest_JO ON UserRest(JO)",
};

// What the year-end carry-over carried of each settlement number: the
// balance it wrote into UserRest (0 when none) and what the prepayments of
// its opening entry added up to.
const char *const kCarriedRest[] = {
    "CREATE TABLE CarriedRest(JO varchar(8),DfRest Numeric(10,2),YsMY Numeric(14,2))",
    "CREATE INDEX CarriedRest_JO ON CarriedRest(JO)",
};

// The columns that the per-category fee table gained after its first
// layout, in their order.
const char *const kFeePerColumns[] = {
    "CCI varchar(1)",      "T2 varchar(8)",       "LLDF Numeric(14,2)", "JBDF Numeric(14,2)", "DYDL Numeric(14,2)",
    "QTDF Numeric(14,2)",  "BhDL INT",            "BhDF Numeric(14,2)", "SZN Numeric(14,2)",  "ZN Numeric(14,2)",
    "YE Numeric(14,2)",    "BC1 Numeric(14,2)",   "BC2 Numeric(14,2)",
};

void ExecAll(CDatabase *db, std::span<const char *const> statements)
{
    for (const char *sql : statements)
        ExecSql(db, QString::fromUtf8(sql));
}

void ExecIndexes(CDatabase *db, const QString &table, const QStringList &columns)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        ExecSql(db, QStringLiteral("CREATE INDEX %1%2 ON %1(%3)").arg(table, QString::number(i + 1), columns[i]));
}

QString UserInfoStatement(int priceParts)
{
    QString sql = QStringLiteral("CREATE TABLE UserInfo(BCl INT,HO varchar(8),KO varchar(12),JO varchar(8),"
                                 "HA varchar(20),ADR varchar(30),MMAN varchar(8),TELNO varchar(20),WO varchar(10),"
                                 "UO varchar(4),DNFS varchar(1),CCI varchar(1),MBO varchar(30),HGBZ varchar(1),"
                                 "DLY00 INT,DLY01 INT,DLY10 INT,DLY11 INT,BNUM0 INT,BNUM1 INT,");
    for (int g = 0; g < 2; ++g) {
        for (int m = 0; m < 3; ++m) {
            const QString meter = QStringLiteral("BH%1%2").arg(g).arg(m);
            sql += meter + QStringLiteral("0 varchar(4),") + meter + QStringLiteral("1 varchar(12),");
        }
    }
    for (int n = 0; n < priceParts; ++n)
        sql += QStringLiteral("DJCL%1 varchar(2),DLPer%1 INT,DJJPer%1 INT,").arg(n);
    sql += QStringLiteral("LLQH varchar(1),LLLevel Numeric(7,3),DYA Numeric(14,3),DLRon Numeric(14,3),ZB INT,"
                          "GDF Numeric(12,2),GDFNote varchar(20),DFJS varchar(1),TSBank varchar(3),"
                          "TSBankZH varchar(20),BState varchar(1),T0 varchar(6),T1 varchar(6))");
    return sql;
}

QString FeeStatement()
{
    QString sql = QStringLiteral("CREATE TABLE DLDF(HO varchar(8),KO varchar(12),JO varchar(8),WO varchar(10),"
                                 "UO varchar(4),MT varchar(6),");
    for (int i = 0; i < 5; ++i)
        sql += QStringLiteral("OPNO%1 varchar(3),").arg(i);
    sql += QStringLiteral("T0 varchar(2),T1 varchar(2),T2 varchar(8),T3 varchar(8),");
    for (int g = 0; g < 2; ++g) {
        for (int m = 0; m < 3; ++m) {
            for (int k = 0; k < 2; ++k)
                sql += QStringLiteral("DL%1%2%3 Numeric(14,3),").arg(g).arg(m).arg(k);
        }
    }
    sql += QStringLiteral("TZDL0 INT,FeDL0 INT,CuDL0 INT,ZBDL0 INT,BJDL0 INT,TZDL1 INT,FeDL1 INT,CuDL1 INT,"
                          "ZBDL1 INT,BJDL1 INT,XSDL INT,JFDL INT,DJDL INT,DLDF Numeric(14,2),LL Numeric(14,2),"
                          "LLDF Numeric(14,2),JBDF Numeric(14,2),DJDF Numeric(14,2),DYDL Numeric(14,2),"
                          "QTDF Numeric(14,2),FPO varchar(10),ZNO varchar(10),YE Numeric(14,2),BC1 Numeric(14,2),"
                          "BC2 Numeric(14,2),FL Numeric(4,2),SZN Numeric(14,2),ZN Numeric(14,2),CCI varchar(1),"
                          "BhDF Numeric(14,2))");
    return sql;
}

QString FeePerStatement()
{
    QString sql = QStringLiteral("CREATE TABLE DLDFPer(HO varchar(8),KO varchar(12),JO varchar(8),WO varchar(10),"
                                 "UO varchar(4),MT varchar(6),DJCL varchar(2),DL INT,DF Numeric(14,2),DJDL INT,"
                                 "DJDF Numeric(14,2)");
    for (const char *column : kFeePerColumns)
        sql += u',' + QString::fromLatin1(column);
    return sql + u')';
}

struct StatItem
{
    int number;
    const char *name;
    const char *feeExpression;
    const char *perExpression; // null: not in the per-price-part list
};

const StatItem kStatItems[] = {
    {1, "在使用用户数", "", nullptr},
    {10, "新增用户数", "", nullptr},
    {11, "变更用户数", "", nullptr},
    {12, "销户用户数", "", nullptr},
    {20, "用户数", "1", "1"},
    {30, "有功表计电量", "BJDL0", nullptr},
    {31, "无功表计电量", "BJDL1", nullptr},
    {32, "有功子表电量", "ZBDL0", nullptr},
    {33, "无功子表电量", "ZBDL1", nullptr},
    {34, "有功铁损", "FeDL0", nullptr},
    {35, "无功铁损", "FeDL1", nullptr},
    {36, "有功铜损", "CuDL0", nullptr},
    {37, "无功铜损", "CuDL1", nullptr},
    {38, "有功调整电量", "TZDL0", nullptr},
    {39, "无功调整电量", "TZDL1", nullptr},
    {50, "变耗", "FeDL0+CuDL0", "BhDL"},
    {51, "计费电量", "JFDL", "DL"},
    {52, "代征资金计费电量", "DJDL", "DJDL"},
    {70, "变耗费", "BhDF", "BhDF"},
    {71, "基本电费", "JBDF", "JBDF"},
    {72, "电量电费", "DLDF", "DF"},
    {73, "力率电费", "LLDF", "LLDF"},
    {74, "代征资金", "DJDF", "DJDF"},
    {75, "低维费", "DYDL", "DYDL"},
    {76, "其他电费", "QTDF", "QTDF"},
    {77, "抄表电费", "JBDF+DLDF+LLDF+DJDF+DYDL+QTDF", "JBDF+DF+LLDF+DJDF+DYDL+QTDF"},
    {90, "回收电费", "BC1+BC2", "BC1+BC2"},
    {91, "现金收费", "BC1", "BC1"},
    {92, "预收款交费", "BC2", "BC2"},
    {93, "实收违约金", "ZN", "ZN"},
    {94, "应收违约金", "SZN", "SZN"},
};

} // namespace

// A failing statement is told and the others still run, as one
// transaction: a database is never left with part of a step's tables. A
// catalogue question that could not be answered (its box has shown) ends
// the preparation there: no table is made or altered on a guess, and the
// steps taken before it stay.
void CDlDataType::PrepareTables(CDatabase *db)
{
    ScopedTransaction transaction(db);
    const std::optional<bool> made = ReadTableExists(db, QStringLiteral("UserClass"));
    if (made == true)
        UpgradeTables(db);
    else if (made == false)
        CreateTables(db);
    transaction.Finish(true);
}

void CDlDataType::CreateTables(CDatabase *db)
{
    ExecAll(db, kElnet);
    ExecAll(db, kCodeTables);
    ExecSql(db, UserInfoStatement(IntParam(DlSystemParams::PricePartCount)));
    ExecIndexes(db, QStringLiteral("UserInfo"), {"HO", "KO", "JO", "WO", "UO"});
    ExecSql(db, QStringLiteral("CREATE TABLE TXInfo(BCl INT,HO varchar(8),T varchar(8),CL varchar(1),OPNO varchar(3))"));
    ExecSql(db, QStringLiteral("CREATE INDEX TXInfo_HO ON TXInfo(HO)"));
    ExecSql(db, FeeStatement());
    ExecIndexes(db, QStringLiteral("DLDF"), {"HO", "KO", "JO", "WO", "UO", "MT", "T2"});
    ExecSql(db, FeePerStatement());
    ExecIndexes(db, QStringLiteral("DLDFPer"), {"HO", "KO", "JO", "WO", "UO"});
    ExecAll(db, kLaterIndexes);
    ExecAll(db, kAfterFees);
    ExecAll(db, kBjdl);
    ExecAll(db, kUserPsd);
    ExecAll(db, kUserRest);
    ExecAll(db, kCarriedRest);
    CreateSummaryTables(db);
    MakeCodeKeys(db);
}

void CDlDataType::UpgradeTables(CDatabase *db)
{
    LoadParams(db);
    const std::optional<bool> hasRn = ReadColumnExists(db, QStringLiteral("BH1"), QStringLiteral("RN"));
    if (!hasRn)
        return;
    if (!*hasRn) {
        ExecSql(db, QStringLiteral("Alter Table BH1 Add RN INT"));
        ExecSql(db, QStringLiteral("Update BH1 Set RN=0"));
    }
    const std::optional<bool> hasBjdl = ReadTableExists(db, QStringLiteral("BJDL"));
    if (!hasBjdl)
        return;
    if (!*hasBjdl) {
        ExecSql(db, QStringLiteral("Delete From SysCsTab Where Cs=9132"));
        ExecAll(db, kBjdl);
    }
    const std::optional<bool> hasPerFees = ReadColumnExists(db, QStringLiteral("DlDfPer"), QStringLiteral("BhDL"));
    if (!hasPerFees)
        return;
    if (!*hasPerFees)
        UpgradeFeeTables(db);
    ExecAll(db, kLaterIndexes);
    const struct
    {
        const char *table;
        std::span<const char *const> statements;
    } accounts[] = {{"UserPsd", kUserPsd}, {"UserRest", kUserRest}, {"CarriedRest", kCarriedRest}};
    for (const auto &a : accounts) {
        const std::optional<bool> exists = ReadTableExists(db, QString::fromLatin1(a.table));
        if (!exists)
            return;
        if (!*exists)
            ExecAll(db, a.statements);
    }
    const std::optional<bool> oldReports = ReadTableExists(db, QStringLiteral("TqReportSQL"));
    if (!oldReports)
        return;
    if (*oldReports) {
        for (const char *table : {"TqReportSQL", "TqReport", "TqReport0", "TqReport1"})
            ExecSql(db, QStringLiteral("Drop TABLE %1").arg(QLatin1String(table)));
    }
    const std::optional<bool> hasDlMonth = ReadTableExists(db, QStringLiteral("DlMonth"));
    if (!hasDlMonth)
        return;
    if (*hasDlMonth)
        ExecSql(db, QStringLiteral("Drop TABLE DlMonth"));
    const std::optional<bool> hasSummaries = ReadTableExists(db, QStringLiteral("Dlco"));
    if (!hasSummaries)
        return;
    if (!*hasSummaries)
        CreateSummaryTables(db);
    // Earlier layouts cut node codes in the node summary, and card-book codes
    // of the longest allowed lengths in the card books and reading books.
    SqlEngine *engine = db->engine();
    const struct
    {
        const char *table;
        const char *column;
        int width;
    } widened[] = {{"Dlrpt2", "KNO", kNodeCodeWidth}, {"KBook", "KNO", kCardBookWidth}, {"CBBook", "BKO", kCardBookWidth}};
    for (const auto &w : widened) {
        const QString table = QString::fromLatin1(w.table);
        const std::optional<bool> exists = ReadTableExists(db, table);
        if (!exists)
            return;
        if (engine && *exists && !engine->widenTextColumn(table, QString::fromLatin1(w.column), w.width))
            ShowSqlError(engine, QString());
    }
    const std::optional<bool> hasXl = ReadColumnExists(db, QStringLiteral("Dnb"), QStringLiteral("XL"));
    if (!hasXl)
        return;
    if (!*hasXl) {
        ExecSql(db, QStringLiteral("Alter Table Dnb Add XL INT"));
        ExecSql(db, QStringLiteral("Update Dnb Set XL=0"));
        ShowMessage(QStringLiteral("请使用数据备份法升级数据！"), MsgButtons::Ok, MsgIcon::Information);
    }
    // Last, after every step that adds or widens a code table.
    MakeCodeKeys(db);
}

void CDlDataType::MakeCodeKeys(CDatabase *db)
{
    QStringList repeated;
    for (const auto &key : kCodeKeys) {
        const QString table = QString::fromLatin1(key.table);
        const std::optional<bool> exists = ReadTableExists(db, table);
        if (!exists)
            return;
        QStringList codes;
        if (!*exists || UniqueKey{table, QString::fromLatin1(key.index), key.columns}.Make(db, &codes))
            continue;
        if (codes.isEmpty())
            ShowSqlError(db->engine(), QString());
        else
            repeated << table + QStringLiteral("：") + codes.join(QStringLiteral("、"));
    }
    if (!repeated.isEmpty())
        ShowMessage(QStringLiteral("下列代码表中有重复的代码，请修正：\n") + repeated.join(u'\n'), MsgButtons::Ok,
                    MsgIcon::Information);
}

// The columns come one statement each: SQLite adds one column per ALTER.
// They come with their fill or not at all, so that a fill that fails is
// tried again with the next upgrade.
void CDlDataType::UpgradeFeeTables(CDatabase *db)
{
    CWaitBox wait;
    ScopedTransaction transaction(db);
    bool ok = ExecSql(db, QStringLiteral("Alter Table DlDf Add BhDF Numeric(14,2)")) != 0;
    for (const char *column : kFeePerColumns)
        ok = ok && ExecSql(db, QStringLiteral("Alter Table DlDfPer Add %1").arg(QLatin1String(column))) != 0;
    transaction.Finish(ok && DlFeeJobs::current()->FillNewPerColumns(db));
}

void CDlDataType::CreateSummaryTables(CDatabase *db)
{
    for (int i = 0; i < 4; ++i) {
        QStringList names;
        QList<int> numbers;
        QStringList expressions;
        GetStatItems(true, i == 3, names, numbers, expressions);
        QString sql = QStringLiteral("Create Table Dlrpt%1(KO varchar(7),KNO varchar(%2),MT varchar(8),T2 varchar(6)")
                          .arg(i)
                          .arg(i == 2 ? kNodeCodeWidth : 7);
        for (int number : std::as_const(numbers))
            sql += QStringLiteral(",v%1 %2").arg(number).arg(number < 70 ? QStringLiteral("INT")
                                                                         : QStringLiteral("Numeric(14,2)"));
        ExecSql(db, sql + u')');
        ExecSql(db, QStringLiteral("Create Index Dlrpt%1_KNO On Dlrpt%1(KNO,MT,T2)").arg(i));
    }
    ExecSql(db, QStringLiteral("CREATE TABLE Dlco(KNO varchar(4),NA varchar(20))"));
}

int CDlDataType::GetStatItems(bool summary, bool perPart, QStringList &names, QList<int> &numbers,
                              QStringList &expressions)
{
    names.clear();
    numbers.clear();
    expressions.clear();
    for (const StatItem &item : kStatItems) {
        if (perPart && !item.perExpression)
            continue;
        if ((summary || perPart) && item.number >= 30 && item.number <= 39)
            continue;
        names << QString::fromUtf8(item.name);
        numbers << item.number;
        expressions << QString::fromLatin1(perPart ? item.perExpression : item.feeExpression);
    }
    return int(numbers.size());
}
