// A customer's versions: the record written and read back, the tagged
// note, the meter multiplier, the version valid in a month, and the split
// of every current version when a network period starts.
#include "ElectricityFixture.h"

#include "db/CTqDbRd.h"
#include "electricity/billing/CUserInfo.h"
#include "electricity/master/codes/CDepart.h"

namespace {

// HGBZ is read as two bits. The lower one applies DLY00 / DLY01 and the upper one DLY10 / DLY11: 1
// gives 100 / 5 = 20, 2 gives 10000 / 100 = 100, 3 gives 20 * 100 = 2000, and 0 gives 1 whatever
// the ratios are. A divisor of 0 in a ratio that applies makes the result 0 instead of a division
// by zero.
TEST(Customer, TheMultiplierFollowsTheTransformerFlag)
{
    struct Case
    {
        int hgbz, dly00, dly01, dly10, dly11, multiplier;
    } cases[] = {
        {0, 100, 5, 10000, 100, 1},   {1, 100, 5, 10000, 100, 20},  {2, 100, 5, 10000, 100, 100},
        {3, 100, 5, 10000, 100, 2000}, {3, 100, 0, 10000, 100, 0},   {3, 100, 5, 10000, 0, 0},
    };
    for (const Case &c : cases) {
        CUserInfo customer;
        customer.HGBZ = c.hgbz;
        customer.DLY00 = c.dly00;
        customer.DLY01 = c.dly01;
        customer.DLY10 = c.dly10;
        customer.DLY11 = c.dly11;
        EXPECT_EQ(customer.GetMultiplier(), c.multiplier) << c.hgbz << ' ' << c.dly01 << ' ' << c.dly11;
    }
}

class CustomerDb : public ElectricityFixture
{
protected:
    // The versions as "HO BCl BState T0 T1" rows.
    QString versions() const
    {
        // BCl is selected first because the reader takes the integer column ahead of the four
        // texts; the text values are then numbered on their own from 0. An empty T1 leaves a blank
        // at the end of the row, which the expected strings must contain.
        CTqDbRd rd(1, 0, 4, db());
        QStringList rows;
        for (rd.Open(QStringLiteral("Select BCl,HO,BState,T0,T1 From UserInfo Order By HO,BCl")); !rd.IsEOF();
             rd.MoveNext())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(rd.m_strValues[0], QString::number(rd.m_lValues[0]), rd.m_strValues[1],
                             rd.m_strValues[2], rd.m_strValues[3]);
        return rows.join(QStringLiteral(" | "));
    }
    void addVersion(const char *ho, int bcl, const char *state, const char *t0, const char *t1)
    {
        // The number is filled in by its own arg call, which uses up %1. The four texts then go
        // into %2 to %5 in a single pass, so a percent sign inside one of them would not be
        // replaced again.
        exec(QStringLiteral("Insert Into UserInfo(BCl,HO,KO,DJCL0,BState,T0,T1) Values(%1,'%2','010100101','01','%3',"
                            "'%4','%5')")
                 .arg(bcl)
                 .arg(QLatin1String(ho), QLatin1String(state), QLatin1String(t0), QLatin1String(t1)));
    }
};

TEST_F(CustomerDb, ARecordIsWrittenAndReadBackWhole)
{
    CUserInfo customer;
    customer.Reset();
    // Three defaults in one number: DLY01 = 5, DLY11 = 100 and BNUM0 = 1 give 5000 + 1000 + 1 =
    // 6001.
    EXPECT_EQ(customer.DLY01 * 1000 + customer.DLY11 * 10 + customer.BNUM0, 6001);
    EXPECT_EQ(customer.DYA, 0.22);
    EXPECT_EQ(customer.DJCL.size(), 5);

    customer.HO = QStringLiteral("000001");
    customer.KO = QStringLiteral("010100101");
    customer.ADR = QStringLiteral("北街'1号\\2%_");
    customer.CCI = 3;
    customer.BState = 1;
    customer.T0 = QStringLiteral("202401");
    // The three indexes are not all alike and the last places of DJCL and DLPer are used below, so
    // mixed-up columns or a loop that ends too early would show.
    customer.BH[1][2][1] = QStringLiteral("M-121");
    customer.DJCL[4] = QStringLiteral("02");
    customer.DLPer[4] = 40;
    customer.GDF = 12.5;
    exec(customer.Insert());

    CUserInfo loaded;
    loaded.Reset();
    // Month 202403 lies after T0, and the empty T1 leaves the version open. The result is an
    // optional bool, so comparing it with true also rules out a failed query.
    ASSERT_EQ(loaded.LoadValidAt(*db(), QStringLiteral("202403"), QStringLiteral("000001")), true);
    EXPECT_EQ(loaded.ADR, customer.ADR);
    EXPECT_EQ(loaded.CCI, 3);
    EXPECT_EQ(loaded.DLY11, 100);
    EXPECT_EQ(loaded.BH[1][2][1], QStringLiteral("M-121"));
    EXPECT_EQ(loaded.DJCL[4] + QString::number(loaded.DLPer[4]), QStringLiteral("0240"));
    EXPECT_EQ(loaded.GDF, 12.5);
    EXPECT_EQ(loaded.DYA, 0.22);
}

// Texts that a column cannot keep whole are refused with the same message
// on both engines, and nothing is stored: a customer name of 10,000
// characters (the readers would show 255 bytes of it, the server engine
// would refuse it with the statement box), a customer name or an office
// address holding NUL (the server engine would keep "a").
TEST_F(CustomerDb, TextsTheColumnsCannotKeepWholeAreRefusedTheSameOnBothEngines)
{
    // QStringLiteral takes the length from the literal itself, so the text keeps three characters
    // with the NUL in the middle. The message shows it as a question mark.
    const QString nul = QStringLiteral("a\0b");
    const struct
    {
        const char *what;
        QString name;
        QString message;
    } names[] = {
        {"long name", QString(10000, u'名'),
         QStringLiteral("“名名名名名名名名名名…”超出了UserInfo.HA的宽度20个字节（一个汉字占两个字节），不能保存！")},
        {"NUL", nul, QStringLiteral("“a?b”中含有不能保存的控制字符！")},
        {"twenty bytes", QString(10, u'名'), QString()},
    };
    // All three cases write the same customer number, and the last is the one that may be stored.
    // Ten Chinese characters at two bytes each fill the 20 bytes exactly, so the limit itself is
    // still allowed. The single name read back after the loop proves that the refused ones left no
    // row.
    for (const auto &c : names) {
        messages.clear();
        CUserInfo customer;
        customer.Reset();
        customer.HO = QStringLiteral("000001");
        customer.HA = c.name;
        EXPECT_EQ(ExecSql(db(), customer.Insert()), c.message.isEmpty() ? 1 : 0) << c.what;
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
    }
    EXPECT_EQ(column(QStringLiteral("Select HA From UserInfo")), QString(10, u'名'));

    messages.clear();
    CDepart office;
    office.KNO = QStringLiteral("01");
    office.NA = QStringLiteral("城关所");
    office.ADR = nul;
    // The office needs an existing branch company. With branch 0 in place, the refusal of office
    // 01 comes from its address and not from a missing parent.
    exec(QStringLiteral("Insert Into Dlco(KNO,NA) Values('0','总公司')"));
    EXPECT_FALSE(office.Insert());
    EXPECT_EQ(messages.texts().value(0), QStringLiteral("“a?b”中含有不能保存的控制字符！"));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Depart")), 0);
}

TEST_F(CustomerDb, TheValidVersionCoversTheMonth)
{
    // The versions of 000001 meet without a gap: T1 is the last month covered, so 202305 still
    // finds version 0 and 202306 finds version 1, whose empty T1 means no end. Customer 000002 has
    // an open version, but its BState of 0 keeps it from being found.
    addVersion("000001", 0, "6", "202301", "202305");
    addVersion("000001", 1, "1", "202306", "");
    addVersion("000002", 0, "0", "202301", "");
    const struct
    {
        const char *ho;
        const char *month;
        int version; // -1: none
    } cases[] = {{"000001", "202212", -1}, {"000001", "202305", 0}, {"000001", "202306", 1},
                 {"000001", "202412", 1},  {"000002", "202401", -1}, {"000009", "202401", -1}};
    for (const auto &c : cases) {
        CUserInfo customer;
        customer.Reset();
        // value() separates the two outcomes: false means that the query ran and found no version,
        // while a failed query holds no value and throws here.
        const bool found = customer.LoadValidAt(*db(), QLatin1String(c.month), QLatin1String(c.ho)).value();
        EXPECT_EQ(found ? customer.BCl : -1, c.version) << c.ho << ' ' << c.month;
    }
    QStringList prefixes;
    // The three rows share the first four characters of HO, so the prefix 0000 is listed once.
    EXPECT_EQ(CUserInfo::LoadHoPrefixes(*db(), prefixes), 1);
    EXPECT_EQ(prefixes, QStringList{QStringLiteral("0000")});
}

TEST_F(CustomerDb, NoteTagsFollowTheirParameters)
{
    CUserInfo customer;
    customer.Reset();
    customer.HO = QStringLiteral("000001");
    customer.GDFNote = QStringLiteral("&0:1.5&1:000002,000001,000003,000002,;&2:Fe");
    QStringList linked;
    EXPECT_EQ(customer.GetLinkedMeters(linked), 0) << "power-factor mode 0";
    customer.LLQH = 1;
    // The list after &1: names four numbers and an empty entry. The customer's own 000001, the
    // second 000002 and the empty entry drop out, which leaves 000002 and 000003.
    EXPECT_EQ(customer.GetLinkedMeters(linked), 2);
    EXPECT_EQ(linked, (QStringList{"000002", "000003"}));
    EXPECT_EQ(customer.GetNoteValue(), 0) << "transformer-loss table 0";
    setParam(DlSystemParams::TransformerLossTable, 2);
    // The value comes from the tag &0: and is read up to the next tag. With the parameter at 0 the
    // same note gave 0.
    EXPECT_EQ(customer.GetNoteValue(), 1.5);
}

TEST_F(CustomerDb, ANewNetworkPeriodSplitsTheCurrentVersions)
{
    addVersion("000001", 0, "1", "202301", "");       // split, closed in December
    addVersion("000002", 0, "1", "202401", "");       // begins in the month
    addVersion("000003", 0, "0", "202301", "");       // no current version
    addVersion("000004", 0, "6", "202201", "202301"); // a current version with a later one
    addVersion("000004", 1, "1", "202302", "");
    addVersion("000004", 2, "0", "202405", "");
    // The current version, BState 1, is closed with BState 6 in the month before the period,
    // across the turn of the year: 202401 gives 202312. An open copy starts in 202401 under the
    // next BCl. For 000004 that number is taken, so the later version first has to move from 2 to
    // 3. A version that already begins in 202401 is left as it is.
    ASSERT_TRUE(CUserInfo::SplitVersionsAtPeriod(*db(), QStringLiteral("202401")));
    EXPECT_EQ(versions(), QStringLiteral("000001 0 6 202301 202312 | 000001 1 1 202401  | "
                                         "000002 0 1 202401  | 000003 0 0 202301  | "
                                         "000004 0 6 202201 202301 | 000004 1 6 202302 202312 | "
                                         "000004 2 1 202401  | 000004 3 0 202405 "));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From UserInfo Where HO='000001' And KO='010100101' And DJCL0='01'")),
              2)
        << "the new version copies the old one";
}

TEST_F(CustomerDb, AFailedSplitLeavesEveryCustomerAsHeWas)
{
    addVersion("000001", 0, "1", "202301", "");
    addVersion("000004", 0, "1", "202301", "");
    const QString before = versions();
    // Set after the versions are added, since the inserts for 000004 above would fail as well.
    // Customer 000001 can be split without trouble, yet must also be back in his old state: the
    // whole run counts as one change.
    failInsertsOf(QStringLiteral("UserInfo"), QStringLiteral("HO"), QStringLiteral("000004"));
    EXPECT_FALSE(CUserInfo::SplitVersionsAtPeriod(*db(), QStringLiteral("202403")));
    EXPECT_EQ(versions(), before);
    EXPECT_EQ(messages.count(), 1) << "the statement error box";
}

} // namespace
