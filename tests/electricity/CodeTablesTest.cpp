// The code tables: new rows checked for duplicates and parents, deletions
// refused while a code is referenced, code changes carried over to every
// reference and merges of two codes, each as a whole or not at all.
#include "ElectricityFixture.h"

#include "electricity/master/cardbooks/CKBook.h"
#include "electricity/master/codes/CDepart.h"
#include "electricity/master/codes/CDlco.h"
#include "electricity/master/codes/CDnb.h"
#include "electricity/master/codes/CElPriceCl.h"
#include "electricity/master/codes/CUserClass.h"
#include "electricity/master/module/DlStatementRunners.h"

#include <QComboBox>

namespace {

// Branch companies 01 and 02 (2 digits), offices of 4 digits, card books
// of 3 more; customers 000001 and 000003 below office 0101 (000003 in a
// card book that is not listed), 000002 below 0201.
class CodeTablesDb : public ElectricityFixture
{
protected:
    // The base SetUp runs first because the parameters and rows below are written to the database
    // it provides. A test starts from exactly these rows, so the expected strings further down
    // depend on each of them.
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        // The lengths count from the left of one long code. Customer 000001 with KO 010100101
        // belongs to branch 01, office 0101 and card book 0101001, and the final 01 is his own
        // part within the book.
        setParam(DlSystemParams::BranchLength, 2);
        setParam(DlSystemParams::OfficeLength, 4);
        setParam(DlSystemParams::IndustryLength, 4);
        execAll({
            "Insert Into Dlco Values('01','一分')",
            "Insert Into Dlco Values('02','二分')",
            "Insert Into Depart Values('0101','营业一','地址一')",
            "Insert Into Depart Values('0201','营业二','地址二')",
            "Insert Into KBook Values('0101001','卡本一')",
            "Insert Into KBook Values('0101007','卡本七')",
            "Insert Into KBook Values('0201001','卡本二')",
            "Insert Into UserClass Values('0002','工业')",
            "Insert Into UserClass Values('0005','商业')",
            "Insert Into ElPriceCl Values('01','照明')",
            "Insert Into ElPriceCl Values('02','动力')",
            "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')",
            "Insert Into UserInfo(BCl,HO,KO,UO,DJCL0,BState,T0,T1) Values(0,'000001','010100101','0002','01','1','202401','')",
            "Insert Into UserInfo(BCl,HO,KO,UO,DJCL0,BState,T0,T1) Values(0,'000002','020100101','0005','02','1','202401','')",
            "Insert Into UserInfo(BCl,HO,KO,UO,DJCL0,BState,T0,T1) Values(0,'000003','010199901','0002','','1','202401','')",
            "Insert Into DLDF(HO,KO,UO,MT) Values('000001','010100101','0002','202401')",
            "Insert Into DLDFPer(HO,KO,UO,MT,DJCL) Values('000001','010100101','0002','202401','01')",
            "Insert Into CBBook(MT,BKO) Values('01','0101001')",
            "Insert Into Dlrpt0(KO,KNO,MT,T2) Values('0101','0101','202401','202401')",
            "Insert Into Dlrpt1(KO,KNO,MT,T2) Values('0101','0002','202401','202401')",
            "Insert Into Dlrpt2(KO,KNO,MT,T2) Values('0101','010101','202401','202401')",
            "Insert Into Dlrpt3(KO,KNO,MT,T2) Values('0101','01','202401','202401')",
        });
        // Boxes raised while the rows were set up must not count, since the tests compare the
        // exact number or text of the messages.
        messages.clear();
    }

    // Every code of the office levels and the customers, for comparisons.
    QString codes() const
    {
        // Twelve groups in a fixed order, one for each query. Dlrpt0 is read twice because its KNO
        // holds an office code as well as its KO. The KO of Dlrpt3 has to stay last: the test of
        // the half-way failure cuts off the last group after dropping that table.
        QStringList all;
        for (const char *sql : {"Select KNO From Dlco Order By KNO", "Select KNO From Depart Order By KNO",
                                "Select KNO From KBook Order By KNO", "Select KO From UserInfo Order By HO",
                                "Select KO From DLDF", "Select KO From DLDFPer", "Select BKO From CBBook",
                                "Select KNO From Dlrpt0", "Select KO From Dlrpt0", "Select KO From Dlrpt1",
                                "Select KO From Dlrpt2", "Select KO From Dlrpt3"})
            all << column(QLatin1String(sql));
        return all.join(QStringLiteral(" | "));
    }
    QString industries() const
    {
        // Five groups: the industry codes themselves, then the four tables that refer to them.
        // Dlrpt1 keeps the industry in KNO, while the other three keep it in UO.
        QStringList all;
        for (const char *sql : {"Select KNO From UserClass Order By KNO", "Select UO From UserInfo Order By HO",
                                "Select UO From DLDF", "Select UO From DLDFPer", "Select KNO From Dlrpt1"})
            all << column(QLatin1String(sql));
        return all.join(QStringLiteral(" | "));
    }
};

// Works for any record type with the members KNO and NA; whatever else the type has stays as its
// constructor left it. The record comes back by value, so a test can call Insert or Update
// directly on the result.
template<class Record>
Record Make(const QString &code, const QString &name = QStringLiteral("新"))
{
    Record record;
    record.KNO = code;
    record.NA = name;
    return record;
}

TEST_F(CodeTablesDb, ANewCodeNeedsToBeFreeAndItsBranchToExist)
{
    // A refused Insert reports through its return value alone. The message count of 0 at the end
    // of the test covers this refusal and the ones that follow.
    EXPECT_FALSE(Make<CDlco>(QStringLiteral("01")).Insert()) << "the code exists";
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Dlco Where KNO='01'")), 1);
    EXPECT_FALSE(Make<CDepart>(QStringLiteral("0399")).Insert()) << "branch 03 does not exist";
    EXPECT_TRUE(Make<CDepart>(QStringLiteral("0102")).Insert());
    EXPECT_EQ(column(QStringLiteral("Select KNO From Depart Order By KNO")), QStringLiteral("0101 0102 0201"));

    // The rule of a single branch company is a parameter, off by default.
    setParam(DlSystemParams::SingleBranchCompany, 1);
    // Code 03 is free at this point, so the parameter alone can be the reason for the refusal. The
    // same Insert succeeds two lines further down, once the parameter is back at 0.
    EXPECT_FALSE(Make<CDlco>(QStringLiteral("03")).Insert());
    setParam(DlSystemParams::SingleBranchCompany, 0);
    EXPECT_TRUE(Make<CDlco>(QStringLiteral("03")).Insert());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CodeTablesDb, AReferencedCodeIsNotDeleted)
{
    // Each added code has at most one kind of reference, so a refusal can be traced to a single
    // check: 0102 appears in Dlrpt3 alone, 0103 in a customer's KO alone, card book 0101002 in
    // CBBook alone. Office 0104 and card book 0101003 have none and must go.
    execAll({"Insert Into Depart Values('0102','营业','')", "Insert Into Dlrpt3(KO,KNO) Values('0102','01')",
             "Insert Into Depart Values('0103','营业','')", "Insert Into UserInfo(HO,KO) Values('000009','010300101')",
             "Insert Into Depart Values('0104','营业','')", "Insert Into KBook Values('0101002','卡本')",
             "Insert Into CBBook(MT,BKO) Values('02','0101002')", "Insert Into KBook Values('0101003','卡本')"});
    // The function object puts the Delete methods of unrelated record types behind one signature.
    // The message is the whole expected text, and an empty one means that no box may appear; of
    // the refusals listed here, the two for card books are the ones that explain themselves.
    struct Case
    {
        const char *what;
        std::function<bool()> remove;
        const char *table;
        const char *code;
        bool deleted;
        const char *message;
    } cases[] = {
        {"an office with card books", [] { return CDepart().Delete(QStringLiteral("0101")); }, "Depart", "0101", false, ""},
        {"an office in the summaries", [] { return CDepart().Delete(QStringLiteral("0102")); }, "Depart", "0102", false, ""},
        {"an office with customers", [] { return CDepart().Delete(QStringLiteral("0103")); }, "Depart", "0103", false, ""},
        {"an unused office", [] { return CDepart().Delete(QStringLiteral("0104")); }, "Depart", "0104", true, ""},
        {"a branch with offices", [] { return CDlco().Delete(QStringLiteral("02")); }, "Dlco", "02", false, ""},
        {"an industry of customers", [] { return CUserClass().Delete(QStringLiteral("0005")); }, "UserClass", "0005",
         false, ""},
        {"a tariff category of a customer's part", [] { return CElPriceCl().Delete(QStringLiteral("02")); }, "ElPriceCl",
         "02", false, ""},
        {"a card book of customers", [] { return CKBook().Delete(QStringLiteral("0101001")); }, "KBook", "0101001",
         false, "已有此卡本的用户信息！"},
        {"a card book of reading books", [] { return CKBook().Delete(QStringLiteral("0101002")); }, "KBook", "0101002",
         false, "已有此卡本的抄表单！"},
        {"an unused card book", [] { return CKBook().Delete(QStringLiteral("0101003")); }, "KBook", "0101003", true, ""},
    };
    for (const Case &c : cases) {
        // Without this a box from an earlier case would be counted against the next one.
        messages.clear();
        EXPECT_EQ(c.remove(), c.deleted) << c.what;
        // The row is counted as well, so a Delete that returns false but removes the row, or
        // returns true and leaves it, fails the case.
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From %1 Where KNO='%2'")
                            .arg(QLatin1String(c.table), QLatin1String(c.code))),
                  c.deleted ? 0 : 1)
            << c.what;
        EXPECT_EQ(messages.texts().join(u'\n').toStdString(), c.message) << c.what;
    }
}

TEST_F(CodeTablesDb, ACodeChangeCarriesOverToEveryCodeBelowIt)
{
    CDlco branch = Make<CDlco>(QStringLiteral("03"), QStringLiteral("三分"));
    // The record carries the new code and the argument names the old one. Code 03 is free, so this
    // is a plain change and no merge is asked for.
    ASSERT_TRUE(branch.Update(QStringLiteral("01")));
    // The first two digits are replaced wherever the code starts with 01, and the rest stays:
    // 010100101 becomes 030100101. Customer 000003 moves to 030199901 although his card book is
    // not listed, so the cascade cannot depend on KBook. Everything below branch 02 keeps its
    // code.
    EXPECT_EQ(codes(), QStringLiteral("02 03 | 0201 0301 | 0201001 0301001 0301007 | 030100101 020100101 030199901 | "
                                      "030100101 | 030100101 | 0301001 | 0301 | 0301 | 0301 | 0301 | 0301"));
    EXPECT_EQ(text(QStringLiteral("Select NA From Dlco Where KNO='03'")), QStringLiteral("三分"));

    // Builds on the change above, which turned card book 0101001 into 0301001. One level further
    // down seven digits are replaced, so 030100101 becomes 030100901 and keeps its final 01, while
    // 030199901 belongs to another book and stays.
    CKBook book = Make<CKBook>(QStringLiteral("0301009"));
    ASSERT_TRUE(book.Update(QStringLiteral("0301001")));
    EXPECT_EQ(column(QStringLiteral("Select KO From UserInfo Order By HO")),
              QStringLiteral("030100901 020100101 030199901"));
    EXPECT_EQ(text(QStringLiteral("Select KO From DLDFPer")), QStringLiteral("030100901"));
    EXPECT_EQ(text(QStringLiteral("Select BKO From CBBook")), QStringLiteral("0301009"));

    // The same code under a new name changes the name alone.
    const QString before = codes();
    // Old and new code are equal here. That must not be taken for a change to an existing code,
    // which would ask whether to merge office 0201 with itself; the message count at the end would
    // show it.
    CDepart office = Make<CDepart>(QStringLiteral("0201"), QStringLiteral("新营业二"));
    office.ADR = QStringLiteral("新地址");
    ASSERT_TRUE(office.Update(QStringLiteral("0201")));
    EXPECT_EQ(codes(), before);
    CDepart loaded;
    ASSERT_TRUE(loaded.Load(QStringLiteral("0201")));
    EXPECT_EQ(loaded.NA + loaded.ADR, QStringLiteral("新营业二新地址"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CodeTablesDb, AChangeToAnExistingCodeMergesWhenTheOperatorAgrees)
{
    const QString before = industries();
    CUserClass industry = Make<CUserClass>(QStringLiteral("0005"), QStringLiteral("改名"));
    // The answer is queued before the call because Update shows its question and waits for the
    // reply inside the call. One answer serves one question, so each later merge queues its own.
    messages.queueAnswer(IDNO);
    // Industry 0002 is to become 0005, which exists. After a No, Update returns false and nothing
    // is written, not even the new name.
    EXPECT_FALSE(industry.Update(QStringLiteral("0002")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].text, QStringLiteral("要将用电类别<0002>与<0005>合并吗？"));
    // No is the preset button, so confirming the box without reading it does not merge two codes,
    // a step that could not be undone by changing the code back.
    EXPECT_EQ(messages.requests()[0].defaultAnswer, int(IDNO));
    EXPECT_EQ(industries(), before);

    messages.queueAnswer(IDYES);
    EXPECT_TRUE(industry.Update(QStringLiteral("0002")));
    // The row 0002 is gone and its references now say 0005: customers 000001 and 000003 moved
    // over, 000002 was there already. Afterwards nothing tells the moved ones from the others.
    EXPECT_EQ(industries(), QStringLiteral("0005 | 0005 0005 0005 | 0005 | 0005 | 0005"));
    // A merge drops the name typed into the record, here 改名, whereas a change to a free code
    // stores it.
    EXPECT_EQ(text(QStringLiteral("Select NA From UserClass")), QStringLiteral("商业")) << "the kept row's own name";

    messages.queueAnswer(IDYES);
    EXPECT_TRUE(Make<CElPriceCl>(QStringLiteral("02")).Update(QStringLiteral("01")));
    EXPECT_EQ(column(QStringLiteral("Select KNO From ElPriceCl")), QStringLiteral("02"));
    // ElPrice, DLDFPer and Dlrpt3 hold one row each with tariff category 01. All three turn into
    // 02, and the columns put together without a separator read 020202.
    EXPECT_EQ(column(QStringLiteral("Select KNO From ElPrice")) + column(QStringLiteral("Select DJCL From DLDFPer"))
                  + column(QStringLiteral("Select KNO From Dlrpt3")),
              QStringLiteral("020202"));
    // Customer 000003 has no tariff category. His empty value must survive the merge, which is why
    // the expected text ends in a blank.
    EXPECT_EQ(column(QStringLiteral("Select DJCL0 From UserInfo Order By HO")), QStringLiteral("02 02 "));
}

TEST_F(CodeTablesDb, AChangeThatFailsHalfWayChangesNothing)
{
    // The last table of the branch cascade, and the last of the merge's.
    exec(QStringLiteral("Drop Table Dlrpt3"));
    // The last group is cut off because it would read Dlrpt3, which no longer exists. The eleven
    // groups before it are the tables that the cascade could already have changed when it reaches
    // the missing one.
    const QString before = codes().section(QStringLiteral(" | "), 0, -2);
    EXPECT_FALSE(Make<CDlco>(QStringLiteral("03")).Update(QStringLiteral("01")));
    EXPECT_EQ(codes().section(QStringLiteral(" | "), 0, -2), before);
    EXPECT_TRUE(messages.texts().join(u'\n').contains(QStringLiteral("Dlrpt3"))) << "the statement error box";

    exec(QStringLiteral("Drop Table Dlrpt1"));
    // The merge has to be accepted, or Update would return false at the question and the cascade
    // would not be tested at all.
    messages.queueAnswer(IDYES);
    EXPECT_FALSE(Make<CUserClass>(QStringLiteral("0005")).Update(QStringLiteral("0002")));
    // Two columns are read directly, since industries() would also query the dropped Dlrpt1. Both
    // codes are still there and the customers keep theirs, so the statements before the failure
    // were taken back.
    EXPECT_EQ(column(QStringLiteral("Select KNO From UserClass Order By KNO")), QStringLiteral("0002 0005"));
    EXPECT_EQ(column(QStringLiteral("Select UO From UserInfo Order By HO")), QStringLiteral("0002 0005 0002"));
}

TEST_F(CodeTablesDb, TheNextCodeFollowsTheGreatestWithinItsWidth)
{
    EXPECT_EQ(CDlco().NextCode(), QStringLiteral("03"));
    EXPECT_EQ(CUserClass().NextCode(), QStringLiteral("0006"));
    EXPECT_EQ(CElPriceCl().NextCode(), QStringLiteral("03"));
    // The greatest code below the prefix counts and gaps are not filled: with 0101001 and 0101007
    // present the next is 0101008, not 0101002. An office without card books, such as 0301, starts
    // at 001.
    EXPECT_EQ(CKBook().NextCode(QStringLiteral("0101")), QStringLiteral("0101008"));
    EXPECT_EQ(CKBook().NextCode(QStringLiteral("0301")), QStringLiteral("0301001"));
    exec(QStringLiteral("Insert Into ElPriceCl Values('99','最大')"));
    // 99 plus 1 gives 100, and the two right-most digits are 00. The result is the proposal for a
    // code and may be less than the codes in use.
    EXPECT_EQ(CElPriceCl().NextCode(), QStringLiteral("00")) << "the cut keeps the right-most digits";
    // An office's code is taken only under a branch company that exists.
    EXPECT_EQ(CDepart().NextCode(), QStringLiteral("0202"));
    exec(QStringLiteral("Insert Into Depart Values('0299','营业九','')"));
    // 0299 plus 1 gives 0300, which would lie below branch 03. The search then falls back to
    // branch 01, whose greatest office is 0101, and proposes 0102.
    EXPECT_EQ(CDepart().NextCode(), QStringLiteral("0102")) << "no branch company 03: the first one's next";
    exec(QStringLiteral("Delete From Depart"));
    EXPECT_EQ(CDepart().NextCode(), QStringLiteral("0101")) << "the first office of the first branch company";
    exec(QStringLiteral("Delete From Dlco"));
    EXPECT_EQ(CDepart().NextCode(), QStringLiteral("0001")) << "no branch company at all";
}

TEST_F(CodeTablesDb, RowsLoadInCodeOrder)
{
    QList<CDepart> offices;
    EXPECT_EQ(CDepart::LoadAll(offices), 2);
    EXPECT_EQ(offices[1].KNO + offices[1].NA + offices[1].ADR, QStringLiteral("0201营业二地址二"));
    QList<CKBook> books;
    EXPECT_EQ(CKBook::LoadByPrefix(QStringLiteral("0101"), books), 2);
    // The record is filled beforehand so that a failed Load can be seen to leave it alone: x and y
    // must still be there after 0009 is not found.
    CUserClass unchanged = Make<CUserClass>(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_FALSE(unchanged.Load(QStringLiteral("0009")));
    EXPECT_EQ(unchanged.KNO + unchanged.NA, QStringLiteral("xy"));
    QComboBox combo;
    // The old entry must be gone after FillCombo. Otherwise it would still be item 0, where office
    // 0101 is expected.
    combo.addItem(QStringLiteral("旧"));
    EXPECT_EQ(CDepart::FillCombo(&combo), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("0101 营业一"));

    exec(QStringLiteral("Insert Into Dnb(KNO,NA,ZL,XL,L0,L1) Values('02','三相',6,2,5,20)"));
    QList<CDnb> models = {CDnb()};
    EXPECT_EQ(CDnb::LoadAll(models), 1) << "emptied first";
    CDnb model;
    model.FindInArray(QStringLiteral("02"), models);
    // Three fields are checked in one number: 6 * 1000 + 2 * 100 + 20 = 6220.
    EXPECT_EQ(model.ZL * 1000 + model.XL * 100 + model.L1, 6220);
    model.FindInArray(QStringLiteral("03"), models);
    EXPECT_EQ(model.NA, QStringLiteral("三相")) << "a missing code leaves the record";
}

// Codes and names go to the statements as they were typed: quotes,
// backslashes, LIKE's wildcards and its escape character are data.
TEST_F(CodeTablesDb, AwkwardTextsAreStoredFoundAndCarriedOverAsTyped)
{
    const struct
    {
        const char *code; // an industry code, at most 4 characters
        const char *name;
    } cases[] = {{"0'2", "O'Neil's"}, {"0\\2", "a\\b\\"}, {"0%", "50%"}, {"0_2", "a_b"}, {"0!2", "!'!"},
                 {"零二", "电价'类别"}};
    const QString original = industries();
    for (const auto &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        const QString name = QString::fromUtf8(c.name);
        // Industry 0002 and its references take the code, then give it back.
        ASSERT_TRUE(Make<CUserClass>(code, name).Update(QStringLiteral("0002"))) << c.code;
        CUserClass loaded;
        ASSERT_TRUE(loaded.Load(code)) << c.code;
        EXPECT_EQ(loaded.NA, name) << c.code;
        // The code is bound as a parameter, so this check does not depend on the quoting it is
        // meant to test. UserInfo has two matching customers and the other tables one, hence at
        // least 1.
        for (const char *table : {"UserInfo", "DLDF", "DLDFPer"})
            EXPECT_GE(ReadLong(db(), QStringLiteral("Select Count(*) From %1 Where UO=?").arg(QLatin1String(table)),
                                 {code}),
                      1)
                << table << ' ' << c.code;
        ASSERT_TRUE(Make<CUserClass>(QStringLiteral("0002"), QStringLiteral("工业")).Update(code)) << c.code;
        // Shows that no other code was caught on the way back. If 0% were read as a pattern,
        // industry 0005 of customer 000002 would match it too and end up as 0002.
        EXPECT_EQ(industries(), original) << c.code;

        // The references were given back to 0002 above, so this new row is unused and Delete may
        // remove it.
        ASSERT_TRUE(Make<CUserClass>(code, name).Insert()) << c.code;
        ASSERT_TRUE(loaded.Load(code)) << c.code;
        EXPECT_EQ(loaded.NA, name) << c.code;
        EXPECT_TRUE(loaded.Delete(code)) << c.code;
        EXPECT_FALSE(loaded.Load(code)) << c.code;
    }

    // A card-book prefix holding a wildcard finds its own codes only.
    execAll({"Insert Into KBook Values('01_1','甲')", "Insert Into KBook Values('01%1','乙')",
             "Insert Into KBook Values('01!1','丙')"});
    for (const char *prefix : {"01_", "01%", "01!"}) {
        QList<CKBook> books;
        // Read as a pattern, 01_ would match all three new books and those of office 0101 as well.
        // Taken literally, each prefix has exactly one book.
        EXPECT_EQ(CKBook::LoadByPrefix(QLatin1String(prefix), books), 1) << prefix;
        // value(0) gives a default record when the list is empty, so a failed search shows up as a
        // failed comparison and does not read past the end.
        EXPECT_EQ(books.value(0).KNO, QLatin1String(prefix) + u'1');
    }
}

TEST_F(CodeTablesDb, RunnersSliceByCardBookOrCustomerPrefix)
{
    // The statement has no Where of its own; the runner limits it to one card book after another.
    // The next call passes a statement that already has a condition, and both must hold: customer
    // 000002 alone changes to y.
    EXPECT_TRUE(ExecPerCardBook(QStringLiteral("Update UserInfo Set HA='x'"), db()));
    EXPECT_EQ(column(QStringLiteral("Select HA From UserInfo Order By HO")), QStringLiteral("x x "))
        << "a customer of an unlisted card book is in no slice";
    EXPECT_TRUE(ExecPerCardBook(QStringLiteral("Update UserInfo Set HA='y' Where HO='000002'"), db()));
    EXPECT_EQ(column(QStringLiteral("Select HA From UserInfo Order By HO")), QStringLiteral("x y "));
    // This runner wants a statement ending in Where, to which it adds its condition. It does not
    // go by card books, so customer 000003 is reached too.
    EXPECT_TRUE(ExecPerAccountPrefix(QStringLiteral("Update UserInfo Set HA='z' Where")));
    EXPECT_EQ(column(QStringLiteral("Select HA From UserInfo Order By HO")), QStringLiteral("z z z"));

    exec(QStringLiteral("Delete From KBook"));
    // Without card books there are no slices: both runners report success although no statement
    // touched a row. A true result therefore does not mean that anything was updated.
    EXPECT_TRUE(ExecPerCardBookNoWait(QStringLiteral("Update UserInfo Set HA='w' Where"), QString()));
    EXPECT_TRUE(ExecPerCardBook(QStringLiteral("Update UserInfo Set HA='w'"), db()));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From UserInfo Where HA='w'")), 0);
    EXPECT_FALSE(ExecPerAccountPrefix(QStringLiteral("Update NoTable Set HA='v' Where")));
    EXPECT_EQ(messages.count(), 1);
}

} // namespace
