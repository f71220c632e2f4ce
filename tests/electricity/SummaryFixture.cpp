/*
 * Gives the summary tests their data and reads results back as text. SetUp installs dl() and the
 * upload commands on top of the base fixture, and TearDown takes them out again. OpenYearDatabase
 * creates a year and has the application's modules make their tables, which must happen before
 * FillBusinessYear can insert the rows that the small builder functions compose. OpenAccountSet
 * works instead on the account set held by the application and reloads rights and parameters after
 * changing it. Rows turns any select into one string that can be compared with figures worked out
 * by hand.
 */
#include "SummaryFixture.h"

#include "store/DataSourceList.h"

#include <QRegularExpression>

namespace {

// A fee record: its own columns given, every other number 0.
QString FeeRecord(const char *ho, const char *ko, const char *wo, const char *uo, const char *mt, const char *t2,
                  int cci, int bjdl0, int jfdl, const char *dldf, const char *bc1)
{
    // Each arg() fills the lowest markers left: the six texts take %1 to %6, the numbers %7 to %9,
    // the last call %10 and %11. The trailing zeros belong to the columns from TZDL0 on, so a
    // column added to the list needs one more. Amounts come as text and reach the statement
    // exactly as typed, 100.10 and not a converted double.
    return QStringLiteral("Insert Into DLDF(HO,KO,WO,UO,MT,T2,CCI,BJDL0,JFDL,DLDF,BC1,TZDL0,FeDL0,CuDL0,ZBDL0,"
                          "TZDL1,FeDL1,CuDL1,ZBDL1,BJDL1,XSDL,DJDL,LL,LLDF,JBDF,DJDF,DYDL,QTDF,YE,BC2,SZN,ZN,"
                          "BhDF) Values('%1','%2','%3','%4','%5','%6','%7',%8,%9,%10,%11,"
                          "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0)")
        .arg(QLatin1String(ho), QLatin1String(ko), QLatin1String(wo), QLatin1String(uo), QLatin1String(mt),
             QLatin1String(t2))
        .arg(cci)
        .arg(bjdl0)
        .arg(jfdl)
        .arg(QLatin1String(dldf), QLatin1String(bc1));
}

// The month is fixed at 202403. The rows of one customer add up to its fee record: for 00000002,
// 60 + 40 = 100 and 30.25 + 20.00 = 50.25.
QString PerRecord(const char *ho, const char *ko, const char *wo, const char *uo, const char *djcl, int dl,
                  const char *df, int cci, const char *t2)
{
    return QStringLiteral("Insert Into DLDFPer(HO,KO,WO,UO,MT,DJCL,DL,DF,DJDL,DJDF,CCI,T2,LLDF,JBDF,DYDL,QTDF,BhDL,"
                          "BhDF,SZN,ZN,YE,BC1,BC2) Values('%1','%2','%3','%4','202403','%5',%6,%7,0,0,'%8','%9',"
                          "0,0,0,0,0,0,0,0,0,0,0)")
        .arg(QLatin1String(ho), QLatin1String(ko), QLatin1String(wo), QLatin1String(uo), QLatin1String(djcl))
        .arg(dl)
        .arg(QLatin1String(df))
        .arg(cci)
        .arg(QLatin1String(t2));
}

// Takes uo before wo, while FeeRecord and PerRecord take wo before uo. All are plain strings, so
// exchanged arguments compile without a warning and only show up as wrong sums.
QString Customer(int version, const char *ho, const char *ko, const char *uo, const char *wo, int cci,
                 const char *t0, const char *t1, const char *state, const char *djcl0, const char *djcl1)
{
    return QStringLiteral("Insert Into UserInfo(BCl,HO,KO,UO,WO,CCI,T0,T1,BState,DJCL0,DJCL1) "
                          "Values(%1,'%2','%3','%4','%5','%6','%7','%8','%9','%10','%11')")
        .arg(version)
        .arg(QLatin1String(ho), QLatin1String(ko), QLatin1String(uo), QLatin1String(wo))
        .arg(cci)
        .arg(QLatin1String(t0), QLatin1String(t1), QLatin1String(state), QLatin1String(djcl0),
             QLatin1String(djcl1));
}

} // namespace

void SummaryFixture::SetUp()
{
    ElectricityFixture::SetUp();
    // Both calls receive the address of a member of this fixture, which exists for one test only.
    DlFormulaFunction::install(&function);
    DlSummaryUpload::install(&commands);
}

void SummaryFixture::TearDown()
{
    // Undone in reverse order and before the base fixture is taken down, so that no pointer to a
    // member of this fixture stays installed for the next test.
    DlSummaryUpload::install(nullptr);
    DlFormulaFunction::install(nullptr);
    ElectricityFixture::TearDown();
}

void SummaryFixture::FillBusinessYear(CDatabase *target)
{
    // Office 02 counts 1, 2 and 1 customers from 202401 to 202403: 00000003 alone, then with
    // 00000005, which starts and ends in 202402, then 00000003 by its version 1. The 999 record
    // shares office, month and settlement month with the first one, so counting it would turn 200
    // into 1199. Customer 00000007 has a fee record but no UserInfo row, and its fee is still
    // expected in the sums.
    const QStringList statements = {
        QStringLiteral("Insert Into Dlco(KNO,NA) Values('0','总公司')"),
        QStringLiteral("Insert Into Depart(KNO,NA,ADR) Values('01','城关所','城关路1号')"),
        QStringLiteral("Insert Into Depart(KNO,NA,ADR) Values('02','东乡所','')"),
        QStringLiteral("Insert Into UserClass(KNO,NA) Values('01','居民生活')"),
        QStringLiteral("Insert Into UserClass(KNO,NA) Values('02','商业')"),
        QStringLiteral("Insert Into ElPriceCl(KNO,NA) Values('01','居民')"),
        QStringLiteral("Insert Into ElPriceCl(KNO,NA) Values('02','商业')"),
        QStringLiteral("Insert Into ElPriceCl(KNO,NA) Values('03','工业')"),
        QStringLiteral("Insert Into DirSheet(Cl,T,OPNO) Values('0','202401','101')"),
        QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','01','城关变',0)"),
        QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','0101','一线',0)"),
        QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','010101','1号变',315)"),
        QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','010102','2号变',200)"),
        QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','02','东乡变',0)"),
        QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','0201','东线',0)"),
        QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','020101','3号变',100)"),
        Customer(0, "00000001", "0101001", "01", "010101", 0, "202401", "", "1", "01", ""),
        Customer(0, "00000002", "0101002", "02", "010102", 1, "202403", "", "1", "02", "01"),
        Customer(0, "00000003", "0201001", "01", "020101", 2, "202301", "202402", "6", "01", ""),
        Customer(1, "00000003", "0201001", "01", "020101", 2, "202403", "", "1", "03", ""),
        Customer(0, "00000004", "0101003", "01", "010101", 4, "202401", "", "1", "01", ""),
        Customer(0, "00000005", "0201002", "02", "020101", 0, "202402", "202402", "7", "02", ""),
        FeeRecord("00000001", "0101001", "010101", "01", "202403", "20240315", 0, 210, 200, "100.10", "100.10"),
        FeeRecord("00000002", "0101002", "010102", "02", "202403", "", 1, 105, 100, "50.25", "0"),
        FeeRecord("00000003", "0201001", "020101", "01", "202403", "20240410", 2, 61, 60, "30.00", "0"),
        FeeRecord("00000001", "0101001", "010101", "01", "202402", "20240305", 0, 190, 180, "90.00", "90.00"),
        FeeRecord("00000001", "0101001", "010101", "01", "202312", "20240110", 0, 21, 20, "10.00", "0"),
        FeeRecord("00000004", "0101003", "010101", "01", "202403", "20240320", 4, 999, 999, "999.00", "0"),
        FeeRecord("00000007", "0101002", "010102", "02", "202403", "20240228", 1, 11, 10, "5.00", "0"),
        PerRecord("00000001", "0101001", "010101", "01", "01", 200, "100.10", 0, "20240315"),
        PerRecord("00000002", "0101002", "010102", "02", "02", 60, "30.25", 1, ""),
        PerRecord("00000002", "0101002", "010102", "02", "01", 40, "20.00", 1, ""),
        PerRecord("00000003", "0201001", "020101", "01", "03", 60, "30.00", 2, "20240410"),
    };
    // A failed statement leaves the rest unrun and returns from this function only; the caller
    // carries on.
    for (const QString &sql : statements)
        ASSERT_TRUE(ExecSql(target, sql)) << sql.toStdString();
}

std::unique_ptr<CAppDatabase> SummaryFixture::OpenYearDatabase(const QString &name)
{
    return OpenYearDatabase(source, name);
}

std::unique_ptr<CAppDatabase> SummaryFixture::OpenYearDatabase(const TestDataSource &on, const QString &name)
{
    auto opened = std::make_unique<CAppDatabase>();
    // The last four characters of the name are the year: wxb00012024 gives 2024. The checks here
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(YearDatabaseFixture::create(on, name, name.right(4).toInt()));
    EXPECT_TRUE(opened->Open(on.source(), name));
    // The tables go into the new database, not into the application's account set.
    for (const auto &each : app.Modules())
        each->PrepareTables(opened.get());
    return opened;
}

void SummaryFixture::OpenAccountSet(const TestDataSource &on, const QString &name)
{
    ASSERT_TRUE(DataSourceList::save(QStringLiteral("MQIS"), on.source()));
    // User and database name must be set before Open, which is given this structure.
    app.m_dsnInfo.m_strUser = on.user();
    app.m_dsnInfo.m_strDatabase = name;
    ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, name, QStringLiteral("101"), false));
    // Whatever rights the operator had are removed first, so that exactly the two inserted below
    // remain.
    ASSERT_TRUE(ExecSql(db(), QStringLiteral("Delete From PWR Where OPNO='101'")));
    ASSERT_TRUE(ExecSql(db(), QStringLiteral("Insert Into PWR Values('101','0062')")));
    ASSERT_TRUE(ExecSql(db(), QStringLiteral("Insert Into PWR Values('101','0063')")));
    // The rights were changed by plain statements after Open, so they have to be read again.
    app.m_accountDb.LoadRights();
    // Defaults come first because loading replaces only parameters that have a stored row.
    module()->SetDefaultParams();
    module()->LoadParams(db());
}

// Numbers with decimals read the same on both engines: 2.50 and 2.5 are
// one value.
std::string SummaryFixture::Rows(CDatabase *target, const QString &sql)
{
    // Needs a decimal point with digits on both sides, so codes and months such as 01 or 202403
    // pass unchanged and keep their leading zeros.
    static const QRegularExpression number(QStringLiteral("^-?\\d+\\.\\d+$"));
    auto rows = target->engine()->query(sql);
    // A failed query is reported here, skips the loop and gives an empty string, the same result
    // as a select without rows.
    EXPECT_TRUE(rows) << target->engine()->lastError().toStdString() << " in " << sql.toStdString();
    QStringList lines;
    while (rows && rows->next()) {
        QStringList values;
        for (int i = 0; i < rows->columnCount(); ++i) {
            const QString text = rows->text(i).trimmed();
            // Fifteen significant digits drop trailing zeros and binary noise: 100.10 becomes
            // 100.1 and 30.00 becomes 30.
            values << (number.match(text).hasMatch() ? QString::number(text.toDouble(), 'g', 15) : text);
        }
        lines << values.join(u'|');
    }
    return lines.join(u'\n').toStdString();
}
