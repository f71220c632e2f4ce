// The wait box: the wait cursor for as long as it lives, and a centred
// picture only once the work has lasted the delay, whether the work pulses
// or reports progress without returning to the event loop or an event loop
// runs; hidden while a question or another modal window is open over it,
// whoever opens it, and shown again after; the progress of the job it waits
// for.
#include "WindowTextFit.h"
#include "toolkit/ModalRunner.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/ControlIds.h"
#include "ui/QtMessageBoxService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kDelay = 20ms;

// Work that never returns to the event loop, pulsing as the data layer does.
void pulseAfter(std::chrono::milliseconds wait)
{
    std::this_thread::sleep_for(wait);
    for (int i = 0; i < 1000; ++i)
        WorkPulse::pulse();
}

void runEventLoopFor(std::chrono::milliseconds wait)
{
    QEventLoop loop;
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    loop.exec();
}

// The program's own message boxes for as long as it lives.
struct ScopedQtMessageBoxes
{
    ScopedQtMessageBoxes() { MessageBoxService::install(&boxes); }
    ~ScopedQtMessageBoxes() { MessageBoxService::install(nullptr); }
    QtMessageBoxService boxes;
};

// What a question saw of the wait box while it was open.
struct WhileOpen
{
    bool asked = false;
    bool boxVisible = true;
    bool buttonsVisible = false;
};

// Looks at the modal window open `after` its opening, then presses its
// last button ("否" of a question, "Cancel" of a dialog).
void AnswerTheQuestion(CWaitBox &box, WhileOpen &seen, std::chrono::milliseconds after)
{
    QTimer::singleShot(after, [&box, &seen] {
        QWidget *question = QApplication::activeModalWidget();
        if (!question)
            return;
        seen.asked = true;
        seen.boxVisible = box.Window()->isVisible();
        const QList<QAbstractButton *> buttons = question->findChildren<QAbstractButton *>();
        seen.buttonsVisible = !buttons.isEmpty();
        for (QAbstractButton *button : buttons)
            seen.buttonsVisible = seen.buttonsVisible && button->isVisible();
        if (!buttons.isEmpty())
            buttons.last()->click();
    });
}

TEST(CWaitBox, ShortWorkShowsOnlyTheWaitCursor)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    QPointer<QWidget> window;
    {
        CWaitBox box;
        window = box.Window();
        for (int i = 0; i < 1000; ++i)
            WorkPulse::pulse();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(CWaitBox, LongWorkShowsTheCentredPictureUntilItEnds)
{
    QPointer<QWidget> window;
    {
        CWaitBox box(kDelay);
        window = box.Window();
        pulseAfter(2 * kDelay);
        ASSERT_TRUE(window->isVisible()) << "pulses after the delay show the box without an event loop";
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        EXPECT_LE((window->geometry().center() - screenCentre).manhattanLength(), 2);

        box.Hide();
        EXPECT_FALSE(window->isVisible());
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the cursor waits while a message shows";
        box.Show();
        EXPECT_TRUE(window->isVisible());

        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CWaitBox.png"))));
    }
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(CWaitBox, AnEventLoopAfterTheDelayShowsTheBoxUnlessHidden)
{
    CWaitBox box(kDelay);
    box.Hide();
    runEventLoopFor(3 * kDelay);
    EXPECT_FALSE(box.Window()->isVisible()) << "a message box is showing";
    box.Show();
    EXPECT_TRUE(box.Window()->isVisible());

    CWaitBox quick(kDelay);
    runEventLoopFor(3 * kDelay);
    EXPECT_TRUE(quick.Window()->isVisible());
}

// Work done before a window shows: the cursor waits only once the box is
// due, hidden for a message or not, and comes back at the end.
TEST(CWaitBox, AQuestionHidesTheBoxUntilItIsAnswered)
{
    ScopedQtMessageBoxes boxes;
    struct Case
    {
        const char *what;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"a message box", [] { ShowMessage(QStringLiteral("要修正吗？"), MsgButtons::YesNo, MsgIcon::Question); }},
        {"a dialog", [] {
             QDialog dialog;
             auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
             QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
             ModalRunner::current()->Run(dialog);
         }},
    };
    for (const Case &c : cases) {
        CWaitBox box(kDelay);
        runEventLoopFor(3 * kDelay);
        ASSERT_TRUE(box.Window()->isVisible()) << c.what;
        WhileOpen seen;
        AnswerTheQuestion(box, seen, kDelay);
        c.ask();
        ASSERT_TRUE(seen.asked) << c.what;
        EXPECT_FALSE(seen.boxVisible) << c.what << ": the box covered the question";
        EXPECT_TRUE(seen.buttonsVisible) << c.what;
        EXPECT_TRUE(box.Window()->isVisible()) << c.what << ": back after the answer";
    }

    // A question asked before the box is due: the delay passes while it is
    // open, and the box shows only once it is answered.
    {
        CWaitBox box(kDelay);
        WhileOpen seen;
        AnswerTheQuestion(box, seen, 3 * kDelay);
        cases[0].ask();
        ASSERT_TRUE(seen.asked);
        EXPECT_FALSE(seen.boxVisible);
        EXPECT_TRUE(box.Window()->isVisible());
    }
    // A box its operation hid stays hidden after the question.
    {
        CWaitBox box(kDelay);
        runEventLoopFor(3 * kDelay);
        box.Hide();
        WhileOpen seen;
        AnswerTheQuestion(box, seen, kDelay);
        cases[0].ask();
        EXPECT_FALSE(box.Window()->isVisible());
        box.Show();
        EXPECT_TRUE(box.Window()->isVisible());
    }
}

TEST(CWaitBox, TheCursorCanWaitOnlyWithTheBox)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        CWaitBox quick(kDelay, CWaitBox::Cursor::WithTheBox);
        for (int i = 0; i < 1000; ++i)
            WorkPulse::pulse();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "short work";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        CWaitBox box(kDelay, CWaitBox::Cursor::WithTheBox);
        pulseAfter(2 * kDelay);
        EXPECT_TRUE(box.Window()->isVisible());
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << "long work";
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        CWaitBox hidden(kDelay, CWaitBox::Cursor::WithTheBox);
        hidden.Hide();
        runEventLoopFor(3 * kDelay);
        EXPECT_FALSE(hidden.Window()->isVisible());
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "a message shows during long work";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(CWaitBox, ShowsTheJobsTextAndHowManyOfItsStepsAreDone)
{
    CWaitBox box;
    const QImage idle = box.Window()->grab().toImage();
    box.setText(QStringLiteral("正在备份 UserFee"));
    box.start(4);
    EXPECT_TRUE(box.step());
    EXPECT_TRUE(box.step());
    const QImage shot = box.Window()->grab().toImage();
    EXPECT_TRUE(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CWaitBoxProgress.png"))));
    EXPECT_NE(shot, idle);

    // The bar runs along the bottom, inside the border: half of it is done.
    const QColor done = box.Window()->palette().color(QPalette::Highlight);
    const int y = shot.height() - 8;
    EXPECT_EQ(shot.pixelColor(shot.width() / 4, y), done);
    EXPECT_NE(shot.pixelColor(shot.width() * 3 / 4, y), done);

    box.start(0);
    box.setText(QString());
    EXPECT_EQ(box.Window()->grab().toImage(), idle) << "without text and steps it is the plain picture";
}

TEST(CWaitBox, ProgressAfterTheDelayShowsTheBox)
{
    CWaitBox box(kDelay);
    box.start(3);
    EXPECT_FALSE(box.Window()->isVisible());
    std::this_thread::sleep_for(2 * kDelay);
    box.step();
    EXPECT_TRUE(box.Window()->isVisible());
}

// A job that can be stopped: "取消", Esc or closing the box answer its
// next step false. While the box shows it holds the program's input, with
// the arrow cursor over it, and it stays until the job has ended.
TEST(CWaitBox, AnOfferedStopAnswersTheNextStepFalse)
{
    const std::pair<const char *, std::function<void(QWidget *)>> stops[] = {
        {"取消", [](QWidget *box) { QTest::mouseClick(FindControlAs<QPushButton>(box, DlgId::Cancel), Qt::LeftButton); }},
        {"Esc", [](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"closing", [](QWidget *box) { box->close(); }},
    };
    // Building the box to stop takes a while itself (on a busy machine,
    // under the sanitizers, longer than kDelay): a longer delay keeps it
    // hidden until the test waits past it.
    constexpr auto delay = 500ms;
    QWidget other;
    other.show();
    for (const auto &[what, stop] : stops) {
        {
            CWaitBox box(delay);
            box.OfferStop();
            EXPECT_TRUE(box.step()) << what;
            EXPECT_FALSE(box.Window()->isVisible()) << what;
            std::this_thread::sleep_for(2 * delay);
            EXPECT_TRUE(box.step()) << what;
            ASSERT_TRUE(box.Window()->isVisible()) << what;
            EXPECT_EQ(QApplication::activeModalWidget(), box.Window()) << what;
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor) << what;
            stop(box.Window());
            EXPECT_FALSE(box.step()) << what;
            EXPECT_FALSE(box.step()) << what;
            EXPECT_TRUE(box.Window()->isVisible()) << what;
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << what;
    }
}

// The box of a job that can be stopped (the SQL batch's) is the box of a
// wait for another workstation: framed, titled with the program's name,
// with the seconds since the job began and "取消"; the job's text and steps
// under "请稍候...".
TEST(CWaitBox, AnOfferedStopShowsAFramedBoxWithItsSeconds)
{
    const QString program = QStringLiteral("Vorlan用电营业管理报表");
    MessageBoxService::setDefaultCaption(program);
    {
        CWaitBox box(kDelay);
        box.OfferStop();
        box.setText(QStringLiteral("正在执行SQL语句"));
        box.start(4);
        box.step();
        std::this_thread::sleep_for(1100ms);
        box.step();
        QWidget *shown = box.Window();
        ASSERT_TRUE(shown->isVisible());
        EXPECT_FALSE(shown->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(shown->windowTitle(), program);
        QStringList texts;
        for (const QLabel *label : shown->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_EQ(texts, (QStringList{QStringLiteral("请稍候..."), QStringLiteral("已进行 1 秒"),
                                      QStringLiteral("正在执行SQL语句")}));
        EXPECT_EQ(FindControlAs<QPushButton>(shown, DlgId::Cancel)->text(), QStringLiteral("取消"));
        const auto *bar = shown->findChild<QProgressBar *>();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->value() * 2, bar->maximum());
        EXPECT_EQ(CutTexts(shown), QStringList{});
        EXPECT_EQ(shown->minimumSize(), shown->maximumSize()) << "resizable";
        SaveWindowPng(shown, QStringLiteral("CWaitBoxStop"));
    }
    MessageBoxService::setDefaultCaption(QString());
}

// Counts the paint events of a window.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A job that steps per row is not drawn per row; its last state is drawn
// once an event loop runs.
TEST(CWaitBox, StepsPerRowAreNotDrawnOneByOne)
{
    CWaitBox box(kDelay);
    box.start(100000);
    pulseAfter(2 * kDelay);
    ASSERT_TRUE(box.Window()->isVisible());
    PaintCounter counter;
    box.Window()->installEventFilter(&counter);
    for (int i = 0; i < 100000; ++i)
        box.step();
    EXPECT_LT(counter.paints, 100) << "drawn for every step";
    const int stepped = counter.paints;
    box.step();
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, stepped) << "the last step waits for the event loop";
}

TEST(CWaitBox, PulsesOfAnotherThreadDoNotReachTheBox)
{
    CWaitBox box(kDelay);
    std::thread([] { pulseAfter(2 * kDelay); }).join();
    EXPECT_FALSE(box.Window()->isVisible());
}

} // namespace
