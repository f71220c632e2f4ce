// The periods of the versioned tables: the period valid in a month, a new
// period started as a copy of the latest (the network's also splitting the
// customers' versions), the latest moved or deleted with its rows, each as
// a whole; and the period dialog that drives them.
#include "DatabaseOutage.h"
#include "ElectricityFixture.h"
#include "FailedRead.h"

#include "electricity/master/network/CDirSheet.h"
#include "electricity/master/network/CTablePeriodDlg.h"
#include "electricity/master/network/CTablePeriodList.h"
#include "core/FaultHook.h"
#include "res/CommandIds.h"
#include "sql/SqlLockWait.h"

#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>

#include <functional>

namespace {

// These are values of DirSheet's Cl column, the first one in the positional Inserts below; they
// have to agree with those rows.
constexpr int kNetwork = 0;
constexpr int kPrices = 2;

// Operator 101 may change the network's and the tariffs' periods. Tariffs:
// periods 202401 (by 101) and 202405 (by 101) with their rows; network:
// period 202401 with two nodes and a customer whose version began then.
class PeriodsDb : public ElectricityFixture
{
protected:
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        grant(QStringLiteral("101"), {QStringLiteral("0051"), QStringLiteral("1002")});
        // The two tariff periods differ in size, one row against two, so a copy shows which period
        // it was taken from.
        execAll({"Insert Into DirSheet Values('2','202401','101')",
                 "Insert Into DirSheet Values('2','202405','101')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.4')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202405','01','0','0.5')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202405','02','0','0.6')",
                 "Insert Into DirSheet Values('0','202401','101')",
                 "Insert Into Elnet(T,KNO,NA) Values('202401','01','变电站')",
                 "Insert Into Elnet(T,KNO,NA) Values('202401','0102','线路')",
                 "Insert Into UserInfo(BCl,HO,WO,BState,T0,T1) Values(0,'000001','0102','1','202401','')"});
        // The tests compare the complete list of messages, so whatever the setup reported must not
        // remain in it.
        messages.clear();
    }

    // The month and operator a period is to have. The kind is no part of it and goes to each call
    // separately.
    static CDirSheet Period(const char *month, const char *operatorCode = "101")
    {
        CDirSheet period;
        period.T = QLatin1String(month);
        period.OPNO = QLatin1String(operatorCode);
        return period;
    }
    QString periods(int kind) const
    {
        return column(QStringLiteral("Select T From DirSheet Where Cl='%1' Order By T").arg(kind));
    }
    // Each word is a period followed by its row's code: 20240502 is category 02 of period 202405.
    QString prices() const { return column(QStringLiteral("Select T||KNO From ElPrice Order By T,KNO")); }
    QString network() const { return column(QStringLiteral("Select T||KNO From Elnet Order By T,KNO")); }
    // Each word is the customer, the state and the first month of one version: 0000016202401 is
    // customer 000001 in state 6 from 202401.
    QString customers() const { return column(QStringLiteral("Select HO||BState||T0 From UserInfo Order By BCl")); }
};

// A month before the first period has none, a month between two takes the earlier (202404 gives
// 202401), and an empty month takes the latest. Kind 3 has no rows at all, so even December finds
// nothing.
TEST_F(PeriodsDb, TheValidPeriodIsTheLastThatBeganByTheMonth)
{
    const struct
    {
        int kind;
        const char *month;
        const char *period; // empty: none
    } cases[] = {{kPrices, "202312", ""},       {kPrices, "202401", "202401"}, {kPrices, "202404", "202401"},
                 {kPrices, "202405", "202405"}, {kPrices, "202412", "202405"}, {kPrices, "", "202405"},
                 {3, "202412", ""}};
    for (const auto &c : cases) {
        // The marker shows that a search without a result leaves the object as it was.
        CDirSheet period = Period("keep");
        const bool found = period.LoadForMonth(c.kind, QLatin1String(c.month)).value();
        EXPECT_EQ(found ? period.T : QString(), QLatin1String(c.period)) << c.kind << ' ' << c.month;
        if (!found) {
            EXPECT_EQ(period.T, QStringLiteral("keep"));
        }
    }
}

TEST_F(PeriodsDb, ANewPeriodComesLastAndStartsAsACopyOfTheLatest)
{
    // A new period must come after the latest, 202405: the same month and the earlier 202403 get
    // the same refusal. 202501 is later but falls outside the database's year.
    const struct
    {
        const char *month;
        const char *refusal;
    } refused[] = {{"202405", "此对象作用期内已有该对象，不能增加此对象！"},
                   {"202403", "此对象作用期内已有该对象，不能增加此对象！"},
                   {"202501", "不能增加非本年度对象！"}};
    for (const auto &r : refused) {
        messages.clear();
        EXPECT_FALSE(Period(r.month).InsertWithRows(kPrices)) << r.month;
        EXPECT_EQ(messages.texts().join(u'\n').toStdString(), r.refusal) << r.month;
    }
    EXPECT_EQ(periods(kPrices), QStringLiteral("202401 202405"));

    ASSERT_TRUE(Period("202408").InsertWithRows(kPrices));
    EXPECT_EQ(periods(kPrices), QStringLiteral("202401 202405 202408"));
    // The new period has two rows, so it was copied from 202405 and not from 202401, which has
    // one.
    EXPECT_EQ(prices(), QStringLiteral("20240101 20240501 20240502 20240801 20240802"));
}

TEST_F(PeriodsDb, FeesOrCustomersFromTheMonthOnAreConfirmedFirst)
{
    // This fee record lies after the new period's first month, 202408, so the new tariffs would
    // apply to a month already calculated. That calls for a question, and the queued No must leave
    // both the directory and the rows alone.
    exec(QStringLiteral("Insert Into DLDF(HO,MT) Values('000001','202409')"));
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(Period("202408").InsertWithRows(kPrices));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("源、目标月份间已有电量电费记录,还要增加吗?！")});
    EXPECT_EQ(periods(kPrices), QStringLiteral("202401 202405"));
    EXPECT_EQ(prices(), QStringLiteral("20240101 20240501 20240502"));
}

TEST_F(PeriodsDb, ANewNetworkPeriodSplitsTheCustomersOrNothingHappens)
{
    // The split leaves the old version with its first month 202401 but in state 6, and adds a
    // version in state 1 that begins with the new period.
    ASSERT_TRUE(Period("202406").InsertWithRows(kNetwork));
    EXPECT_EQ(network(), QStringLiteral("20240101 2024010102 20240601 2024060102"));
    EXPECT_EQ(customers(), QStringLiteral("0000016202401 0000011202406"));

    // A node that cannot be copied: no period, no split, no rows.
    failInsertsOf(QStringLiteral("Elnet"), QStringLiteral("KNO"), QStringLiteral("0102"));
    messages.clear();
    // The copy breaks at node 0102. The directory entry, the split and any node already copied
    // have to be undone together, otherwise customers would have versions for a period that does
    // not exist.
    EXPECT_FALSE(Period("202409").InsertWithRows(kNetwork));
    EXPECT_EQ(periods(kNetwork), QStringLiteral("202401 202406"));
    EXPECT_EQ(network(), QStringLiteral("20240101 2024010102 20240601 2024060102"));
    EXPECT_EQ(customers(), QStringLiteral("0000016202401 0000011202406"));
    EXPECT_EQ(messages.count(), 1) << "the statement error box";
}

TEST_F(PeriodsDb, TheLatestPeriodMovesWithItsRows)
{
    // The answer is queued ahead because the box appears inside Update. The fee record of 202406
    // lies between the old month 202405 and the new month 202407, which is what raises the
    // question.
    messages.queueAnswer(IDNO);
    exec(QStringLiteral("Insert Into DLDF(HO,MT) Values('000001','202406')"));
    EXPECT_FALSE(Period("202407").Update(kPrices, QStringLiteral("202405")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("源、目标月份间已有电量电费记录,还要修改吗?！")});

    messages.clear();
    // The object holds the new month and the argument names the period to move. 202401 is already
    // taken by the period before it, so the move is refused and not put to the user.
    EXPECT_FALSE(Period("202401").Update(kPrices, QStringLiteral("202405")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("目标月份后已该对象，不能从中插入此对象！")});
    EXPECT_EQ(periods(kPrices), QStringLiteral("202401 202405"));

    // The same move as the first one, with the fee record still stored. No answer is queued this
    // time, and the recorder's own answer lets it pass.
    ASSERT_TRUE(Period("202407").Update(kPrices, QStringLiteral("202405")));
    EXPECT_EQ(periods(kPrices), QStringLiteral("202401 202407"));
    EXPECT_EQ(prices(), QStringLiteral("20240101 20240701 20240702"));
}

TEST_F(PeriodsDb, OnlyItsOwnOperatorDeletesAPeriodWithoutLaterData)
{
    // Only the network's period changes hands, so the first refusal is about the operator while
    // the tariff deletes below get past that check.
    exec(QStringLiteral("Update DirSheet Set OPNO='102' Where Cl='0'"));
    EXPECT_FALSE(CDirSheet().Delete(kNetwork, QStringLiteral("202401")));
    EXPECT_FALSE(CDirSheet().Delete(kPrices, QStringLiteral("202501")));
    // A customer version that begins in 202406, after the period's month 202405, blocks the
    // delete. The version from 202401 does not, as the delete succeeds once this row is gone.
    exec(QStringLiteral("Insert Into UserInfo(BCl,HO,BState,T0) Values(0,'000002','1','202406')"));
    EXPECT_FALSE(CDirSheet().Delete(kPrices, QStringLiteral("202405")));
    EXPECT_EQ(messages.texts(), (QStringList{"不能删除别人处理的对象！", "非本年度对象，不能删除！",
                                             "此对象作用期内已有用户信息表审核归档，不能删除此对象！"}));
    exec(QStringLiteral("Delete From UserInfo Where HO='000002'"));
    // The kind and month come as arguments, so an empty object is enough. The tariff rows of
    // 202405 go with the directory entry.
    ASSERT_TRUE(CDirSheet().Delete(kPrices, QStringLiteral("202405")));
    EXPECT_EQ(periods(kPrices), QStringLiteral("202401"));
    EXPECT_EQ(prices(), QStringLiteral("20240101"));
}

class TablePeriodDlgDb : public PeriodsDb
{
protected:
    // Deselects all the other rows too, so the commands are judged for a single selected period
    // whatever InitDialog selected.
    void select(CTablePeriodList *list, int row)
    {
        for (int item = 0; item < list->GetItemCount(); ++item)
            list->SetItemSelected(item, item == row);
    }
    // One digit per command in the order of the loop, so a failed comparison shows at once which
    // command differs: 11100 is new, open and modify without delete and paste.
    QString enabled(CTablePeriodList *list)
    {
        QString states;
        for (int id : {Cmd::New, Cmd::Open, Cmd::Modify, Cmd::Delete, Cmd::EditPaste})
            states += list->IsCommandEnabled(id) ? u'1' : u'0';
        return states;
    }
};

TEST_F(TablePeriodDlgDb, OnlyTheLatestOwnPeriodCanBeChanged)
{
    // Gives kind 3 its single period, the case in which modifying is allowed but deleting is not.
    exec(QStringLiteral("Insert Into DirSheet Values('3','202401','101')"));
    struct Case
    {
        const char *what;
        int kind;
        int row;
        const char *enabled; // new, open, modify, delete, paste
    } cases[] = {
        {"the only period", 3, 0, "11100"},
        {"the first of two", kPrices, 0, "11000"},
        {"the last of two", kPrices, 1, "11110"},
    };
    grant(QStringLiteral("101"), {QStringLiteral("1003")});
    for (const Case &c : cases) {
        CTablePeriodDlg dialog(c.kind, 0, QString());
        dialog.InitDialog();
        select(dialog.List(), c.row);
        EXPECT_EQ(enabled(dialog.List()).toStdString(), c.enabled) << c.what;
    }
    // The latest tariff period now belongs to operator 102. It loses modify and delete, and the
    // label editor has to refuse as well, since editing can be started without the command.
    exec(QStringLiteral("Update DirSheet Set OPNO='102' Where T='202405'"));
    CTablePeriodDlg dialog(kPrices, 0, QString());
    dialog.InitDialog();
    select(dialog.List(), 1);
    EXPECT_EQ(enabled(dialog.List()), QStringLiteral("11000")) << "another operator's period";
    EXPECT_FALSE(dialog.List()->BeginLabelEdit(1, QStringLiteral("202406")));
}

TEST_F(TablePeriodDlgDb, ANewRowTakesAMonthOfTheYearOrDisappears)
{
    // The month given here is the one selected at the start: 202405 is row 1 of the two.
    CTablePeriodDlg dialog(kPrices, 0, QStringLiteral("202405"));
    dialog.InitDialog();
    dialog.resize(360, 300);
    dialog.show();
    QCoreApplication::processEvents();
    CTablePeriodList *list = dialog.List();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("电价表目录"));
    EXPECT_EQ(list->GetSelectedItem(), 1);

    list->OnAdd();
    ASSERT_TRUE(list->LabelEditor());
    // The proposal is today's month, whatever year the database holds, so the test types its own
    // months over it.
    EXPECT_EQ(list->LabelEditor()->text(), QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    list->LabelEditor()->setText(QStringLiteral("202413"));
    // Month 13 is refused before any question is asked, and the row that OnAdd had inserted for
    // typing is taken away again.
    list->EndLabelEdit(true);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("时间不合适！")});
    EXPECT_EQ(list->GetItemCount(), 2);

    messages.clear();
    list->OnAdd();
    list->LabelEditor()->setText(QStringLiteral("202410"));
    // The picture is only for looking at; no expectation depends on it.
    dialog.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/TablePeriodDlg.png"));
    list->EndLabelEdit(true);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("真的要启用一个新对象吗?")});
    ASSERT_EQ(list->GetItemCount(), 3);
    // The month and the operator columns read together: 202410 and 101, the operator at work.
    EXPECT_EQ(list->GetItemText(2, 0) + list->GetItemText(2, 1), QStringLiteral("202410101"));
    EXPECT_EQ(prices(), QStringLiteral("20240101 20240501 20240502 20241001 20241002"));
}

TEST_F(TablePeriodDlgDb, CancelAfterTheShownPeriodWentChoosesTheLatest)
{
    CTablePeriodDlg dialog(kPrices, 1, QStringLiteral("202405"));
    dialog.InitDialog();
    select(dialog.List(), 1);
    dialog.List()->OnDelete();
    EXPECT_EQ(periods(kPrices), QStringLiteral("202401"));
    EXPECT_EQ(dialog.List()->GetItemCount(), 1);
    // The caller still shows 202405, which no longer exists. Cancel therefore closes as accepted
    // and hands over the latest period left, so that the caller changes to it.
    dialog.OnCancel();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.Result().T, QStringLiteral("202401"));

    // Here the shown period still exists, so Cancel is an ordinary cancel.
    CTablePeriodDlg picker(kPrices, 1, QStringLiteral("202401"));
    picker.InitDialog();
    picker.OnCancel();
    EXPECT_EQ(picker.result(), int(QDialog::Rejected));
}

// A shown period whose read fails is no period that went: Cancel closes
// after the read's one message and chooses no other.
TEST_F(TablePeriodDlgDb, CancelAfterAFailedReadOfTheShownPeriodChoosesNothing)
{
    CTablePeriodDlg picker(kPrices, 1, QStringLiteral("202401"));
    picker.InitDialog();
    messages.clear();
    {
        // Makes reads of the directory fail, and only within this block: InitDialog has already
        // filled the list, and the checks below run with reads working again.
        FailedRead failed(source, db()->engine(), kYear, QStringLiteral("From DirSheet Where"));
        picker.OnCancel();
        // Proves that Cancel did run into the failing read; without this the test could pass with
        // nothing having failed.
        EXPECT_TRUE(failed.Failed());
    }
    EXPECT_EQ(picker.result(), int(QDialog::Rejected));
    EXPECT_EQ(picker.Result().T, QStringLiteral("202401"));
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.first().startsWith(FailedRead::Notice())) << texts.first().toStdString();
}

// Another workstation writes the periods' directory at each box the list
// shows, giving its wait up at once: whether it could.
class WriteAtEachBox final : public MessageBoxService, public SqlLockWait
{
public:
    // The current service is remembered before this one takes its place, since show passes each
    // box on to it.
    WriteAtEachBox(const TestDataSource &source, const QString &year)
        : other(source.connect(year)), m_previous(MessageBoxService::current())
    {
        MessageBoxService::install(this);
        SqlLockWait::install(this);
    }
    // Both hooks are global and point at this object, so they have to be gone before it is. The
    // lock wait is reset to none, not to a previous one.
    ~WriteAtEachBox() override
    {
        SqlLockWait::install(nullptr);
        MessageBoxService::install(m_previous);
    }

    int show(const MessageRequest &request) override
    {
        // The update changes no value but needs the write lock; on SQLite that is the lock of the
        // whole file, even if no row matches. If it fails, the list was still holding the year,
        // and the box's text is noted.
        if (!other->exec(QStringLiteral("Update DirSheet Set OPNO=OPNO Where Cl='5'")))
            waited << request.text;
        return m_previous->show(request);
    }
    // Giving up at once is necessary: the lock's holder is the same thread, busy showing this box,
    // and could not let go while the write waited.
    bool waiting(std::chrono::milliseconds) override { return false; }
    void over() override {}

    // Public because the test also adds its periods through this connection.
    std::unique_ptr<SqlEngine> other;
    // The boxes at which the write waited.
    QStringList waited;

private:
    MessageBoxService *m_previous;
};

// Another workstation adds a period just before the first read of the fee
// records: after the list's checks, before its transaction.
class PeriodAddedMeanwhile final : public FaultHook
{
public:
    // The connection is borrowed and must outlive this object. An empty month means that nothing
    // is added.
    PeriodAddedMeanwhile(SqlEngine *other, const char *month) : m_other(other), m_month(QLatin1String(month))
    {
        FaultHook::install(this);
    }
    ~PeriodAddedMeanwhile() override { FaultHook::install(nullptr); }

    Answer reached(const char *) override { return TakeStep; }
    Answer reading(const void *, const QString &sql) override
    {
        // The comparison is case-sensitive, so reads written with DLDF do not set it off.
        if (!m_month.isEmpty() && sql.contains(QLatin1String("From DlDf"))) {
            // The exchange empties the month before the statement runs, so the period is added
            // once however many reads follow. It belongs to operator 102, by which the test
            // removes it again.
            EXPECT_TRUE(m_other->exec(QStringLiteral("Insert Into DirSheet Values('2',?,'102')"),
                                      {std::exchange(m_month, {})}));
        }
        return TakeStep;
    }

private:
    SqlEngine *m_other;
    QString m_month;
};

// The list's refusals decided under the directory's lock show once the
// lock is let go: another workstation writes the year meanwhile (on SQLite
// the refusal held the whole year file).
TEST_F(TablePeriodDlgDb, ARefusalShowsOnceTheDirectoryIsFreeAgain)
{
    // In the last two cases the month passes the list's own check against 202405 and is refused
    // only because of the period added afterwards: 202408 against 202410, and 202407 against
    // 202409.
    const struct
    {
        const char *what;
        const char *meanwhile; // a later period another workstation adds
        std::function<void(CTablePeriodList *)> act;
        const char *refusal;
    } cases[] = {
        {"a delete of a period with customer versions from its month on", "",
         [](CTablePeriodList *list) { list->OnDelete(); }, "此对象作用期内已有用户信息表审核归档，不能删除此对象！"},
        {"a new period", "202410",
         [](CTablePeriodList *list) {
             list->OnAdd();
             list->LabelEditor()->setText(QStringLiteral("202408"));
             list->EndLabelEdit(true);
         },
         "此对象作用期内已有该对象，不能增加此对象！"},
        {"a move of the latest period", "202409",
         [](CTablePeriodList *list) {
             ASSERT_TRUE(list->BeginLabelEdit(1, QStringLiteral("202405")));
             list->LabelEditor()->setText(QStringLiteral("202407"));
             list->EndLabelEdit(true);
         },
         "目标月份后已该对象，不能从中插入此对象！"},
    };
    // Blocks the delete in the first case, since it begins after 202405. It stays for the other
    // cases, where it may raise a question before the refusal.
    exec(QStringLiteral("Insert Into UserInfo(BCl,HO,BState,T0) Values(0,'000002','1','202406')"));
    WriteAtEachBox boxes(source, kYear);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CTablePeriodDlg dialog(kPrices, 0, QStringLiteral("202405"));
        dialog.InitDialog();
        select(dialog.List(), 1);
        messages.clear();
        {
            // The block removes the hook as soon as the action is over, before the checks below
            // read the database.
            PeriodAddedMeanwhile added(boxes.other.get(), c.meanwhile);
            c.act(dialog.List());
        }
        // Only the last message counts, because confirmations may come before the refusal. With no
        // message at all, value() gives an empty string and the comparison fails without a crash.
        EXPECT_EQ(messages.texts().value(messages.count() - 1), QString::fromUtf8(c.refusal))
            << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.waited, QStringList()) << "the year held at a box";
        // The refused action must leave the tariff periods as they were, plus the one the other
        // workstation added: 202401 202405 202410 in the second case.
        const QString added = *c.meanwhile ? QStringLiteral(" ") + QLatin1String(c.meanwhile) : QString();
        EXPECT_EQ(periods(kPrices), QStringLiteral("202401 202405") + added);
        // Takes away the added period, so that the next case again starts with 202405 as the
        // latest.
        exec(QStringLiteral("Delete From DirSheet Where OPNO='102'"));
        boxes.waited.clear();
        EndOfAction();
    }
}

} // namespace
