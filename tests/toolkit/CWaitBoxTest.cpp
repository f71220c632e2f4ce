// The wait box: a centred picture and the wait cursor for as long as it
// lives, hidden and shown again around message boxes, and the progress of
// the job it waits for.
#include "toolkit/dialogs/CWaitBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(CWaitBox, ShowsAPictureWithTheWaitCursorWhileItLives)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    QPointer<QWidget> window;
    {
        CWaitBox box;
        window = box.Window();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        EXPECT_LE((window->geometry().center() - screenCentre).manhattanLength(), 2);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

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

} // namespace
