// Supply-network nodes: the field checks, codes derived from codes, and the
// changes that move a node's subtree and what refers to it (customers, fee
// records, node summaries) as one whole: insertion, deletion with the merge
// of an only child, a new code, the copy of a subtree.
#include "ElectricityFixture.h"

#include "electricity/master/network/CElnet.h"

#include "core/FaultHook.h"
#include "sql/SqlLockWait.h"

namespace {

// Code lengths 2, 2 and 2 (the defaults). Period 202401:
//   01 ─ 0101 ─ 010101 (customer 000001, a node summary), 010102
//      └ 0102 ─ 010201 (customer 000002 from 202401; its version of 202312
//                       and its fee record of 202312 keep their code)
//   02 ─ 0201 (customer 000003, a node summary), 0202 ─ 020201
// Period 202406 holds 01, 0101 and 0201 again.
class NetworkDb : public ElectricityFixture
{
protected:
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        seed();
    }

    // Empties the tables before filling them, so a test can call it again in mid-course to get the
    // same start, whatever its earlier steps changed. It clears the recorded messages last, so
    // that shown() then holds only what the next call tells.
    void seed()
    {
        execAll({"Delete From Elnet", "Delete From UserInfo", "Delete From DLDF", "Delete From DLDFPer",
                 "Delete From Dlrpt2", "Delete From KBook", "Insert Into KBook(KNO,NA) Values('01001','卡本')"});
        for (const char *node : {"01", "0101", "010101", "010102", "0102", "010201", "02", "0201", "0202", "020201"})
            addNode("202401", node);
        for (const char *node : {"01", "0101", "0201"})
            addNode("202406", node);
        // Customer 000002 has two versions: number 0 ended in 202312, number 1 runs from 202401
        // with an empty end month. Both name node 010201, so a change to period 202401 must tell
        // them apart by month and not by code.
        addCustomer("000001", 0, "010101", "202401", "", "1");
        addCustomer("000002", 0, "010201", "202312", "202312", "6");
        addCustomer("000002", 1, "010201", "202401", "", "1");
        addCustomer("000003", 0, "0201", "202401", "", "1");
        // 000001 and 000002 each have a fee record before the period's start and one after it. The
        // earlier ones are the control: they must keep their code when the node's code changes.
        addFees("000001", "202312", "010101");
        addFees("000001", "202402", "010101");
        addFees("000002", "202312", "010201");
        addFees("000002", "202402", "010201");
        addFees("000003", "202402", "0201");
        execAll({"Insert Into Dlrpt2(KNO,MT) Values('010101','202312')",
                 "Insert Into Dlrpt2(KNO,MT) Values('0201','202402')"});
        messages.clear();
    }

    // The name and RONL are derived from the code, so a row shows where it came from after a move
    // or a copy: 010201 is named 节点010201 and gets 6 * 100 = 600. The two codes are filled in
    // first, which leaves %3 for the number.
    void addNode(const char *period, const char *code)
    {
        exec(QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('%1','%2','节点%2',%3)")
                 .arg(QLatin1String(period), QLatin1String(code))
                 .arg(qstrlen(code) * 100));
    }
    // bcl fills %1; the five texts then fill %2 to %6 in the order of the parameters. An empty t1
    // leaves the version without an end month.
    void addCustomer(const char *ho, int bcl, const char *wo, const char *t0, const char *t1, const char *state)
    {
        exec(QStringLiteral("Insert Into UserInfo(BCl,HO,KO,WO,T0,T1,BState) Values(%1,'%2','0100100','%3','%4','%5',"
                            "'%6')")
                 .arg(bcl)
                 .arg(QLatin1String(ho), QLatin1String(wo), QLatin1String(t0), QLatin1String(t1),
                      QLatin1String(state)));
    }
    // Writes the same record into both fee tables, so that a change which reaches DLDF but not
    // DLDFPer shows up in references().
    void addFees(const char *ho, const char *month, const char *wo)
    {
        for (const char *table : {"DLDF", "DLDFPer"})
            exec(QStringLiteral("Insert Into %1(HO,KO,MT,WO) Values('%2','0100100','%3','%4')")
                     .arg(QLatin1String(table), QLatin1String(ho), QLatin1String(month), QLatin1String(wo)));
    }

    // Builds the node in memory only. Depending on the call it serves as the key to look for, the
    // row to insert or the new values of a change.
    static CElnet Node(const char *period, const char *code, const char *name = "")
    {
        CElnet node;
        node.T = QLatin1String(period);
        node.KNO = QLatin1String(code);
        node.NA = QString::fromUtf8(name);
        return node;
    }

    // The period's codes in ascending order, joined by blanks as column() gives them.
    QString network(const char *period = "202401") const
    {
        return column(QStringLiteral("Select KNO From Elnet Where T='%1' Order By KNO").arg(QLatin1String(period)));
    }
    // Every code that refers to a node: customers, fee records, node
    // summaries.
    QString references() const
    {
        return column(QStringLiteral("Select HO||'/'||T0||'/'||WO From UserInfo Order By HO,BCl")) + " | "
               + column(QStringLiteral("Select HO||'/'||MT||'/'||WO From DLDF Order By HO,MT")) + " | "
               + column(QStringLiteral("Select HO||'/'||MT||'/'||WO From DLDFPer Order By HO,MT")) + " | "
               + column(QStringLiteral("Select MT||'/'||KNO From Dlrpt2 Order By MT"));
    }
    // The state compared before and after a change that must fail: the codes of both periods and
    // the four kinds of references. Names and RONL are not part of it, so a test that cares for
    // them reads them itself.
    QString everything() const { return network() + " || " + network("202406") + " || " + references(); }
    // Holds the messages since the last clear, so a test that expects one exact text clears
    // earlier ones first.
    QString shown() const { return messages.texts().join(u'\n'); }

    // What references() gives right after seed(): customers, DLDF, DLDFPer and node summaries,
    // parted by bars. Tests derive their expectation from it or compare with it directly, so it
    // has to change together with seed().
    static inline const QString kReferences =
        QStringLiteral("000001/202401/010101 000002/202312/010201 000002/202401/010201 000003/202401/0201 | "
                       "000001/202312/010101 000001/202402/010101 000002/202312/010201 000002/202402/010201 "
                       "000003/202402/0201 | "
                       "000001/202312/010101 000001/202402/010101 000002/202312/010201 000002/202402/010201 "
                       "000003/202402/0201 | "
                       "202312/010101 202402/0201");
};

TEST(Network, CodesFollowFromCodes)
{
    // With lengths 2, 2 and 2 the last level is cut off: 010203 gives 0102, that gives 01, and a
    // code of the first level has the empty code as its parent.
    EXPECT_EQ(CElnet::ParentCode(QStringLiteral("010203")), QStringLiteral("0102"));
    EXPECT_EQ(CElnet::ParentCode(QStringLiteral("0102")), QStringLiteral("01"));
    EXPECT_EQ(CElnet::ParentCode(QStringLiteral("01")), QString());

    CElnet node;
    node.T = QStringLiteral("202401");
    node.KNO = QStringLiteral("01'");
    // The quote in the code must arrive unchanged among the parameters and stay out of the SQL
    // text, which holds only question marks.
    const BoundSql where = node.BuildWhere(CElnet::ThisNode);
    EXPECT_EQ(where.text, QStringLiteral("Where T=? And KNO=?"));
    EXPECT_EQ(where.params, QVariantList({QStringLiteral("202401"), QStringLiteral("01'")}));
    node.RONL = 315;
    node.NA = QStringLiteral("北'站");
    // The order is part of the expectation, since the values are bound by position: RONL comes
    // first, then the period, the code and the name.
    EXPECT_EQ(node.GetValues(), QVariantList({315, QStringLiteral("202401"), QStringLiteral("01'"),
                                              QStringLiteral("北'站"), QString(), QString(), QString(), QString()}));
}

TEST(Network, TheCodeAndTheNameAreChecked)
{
    // In the fifth case the code has trailing blanks and the name is all blanks. The complaint is
    // about the name, so the blanks after 01 are accepted while a name of blanks counts as empty.
    // 0102030 has only digits but its 7 places fit no level.
    const struct
    {
        const char *code;
        const char *name;
        const char *message; // empty: accepted
    } cases[] = {
        {"01", "变电站", ""},
        {"010203", "变压器", ""},
        {"", "变电站", "“代码”不能为空！"},
        {"01", "", "“名称”不能为空！"},
        {"01  ", "   ", "“名称”不能为空！"},
        {"0a", "变电站", "代码 ：“0a”不合适！"},
        {"0102030", "变电站", "代码 ：“0102030”不合适！"},
        {"01", "北'站", "名称 ：“北'站”不合适！"},
        {"01", "北[站", "名称 ：“北[站”不合适！"},
    };
    for (const auto &c : cases) {
        // A new recorder for each case keeps the messages of one case out of the next.
        MessageRecorder messages;
        CElnet node;
        node.KNO = QLatin1String(c.code);
        node.NA = QString::fromUtf8(c.name);
        EXPECT_EQ(node.Validate(true), !*c.message) << c.code << ' ' << c.name;
        EXPECT_EQ(messages.texts().join(u'\n'), QString::fromUtf8(c.message)) << c.code << ' ' << c.name;
        // The verdict must be the same whichever argument is given.
        EXPECT_EQ(node.Validate(false), !*c.message);
    }
}

TEST_F(NetworkDb, NodesAreLoadedByKindAndNextCodesProposed)
{
    QList<CElnet> nodes;
    // The subtree includes the node itself: 01, 0101, 010101, 010102, 0102 and 010201 make 6. The
    // last one being 010201 shows the order by code.
    EXPECT_EQ(Node("202401", "01").LoadArray(db(), nodes, CElnet::Subtree), 6);
    EXPECT_EQ(nodes.last().KNO, QStringLiteral("010201"));
    EXPECT_EQ(nodes.last().RONL, 600);
    EXPECT_EQ(Node("202401", "01").LoadArray(db(), nodes, CElnet::Children), 2);
    // The empty code stands above the first level, so its children are 01 and 02. A node of the
    // last level, as in the next line, has none.
    EXPECT_EQ(Node("202401", "").LoadArray(db(), nodes, CElnet::Children), 2);
    EXPECT_EQ(Node("202401", "010101").LoadArray(db(), nodes, CElnet::Children), 0);

    CElnet loaded = Node("202406", "0101");
    EXPECT_EQ(loaded.Load(db(), CElnet::ThisNode), 1);
    EXPECT_EQ(loaded.NA, QStringLiteral("节点0101"));
    // A node that is not found gives 0 and leaves the object as it was, which the name "keep"
    // proves.
    CElnet missing = Node("202406", "0102", "keep");
    EXPECT_EQ(missing.Load(db(), CElnet::ThisNode), 0);
    EXPECT_EQ(missing.NA, QStringLiteral("keep"));
    EXPECT_EQ(Node("202401", "01").MaxCodeLength(db()), 6);

    // Takes the highest two-digit number under 02, so that the proposal for 02 can't be the
    // highest plus one.
    addNode("202401", "0299");
    const struct
    {
        const char *parent;
        const char *next;
    } cases[] = {{"", "03"}, {"01", "0103"}, {"0201", "020101"}, {"0202", "020202"}, {"02", "0200"}};
    // The usual proposal is the highest child plus one: 01 has 0101 and 0102, so 0103 follows;
    // 0201 has no child and starts with 020101. Under 02, where 99 is used, the free code 0200 is
    // proposed.
    for (const auto &c : cases)
        EXPECT_EQ(Node("202401", c.parent).NextCode(db()), QLatin1String(c.next)) << c.parent;
    EXPECT_EQ(Node("202406", "0201").NextCode(db()), QStringLiteral("020101"));
}

TEST_F(NetworkDb, AFirstChildTakesOverWhatReferredToItsParent)
{
    // 0201 had no child and was itself referred to by a customer, fee records and a summary. Its
    // first child takes all of these over, so the references move down to 020101. The second
    // child, 020102, must leave them there.
    ASSERT_TRUE(Node("202401", "020101", "变压器").Insert(db(), true));
    EXPECT_TRUE(Node("202401", "020102", "变压器").Insert(db(), true));
    EXPECT_EQ(network(), QStringLiteral("01 0101 010101 010102 0102 010201 02 0201 020101 020102 0202 020201"));
    EXPECT_EQ(references(),
              QStringLiteral("000001/202401/010101 000002/202312/010201 000002/202401/010201 000003/202401/020101 | "
                             "000001/202312/010101 000001/202402/010101 000002/202312/010201 000002/202402/010201 "
                             "000003/202402/020101 | "
                             "000001/202312/010101 000001/202402/010101 000002/202312/010201 000002/202402/010201 "
                             "000003/202402/020101 | "
                             "202312/010101 202402/020101"));
    EXPECT_TRUE(shown().isEmpty()) << shown().toStdString();

    // The refused duplicate must neither add a second row nor replace the existing one, hence the
    // count of 1.
    EXPECT_FALSE(Node("202401", "0101", "重复").Insert(db(), true));
    EXPECT_EQ(shown(), QStringLiteral("产生重码，不能插入！"));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Elnet Where T='202401' And KNO='0101'")), 1);
}

TEST_F(NetworkDb, AFirstChildWhoseTakeOverFailsIsNotAdded)
{
    // Makes the update of DLDFPer to the new code fail, a part of the take-over that belongs to
    // the insertion. The unchanged state afterwards shows that the new node and the other tables'
    // updates are undone with it.
    failUpdatesTo(QStringLiteral("DLDFPer"), QStringLiteral("WO"), QStringLiteral("020101"));
    const QString before = everything();
    EXPECT_FALSE(Node("202401", "020101", "变压器").Insert(db(), true));
    EXPECT_EQ(everything(), before);
}

TEST_F(NetworkDb, DeletionRemovesTheSubtreeOrMergesAnOnlyChildIntoItsParent)
{
    // 0202 goes with its child 020201, as nothing refers to either. 010201 is the only child of
    // 0102, so its references move up to the parent. 010101 and 0201 are referred to and have a
    // sibling, so there is no merge and the deletion is refused.
    const struct
    {
        const char *code;
        const char *message; // empty: deleted
        const char *network;
        const char *moved;   // the references of the code that move, "from>to"
    } cases[] = {
        {"0202", "", "01 0101 010101 010102 0102 010201 02 0201", ""},
        {"010201", "", "01 0101 010101 010102 0102 02 0201 0202 020201", "010201>0102"},
        {"010101", "“010101”已被引用，不能删除！", "", ""},
        {"0201", "“0201”已被引用，不能删除！", "", ""},
    };
    const QString whole = network();
    for (const auto &c : cases) {
        // Each case starts from the full network and without messages, as the case before may have
        // deleted nodes and moved references.
        seed();
        CElnet node = Node("202401", c.code);
        EXPECT_EQ(node.Delete(db(), true), !*c.message) << c.code;
        EXPECT_EQ(shown(), QString::fromUtf8(c.message)) << c.code;
        // A refused case has no network of its own in the table and must leave the whole one.
        EXPECT_EQ(network(), *c.network ? QLatin1String(c.network) : whole) << c.code;
        EXPECT_EQ(network("202406"), QStringLiteral("01 0101 0201")) << c.code;
        QString expected = kReferences;
        // In each entry the month stands right before the code, so replacing both together picks
        // the right ones: 202401/010201 becomes 202401/0102, while 202312/010201 matches neither
        // month and stays.
        if (*c.moved) {
            const QStringList fromTo = QString::fromLatin1(c.moved).split(u'>');
            // Only from the period's start month on.
            for (const char *month : {"202401", "202402"})
                expected.replace(QLatin1String(month) + u'/' + fromTo[0],
                                 QLatin1String(month) + u'/' + fromTo[1]);
        }
        EXPECT_EQ(references(), expected) << c.code;
    }
}

// Another workstation adds a customer to the node once the deletion has
// counted the node's customers: it waits for the deletion's lock (and gives
// up at once here), or the deletion sees the customer. No customer is left
// on a code that no node has.
TEST_F(NetworkDb, ACustomerAddedWhileTheNodeIsDeletedKeepsItsNode)
{
    // One object plays both parts: as the fault hook it sees the deletion's reads and slips the
    // insertion in between, and as the lock wait it decides what happens when that insertion meets
    // a lock.
    class CustomerAddedMeanwhile : public FaultHook, public SqlLockWait
    {
    public:
        explicit CustomerAddedMeanwhile(SqlEngine *other) : m_other(other) {}
        Answer reached(const char *) override { return TakeStep; }
        Answer reading(const void *connection, const QString &sql) override
        {
            // The read of Dlrpt2 is the chosen moment. Reads of the second connection are left out
            // so that its own work can't set the hook off again, and tried limits the attempt to
            // one.
            if (connection == m_other || tried || !sql.contains(QLatin1String("From Dlrpt2")))
                return TakeStep;
            tried = true;
            // The wait handler is replaced for this one statement and the earlier one put back, so
            // that the deletion's own lock waits are handled as before.
            SqlLockWait *const wait = SqlLockWait::current();
            SqlLockWait::install(this);
            added = m_other->exec(QStringLiteral("Insert Into UserInfo(BCl,HO,KO,WO,T0,T1,BState) "
                                                 "Values(0,'000009','0100100','020201','202401','','1')"));
            SqlLockWait::install(wait);
            return TakeStep;
        }
        // Giving up at once is necessary: the insertion runs inside the deletion's read, so the
        // deletion can't go on and release its lock until this call returns.
        bool waiting(std::chrono::milliseconds) override { return false; }
        void over() override {}

        bool tried = false;
        bool added = false;

    private:
        SqlEngine *m_other;
    };

    // A second connection to the same year database plays the other workstation; on the deletion's
    // own connection its lock would not stand in the way.
    const std::unique_ptr<SqlEngine> other = source.connect(kYear);
    CustomerAddedMeanwhile meanwhile(other.get());
    FaultHook::install(&meanwhile);
    const bool deleted = Node("202401", "0202").Delete(db(), true);
    // Taken out before the checks below read the database, and before the local object it points
    // to is gone.
    FaultHook::install(nullptr);
    // Without this the test would pass emptily if the deletion no longer read Dlrpt2 and the
    // customer were never tried.
    ASSERT_TRUE(meanwhile.tried);
    // Exactly one of the two may succeed. Both would leave a customer without a node; neither
    // would mean that the two blocked each other.
    EXPECT_NE(deleted, meanwhile.added) << shown().toStdString();
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From UserInfo Where WO Not In (Select KNO From Elnet)")), 0);
    if (meanwhile.added) {
        EXPECT_EQ(shown(), QStringLiteral("“0202”已被引用，不能删除！"));
    }
}

TEST_F(NetworkDb, TheOnlySubstationMergesOnlyWhenItHasDescendants)
{
    // Leaves 01 with the only child 0101 and its children 010101 and 010102, so that 01 is the
    // single substation of the period.
    execAll({"Delete From Elnet Where KNO Like '02%'", "Delete From UserInfo Where HO='000003'",
             "Delete From Dlrpt2 Where KNO='0201'", "Delete From Elnet Where KNO Like '0102%'"});
    CElnet substation = Node("202401", "01");
    ASSERT_TRUE(substation.Delete(db(), true)) << shown().toStdString();
    // The whole subtree moves up one level: 0101 becomes 01, and 010101 and 010102 become 0101 and
    // 0102. The references to 010101 follow to 0101.
    EXPECT_EQ(network(), QStringLiteral("01 0101 0102"));
    EXPECT_EQ(column(QStringLiteral("Select WO From UserInfo Where HO='000001'")), QStringLiteral("0101"));
    EXPECT_EQ(column(QStringLiteral("Select KNO From Dlrpt2")), QStringLiteral("0101"));

    // Now 01 is alone and the customers refer to it. With no descendant to take its place and no
    // parent to merge into, the deletion is refused.
    execAll({"Delete From Elnet Where KNO<>'01'", "Update UserInfo Set WO='01'"});
    messages.clear();
    EXPECT_FALSE(Node("202401", "01").Delete(db(), true));
    EXPECT_EQ(shown(), QStringLiteral("“01”已被引用，不能删除！"));
    EXPECT_EQ(network(), QStringLiteral("01"));
}

TEST_F(NetworkDb, AMergeThatFailsHalfWayChangesNothing)
{
    // Deleting 010201 would merge it into 0102, so the DLDF records would get the code 0102;
    // exactly that update fails.
    failUpdatesTo(QStringLiteral("DLDF"), QStringLiteral("WO"), QStringLiteral("0102"));
    const QString before = everything();
    CElnet node = Node("202401", "010201");
    EXPECT_FALSE(node.Delete(db(), true));
    // The object in memory must keep its code as well, so that it still names the row that is
    // there.
    EXPECT_EQ(node.KNO, QStringLiteral("010201"));
    EXPECT_EQ(everything(), before);
}

TEST_F(NetworkDb, ANewCodeRenumbersTheSubtreeAndEveryReferenceFromThePeriodOn)
{
    // The object holds the new code and name; the second argument of ChangeCode names the node as
    // it stands in the database.
    CElnet node = Node("202401", "03", "新变电站");
    ASSERT_TRUE(node.ChangeCode(db(), Node("202401", "01"), true)) << shown().toStdString();
    // Only the leading 01 is exchanged throughout the subtree: 010201 becomes 030201. The same
    // codes in period 202406 stay.
    EXPECT_EQ(network(), QStringLiteral("02 0201 0202 020201 03 0301 030101 030102 0302 030201"));
    EXPECT_EQ(network("202406"), QStringLiteral("01 0101 0201"));
    EXPECT_EQ(text(QStringLiteral("Select NA From Elnet Where T='202401' And KNO='03'")), QStringLiteral("新变电站"));
    // Descendants get new codes but keep their names; only the changed node takes the new name.
    EXPECT_EQ(text(QStringLiteral("Select NA From Elnet Where T='202401' And KNO='030201'")),
              QStringLiteral("节点010201"));
    // Customers and fee records move from 202401 on, so those of 202312 keep 010201 and 010101.
    // The node summary is expected to follow whatever its month: 202312/010101 becomes
    // 202312/030101.
    EXPECT_EQ(references(),
              QStringLiteral("000001/202401/030101 000002/202312/010201 000002/202401/030201 000003/202401/0201 | "
                             "000001/202312/010101 000001/202402/030101 000002/202312/010201 000002/202402/030201 "
                             "000003/202402/0201 | "
                             "000001/202312/010101 000001/202402/030101 000002/202312/010201 000002/202402/030201 "
                             "000003/202402/0201 | "
                             "202312/030101 202402/0201"));

    // Only the name: the codes stay.
    CElnet renamed = Node("202401", "0301", "改名");
    // Old and new code are equal here, and the node's own row must not count as a duplicate.
    ASSERT_TRUE(renamed.ChangeCode(db(), Node("202401", "0301"), true));
    EXPECT_EQ(text(QStringLiteral("Select NA From Elnet Where T='202401' And KNO='0301'")), QStringLiteral("改名"));
    EXPECT_EQ(network(), QStringLiteral("02 0201 0202 020201 03 0301 030101 030102 0302 030201"));
}

TEST_F(NetworkDb, ARenumberingThatFailsHalfWayChangesNothing)
{
    // 030201 is the new code of 010201, deep in the subtree, so this fails in the middle of a
    // larger change to nodes and references.
    failUpdatesTo(QStringLiteral("DLDFPer"), QStringLiteral("WO"), QStringLiteral("030201"));
    const QString before = everything();
    EXPECT_FALSE(Node("202401", "03", "新").ChangeCode(db(), Node("202401", "01"), true));
    EXPECT_EQ(everything(), before);
}

TEST_F(NetworkDb, ANewCodeIsRefusedWhenItCannotStand)
{
    // Moving 01 to 0301 would lengthen each code by two digits, and 010101 would become 03010101,
    // longer than the 6 digits of all levels. 0201 can't move to 020101, since the target lies in
    // the subtree being moved. A target in use is refused at either level.
    const struct
    {
        const char *from;
        const char *to;
        const char *message;
    } cases[] = {
        {"05", "06", "源对象“05”已不存在，不能修改！"},
        {"01", "0301", "源对象“01”修改成“0301”后代码超长，不能修改！"},
        {"0201", "020101", "目标代码“020101”在源对象“0201”之下，不能修改！"},
        {"01", "02", "目标代码“02”产生重码，不能修改！"},
        {"0101", "0102", "目标代码“0102”产生重码，不能修改！"},
        {"01", "0x", "代码 ：“0x”不合适！"},
    };
    // Taken once for all cases: each refusal must leave the data as it was, so the next case
    // starts from the same state without a new seed.
    const QString before = everything();
    for (const auto &c : cases) {
        messages.clear();
        EXPECT_FALSE(Node("202401", c.to, "新").ChangeCode(db(), Node("202401", c.from), true)) << c.to;
        EXPECT_EQ(shown(), QString::fromUtf8(c.message)) << c.to;
        EXPECT_EQ(everything(), before) << c.to;
    }
}

TEST_F(NetworkDb, ASubtreeIsCopiedUnderAnotherCodeOrBesideItself)
{
    // Into the other period, under another substation.
    CElnet copy = Node("202406", "0202");
    // The first database is the target's and the second the source's; here both are the same.
    // 0101, 010101 and 010102 arrive as 0202, 020201 and 020202.
    ASSERT_TRUE(copy.PasteTree(db(), db(), Node("202401", "0101"), true)) << shown().toStdString();
    EXPECT_EQ(network("202406"), QStringLiteral("01 0101 0201 0202 020201 020202"));
    // Name and RONL read as one text: 节点010102 followed by 600. The copy keeps the source's
    // values, and only its code is new.
    EXPECT_EQ(text(QStringLiteral("Select NA||RONL From Elnet Where T='202406' And KNO='020202'")),
              QStringLiteral("节点010102600"));

    // Onto itself: a duplicate with the next free code, prefixed once.
    CElnet twin = Node("202401", "0101");
    // Source and target are the same node, which asks for a duplicate instead of a refusal. 0102
    // is taken, so the copy becomes 0103, and the object takes on that code.
    ASSERT_TRUE(twin.PasteTree(db(), db(), Node("202401", "0101"), true));
    EXPECT_EQ(twin.KNO, QStringLiteral("0103"));
    CElnet again = Node("202401", "0103");
    ASSERT_TRUE(again.PasteTree(db(), db(), Node("202401", "0103"), true));
    EXPECT_EQ(again.KNO, QStringLiteral("0104"));
    // The length condition leaves the four nodes of the second level. 0104 is a copy of the copy
    // 0103, yet carries the prefix only once.
    EXPECT_EQ(column(QStringLiteral("Select NA From Elnet Where T='202401' And KNO Like '010%' And len(KNO)=4 "
                                    "Order By KNO")),
              QStringLiteral("节点0101 节点0102 复件：节点0101 复件：节点0101"));
    EXPECT_EQ(column(QStringLiteral("Select KNO From Elnet Where T='202401' And KNO Like '0104%' Order By KNO")),
              QStringLiteral("0104 010401 010402"));
    // Nothing referred to the copies' parents' codes: no reference moved.
    EXPECT_EQ(references(), kReferences);

    // A target that exists and is not the source itself is refused, so pasting does not overwrite
    // a node.
    EXPECT_FALSE(Node("202401", "0201").PasteTree(db(), db(), Node("202401", "0101"), true));
    EXPECT_EQ(shown(), QStringLiteral("目标对象“0201”已存在，不能覆盖！"));
    messages.clear();
    EXPECT_FALSE(Node("202401", "0203").PasteTree(db(), db(), Node("202401", "0909"), false));
    EXPECT_EQ(shown(), QStringLiteral("源对象“0909”已不存在，不能粘贴！"));
}

TEST_F(NetworkDb, ACopiedSubtreeArrivesWholeOrNotAtAll)
{
    // A code of no level among the rows (another year's code lengths).
    addNode("202401", "01011");
    // Taken after the odd row is added, so that the comparison expects it to stay.
    const QString before = everything();
    CElnet copy = Node("202406", "0202");
    // Exchanging 0101 for 0202 turns 01011 into 02021, whose 5 digits fit no level. One such row
    // refuses the whole copy, including the rows with proper codes.
    EXPECT_FALSE(copy.PasteTree(db(), db(), Node("202401", "0101"), true));
    EXPECT_EQ(shown(), QStringLiteral("代码 ：“02021”不合适！"));
    EXPECT_EQ(everything(), before);

    // The last transformer cannot be written.
    seed();
    // Fails the copy of 010102, the last of the three in order of code, so 0202 and 020201 have to
    // disappear again if they were written first.
    failInsertsOf(QStringLiteral("Elnet"), QStringLiteral("KNO"), QStringLiteral("020202"));
    const QString seeded = everything();
    EXPECT_FALSE(copy.PasteTree(db(), db(), Node("202401", "0101"), true));
    // Only the end of the message is compared, as the text before it is not fixed here.
    EXPECT_TRUE(shown().endsWith(QStringLiteral("插入失败，可能是某些字段不合要求！"))) << shown().toStdString();
    EXPECT_EQ(everything(), seeded);
}

} // namespace
