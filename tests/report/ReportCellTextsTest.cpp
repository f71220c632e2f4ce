/*
 * Checks a list of cell texts that records which cells were set, so that a copy can name the cells
 * changed since it was taken. ChangedSince answers with indices as long as both lists have a
 * recorded origin in common. It gives no value once that link is lost, as by a change of the whole
 * list or a record grown too long. No value means unknown, whereas an empty list means unchanged.
 */
#include "report/model/ReportCellTexts.h"

#include <gtest/gtest.h>

namespace {

using Indices = QList<qsizetype>;

ReportCellTexts Texts(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QStringLiteral("格%1").arg(i));
    ReportCellTexts made;
    made = texts;
    return made;
}

TEST(ReportCellTexts, ACopyTellsTheCellsEitherSetSinceAndNoneAfterAChangeOfTheWhole)
{
    const ReportCellTexts read = Texts(6);
    ReportCellTexts image = read;
    EXPECT_EQ(image.ChangedSince(read), Indices{});
    image.Set(4, QStringLiteral("改"));
    image.Edit(1, [](QString &text) { text += QStringLiteral("加"); });
    image.Set(4, QStringLiteral("又改"));
    // Cell 4 was set twice, and first before cell 1, yet it is listed once and the indices ascend.
    EXPECT_EQ(image.ChangedSince(read), (Indices{1, 4}));

    ReportCellTexts other = read;
    other.Set(2, QStringLiteral("他改"));
    EXPECT_EQ(image.ChangedSince(other), (Indices{1, 2, 4})) << "both came from the texts read";

    ReportCellTexts whole = image;
    whole.EditAll([](QStringList &texts) { texts[0] = QStringLiteral("全"); });
    EXPECT_FALSE(whole.ChangedSince(image));
    EXPECT_FALSE(Texts(6).ChangedSince(read)) << "equal texts given apart have no record in common";

    ReportCellTexts moved = std::move(image);
    EXPECT_EQ(moved.ChangedSince(read), (Indices{1, 4}));
    EXPECT_FALSE(image.ChangedSince(read)) << "the list moved from is not the texts it held";
}

TEST(ReportCellTexts, ARecordTooLongIsGivenUp)
{
    const ReportCellTexts read = Texts(5000);
    ReportCellTexts image = read;
    for (int i = 0; i < 5000; ++i)
        image.Set(i, QStringLiteral("改"));
    EXPECT_FALSE(image.ChangedSince(read));
}

TEST(ReportCellTexts, TakingTheTextsOfAnotherStartsBothRecordsAnew)
{
    ReportCellTexts saved = Texts(4);
    ReportCellTexts current = saved;
    current.Set(3, QStringLiteral("改"));
    saved.Take(current);
    EXPECT_EQ(saved.List(), current.List());
    EXPECT_EQ(saved.at(3).constData(), current.at(3).constData()) << "the text taken is shared";
    EXPECT_EQ(current.ChangedSince(saved), Indices{});
    current.Set(0, QStringLiteral("再改"));
    EXPECT_EQ(current.ChangedSince(saved), Indices{0});

    // The lists may differ in length: Take turns two texts into four.
    ReportCellTexts shorter = Texts(2);
    shorter.Take(current);
    EXPECT_EQ(shorter.List(), current.List());
    EXPECT_EQ(current.ChangedSince(shorter), Indices{});
}

} // namespace
