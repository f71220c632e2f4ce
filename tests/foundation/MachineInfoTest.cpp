/*
 * Checks the host name cut to 15 characters, the default font record and the removal of half a
 * character at the end of a text.
 */
#include "util/DbcsText.h"
#include "util/DefaultLogFont.h"
#include "util/MachineInfo.h"

#include "text/Gbk.h"

#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

TEST(MachineInfo, ComputerNameIsTheHostNameCutTo15)
{
    const QString name = GetComputerNameText();
    EXPECT_LE(name.size(), 15);
    EXPECT_TRUE(QSysInfo::machineHostName().startsWith(name));
}

TEST(MachineInfo, DefaultLogFontFillsEveryField)
{
    LOGFONT font;
    font.lfWidth = 7;
    font.lfItalic = 1;
    font.lfQuality = 3;
    // The fields set above to 7, 1 and 3 must be overwritten: they have to equal those of a fresh
    // LOGFONT, as expected leaves them alone.
    DefaultLogFont(&font);
    LOGFONT expected;
    expected.lfHeight = 16;
    expected.lfWeight = 400;
    expected.lfCharSet = 134;
    expected.lfPitchAndFamily = 32;
    expected.lfFaceName = QStringLiteral("宋体");
    EXPECT_TRUE(font == expected);
}

// Half a character is a lone GBK lead byte, here B5 after 供, or a high surrogate without its
// partner; the whole pair of 😀 stays.
TEST(MachineInfo, CutHalfDbcsCharDropsWhatIsLeftOfACutCharacter)
{
    struct Case
    {
        QString text;
        QString expected;
    } cases[] = {
        {Gbk::decode(QByteArray("\xB9\xA9\xB5")), QStringLiteral("供")},
        {QStringLiteral("供电"), QStringLiteral("供电")},
        {QStringLiteral("a") + QChar(0xD83D), QStringLiteral("a")},
        {QStringLiteral("a😀"), QStringLiteral("a😀")},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CutHalfDbcsChar(c.text), c.expected) << c.text.toStdString();
}

} // namespace
