// What the tests of the summaries share: the electricity fixture with dl()
// and the summary upload installed, and a small business office's year
// (code tables, one network period, customer versions, fee records and
// their per-category rows of 2024) written with plain statements, whose
// counts and sums the tests work out by hand:
//
//   customers (CCI < '4' is billed; 00000004 is not):
//     00000001 KO 0101001 UO 01 WO 010101 from 202401, tariff 01
//     00000002 KO 0101002 UO 02 WO 010102 new in 202403, tariffs 02 and 01
//     00000003 KO 0201001 UO 01 WO 020101 202301-202402, changed in 202403
//              (version 1, tariff 03)
//     00000004 KO 0101003 CCI 4
//     00000005 KO 0201002 UO 02 WO 020101 202402, closed in 202402
//   fee records (MT, settled T2, CCI, BJDL0, JFDL, DLDF, BC1):
//     f1 00000001 202403 20240315  0  210 200 100.10 100.10
//     f2 00000002 202403 -         1  105 100  50.25
//     f3 00000003 202403 20240410  2   61  60  30.00
//     f4 00000001 202402 20240305  0  190 180  90.00  90.00
//     f5 00000001 202312 20240110  0   21  20  10.00
//     f6 00000004 202403 20240320  4  999 999 999.00
//     f7 00000007 202403 20240228  1   11  10   5.00  (KO 0101002, WO 010102, UO 02)
//   per-category rows of 202403 (DJCL, DL, DF):
//     00000001 01 200 100.10; 00000002 02 60 30.25 and 01 40 20.00;
//     00000003 03 60 30.00
#pragma once

#include "ElectricityFixture.h"
#include "electricity/billing/CDlSumExchange.h"
#include "electricity/billing/DlSummaryUploadCommands.h"
#include "electricity/billing/DlReportFunction.h"

#include <memory>
#include <string>

class SummaryFixture : public ElectricityFixture
{
protected:
    explicit SummaryFixture(TestDataSource::Engine engine = TestDataSource::Engine::UnderTest)
        : ElectricityFixture(engine)
    {
    }
    void SetUp() override;
    void TearDown() override;

    // Writes the business office's year into the database.
    static void FillBusinessYear(CDatabase *target);
    // A year database of the data source (the fixture's when none is given)
    // with the system and electricity tables, open on a connection of its
    // own.
    std::unique_ptr<CAppDatabase> OpenYearDatabase(const QString &name);
    std::unique_ptr<CAppDatabase> OpenYearDatabase(const TestDataSource &on, const QString &name);
    // Makes the year database of the data source the application's open
    // account set, operator 101 logged in with every right.
    void OpenAccountSet(const TestDataSource &on, const QString &name);
    // The rows of a select, columns joined by "|", rows by "\n".
    static std::string Rows(CDatabase *target, const QString &sql);

    // The office and tariff summary rows of the business office's year,
    // worked out by hand.
    static inline const QString kOfficeRows = QStringLiteral(
        "Select KO,KNO,MT,T2,v1,v10,v11,v12,v20,v51,v72,v90 From Dlrpt0 Order By KO,KNO,MT,T2");
    static inline const std::string kOfficeRowsByHand = "01|01|202312|202401|0|0|0|0|1|20|10|0\n"
                                                        "01|01|202401||1|1|0|0|0|0|0|0\n"
                                                        "01|01|202402||1|0|0|0|0|0|0|0\n"
                                                        "01|01|202402|202403|0|0|0|0|1|180|90|90\n"
                                                        "01|01|202403||2|1|0|0|1|100|50.25|0\n"
                                                        "01|01|202403|202402|0|0|0|0|1|10|5|0\n"
                                                        "01|01|202403|202403|0|0|0|0|1|200|100.1|100.1\n"
                                                        "02|02|202401||1|0|0|0|0|0|0|0\n"
                                                        "02|02|202402||2|1|0|1|0|0|0|0\n"
                                                        "02|02|202403||1|0|1|0|0|0|0|0\n"
                                                        "02|02|202403|202404|0|0|0|0|1|60|30|0";
    static inline const QString kTariffRows =
        QStringLiteral("Select KO,KNO,MT,T2,v20,v51,v72 From Dlrpt3 Order By KO,KNO,MT,T2");
    static inline const std::string kTariffRowsByHand = "01|01|202403||1|40|20\n"
                                                        "01|01|202403|202403|1|200|100.1\n"
                                                        "01|02|202403||1|60|30.25\n"
                                                        "02|03|202403|202404|1|60|30";

    DlReportFunction function;
    CDlSumExchange exchange;
    DlSummaryUploadCommands commands;
};
