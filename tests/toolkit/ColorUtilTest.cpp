// Colours in the stored layout and their readable partners.
#include "toolkit/desktop/ColorUtil.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Checks the conversion between stored colour numbers and QColor, and the choice of a contrasting
// partner colour. Red is the lowest byte, so 0x12, 0x34, 0x56 is stored as 0x563412.
TEST(ColorUtilTest, StoredLayoutIsBlueGreenRed)
{
    EXPECT_EQ(TqRgb(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(ToQColor(TqRgb(0x12, 0x34, 0x56)), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), TqRgb(0x12, 0x34, 0x56));
}

// The pairing works in both directions: black gives white and white gives black. With the second
// argument true the colour comes back unchanged.
TEST(ColorUtilTest, ComplementColorPairsTheStandardColours)
{
    const COLORREF pairs[][2] = {
        {TqRgb(0x00, 0x00, 0x00), TqRgb(0xFF, 0xFF, 0xFF)}, {TqRgb(0x00, 0x00, 0x80), TqRgb(0xFF, 0xFF, 0x00)},
        {TqRgb(0x00, 0x00, 0xFF), TqRgb(0x80, 0x80, 0x00)}, {TqRgb(0x00, 0x80, 0x00), TqRgb(0xFF, 0x00, 0xFF)},
        {TqRgb(0x00, 0x80, 0x80), TqRgb(0xFF, 0x00, 0x00)}, {TqRgb(0x00, 0xFF, 0x00), TqRgb(0x80, 0x00, 0x80)},
        {TqRgb(0x00, 0xFF, 0xFF), TqRgb(0x80, 0x00, 0x00)}, {TqRgb(0x80, 0x80, 0x80), TqRgb(0xC0, 0xC0, 0xC0)},
    };
    for (const auto &pair : pairs) {
        EXPECT_EQ(ComplementColor(pair[0], false), pair[1]) << std::hex << pair[0];
        EXPECT_EQ(ComplementColor(pair[1], false), pair[0]) << std::hex << pair[1];
        EXPECT_EQ(ComplementColor(pair[0], true), pair[0]) << std::hex << pair[0];
    }
}

// A colour outside the pairs has no partner, so the palette's window text colour, converted to the
// stored layout, stands in unless the second argument is true.
TEST(ColorUtilTest, OtherColoursGiveTheWindowTextColour)
{
    const COLORREF windowText = FromQColor(QGuiApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(ComplementColor(TqRgb(0x12, 0x34, 0x56), false), windowText);
    EXPECT_EQ(ComplementColor(TqRgb(0x12, 0x34, 0x56), true), TqRgb(0x12, 0x34, 0x56));
}

} // namespace
