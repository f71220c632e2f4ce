// The year-end carry-over: the earlier year it carries from, the items of
// all modules in one list, and the modules asked to carry the selected
// ones.
#include "AdminFixture.h"
#include "DatabaseOutage.h"
#include "WindowTextFit.h"
#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "res/CommandIds.h"
#include "shell/admin/CTransferItemList.h"
#include "shell/admin/CYearEndTransferDlg.h"
#include "toolkit/lists/CListItemModel.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The last four digits are the year, and what stands before them must be the same in a database to
// carry from.
const QString kTransferYear = QStringLiteral("wxp00012015");

class YearEndTransferDb : public AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        openYear(kTransferYear, 2015);
        // An item has a code, a name and the tables it fills, parted by blanks. Code 105 names two
        // tables, and the tests expect it to count as held when only the second has a row.
        app.electricity->items = {{1, QStringLiteral("用户信息"), QStringLiteral("DLLOG")},
                                  {105, QStringLiteral("公共代码"), QStringLiteral("DLLOG  BBLOG")}};
        // The tests expect 205 to be left out of the dialog's list, where the electricity module's
        // 105 already stands.
        app.report->items = {{5, QStringLiteral("报表表样"), QStringLiteral("BBLOG")},
                             {205, QStringLiteral("公共代码二"), QStringLiteral("BBLOG")}};
    }

    // Connecting is enough for the database to exist; the connection itself is dropped at once.
    void yearDatabase(const QString &name) { ASSERT_TRUE(source.connect(name)); }

    // Gives each row as its text and the number of its picture, such as "公共代码/1", where 1 stands
    // for an item the open year holds rows of and 0 for one it does not.
    static QStringList rows(const CTransferItemList *list)
    {
        QStringList texts;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const QModelIndex index = list->CurrentView()->model()->index(row, 0);
            texts << list->GetItemText(row, 0) + u'/' + index.data(CListItemModel::ImageRole).toString();
        }
        return texts;
    }

    static QString label(const CTqDlg &dialog, int id) { return FindControlAs<QLabel>(&dialog, id)->text(); }
};

TEST_F(YearEndTransferDb, TheSourceIsTheNearestEarlierYearAtMostTenYearsBack)
{
    // Only the open year exists at this point, so the dialog refuses with a message and does not
    // wait for the operator.
    CYearEndTransferDlg alone(&app.m_accountDb);
    EXPECT_EQ(alone.DoModal(), int(QDialog::Rejected));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("无最近十年内的年度数据文件，无法结转!")});

    yearDatabase(QStringLiteral("wxp00012013"));
    yearDatabase(QStringLiteral("wxp00012012"));
    yearDatabase(QStringLiteral("wxp00022014"));
    // 2013 is nearer than 2012. The database for 2014 would be nearer still, but the part of its
    // name before the year differs.
    EXPECT_EQ(CYearEndTransferDlg::FindSourceDatabase(db(), kTransferYear), QStringLiteral("wxp00012013"));
    // Ten years is still within reach: 2025 less 10 is 2015, the latest year there. From 2026 the
    // limit is 2016, so nothing is found and the name is empty.
    EXPECT_EQ(CYearEndTransferDlg::FindSourceDatabase(db(), QStringLiteral("wxp00012025")), kTransferYear) << "ten back";
    EXPECT_EQ(CYearEndTransferDlg::FindSourceDatabase(db(), QStringLiteral("wxp00012026")), QString());
}

TEST_F(YearEndTransferDb, TheModulesItemsAreListedOnceEachWithWhetherTheOpenYearHoldsRows)
{
    yearDatabase(QStringLiteral("wxp00012014"));
    // The row must be there before InitDialog, which fills the list and picks the pictures.
    exec(kTransferYear, QStringLiteral("Insert Into BBLOG Values ('101', 'x')"));
    CYearEndTransferDlg dialog(&app.m_accountDb);
    dialog.InitDialog();
    EXPECT_EQ(label(dialog, CYearEndTransferDlg::IdUnit), QStringLiteral("测试单位"));
    EXPECT_EQ(label(dialog, CYearEndTransferDlg::IdSourceYear), QStringLiteral("2014"));
    EXPECT_EQ(label(dialog, CYearEndTransferDlg::IdTargetYear), QStringLiteral("2015"));
    EXPECT_EQ(dialog.Source()->GetDatabaseName(), QStringLiteral("wxp00012014"));
    // BBLOG has a row and DLLOG none. The first item uses DLLOG alone and gets 0; the second has
    // BBLOG among its tables, and the third uses only that one, so both get 1.
    EXPECT_EQ(rows(dialog.List()),
              (QStringList{QStringLiteral("用户信息/0"), QStringLiteral("公共代码/1"), QStringLiteral("报表表样/1")}));
    // A code joins the module's number and the item's: 14 times 1000 plus 105 gives 14105, and 3
    // times 1000 plus 5 gives 3005.
    EXPECT_EQ(dialog.ItemCodes(), (QList<int>{14001, 14105, 3005}));
    const QList<QAction *> menu = dialog.List()->GetContextMenu()->actions();
    // Stops the test here if the menu is shorter, as the entries are then reached by index. More
    // entries may follow the three.
    ASSERT_GE(menu.size(), 3);
    EXPECT_EQ(menu[0]->text(), QStringLiteral("结转"));
    EXPECT_EQ(MenuBuilder::commandOf(menu[0]), int(Cmd::Open));
    EXPECT_TRUE(menu[1]->isSeparator());
    EXPECT_EQ(MenuBuilder::commandOf(menu[2]), int(Cmd::EditSelectAll));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The pictures tell the items apart: an arrow into a blank sheet for an
// item the open year holds nothing of yet, into a filled one for an item it
// holds rows of.
TEST_F(YearEndTransferDb, TheItemsPictureShowsWhatTheOpenYearHolds)
{
    yearDatabase(QStringLiteral("wxp00012014"));
    exec(kTransferYear, QStringLiteral("Insert Into BBLOG Values ('101', 'x')"));
    CYearEndTransferDlg dialog(&app.m_accountDb);
    dialog.InitDialog();
    dialog.show();
    ASSERT_EQ(rows(dialog.List()), (QStringList{QStringLiteral("用户信息/0"), QStringLiteral("公共代码/1"),
                                                QStringLiteral("报表表样/1")}));
    // Drawing the icon at a fixed size gives images that compare by their pixels, so two pictures
    // that merely have different numbers but look alike would be found out.
    const auto picture = [&](int row) {
        const QModelIndex index = dialog.List()->CurrentView()->model()->index(row, 0);
        return index.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    };
    EXPECT_FALSE(picture(0).isNull()) << "not carried yet";
    EXPECT_FALSE(picture(1).isNull()) << "carried";
    EXPECT_NE(picture(0), picture(1));
    EXPECT_EQ(picture(1), picture(2));
    // No text in the window may be cut off at its present size.
    EXPECT_EQ(CutTexts(&dialog), QStringList{});
    SaveWindowPng(&dialog, QStringLiteral("YearEndTransferItems"));
}

TEST_F(YearEndTransferDb, CarryingOverAsksTheModulesForTheSelectedItemsAndShowsTheResult)
{
    yearDatabase(QStringLiteral("wxp00012014"));
    CYearEndTransferDlg dialog(&app.m_accountDb);
    dialog.InitDialog();
    auto *bar = FindControlAs<QProgressBar>(&dialog, CYearEndTransferDlg::IdProgress);
    QString seen;
    QString status;
    QList<int> barSteps;
    // Status text and bar are read in the middle of the work, because the dialog has cleared the
    // one and hidden the other by the time it is done.
    app.electricity->onTransfer = [&](CDatabase *from, CDatabase *to, JobProgress &progress) {
        seen = from->GetDatabaseName() + QStringLiteral(">") + to->GetDatabaseName();
        progress.setText(QStringLiteral("正在结转"));
        status = label(dialog, CYearEndTransferDlg::IdStatus);
        progress.start(4);
        progress.step();
        // The dialog is never shown in this test, so isVisible would be false throughout; isHidden
        // tells whether the bar itself was hidden. One step of four gives the values 1, 1 and 4.
        barSteps << int(!bar->isHidden()) << bar->value() << bar->maximum();
        return ExecSql(to, QStringLiteral("Insert Into DLLOG Values ('101', 'carried')")) ? TransferOutcome::Whole()
                                                                                           : TransferOutcome::Not({});
    };
    // Nothing is selected yet, so the dialog only says so and asks no module.
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("未选择结转项目！")});
    EXPECT_TRUE(app.electricity->carried.isEmpty());

    messages.clear();
    // Rows 1 and 2 are the items 105 and 5. The modules get a code split into its hundreds and the
    // rest: 105 arrives as "1:5" and 5 as "0:5".
    dialog.List()->SetItemSelected(1, true);
    dialog.List()->SetItemSelected(2, true);
    dialog.List()->OnOpen();
    EXPECT_EQ(app.electricity->carried, QStringList{QStringLiteral("1:5")});
    EXPECT_EQ(app.report->carried, QStringList{QStringLiteral("0:5")});
    EXPECT_EQ(seen, QStringLiteral("wxp00012014>") + kTransferYear);
    EXPECT_EQ(status, QStringLiteral("正在结转")) << "the module's text shows in the status line";
    EXPECT_EQ(barSteps, (QList<int>{1, 1, 4})) << "and its steps on the bar in place of the arrow";
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("结转完毕！")});
    // The first item was not selected, but its table DLLOG has just received a row, so its picture
    // changes when the list is filled again.
    EXPECT_EQ(rows(dialog.List()).first(), QStringLiteral("用户信息/1")) << "the list shows the rows carried";
    EXPECT_EQ(label(dialog, CYearEndTransferDlg::IdStatus), QString());
    EXPECT_TRUE(FindControl(&dialog, DlgId::Ok)->isEnabled());
    EXPECT_NE(dialog.result(), int(QDialog::Accepted)) << "the dialog stays open";
}

// Every selected item is carried whatever became of those before it, and
// one closing box says what each left and why, and what was carried; a
// lost connection ends the work with its own notice alone.
TEST_F(YearEndTransferDb, TheClosingBoxNamesWhatEachItemLeftAndWhatWasCarried)
{
    yearDatabase(QStringLiteral("wxp00012014"));
    const TransferOutcome refused = TransferOutcome::Not(QStringLiteral("不能结转！"));
    const TransferOutcome inPart = TransferOutcome::InPart(QStringLiteral("下列1户用户未能结转到新年度：…"));
    const TransferOutcome changed = TransferOutcome::Whole(QStringLiteral("余额有变动：…"));
    // The icon follows the gravest outcome: Stop as soon as one item is not carried, Warning when
    // one is carried in part or leaves something to settle, none when all went well. In the last
    // case no box is expected, so its icon is not compared.
    const struct
    {
        const char *what;
        TransferOutcome electricity;
        TransferOutcome report;
        bool connectionLost;
        // The electricity module has two of the three rows, so its outcome counts twice. After a
        // lost connection only its first item was asked for.
        QStringList carried; // the items asked for
        QStringList told;
        MsgIcon icon;
    } cases[] = {
        {"all carried", TransferOutcome::Whole(), TransferOutcome::Whole(), false, {"0:1", "1:5", "0:5"},
         {"结转完毕！"}, MsgIcon::None},
        {"refused items, the others carried", refused, TransferOutcome::Whole(), false, {"0:1", "1:5", "0:5"},
         {"“用户信息”没有结转：不能结转！\n\n“公共代码”没有结转：不能结转！\n\n已结转：“报表表样”。"}, MsgIcon::Stop},
        {"carried in part", inPart, TransferOutcome::Whole(), false, {"0:1", "1:5", "0:5"},
         {"“用户信息”没有全部结转：\n下列1户用户未能结转到新年度：…\n\n“公共代码”没有全部结转：\n"
          "下列1户用户未能结转到新年度：…\n\n已结转：“用户信息”（部分）、“公共代码”（部分）、“报表表样”。"},
         MsgIcon::Warning},
        {"a failure told by its statement", TransferOutcome::Whole(), TransferOutcome::Not({}), false,
         {"0:1", "1:5", "0:5"}, {"“报表表样”没有结转。\n\n已结转：“用户信息”、“公共代码”。"}, MsgIcon::Stop},
        // Both items of the electricity module say the same here.
        {"carried whole with something to settle", changed, TransferOutcome::Whole(), false, {"0:1", "1:5", "0:5"},
         {"结转完毕！\n\n余额有变动：…\n\n余额有变动：…"}, MsgIcon::Warning},
        {"something to settle beside a refusal", changed, refused, false, {"0:1", "1:5", "0:5"},
         {"“报表表样”没有结转：不能结转！\n\n余额有变动：…\n\n余额有变动：…\n\n已结转：“用户信息”、“公共代码”。"},
         MsgIcon::Stop},
        {"a lost connection", refused, TransferOutcome::Whole(), true, {"0:1"}, {}, MsgIcon::Stop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case starts with no selection and with pictures read afresh.
        CYearEndTransferDlg dialog(&app.m_accountDb);
        dialog.InitDialog();
        // The modules outlive the dialogs, so what they noted in the case before must go.
        app.electricity->carried.clear();
        app.report->carried.clear();
        app.electricity->onTransfer = [&](CDatabase *, CDatabase *, JobProgress &) {
            // Notes that the operator has been told of the lost connection already, which is why
            // the dialog adds no closing box of its own.
            if (c.connectionLost)
                ActionNotice::NoteConnectionFailureTold();
            return c.electricity;
        };
        app.report->onTransfer = [&](CDatabase *, CDatabase *, JobProgress &) { return c.report; };
        for (int row = 0; row < dialog.List()->GetItemCount(); ++row)
            dialog.List()->SetItemSelected(row, true);
        messages.clear();
        dialog.List()->OnOpen();
        // Electricity comes first here as in the list, so the joined lists also match the order of
        // the rows.
        EXPECT_EQ(app.electricity->carried + app.report->carried, c.carried);
        EXPECT_EQ(messages.texts(), c.told);
        if (!c.told.isEmpty()) {
            // The icon can be read only where a box was shown; for an empty list value(0) would
            // give a default request.
            EXPECT_EQ(messages.requests().value(0).icon, c.icon);
        }
        EXPECT_TRUE(FindControl(&dialog, DlgId::Ok)->isEnabled());
        app.report->onTransfer = nullptr;
        // Each case counts as one action of the operator, so what is noted for the action must not
        // reach into the next.
        EndOfAction();
    }
}

} // namespace
