// The icon button's looks: hover frame of a flat button, pressed look.
#include "toolkit/bars/CTqButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Checks the button's painting by grabbing it into images and comparing them, flat and raised, at
// rest, hovered and pressed. Hover comes from enter and leave events sent straight to the button,
// so the real pointer plays no part.
QImage look(CTqButton &button)
{
    return button.grab().toImage();
}

void enter(CTqButton &button)
{
    QEnterEvent event(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(&button, &event);
}

void leave(CTqButton &button)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&button, &event);
}

class CTqButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Red on the left half, blue on the right.
        QPixmap icon(16, 16);
        icon.fill(Qt::blue);
        // The temporary painter ends with this statement, so the pixmap is finished before the
        // icon takes it.
        QPainter(&icon).fillRect(0, 0, 8, 16, Qt::red);
        button.SetIcon(QIcon(icon), 16, 16);
        button.resize(16, 16);
    }
    CTqButton button;
};

TEST_F(CTqButtonTest, FlatButtonFramesOnlyWhileHoveredOrPressed)
{
    EXPECT_TRUE(button.isFlat());
    EXPECT_EQ(button.sizeHint(), QSize(16, 16));
    const QImage rest = look(button);
    enter(button);
    const QImage hovered = look(button);
    EXPECT_NE(hovered, rest);
    leave(button);
    // Leaving must restore the resting look exactly, pixel for pixel.
    EXPECT_EQ(look(button), rest);

    button.setDown(true);
    const QImage pressed = look(button);
    EXPECT_NE(pressed, rest);
    EXPECT_NE(pressed, hovered);
    // The icon moves one pixel right and down while pressed.
    EXPECT_EQ(rest.pixelColor(8, 8), QColor(Qt::blue));
    // Column 8 is the first blue one at rest. Shifted by one, it shows what was column 7, which is
    // red.
    EXPECT_EQ(pressed.pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(CTqButtonTest, RaisedButtonIgnoresHoverAndSinksWhenPressed)
{
    button.setFlat(false);
    const QImage rest = look(button);
    enter(button);
    // Only a flat button reacts to hovering.
    EXPECT_EQ(look(button), rest);
    button.setDown(true);
    EXPECT_NE(look(button), rest);
}

} // namespace
