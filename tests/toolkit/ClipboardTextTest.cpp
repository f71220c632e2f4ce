// Text through the clipboard under plain and private formats.
#include "toolkit/desktop/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Checks text copied to and pasted from the system clipboard, under a private format name or as
// plain text that Qt's own clipboard calls can read and set.
const QString kPrivate = QStringLiteral("application/x-tq-list");

TEST(ClipboardTextTest, TextComesBackUnderItsFormat)
{
    const QString text = QStringLiteral("复制\nlist\n001\n");
    ASSERT_TRUE(CopyTextToClipboard(text, kPrivate, nullptr));
    // Old content shows that a paste replaces the string, and that a failed one empties it: text
    // copied under the private format is not offered as plain text.
    QString out = QStringLiteral("old");
    ASSERT_TRUE(PasteTextFromClipboard(out, kPrivate, nullptr));
    EXPECT_EQ(out, text);

    out = QStringLiteral("old");
    EXPECT_FALSE(PasteTextFromClipboard(out, CF_TEXT, nullptr));
    EXPECT_TRUE(out.isEmpty());
}

TEST(ClipboardTextTest, PlainTextIsTheSystemsText)
{
    ASSERT_TRUE(CopyTextToClipboard(QStringLiteral("金额 1,234.50"), CF_TEXT, nullptr));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("金额 1,234.50"));

    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    QString out;
    ASSERT_TRUE(PasteTextFromClipboard(out, CF_TEXT, nullptr));
    EXPECT_EQ(out, QStringLiteral("from elsewhere"));
}

TEST(ClipboardTextTest, PasteStopsAtATerminatingZero)
{
    auto *data = new QMimeData;
    // The length 8 is needed to keep the zero and what follows; the paste must return only "abc".
    data->setData(kPrivate, QByteArray("abc\0junk", 8));
    QGuiApplication::clipboard()->setMimeData(data);
    QString out;
    ASSERT_TRUE(PasteTextFromClipboard(out, kPrivate, nullptr));
    EXPECT_EQ(out, QStringLiteral("abc"));
}

} // namespace
