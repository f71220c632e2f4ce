// The operators' password hashes: the key derivation against published
// vectors, the stored form, and the passwords kept as typed by earlier
// versions.
#include "db/OperatorPassword.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

// Builds the stored text from a known key, so Verify can be checked without relying on Hash. The
// salt is given as raw bytes and the key as hex; both end up in base64 without the trailing equals
// signs.
QString storedForm(int rounds, const QByteArray &salt, const QByteArray &hexHash)
{
    const auto base64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
    return QStringLiteral("$pbkdf2-sha256$%1$%2$%3")
        .arg(rounds)
        .arg(QString::fromLatin1(salt.toBase64(base64)), QString::fromLatin1(QByteArray::fromHex(hexHash).toBase64(base64)));
}

TEST(OperatorPassword, DerivesThePublishedPbkdf2Sha256Keys)
{
    struct Case
    {
        int rounds;
        const char *key;
    } cases[] = {
        {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const Case &c : cases) {
        // The round counts 1, 2 and 4096 differ from case to case, so Verify has to take the count
        // from the stored text. A constant of its own would fail here.
        const QString stored = storedForm(c.rounds, "salt", c.key);
        EXPECT_TRUE(OperatorPassword::IsHash(stored)) << c.rounds;
        EXPECT_TRUE(OperatorPassword::Verify(QStringLiteral("password"), stored)) << c.rounds;
        // Differs from the right password in its last letter only, so a match on a leading part
        // would show.
        EXPECT_FALSE(OperatorPassword::Verify(QStringLiteral("passwore"), stored)) << c.rounds;
    }
}

TEST(OperatorPassword, HashesAreSaltedSelfDescribingAndFitTheColumn)
{
    const QString first = OperatorPassword::Hash(QStringLiteral("abc123"));
    const QString second = OperatorPassword::Hash(QStringLiteral("abc123"));
    EXPECT_NE(first, second) << "each hash has a salt of its own";
    // Without a count given, Hash uses kRounds and writes it into the text.
    EXPECT_TRUE(first.startsWith(QStringLiteral("$pbkdf2-sha256$%1$").arg(OperatorPassword::kRounds)));
    EXPECT_LE(first.size(), OperatorPassword::kStoredWidth);
    for (const QString &stored : {first, second}) {
        EXPECT_TRUE(OperatorPassword::IsHash(stored));
        EXPECT_TRUE(OperatorPassword::Verify(QStringLiteral("abc123"), stored));
        EXPECT_FALSE(OperatorPassword::Verify(QStringLiteral("abc12"), stored));
        EXPECT_FALSE(OperatorPassword::Verify(QString(), stored));
    }
    // An empty password is hashed like any other: it matches itself and nothing else. The small
    // count of 10 keeps the test quick.
    const QString empty = OperatorPassword::Hash(QString(), 10);
    EXPECT_TRUE(OperatorPassword::Verify(QString(), empty));
    EXPECT_FALSE(OperatorPassword::Verify(QStringLiteral("a"), empty));
}

TEST(OperatorPassword, PasswordsKeptAsTypedAreComparedExactly)
{
    // Stored text that is not a hash is compared whole and with case. An empty stored password
    // therefore accepts only an empty typed one.
    struct Case
    {
        const char *typed;
        const char *stored;
        bool matches;
    } cases[] = {
        {"abc", "abc", true},   {"abc", "ABC", false}, {"abc", "abcd", false},
        {"", "", true},         {"a", "", false},      {"", "abc", false},
    };
    for (const Case &c : cases) {
        const QString stored = QLatin1String(c.stored);
        EXPECT_FALSE(OperatorPassword::IsHash(stored)) << c.stored;
        EXPECT_EQ(OperatorPassword::Verify(QLatin1String(c.typed), stored), c.matches) << c.typed << " / " << c.stored;
    }
}

TEST(OperatorPassword, DamagedHashesMatchNoPassword)
{
    const QString good = OperatorPassword::Hash(QStringLiteral("x"), 5);
    // The leading dollar sign makes field 0 empty, so section 4 of a good text is its hash. Each
    // case spoils one thing: fields cut off, zero rounds, too many rounds, a hash of 7 base64
    // characters (5 bytes, where SHA-256 gives 32), an empty salt, a salt that is not base64, and
    // a field too many.
    const QString cases[] = {
        QStringLiteral("$pbkdf2-sha256$"),
        QStringLiteral("$pbkdf2-sha256$0$c2FsdA$") + good.section(u'$', 4),
        QStringLiteral("$pbkdf2-sha256$99999999$c2FsdA$") + good.section(u'$', 4),
        QStringLiteral("$pbkdf2-sha256$5$c2FsdA$c2hvcnQ"),
        QStringLiteral("$pbkdf2-sha256$5$$") + good.section(u'$', 4),
        QStringLiteral("$pbkdf2-sha256$5$!!$") + good.section(u'$', 4),
        good + QStringLiteral("$"),
    };
    for (const QString &stored : cases) {
        EXPECT_FALSE(OperatorPassword::IsHash(stored)) << stored.toStdString();
        EXPECT_FALSE(OperatorPassword::Verify(QString(), stored)) << stored.toStdString();
        // If a damaged hash fell back to the plain comparison, typing the stored text itself would
        // log in.
        EXPECT_FALSE(OperatorPassword::Verify(stored, stored)) << "not taken for a password kept as typed";
    }
}

} // namespace
