// The document windows of the main frame: each kind brings its menu and
// keys while active, a key both the window and the frame give runs the
// window's command; cascading and tiling keep every window inside the area
// with room to work; the window list finds every window; Ctrl+F6 and
// Ctrl+Shift+F6 go round the windows and Ctrl+F4 closes the active one,
// wherever the focus is.
#include "KeyPress.h"
#include "res/CommandIds.h"
#include "res/MenuResource.h"
#include "ui/MdiArrangement.h"
#include "ui/MdiChildFrame.h"
#include "ui/MdiMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// A window of a kind: its menu resource, and F12 (which the frame's own
// keys give the calculator) for a command of its own.
class KindWindow : public MdiChildFrame
{
public:
    // The window writes into the list through this pointer, so the list must outlive it; the
    // fixture closes the windows in TearDown before its own list goes.
    KindWindow(int menu, QStringList *ran) : m_menu(menu)
    {
        onCommand(Cmd::ReportCalc, [ran] { *ran << QStringLiteral("window"); });
    }
    int menuId() const override { return m_menu; }
    QList<MenuItemResource> menuPopups() const override { return FindMenuResource(m_menu)->popups; }
    QList<Accelerator> accelerators() const override
    {
        // A window without a menu brings no keys either.
        return m_menu == 0 ? QList<Accelerator>() : QList<Accelerator>{{QKeySequence(Qt::Key_F12), Cmd::ReportCalc}};
    }

private:
    int m_menu;
};

// A main frame with an edit box docked beside the document area, so that keys can be tried with
// the focus inside and outside the windows. Each test gets a fresh fixture, hence a new frame and
// an empty list of commands run.
class MdiWindows : public testing::Test
{
protected:
    void SetUp() override
    {
        frame.loadMenu(128);
        frame.installAccelerators();
        auto *dock = new QDockWidget(&frame);
        // The dock takes ownership of the box, so box is only a pointer into the frame and needs
        // no delete.
        dock->setWidget(box = new QLineEdit);
        frame.addDockWidget(Qt::LeftDockWidgetArea, dock);
        // A fixed size, large enough for the cascade and the tiles, and shown because focus and
        // key presses need a visible window.
        frame.resize(900, 700);
        frame.show();
    }
    void TearDown() override
    {
        frame.mdiArea()->closeAllSubWindows();
        // No event loop runs between the tests, so deletions posted by closing are delivered by
        // hand. The windows must be gone before the members are destroyed: ran is declared after
        // frame and so dies first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    KindWindow *open(int menu, const QString &title)
    {
        auto *window = new KindWindow(menu, &ran);
        window->setWidget(new QLabel(title));
        window->setWindowTitle(title);
        frame.mdiArea()->addSubWindow(window);
        window->activateFrame();
        return window;
    }
    // Hidden menus are skipped, so the result is what the user sees in the bar at this moment.
    QStringList titles() const
    {
        QStringList shown;
        for (QAction *action : frame.menuBar()->actions()) {
            if (action->isVisible())
                shown << action->text();
        }
        return shown;
    }
    int keysFor(const QKeySequence &keys) const
    {
        const QList<Accelerator> &active = frame.activeAccelerators();
        // Counts instead of merely finding, because a key listed twice is ambiguous and Qt then
        // runs neither command.
        return int(std::count_if(active.begin(), active.end(), [&](const Accelerator &a) { return a.keys == keys; }));
    }
    // The window list's items as the window popup shows them.
    QList<QAction *> listed(QMenu *popup) const
    {
        // Sending the signal by hand lets the popup fill its list without being opened on the
        // screen.
        emit popup->aboutToShow();
        QList<QAction *> items;
        for (QAction *action : popup->actions()) {
            // The popup's fixed commands carry data and the entries of the window list do not,
            // which is how the two are told apart.
            if (!action->isSeparator() && !action->data().isValid())
                items << action;
        }
        return items;
    }
    QMenu *windowPopup() const
    {
        for (QAction *action : frame.menuBar()->actions()) {
            // Only a visible entry counts, since the bar may hold a window popup of that title for
            // another menu, hidden for now.
            if (action->isVisible() && action->text() == QStringLiteral("窗口(&W)"))
                return action->menu();
        }
        return nullptr;
    }

    MdiMainFrame frame;
    QLineEdit *box = nullptr;
    QStringList ran;
};

TEST_F(MdiWindows, EachKindBringsItsMenuAndKeysAndTheFrameTakesItsOwnBack)
{
    const QStringList own = titles();
    KindWindow *report = open(304, QStringLiteral("月报"));
    const QStringList reportMenu = titles();
    EXPECT_EQ(reportMenu.size(), 7);
    EXPECT_EQ(keysFor(QKeySequence(Qt::Key_F12)), 1) << "a key claimed twice does nothing";
    EXPECT_EQ(keysFor(QKeySequence(Qt::CTRL | Qt::Key_N)), 1) << "the frame's keys the window leaves free";

    // F12 pressed runs the window's command, not the frame's calculator;
    // in a box beside the document windows the box has the key.
    report->widget()->setFocus();
    ASSERT_TRUE(PressKeyInWindow(&frame, Qt::Key_F12));
    EXPECT_EQ(ran, QStringList{QStringLiteral("window")});
    box->setFocus();
    ASSERT_TRUE(PressKeyInWindow(&frame, Qt::Key_F12));
    // Still one entry: the press in the box did not reach the window's command.
    EXPECT_EQ(ran.size(), 1);

    KindWindow *form = open(307, QStringLiteral("清单"));
    EXPECT_EQ(titles(), QStringList({"文件(&F)", "编辑(&E)", "窗口(&W)"}));
    // Nothing is opened or closed here; activating the other window is enough to change the menus.
    frame.mdiArea()->setActiveSubWindow(report);
    EXPECT_EQ(titles(), reportMenu);

    // A window of no menu of its own leaves the one shown.
    open(0, QStringLiteral("其他"));
    EXPECT_EQ(titles(), reportMenu);

    // The window without a menu stays open, so the last menu shown stays too. Only when the last
    // window closes does the frame put its own back.
    form->close();
    report->close();
    EXPECT_EQ(titles(), reportMenu) << "a window is still open";
    frame.mdiArea()->closeAllSubWindows();
    EXPECT_EQ(titles(), own);
    EXPECT_EQ(frame.activeAccelerators().size(), GlobalAccelerators().size());
}

TEST_F(MdiWindows, CascadeGivesEveryWindowRoomInsideTheArea)
{
    // Each window must keep two thirds of the area, so the corners share the remaining third: in
    // an area 600 high a window is at least 400 high and its top lies between 0 and 200, for 14
    // windows as for 3.
    for (int count : {1, 3, 14}) {
        SCOPED_TRACE(count);
        for (int i = 0; i < count; ++i)
            open(304, QStringLiteral("表%1").arg(i))->showMaximized();
        // The window in the middle of the creation order, index 7 of 14, is made active, so a
        // cascade that simply left the last one in front would be caught.
        QMdiSubWindow *front = frame.mdiArea()->subWindowList(QMdiArea::CreationOrder).at(count / 2);
        frame.mdiArea()->setActiveSubWindow(front);
        MdiArrangement::cascade(frame.mdiArea());
        const QRect area = frame.mdiArea()->viewport()->rect();
        QList<QPoint> corners;
        for (QMdiSubWindow *window : frame.mdiArea()->subWindowList()) {
            EXPECT_FALSE(window->isMaximized());
            EXPECT_TRUE(area.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y();
            EXPECT_GE(window->height(), area.height() * 2 / 3);
            EXPECT_GE(window->width(), area.width() * 2 / 3);
            corners << window->pos();
        }
        EXPECT_EQ(frame.mdiArea()->activeSubWindow(), front);
        // The stacking order runs from back to front, so the last entry is the topmost window.
        EXPECT_EQ(frame.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), front) << "the active one in front";
        if (count > 1) {
            EXPECT_NE(corners[0], corners[1]) << "stepped";
        }
        frame.mdiArea()->closeAllSubWindows();
    }
}

TEST_F(MdiWindows, TilingFillsTheAreaInStripsOrAGrid)
{
    // Five windows do not fill a grid of 2 columns and 3 rows, so a row with a single window has
    // to stretch over the whole width for the area to come out full.
    const struct
    {
        Qt::Orientation orientation;
        int count;
        int columns;
        int rows;
    } cases[] = {
        {Qt::Horizontal, 3, 1, 3},
        {Qt::Vertical, 3, 3, 1},
        {Qt::Horizontal, 5, 2, 3},
        {Qt::Vertical, 5, 3, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        for (int i = 0; i < c.count; ++i)
            open(304, QStringLiteral("表%1").arg(i));
        MdiArrangement::tile(frame.mdiArea(), c.orientation);
        const QRect area = frame.mdiArea()->viewport()->rect();
        int firstRow = 0;
        QSet<int> tops;
        qint64 covered = 0;
        for (QMdiSubWindow *window : frame.mdiArea()->subWindowList()) {
            EXPECT_TRUE(area.contains(window->geometry()));
            // Windows touching the top edge give the number of columns, and the distinct top
            // positions give the number of rows.
            firstRow += window->y() == area.top() ? 1 : 0;
            tops << window->y();
            covered += qint64(window->width()) * window->height();
        }
        EXPECT_EQ(firstRow, c.columns);
        EXPECT_EQ(tops.size(), c.rows);
        EXPECT_EQ(covered, qint64(area.width()) * area.height()) << "the area filled without overlaps";
        frame.mdiArea()->closeAllSubWindows();
    }
}

TEST_F(MdiWindows, TheWindowListFindsAMinimisedWindow)
{
    KindWindow *first = open(307, QStringLiteral("R&D 清单"));
    KindWindow *second = open(307, QStringLiteral("月报"));
    first->showMinimized();
    frame.mdiArea()->setActiveSubWindow(second);
    QMenu *popup = windowPopup();
    ASSERT_NE(popup, nullptr);
    QList<QAction *> items = listed(popup);
    ASSERT_EQ(items.size(), 2);
    // The number is the mnemonic, and the ampersand of the title is doubled so that it shows as a
    // character instead of underlining the D.
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 R&&D 清单"));
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());

    items[0]->trigger();
    EXPECT_EQ(frame.mdiArea()->activeSubWindow(), first);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_EQ(listed(popup).size(), 2) << "filled anew, not added to";
}

// Maximised, as document windows open: the pile of 甲 乙 丙 (丙 in front)
// goes round one way with Ctrl+F6 and back with Ctrl+Shift+F6, the focus
// in a window or in the box beside them.
TEST_F(MdiWindows, CtrlF6GoesRoundTheWindowsAndCtrlF4ClosesTheActiveOne)
{
    for (const char *title : {"甲", "乙", "丙"})
        open(304, QString::fromUtf8(title))->showMaximized();
    // Each step starts from the window the one before left in front. From 丙 the first three
    // presses give 乙, 甲 and, round the end, 丙 again; with Shift the same ring runs backwards.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        bool inBox;
        const char *front;
    } steps[] = {
        {Qt::ControlModifier, false, "乙"},
        {Qt::ControlModifier, true, "甲"},
        {Qt::ControlModifier, false, "丙"},
        {Qt::ControlModifier | Qt::ShiftModifier, true, "甲"},
        {Qt::ControlModifier | Qt::ShiftModifier, false, "乙"},
        {Qt::ControlModifier | Qt::ShiftModifier, false, "丙"},
        {Qt::ControlModifier, false, "乙"},
        {Qt::ControlModifier | Qt::ShiftModifier, false, "丙"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.front);
        if (step.inBox)
            box->setFocus();
        else
            frame.mdiArea()->activeSubWindow()->setFocus();
        ASSERT_TRUE(PressKeyInWindow(&frame, Qt::Key_F6, step.modifiers));
        // Asserted before the title is read, since having no active window would give a null
        // pointer.
        ASSERT_NE(frame.mdiArea()->activeSubWindow(), nullptr);
        EXPECT_EQ(frame.mdiArea()->activeSubWindow()->windowTitle(), QString::fromUtf8(step.front));
        EXPECT_TRUE(frame.mdiArea()->activeSubWindow()->isMaximized());
    }
    frame.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("MdiWindows-ctrl-f6.png")));

    // Ctrl+F4, in the box and in the window: the one in front goes.
    for (bool inBox : {true, false}) {
        // Taken anew in each round. After the key press the window may be deleted, so the pointer
        // is only compared with the list and not followed.
        QMdiSubWindow *front = frame.mdiArea()->activeSubWindow();
        if (inBox)
            box->setFocus();
        else
            front->setFocus();
        ASSERT_TRUE(PressKeyInWindow(&frame, Qt::Key_F4, Qt::ControlModifier));
        // Delivers a deletion that closing only posted, as no event loop runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frame.mdiArea()->subWindowList().contains(front)) << (inBox ? "box" : "window");
    }
    // Three windows were opened and two closed, one with the focus in each place.
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
}

} // namespace
