// Code-length changes: every stored code of a kind rewritten with its new
// length stored, the guards that refuse before the prompt, the checks that
// every code fits before anything is written, and a failure half-way or a
// lost server that leaves codes and length as they were.
#include "DatabaseOutage.h"
#include "ElectricityFixture.h"

#include "electricity/master/settings/SysParamChange.h"

namespace {

using P = DlSystemParams;

// Compared character for character with what the message box got, so the leading blanks and the
// breaks inside the sentence are part of the expected value.
const char kPrompt[] = "    系统参数值不要随意改动，确需改动时，\n应停止其他所有人的操作，否则，将会导致系\n"
                       "统混乱、修改失败或修改不完整！继续吗？";

// Every column that holds a code of some kind.
const char *const kCodeColumns[][2] = {
    {"Elnet", "KNO"},     {"Elnet", "SPE"},     {"Dlrpt2", "KNO"},   {"Dlco", "KNO"},      {"Depart", "KNO"},
    {"KBook", "KNO"},     {"CBBook", "BKO"},    {"UserInfo", "HO"},  {"UserInfo", "KO"},   {"UserInfo", "JO"},
    {"UserInfo", "WO"},   {"UserInfo", "UO"},   {"UserInfo", "TSBank"}, {"UserInfo", "BH000"}, {"UserInfo", "BH010"},
    {"DLDF", "HO"},       {"DLDF", "KO"},       {"DLDF", "JO"},      {"DLDF", "WO"},       {"DLDF", "UO"},
    {"DLDFPer", "HO"},    {"DLDFPer", "KO"},    {"DLDFPer", "JO"},   {"DLDFPer", "WO"},    {"DLDFPer", "UO"},
    {"UserClass", "KNO"}, {"glBank", "KNO"},    {"Byq", "KNO"},      {"Dnb", "KNO"},       {"DnbDl", "KNO"},
    {"TXInfo", "HO"},     {"YSBook", "JO"},     {"YSBook", "HO"},    {"BJDL", "HO"},       {"UserPsd", "HO"},
    {"UserRest", "JO"},   {"Dlrpt0", "KO"},     {"Dlrpt0", "KNO"},   {"Dlrpt1", "KO"},     {"Dlrpt1", "KNO"},
    {"Dlrpt3", "KO"},     {"CarriedRest", "JO"},
};

// Inherits the base constructors so that a derived fixture can ask for another database engine
// while keeping the same rows and helpers.
class CodeLengthDb : public ElectricityFixture
{
protected:
    using ElectricityFixture::ElectricityFixture;

    // The rows give each column of kCodeColumns at least one code. Customer 000002 adds the empty
    // case: a change of length has to leave an empty code empty rather than fill it with zeros.
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        // Nodes 01 / 0101 / 010101, branch 1, office 11, card book 11001;
        // customer 000001 with every code, 000002 settled by it with empty
        // codes.
        run({
            "Insert Into Elnet(T,KNO,NA,SPE) Values('202401','01','变电站','')",
            "Insert Into Elnet(T,KNO,NA,SPE) Values('202401','0101','线路','')",
            "Insert Into Elnet(T,KNO,NA,SPE) Values('202401','010101','变压器','01')",
            "Insert Into Dlrpt2(KO,KNO,MT,T2) Values('11','0101','202401','202401')",
            "Insert Into Dlco(KNO,NA) Values('1','分公司')",
            "Insert Into Depart(KNO,NA) Values('11','营业所')",
            "Insert Into KBook(KNO,NA) Values('11001','卡本')",
            "Insert Into CBBook(MT,BKO) Values('01','11001')",
            "Insert Into UserInfo(BCl,HO,KO,JO,WO,UO,TSBank,BH000,BH010,BNUM0,BState,T0,T1) "
            "Values(0,'000001','1100101','000001','010101','01','01','01','',1,'1','202401','')",
            "Insert Into UserInfo(BCl,HO,KO,JO,WO,UO,TSBank,BH000,BH010,BNUM0,BState,T0,T1) "
            "Values(0,'000002','1100102','000001','','','','','',0,'1','202401','')",
            "Insert Into DLDF(HO,KO,JO,WO,UO,MT) Values('000001','1100101','000001','010101','01','202401')",
            "Insert Into DLDFPer(HO,KO,JO,WO,UO,MT,DJCL) Values('000001','1100101','000001','010101','01','202401','01')",
            "Insert Into UserClass(KNO,NA) Values('01','工业')",
            "Insert Into glBank(KNO,NA) Values('01','银行')",
            "Insert Into Byq(KNO,NA) Values('01','S9')",
            "Insert Into Dnb(KNO,NA) Values('01','单相')",
            "Insert Into DnbDl(T,KNO,Dl) Values('202401','01',2)",
            "Insert Into TXInfo(BCl,HO) Values(0,'000001')",
            "Insert Into YSBook(JO,HO) Values('000001','000002')",
            "Insert Into BJDL(MT,HO) Values('202401','000001')",
            "Insert Into UserPsd(HO) Values('000001')",
            "Insert Into UserRest(JO,DfRest) Values('000001',1)",
            "Insert Into CarriedRest(JO,DfRest,YsMY) Values('000001',1,0)",
            "Insert Into Dlrpt0(KO,KNO) Values('11','11')",
            "Insert Into Dlrpt1(KO,KNO) Values('11','01')",
            "Insert Into Dlrpt3(KO,KNO) Values('11','01')",
        });
    }

    // Runs the statements in the order given. They are converted from UTF-8 because the names in
    // them are Chinese.
    void run(std::initializer_list<const char *> statements)
    {
        for (const char *sql : statements)
            exec(QString::fromUtf8(sql));
    }

    // Every code of the database, a missing one as "#".
    QString codes() const
    {
        // Each column is sorted by its own value, so the snapshot depends on the codes alone and
        // not on the order in which the database returns rows after an update. The "#" keeps a
        // NULL apart from an empty code, so a change that turned one into the other would show.
        QStringList all;
        for (const auto &c : kCodeColumns)
            all << column(QStringLiteral("Select coalesce(%2,'#') From %1 Order By 1")
                              .arg(QLatin1String(c[0]), QLatin1String(c[1])));
        return all.join(u'|');
    }

    // Reads the table itself, not the loaded parameters. The result is empty while no row exists
    // for the index, although DlIntParam already gives a length then; the tests use this to see
    // that a refused change wrote no row.
    QString stored(int index) const
    {
        return text(QStringLiteral("Select CsVal From SysCsTab Where Cs=9130 And CsN=%1").arg(index));
    }

    // Runs the change as the edit dialog does, answering the prompt.
    void change(int index, int length, int answer = IDYES)
    {
        // Old messages go first, so that a test sees only those of this change. The answer is
        // queued before the call because the prompt comes up inside Apply.
        messages.clear();
        messages.queueAnswer(answer);
        // Apply returns true for a declined prompt, a refusal and a failed write as well, so the
        // result does not tell success; callers look at the messages, the codes and the stored
        // length.
        EXPECT_TRUE(SysParamChange::Apply(P::Integer, index, QString::number(length)));
        // DlIntParam reads the loaded parameters, so they are loaded again for the checks and for
        // the next change to start from the length now stored.
        module()->LoadParams(db());
    }
};

// A longer code gets its zero in front of the segment that grows, not in front of the whole code.
// With the line segment going from 2 to 3 digits, 010101 is 01+01+01 and becomes 01+001+01, or
// 0100101, while the substation code 01 stays as it is.
TEST_F(CodeLengthDb, EveryKindGrowsEachOfItsCodesAndShrinksThemBack)
{
    const struct
    {
        // `sample` reads a few of the codes concerned and `grown` is what they must be one digit
        // longer, rows separated by a blank. Some samples show what must not change: a line code
        // in Dlrpt2 has no transformer segment, so 0101 stays, and the two leading blanks of the
        // SPE case come from two empty codes before 001.
        int index;
        const char *sample;
        const char *grown;
    } cases[] = {
        {P::SubstationLength, "Select WO From UserInfo Where HO='000001'", "0010101"},
        {P::LineLength, "Select KNO From Elnet Order By KNO", "01 01001 0100101"},
        {P::TransformerLength, "Select KNO From Dlrpt2", "0101"},
        {P::TransformerLength, "Select WO From DLDFPer", "0101001"},
        {P::BranchLength, "Select KO From UserInfo Order By KO", "01100101 01100102"},
        {P::OfficeLength, "Select KNO||BKO From KBook,CBBook", "101001101001"},
        {P::BankLength, "Select TSBank||'/'||KNO From UserInfo,glBank Where HO='000002'", "/001"},
        {P::CustomerNumberLength, "Select Y.HO||Y.JO||R.JO From YSBook Y,CarriedRest R", "000000200000010000001"},
        {P::AccountBookLength, "Select KO From DLDF", "11000101"},
        {P::AccountPageLength, "Select KO From UserInfo Order By KO", "11001001 11001002"},
        {P::IndustryLength, "Select KNO||UO From Dlrpt1,DLDF", "001001"},
        {P::TransformerModelLength, "Select SPE From Elnet Order By KNO", "  001"},
        {P::MeterModelLength, "Select BH000||'/'||BH010||'/'||KNO From UserInfo,DnbDl Where HO='000001'",
         "001//001"},
    };
    // Taken once for all cases: each case shrinks its codes back to this state, so the next one
    // starts from the same rows.
    const QString before = codes();
    for (const auto &c : cases) {
        // Read from the parameters instead of written in the table, so a case states only the
        // codes and grows whatever length is in force by one.
        const int length = DlIntParam(c.index);
        change(c.index, length + 1);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kPrompt)}) << c.sample;
        EXPECT_EQ(column(QLatin1String(c.sample)), QLatin1String(c.grown)) << c.sample;
        EXPECT_EQ(stored(c.index), QString::number(length + 1)) << c.sample;
        // An office code contains its branch's code, so a longer branch makes the office length
        // grow along, here from 2 to 3. Without that the office's own part would be cut one digit
        // short.
        if (c.index == P::BranchLength) {
            EXPECT_EQ(stored(P::OfficeLength), QStringLiteral("3")) << "office codes begin with the branch's";
        }
        // Shrinking takes out the zero that growing put in, so the codes must match the first
        // snapshot exactly, the empty ones included.
        change(c.index, length);
        EXPECT_EQ(codes(), before) << c.sample;
        EXPECT_EQ(DlIntParam(c.index), length) << c.sample;
    }
    // The office length that moved with the branch has to come back with it too.
    EXPECT_EQ(DlIntParam(P::OfficeLength), 2);
}

// The expected list holds the refusal alone, which shows that the prompt was not reached. No
// answer is queued for the same reason, and Apply is called directly instead of through change().
TEST_F(CodeLengthDb, ItsOwnGuardsRefuseBeforeThePrompt)
{
    const struct
    {
        // The numbers behind some cases: 2+7+2 node digits make 11, above ten; the 11-character KO
        // grows by the two digits the book number gains, from 3 to 5, and reaches 13, above
        // twelve; office 112 has 12 after branch 1, which does not fit the single digit left by
        // length 2.
        const char *what;
        QStringList setUp;
        int index;
        int length;
        const char *message;
    } cases[] = {
        {"three node lengths above ten", {}, P::LineLength, 7, "线路的码长值过大！"},
        {"a line segment of two digits",
         {"Insert Into Elnet(T,KNO,NA) Values('202401','0112','线路')"}, P::LineLength, 1, "线路的码长值过小！"},
        {"a card-book field above twelve",
         {"Update UserInfo Set KO='11001010101' Where HO='000002'"}, P::AccountBookLength, 5,
         "卡本号的账本号码长值过大！"},
        {"an office within its branch",
         {"Delete From SysCsTab Where Cs=9130 And CsN=4", "Insert Into SysCsTab Values(9130,4,'营业机构码长(位)','3')",
          "Insert Into Depart(KNO,NA) Values('112','营业所')"},
         P::OfficeLength, 2, "营业机构码长值过小！"},
        {"an office longer than offices may be",
         {"Delete From SysCsTab Where Cs=9130 And CsN=4", "Insert Into SysCsTab Values(9130,4,'营业机构码长(位)','4')"},
         P::BranchLength, 2, "分公司码长值过大！"},
        {"a meter model of two digits", {"Insert Into Dnb(KNO,NA) Values('12','三相')"}, P::MeterModelLength, 1,
         "电能表型号码长值过小！"},
    };
    for (const auto &c : cases) {
        // The rows of one case stay for the following ones, so a new case has to hold with all the
        // earlier set-ups in place.
        for (const QString &sql : c.setUp)
            exec(sql);
        // The set-up may write a length straight into SysCsTab, which the loaded parameters do not
        // notice by themselves.
        module()->LoadParams(db());
        // Taken after the set-up, so that only what Apply does can make a difference.
        const QString before = codes();
        const QString length = stored(c.index);
        messages.clear();
        EXPECT_TRUE(SysParamChange::Apply(P::Integer, c.index, QString::number(c.length))) << c.what;
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(codes(), before) << c.what;
        EXPECT_EQ(stored(c.index), length) << c.what;
    }
}

// These checks come after the prompt, unlike the guards above, so both messages are expected in
// that order. Meter code 0003 would need five characters in a column of four. Industry 12 cannot
// lose its first digit, whereas 01 could become 1.
TEST_F(CodeLengthDb, ACodeThatWouldNotFitStopsTheChangeBeforeAnythingIsWritten)
{
    const struct
    {
        const char *what;
        const char *setUp;
        int index;
        int length;
        const char *message;
    } cases[] = {
        {"a meter model at its column's width", "Insert Into Dnb(KNO,NA) Values('0003','三相')",
         P::MeterModelLength, 3, "加长后的代码超出了“Dnb”表KNO列的宽度(4位)，码长未修改！"},
        {"an industry that loses a digit", "Update UserInfo Set UO='12' Where HO='000002'", P::IndustryLength, 1,
         "“UserInfo”表UO列的代码“12”缩短后将改变，码长未修改！"},
    };
    for (const auto &c : cases) {
        exec(QString::fromUtf8(c.setUp));
        const QString before = codes();
        change(c.index, c.length);
        EXPECT_EQ(messages.texts(), (QStringList{QString::fromUtf8(kPrompt), QString::fromUtf8(c.message)})) << c.what;
        EXPECT_EQ(codes(), before) << c.what;
        // No length row existed before, so an empty result shows that none was added.
        EXPECT_EQ(stored(c.index), QString()) << c.what;
    }
}

// Tables already rewritten when the update fails must get their old codes back, which holds only
// if all updates and the length belong to one transaction.
TEST_F(CodeLengthDb, AFailureHalfWayLeavesCodesAndLengthAsTheyWere)
{
    const QString before = codes();
    // The node codes of customers and fee records are rewritten before
    // those of the per-category rows.
    failUpdatesTo(QStringLiteral("DLDFPer"), QStringLiteral("WO"), QStringLiteral("0100101"));
    change(P::LineLength, 3);
    // Only the last message is compared, as the prompt comes before it.
    EXPECT_EQ(messages.texts().last(), QStringLiteral("修改码长失败，代码和参数值均未改变！"));
    EXPECT_EQ(codes(), before);
    EXPECT_EQ(stored(P::LineLength), QString());
    EXPECT_EQ(DlIntParam(P::LineLength), 2);
}

// Seven digits would be an acceptable length, as the growing test shows, so it is the answer alone
// that stops this change.
TEST_F(CodeLengthDb, ADeclinedPromptChangesNothing)
{
    const QString before = codes();
    change(P::CustomerNumberLength, 7, IDNO);
    EXPECT_EQ(codes(), before);
    EXPECT_EQ(stored(P::CustomerNumberLength), QString());
}

// On a server of its own, which the test stops.
class CodeLengthCutDb : public CodeLengthDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    // Stopping the server would break other tests if they shared it, hence the separate engine.
    CodeLengthCutDb() : CodeLengthDb(TestDataSource::Engine::OwnServer) {}
};

// The server goes at each statement of a line-length change in turn and at
// its commit: the loss alone is told, codes and length stay as they were,
// and the next action changes them.
TEST_P(CodeLengthCutDb, AServerLostAtAnyStatementLeavesCodesAndLengthAsTheyWere)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    const QString before = codes();
    // The callback returns true for a pass that the outage interrupted and false for the one in
    // which the change ran to its end.
    const int cuts = CutAtEveryStatement(GetParam(), [&](const Cut &cut) {
        // Read anew in each pass, so that the check compares with what was stored just before the
        // cut.
        const QString length = stored(P::LineLength);
        const bool started = RunCut(cut, source, db()->engine(), kYear, [&] { change(P::LineLength, 3); });
        if (!started) {
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kPrompt)})
                << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(stored(P::LineLength), QStringLiteral("3"));
            // Undoing the completed change shows that the database still takes changes after all
            // the losses before it.
            change(P::LineLength, 2);
            EXPECT_EQ(codes(), before);
            return false;
        }
        EXPECT_EQ(messages.texts(), (QStringList{QString::fromUtf8(kPrompt), DatabaseOutage::Notice()}))
            << messages.texts().join(u'|').toStdString();
        // The action that met the loss is ended first, so the reads below belong to a new one.
        EndOfAction();
        EXPECT_EQ(codes(), before);
        EXPECT_EQ(stored(P::LineLength), length);
        return true;
    });
    // The five tables are those with a node code that has a line segment: Elnet, Dlrpt2, UserInfo,
    // DLDF and DLDFPer. With the lock, the length and the commit that makes 1+5+1+1 = 8. Fewer
    // cuts would mean that some statement was not tried.
    EXPECT_GE(cuts, 8) << "the lock, five tables, the length, the commit";
    // Puts the number of cuts into the test report.
    RecordProperty("cuts", cuts);
}

// Each kind of outage becomes a test of its own, with a name from OutageKindName, so a failure
// shows which kind caused it.
INSTANTIATE_TEST_SUITE_P(EveryKind, CodeLengthCutDb, testing::ValuesIn(DatabaseOutage::Kinds()), OutageKindName);

} // namespace
