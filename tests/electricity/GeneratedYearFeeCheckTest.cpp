// The fee check and its repair over a generated year: the generator's
// records are in order, spoiled rows are repaired back to what they were,
// and a record whose recalculation cannot give its stored amounts keeps
// its rows, with the reason told.
#include "ElectricityFixture.h"

#include "data/ElectricityDataGenerator.h"
#include "electricity/billing/DlFeeCheck.h"

namespace {

class GeneratedFeeCheckDb : public ElectricityFixture
{
protected:
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        ElectricityDataGenerator generator(db(), 2024);
        ASSERT_TRUE(generator.Generate(30)) << generator.lastError().toStdString();
    }

    // Every per-category row, amounts in cents.
    QString rows() const
    {
        return column(QStringLiteral(
            "Select HO||MT||DJCL||':'||CAST(DL AS INT)||'/'||CAST(DJDL AS INT)||'/'||"
            "CAST(round(DF*100) AS INT)||'/'||CAST(round(DJDF*100) AS INT)||'/'||CAST(round(JBDF*100) AS INT)||'/'||"
            "CAST(round(BC1*100) AS INT) From DLDFPer Order By HO,MT,DJCL"));
    }
    // The records the check lists, joined by blanks.
    std::string found() const
    {
        QStringList keys;
        for (const DlFeeCheck::Record &record : DlFeeCheck::FindMismatches(*db()))
            keys << record.HO + u'-' + record.MT;
        return keys.join(u' ').toStdString();
    }
};

TEST_F(GeneratedFeeCheckDb, SpoiledRowsAreRepairedBackToTheGeneratedOnes)
{
    EXPECT_EQ(found(), "");
    const QString generated = rows();
    // Customer 5 has two price parts, one of which pays a basic fee.
    execAll({"Update DLDFPer Set DF=DF+1 Where HO='000005' And MT='202406'",
             "Delete From DLDFPer Where HO='000001' And MT='202403'",
             "Update DLDFPer Set BC1=0,JBDF=0 Where HO='000010' And MT='202412'"});
    ASSERT_EQ(found(), "000001-202403 000005-202406 000010-202412");

    QList<DlFeeCheck::Unrepaired> unrepaired;
    EXPECT_TRUE(DlFeeCheck::Repair(*db(), DlFeeCheck::FindMismatches(*db()), &unrepaired));
    EXPECT_TRUE(unrepaired.isEmpty()) << unrepaired.value(0).reason.toStdString();
    EXPECT_EQ(found(), "");
    EXPECT_EQ(rows(), generated);
}

TEST_F(GeneratedFeeCheckDb, ARecordTheRecalculationCannotGiveKeepsItsRowsAndTheReasonIsTold)
{
    // Customer 5 bills categories 05 and 01. A missing input is named by
    // its table and row; otherwise the figures that differ show, as
    // recalculated/stored.
    const struct
    {
        const char *table;
        const char *change;
        const char *reason;
    } cases[] = {
        {"DirSheet", "Delete From DirSheet Where Cl='2'",
         "202406月没有电价表：作用期目录（DirSheet）中没有202406月或以前开始的电价表作用期（Cl='2'），"
         "电价表（ElPrice）中T='202401'的电价缺少其作用期行（Cl='2'，T='202401'）"},
        {"ElPrice", "Delete From ElPrice", "202406月没有电价表：电价表（ElPrice）中没有作用期202401的电价（T='202401'）"},
        {"ElPrice", "Delete From ElPrice Where KNO='01'",
         "电价类别“01”在202406月的电价表中没有电价：电价表（ElPrice）中没有T='202401'、KNO='01'的行"},
        {"ElPrice", "Update ElPrice Set PRI='0.95' Where KNO='05'",
         "重新计算的电量电费与记录不符（重算/记录）：电量电费632.35/605.20"},
        {"UserInfo", "Update UserInfo Set BState='0' Where HO='000005'",
         "用户信息表（UserInfo）中没有户号“000005”在202406月有效的用户信息"},
        {"UserInfo", "Update UserInfo Set DLPer0=0,DLPer1=0 Where HO='000005'",
         "用户信息表（UserInfo）中户号“000005”的用户没有分得电量的电价类别（DJCL0…与DLPer0…）"},
        {"DLDF", "Update DLDF Set DL000=0,DL001=0 Where HO='000005' And MT='202406'",
         "重新计算的电量电费与记录不符（重算/记录）：有功表计电量0/776，计费电量0/776，代征资金计费电量0/776，"
         "电量电费0.00/605.20，代征资金0.00/15.52；电量电费记录（DLDF）中没有抄表读数（DL000至DL121）"},
    };
    exec(QStringLiteral("Update DLDFPer Set DF=DF+1 Where HO='000005' And MT='202406'"));
    const QString spoiled = rows();
    for (const auto &c : cases) {
        // The table the case changes is put back afterwards.
        const QString table = QLatin1String(c.table);
        exec(QStringLiteral("Create Table KeptRows As Select * From ") + table);
        exec(QLatin1String(c.change));
        messages.clear();
        messages.queueAnswer(IDYES);
        EXPECT_EQ(DlFeeCheck::CheckConsistency(*db(), false), -1) << c.change << ": no success";
        EXPECT_EQ(messages.texts().join(u'|').toStdString(),
                  std::string("下列用户的电量电费记录和电量电费分类记录有误差：\n000005-202406\n要修正吗？|"
                              "下列用户的电量电费记录未能修正：\n000005-202406：")
                      + c.reason + "\n")
            << c.change;
        EXPECT_EQ(rows(), spoiled) << c.change;
        EXPECT_EQ(found(), "000005-202406") << c.change;
        execAll({QStringLiteral("Delete From ") + table, QStringLiteral("Insert Into %1 Select * From KeptRows").arg(table),
                 QStringLiteral("Drop Table KeptRows")});
    }
}

} // namespace
