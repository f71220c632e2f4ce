// The cell values gathered from a stored report's rows and the texts made
// of them, which share their memory a block to a grid row: each text must
// still behave as a QString of its own.
#include "report/model/CellValues.h"
#include "report/model/SharedTextBlock.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Every text ends in a null, as code handing utf16() on expects.
void ExpectEnded(const QStringList &texts)
{
    for (const QString &text : texts)
        EXPECT_EQ(text.utf16()[text.size()], u'\0') << text.toStdString();
}

} // namespace

TEST(CellValues, TextsJoinEachCellsPartsAndOutliveTheValues)
{
    QStringList texts;
    {
        // Two rows of two cells, three parts each; the cell (1, 0) empty,
        // the cell (1, 1) split over rows as a long value is stored.
        CellValues values(12);
        values.Add(0, u"a");
        values.Add(2, u"audit");
        values.Add(3, u"b");
        values.Add(4, u"fetch");
        values.Add(9, u"de");
        values.Add(9, u"abc");
        values.JoinPieces();
        EXPECT_EQ(values.Value(9), u"abcde");
        EXPECT_TRUE(values.Value(6).isEmpty());
        texts = values.Texts(2, 3, u'|', QStringLiteral("||"));
    }
    EXPECT_EQ(texts, (QStringList{"a||audit", "b|fetch|", "||", "abcde||"}));
    ExpectEnded(texts);
}

TEST(CellValues, AChangedTextLeavesItsNeighboursInTheBlock)
{
    CellValues values(3);
    for (qsizetype slot = 0; slot < 3; ++slot)
        values.Add(slot, QString(slot + 1, QChar(char16_t(u'x' + slot))));
    QStringList texts = values.Texts(3, 1, u'|', QString());
    std::optional<QString> last = texts.takeLast();
    texts[0].append(QStringLiteral("++"));
    texts[1].replace(0, 1, QStringLiteral("Y"));
    EXPECT_EQ(texts, (QStringList{"x++", "Yy"}));
    EXPECT_EQ(*last, QStringLiteral("zzz"));
    // Once the others are gone the last owner of the block grows in place
    // over where they lay.
    texts.clear();
    last->append(QStringLiteral("tail"));
    EXPECT_EQ(*last, QStringLiteral("zzztail"));
    ExpectEnded({*last});
}

TEST(SharedTextBlock, ATextOutgrowingTheRoomIsMovedWhole)
{
    SharedTextBlock block(3, 1);
    const QString first = block.Append(u"ab").Append(u"cdef").Take();
    const QString second = block.Append(QChar(u'g')).Take();
    const QString empty = block.Take();
    EXPECT_EQ(first, QStringLiteral("abcdef"));
    EXPECT_EQ(second, QStringLiteral("g"));
    EXPECT_TRUE(empty.isEmpty());
    ExpectEnded({first, second, empty});
}
