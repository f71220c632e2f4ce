// Docking bars: the dock side ids, the sizes kept per state, the caption
// buttons and the context menu, on a shown main frame.
#include "toolkit/bars/CTqBar.h"
#include "toolkit/bars/CTqButton.h"
#include "toolkit/bars/CTqDockBar.h"

#include "res/CommandIds.h"
#include "ui/ControlIds.h"
#include "ui/MdiMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Puts a docking bar on a shown main frame, moves it between the four sides and floating, and
// checks ids, sizes, caption buttons and menu commands. The frame subclass counts the runs of one
// command, which shows where a menu choice ends up. The fixture only constructs the bar; a test
// sets options such as images first, then calls create, then docks. Geometry is read after the
// event queue has been worked off, since Qt lays out docks through events.
class RecordingFrame : public MdiMainFrame
{
public:
    RecordingFrame()
    {
        onCommand(Cmd::ChangeBackground, [this] { ++backgroundRuns; });
    }
    int backgroundRuns = 0;
};

class CTqBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame.resize(800, 600);
        frame.show();
        // Not yet attached to the frame, so a test can still configure it before calling create.
        bar = new CTqBar;
    }

    void create(int cx = 250, int cy = 150)
    {
        ASSERT_TRUE(bar->Create(&frame, 43101, QStringLiteral("文档模板目录"), cx, cy));
    }

    static void settle()
    {
        // Handling a layout or resize event can post further ones, so one pass may leave work
        // behind.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    void dock(int id)
    {
        bar->DockAt(id);
        settle();
    }

    CTqButton *button(int id) const { return FindControlAs<CTqButton>(bar, id); }

    RecordingFrame frame;
    CTqBar *bar = nullptr; // owned by the frame
};

TEST(CTqDockBarTest, AreasAndIdsMapBothWays)
{
    // The ids are written as plain numbers, so a changed constant in the class would be noticed
    // here.
    const struct
    {
        Qt::DockWidgetArea area;
        int id;
    } sides[] = {{Qt::TopDockWidgetArea, 59419},
                 {Qt::LeftDockWidgetArea, 59420},
                 {Qt::RightDockWidgetArea, 59421},
                 {Qt::BottomDockWidgetArea, 59422}};
    for (const auto &side : sides) {
        EXPECT_EQ(CTqDockBar::IdOfArea(side.area), side.id);
        EXPECT_EQ(CTqDockBar::AreaOfId(side.id), side.area);
    }
    EXPECT_EQ(CTqDockBar::IdOfArea(Qt::NoDockWidgetArea), 0);
    // An id that is no dock side maps to no area, including 59418, just below the first valid one.
    for (int other : {0, CTqDockBar::Float, 59418, 43101})
        EXPECT_EQ(CTqDockBar::AreaOfId(other), Qt::NoDockWidgetArea) << other;
}

TEST_F(CTqBarTest, DockingOnEachSideOrFloatingGivesItsIdAndOrientation)
{
    create();
    // All rows move the same bar, so order matters: Left comes again after Float to test docking
    // from the floating state. The unknown id 12345 ends up floating.
    const struct
    {
        int dockAt;
        int id;
        bool horizontal;
        bool vertical;
    } cases[] = {
        {CTqDockBar::Top, CTqDockBar::Top, true, false},
        {CTqDockBar::Left, CTqDockBar::Left, false, true},
        {CTqDockBar::Right, CTqDockBar::Right, false, true},
        {CTqDockBar::Bottom, CTqDockBar::Bottom, true, false},
        {CTqDockBar::Float, CTqDockBar::Float, false, false},
        {CTqDockBar::Left, CTqDockBar::Left, false, true},
        {12345, CTqDockBar::Float, false, false},
    };
    for (const auto &c : cases) {
        dock(c.dockAt);
        EXPECT_EQ(bar->DockBarId(), c.id) << c.dockAt;
        EXPECT_EQ(bar->IsHorzDocked(), c.horizontal) << c.dockAt;
        EXPECT_EQ(bar->IsVertDocked(), c.vertical) << c.dockAt;
        EXPECT_EQ(bar->IsUndocked(), !c.horizontal && !c.vertical) << c.dockAt;
        EXPECT_EQ(bar->isFloating(), c.id == CTqDockBar::Float) << c.dockAt;
        // A floating bar has no side to compare with.
        if (c.id != CTqDockBar::Float) {
            EXPECT_EQ(frame.dockWidgetArea(bar), CTqDockBar::AreaOfId(c.id)) << c.dockAt;
        }
    }
}

TEST_F(CTqBarTest, BeforeDockingTheBarIsUndockedWithItsCreationSizes)
{
    create(250, 150);
    // Before the first docking the id is 0, not Float, although the bar already counts as
    // undocked.
    EXPECT_EQ(bar->DockBarId(), 0);
    EXPECT_TRUE(bar->IsUndocked());
    EXPECT_EQ(ControlId(bar), 43101);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("文档模板目录"));
    EXPECT_EQ(bar->HorzDockSize(), QSize(250, 150));
    EXPECT_EQ(bar->VertDockSize(), QSize(250, 150));
    EXPECT_EQ(bar->FloatSize(), QSize(250, 150));
}

TEST_F(CTqBarTest, EachStateKeepsItsOwnSize)
{
    create(250, 150);
    dock(CTqDockBar::Left);
    EXPECT_EQ(bar->width(), 250);
    frame.resizeDocks({bar}, {300}, Qt::Horizontal); // the operator drags the edge
    settle();
    // Left and Right share this size, and only its width follows the drag.
    EXPECT_EQ(bar->VertDockSize().width(), 300);

    dock(CTqDockBar::Top);
    EXPECT_EQ(bar->height(), 150);
    frame.resizeDocks({bar}, {120}, Qt::Vertical);
    settle();
    EXPECT_EQ(bar->HorzDockSize().height(), 120);
    // While docked, the state size joins the width kept for the vertical sides with the height
    // kept for the horizontal ones: 300 from Left and 120 from Top.
    EXPECT_EQ(bar->StateSize(), QSize(300, 120));

    dock(CTqDockBar::Float);
    // Neither drag touched the floating size, so it is still the one given at creation.
    EXPECT_EQ(bar->size(), QSize(250, 150));
    bar->resize(400, 280);
    settle();
    EXPECT_EQ(bar->StateSize(), QSize(400, 280));

    dock(CTqDockBar::Right);
    // Right takes over the 300 set on Left, as Bottom below takes the 120 set on Top.
    EXPECT_EQ(bar->width(), 300);
    dock(CTqDockBar::Bottom);
    EXPECT_EQ(bar->height(), 120);
    dock(CTqDockBar::Float);
    EXPECT_EQ(bar->size(), QSize(400, 280));
    EXPECT_EQ(bar->StateSize(), QSize(400, 280));
}

TEST_F(CTqBarTest, SetSizesGivesEveryStateTheSizeAndAppliesIt)
{
    create(250, 150);
    dock(CTqDockBar::Left);
    bar->SetSizes(QSize(180, 90));
    settle();
    // The docked bar changes at once; the other states use the new size when they are next
    // entered.
    EXPECT_EQ(bar->width(), 180);
    EXPECT_EQ(bar->StateSize(), QSize(180, 90));
    dock(CTqDockBar::Top);
    EXPECT_EQ(bar->height(), 90);
    dock(CTqDockBar::Float);
    EXPECT_EQ(bar->size(), QSize(180, 90));
}

TEST_F(CTqBarTest, NoStateGoesBelowTheMinimumSize)
{
    create();
    dock(CTqDockBar::Top);
    // 5 is below the limit, so the kept height stops at 32.
    frame.resizeDocks({bar}, {5}, Qt::Vertical);
    settle();
    EXPECT_EQ(bar->HorzDockSize().height(), 32);
    dock(CTqDockBar::Float);
    bar->resize(5, 5);
    settle();
    // A lower bound only, since the window system may impose a larger minimum on a floating
    // window.
    EXPECT_GE(bar->FloatSize().width(), 32);
    EXPECT_GE(bar->FloatSize().height(), 32);
    EXPECT_EQ(bar->FloatSize(), bar->size());
}

TEST_F(CTqBarTest, CaptionButtonsCarryTheirTipsAndFollowTheDockSide)
{
    // The pixmaps have the same size and no drawn content; their cache keys are what tells them
    // apart.
    const QList<QIcon> images{QIcon(QPixmap(13, 13)), QIcon(QPixmap(13, 13)), QIcon(QPixmap(13, 13))};
    EXPECT_TRUE(bar->SetImageList(images).isEmpty());
    create();
    CTqButton *hide = button(Cmd::HideBar);
    CTqButton *minimize = button(Cmd::MinimizeBar);
    ASSERT_TRUE(hide && minimize);
    EXPECT_EQ(hide->toolTip(), QStringLiteral("Hide Docked Window"));
    EXPECT_EQ(minimize->toolTip(), QStringLiteral("Minimize Docked Window"));

    dock(CTqDockBar::Top); // strip down the left edge: hide above minimise
    EXPECT_TRUE(hide->isVisible() && minimize->isVisible());
    EXPECT_EQ(hide->x(), minimize->x());
    EXPECT_LT(hide->y(), minimize->y());
    // Image 0 belongs to hide. Minimise uses image 2 on the left-edge strip and image 1 on the top
    // strip.
    EXPECT_EQ(hide->icon().cacheKey(), images[0].cacheKey());
    EXPECT_EQ(minimize->icon().cacheKey(), images[2].cacheKey());

    dock(CTqDockBar::Right); // strip across the top: minimise left of hide
    EXPECT_EQ(hide->y(), minimize->y());
    EXPECT_LT(minimize->x(), hide->x());
    EXPECT_EQ(minimize->icon().cacheKey(), images[1].cacheKey());

    dock(CTqDockBar::Float);
    EXPECT_FALSE(hide->isVisible());
    EXPECT_FALSE(minimize->isVisible());
    dock(CTqDockBar::Bottom);
    EXPECT_TRUE(hide->isVisible() && minimize->isVisible());
}

TEST_F(CTqBarTest, HideButtonHidesAndMinimiseButtonTogglesFloating)
{
    create();
    dock(CTqDockBar::Right);
    button(Cmd::MinimizeBar)->click();
    settle();
    EXPECT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->DockBarId(), CTqDockBar::Float);
    EXPECT_TRUE(bar->executeCommand(Cmd::MinimizeBar)); // the button is hidden now
    settle();
    // The same command undoes the floating and returns to the side the bar came from.
    EXPECT_EQ(bar->DockBarId(), CTqDockBar::Right);

    button(Cmd::HideBar)->click();
    settle();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(bar->toggleViewAction()->isChecked());
    // The toggle action brings the hidden bar back, and its side has survived the hiding.
    bar->toggleViewAction()->trigger();
    settle();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->DockBarId(), CTqDockBar::Right);
}

TEST_F(CTqBarTest, WithoutCaptionButtonsThereAreNone)
{
    bar->SetCaptionButtons(false);
    create();
    dock(CTqDockBar::Left);
    // A null lookup shows that the buttons were never made, not merely hidden.
    EXPECT_EQ(button(Cmd::HideBar), nullptr);
    EXPECT_EQ(button(Cmd::MinimizeBar), nullptr);
    EXPECT_EQ(bar->titleBarWidget()->findChildren<CTqButton *>().size(), 0);
}

// Chooses the item of `command` in the menu that is open when the timer
// fires, after noting whether it and the unhandled help item were enabled.
void chooseFromOpenMenu(int command, bool *commandEnabled, bool *helpEnabled)
{
    // An open menu runs its own event loop and blocks the caller, so the timer is armed beforehand
    // and fires inside that loop. The pointers are copied, and the flags they point to must live
    // until then.
    QTimer::singleShot(0, [=] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == command)
                chosen = action;
            if (action->data().toInt() == Cmd::Help)
                *helpEnabled = action->isEnabled();
        }
        *commandEnabled = chosen && chosen->isEnabled();
        // Closing the menu ends its loop; otherwise the test would hang.
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        // Return triggers the active action and closes the menu, as the keyboard would.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
}

TEST_F(CTqBarTest, ContextMenuCommandsRunOnTheMainFrame)
{
    create();
    bar->SetContextMenuId(301);
    dock(CTqDockBar::Left);
    // Both flags start opposite to what is expected, so a menu that never opened fails the test.
    bool backgroundEnabled = false;
    bool helpEnabled = true;
    chooseFromOpenMenu(Cmd::ChangeBackground, &backgroundEnabled, &helpEnabled);
    const QPoint inside(20, 40);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, bar->mapToGlobal(inside));
    QApplication::sendEvent(bar, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(backgroundEnabled);
    EXPECT_FALSE(helpEnabled); // nobody on the frame's chain handles help
    // The event went to the bar, yet the handler ran on the frame, and once only.
    EXPECT_EQ(frame.backgroundRuns, 1);
}

} // namespace
