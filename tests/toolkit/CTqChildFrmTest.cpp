// Document child frames open maximised and pass context help to the main
// frame's own handler.
#include "toolkit/bars/CTqChildFrm.h"

#include "res/CommandIds.h"
#include "ui/DocTemplate.h"
#include "ui/Document.h"
#include "ui/MdiMainFrame.h"
#include "ui/View.h"

#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

// Starts without a context help handler, so that one test can run the command both before and
// after handleHelp() gives it one.
class HelpFrame : public MdiMainFrame
{
public:
    void handleHelp()
    {
        onCommand(Cmd::ContextHelp, [this] { ++helpRuns; });
    }
    int helpRuns = 0;
};

class CTqChildFrmTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame.resize(800, 600);
        frame.show();
    }

    CTqChildFrm *open()
    {
        templ.openDocument(&frame);
        // The events of opening are handled before the active child is read. The cast yields null
        // when that child is no CTqChildFrm, which the tests assert against.
        QApplication::processEvents();
        return qobject_cast<CTqChildFrm *>(frame.activeChild());
    }

    HelpFrame frame;
    DocTemplate templ{
        1, [] { return new Document; }, [](Document *d) { return new View(d); }, [] { return new CTqChildFrm; }};
};

TEST_F(CTqChildFrmTest, EveryChildOpensMaximised)
{
    CTqChildFrm *first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isMaximized());
    // The first child is restored so that the second cannot open maximised merely because its
    // neighbour was.
    first->showNormal();
    QApplication::processEvents();
    ASSERT_FALSE(first->isMaximized());
    CTqChildFrm *second = open();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_TRUE(second->isMaximized());
    EXPECT_EQ(QString(second->metaObject()->className()), QStringLiteral("CTqChildFrm"));
}

TEST_F(CTqChildFrmTest, ContextHelpReachesTheMainFrameHandlerOnce)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(frame.runCommand(Cmd::ContextHelp)); // no handler on the frame: nothing happens
    frame.handleHelp();
    EXPECT_TRUE(frame.runCommand(Cmd::ContextHelp));
    // The count is 1 after two runs: the run before the handler was set is neither counted nor
    // made up for later.
    EXPECT_EQ(frame.helpRuns, 1);
}

TEST(CTqChildFrmAloneTest, ContextHelpWithoutMainFrameDoesNothing)
{
    // The child stands alone, with no parent that could lead it to a main frame.
    CTqChildFrm child;
    EXPECT_TRUE(child.executeCommand(Cmd::ContextHelp));
}

} // namespace
