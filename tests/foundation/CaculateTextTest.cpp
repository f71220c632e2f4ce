// The texts of the evaluator's values, kept in the value while short and
// in a QString once long: random edits across that boundary must give
// what the same edits give on a QString, and a shared long text must
// never be written through.
#include "eval/CaculateText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

// A text of `length` characters, Chinese ones among them.
QString sample(int length, int seed)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += (i + seed) % 5 == 0 ? QChar(u'电') : QChar(u'a' + (i + seed) % 26);
    return text;
}

// One edit on the text under test and on its model.
struct Edit
{
    const char *name;
    void (*apply)(CaculateText &text, QString &model, int n);
};

const Edit kEdits[] = {
    {"assign", [](CaculateText &t, QString &m, int n) { m = sample(n % 40, n); t.assign(m); }},
    {"assign view", [](CaculateText &t, QString &m, int n) { m = sample(n % 40, n); t.assign(QStringView(m)); }},
    {"room",
     [](CaculateText &t, QString &m, int n) {
         m = QString::number(qint64(n) * 7919 * (n % 3 ? 1 : 1000003));
         std::copy_n(m.utf16(), m.size(), t.room(m.size()));
     }},
    {"append",
     [](CaculateText &t, QString &m, int n) {
         const QString more = sample(n % 13, n);
         m += more;
         t.append(more);
     }},
    {"append room",
     [](CaculateText &t, QString &m, int n) {
         const QString more(n % 9, u'x');
         m += more;
         std::copy_n(more.utf16(), more.size(), t.appendRoom(more.size()));
     }},
    {"keep",
     [](CaculateText &t, QString &m, int n) {
         const qsizetype from = m.isEmpty() ? 0 : n % (m.size() + 1);
         const qsizetype length = (m.size() - from) == 0 ? 0 : (n / 3) % (m.size() - from + 1);
         m = m.mid(from, length);
         t.keep(from, length);
     }},
    {"pad",
     [](CaculateText &t, QString &m, int n) {
         const QString pad = n % 4 == 0 ? QStringLiteral("ab") : QStringLiteral("0");
         m = pad.repeated(n % 11) + m;
         t.padLeft(pad, n % 11);
     }},
    {"copy",
     [](CaculateText &t, QString &, int) {
         const CaculateText copy(t);
         t = copy;
     }},
    {"move",
     [](CaculateText &t, QString &, int) {
         CaculateText moved(std::move(t));
         t = std::move(moved);
     }},
    {"clear",
     [](CaculateText &t, QString &m, int) {
         m.clear();
         t.clear();
     }},
};

TEST(CaculateText, EditsAcrossTheShortLimitGiveWhatQStringGives)
{
    CaculateText text;
    QString model;
    quint64 state = 42;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const Edit &edit = kEdits[(state >> 33) % std::size(kEdits)];
        edit.apply(text, model, int((state >> 40) % 1000));
        ASSERT_EQ(text.view(), QStringView(model)) << "after " << edit.name << " (" << i << ")";
        ASSERT_EQ(text.toString(), model);
    }
}

TEST(CaculateText, ALongTextGivenIsSharedButNeverWrittenThrough)
{
    const QString given = sample(3 * CaculateText::kShort, 1);
    const QString before = given;
    CaculateText text;
    text.assign(given);
    CaculateText copy = text;
    text.append(u'!');
    text.keep(1, 5);
    copy.padLeft(u"-", 2);
    EXPECT_EQ(given, before);
    EXPECT_EQ(text.view(), QStringView(before).mid(1, 5));
    EXPECT_EQ(copy.view(), QStringLiteral("--") + before);
}

// The result is written into the caller's text, in place where it has
// room; what the caller held before never changes through it.
TEST(CaculateText, WritesIntoTheCallersText)
{
    for (const int length : {0, 5, int(CaculateText::kShort), 40}) {
        CaculateText text;
        text.assign(sample(length, 2));
        QString roomy;
        roomy.reserve(64);
        const QChar *buffer = roomy.constData();
        text.writeTo(roomy);
        EXPECT_EQ(roomy, sample(length, 2));
        EXPECT_EQ(roomy.constData(), buffer) << "written in place";

        QString shared = QStringLiteral("kept");
        const QString other = shared;
        text.writeTo(shared);
        EXPECT_EQ(shared, sample(length, 2));
        EXPECT_EQ(other, QStringLiteral("kept"));
    }
}

} // namespace
