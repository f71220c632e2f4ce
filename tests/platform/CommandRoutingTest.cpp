// Commands travel from the active view to its document, the child frame,
// the main frame and the application; update rules grey menu items.
#include "res/MenuResource.h"
#include "ui/ControlIds.h"
#include "ui/DocTemplate.h"
#include "ui/Document.h"
#include "ui/MdiChildFrame.h"
#include "ui/MdiMainFrame.h"
#include "ui/MenuBuilder.h"
#include "ui/View.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a small document, view, main frame and application whose handlers append their name and
// command number to calls, so that a test can compare who ran what and in which order. Commands go
// in through runCommand() and their state is asked with queryCommand(), both on the frame, first
// without a child window and then with one opened by a DocTemplate. The other tests cover the end
// of a document whose windows close, the greying of context menu entries and the lookup of
// controls by id. The handlers share calls, so it is cleared before a sequence is compared.
QStringList calls;

class TestDocument : public Document
{
public:
    TestDocument()
    {
        onCommand(2, [] { calls << "document 2"; });
        onCommand(3, [] { calls << "document 3"; });
    }
};

class TestView : public View
{
public:
    explicit TestView(Document *document) : View(document)
    {
        onCommand(1, [] { calls << "view 1"; });
        // The rule reads allow each time it is asked, so a test can change the answer on a living
        // view. It starts false, which makes command 5 refused at first.
        onCommand(5, [] { calls << "view 5"; }, [this](CommandState &s) { s.enable(allow); });
    }
    bool allow = false;
};

class TestFrame : public MdiMainFrame
{
public:
    TestFrame()
    {
        // TestDocument handles 2 as well, so this entry shows up in calls only while no document
        // stands ahead of the frame.
        onCommand(2, [] { calls << "frame 2"; });
        // The application handles 4 too, without a rule. That "app 4" never appears shows that a
        // refusal here ends the search instead of passing the command on.
        onCommand(4, [] { calls << "frame 4"; }, [this](CommandState &s) { s.enable(activeChild() == nullptr); });
    }
};

class TestApplication : public CommandTarget
{
public:
    TestApplication()
    {
        onCommand(4, [] { calls << "app 4"; });
        onCommand(6, [] { calls << "app 6"; }, [](CommandState &s) { s.check(true); });
    }
};

TEST(CommandRouting, TheFirstTargetOfTheChainRunsTheCommand)
{
    calls.clear();
    TestFrame frame;
    TestApplication app;
    frame.setApplicationTarget(&app);
    DocTemplate docs(
        1, [] { return new TestDocument; }, [](Document *d) { return new TestView(d); });

    EXPECT_TRUE(frame.runCommand(2));
    EXPECT_TRUE(frame.runCommand(4)) << "no child window: the frame's rule allows it";
    EXPECT_FALSE(frame.runCommand(1)) << "no view, nobody handles 1";
    EXPECT_EQ(calls, (QStringList{"frame 2", "frame 4"}));

    Document *document = docs.openDocument(&frame);
    ASSERT_NE(document, nullptr);
    frame.mdiArea()->setActiveSubWindow(frame.mdiArea()->subWindowList().first());
    ASSERT_NE(frame.activeView(), nullptr);
    calls.clear();
    EXPECT_TRUE(frame.runCommand(1));
    EXPECT_TRUE(frame.runCommand(2)) << "the document comes before the frame";
    EXPECT_FALSE(frame.runCommand(4)) << "the frame's rule refuses while a child is open";
    EXPECT_FALSE(frame.runCommand(5));
    EXPECT_TRUE(frame.runCommand(6));
    EXPECT_EQ(calls, (QStringList{"view 1", "document 2", "app 6"}));

    EXPECT_FALSE(frame.queryCommand(4).enabled);
    EXPECT_FALSE(frame.queryCommand(99).enabled) << "a command nobody handles is disabled";
    EXPECT_TRUE(frame.queryCommand(6).checked);
    static_cast<TestView *>(frame.activeView())->allow = true;
    EXPECT_TRUE(frame.queryCommand(5).enabled);
}

TEST(CommandRouting, ClosingTheLastViewClosesTheDocument)
{
    TestFrame frame;
    DocTemplate docs(
        1, [] { return new TestDocument; }, [](Document *d) { return new TestView(d); });
    // A QPointer turns null when its object is destroyed, so it can be asked after the deletion.
    QPointer<Document> document = docs.openDocument(&frame);
    ASSERT_TRUE(document);
    // Closing does not delete on the spot: the deletions wait as DeferredDelete events, and with
    // no event loop running here the test has to send them itself.
    frame.mdiArea()->closeAllSubWindows();
    // The frame goes first, then the document it left without views.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(document.isNull());
}

TEST(CommandRouting, ContextMenusGreyWhatTheOwnerRefuses)
{
    // The first function adds the caller's own entry, which ends up last in the menu; the second
    // answers false for 43007 alone.
    std::unique_ptr<QMenu> menu(ContextMenu::build(
        300, [](QMenu *m) { m->addAction(QStringLiteral("extra"))->setData(7); },
        [](int id) { return id != 43007; }));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("列表框右键菜单"));
    // Without this flag a menu lacking 43007 would pass, as the loop would then check nothing for
    // it.
    bool sawDelete = false;
    for (QAction *action : menu->actions()) {
        if (MenuBuilder::commandOf(action) == 43007) {
            sawDelete = true;
            EXPECT_FALSE(action->isEnabled());
        } else if (MenuBuilder::commandOf(action) == 43004) {
            EXPECT_TRUE(action->isEnabled());
        }
    }
    EXPECT_TRUE(sawDelete);
    EXPECT_EQ(MenuBuilder::commandOf(menu->actions().last()), 7);
    EXPECT_EQ(ContextMenu::build(4711, {}, {}), nullptr);
}

TEST(ControlIds, ControlsAreFoundByTheirIds)
{
    QWidget dialog;
    auto *edit = new QLineEdit(&dialog);
    SetControlId(edit, 1064);
    EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, 1064), edit);
    EXPECT_EQ(ControlId(edit), 1064);
    EXPECT_EQ(FindControl(&dialog, 1065), nullptr);
}

} // namespace
