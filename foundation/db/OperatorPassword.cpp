/*
 * Derives a key from a password and a salt, and writes or checks it as one text. Hash draws a
 * salt, runs derive and joins the parts; Verify takes them apart with parse, derives again with
 * the stored salt and rounds, and compares with sameBytes. What parse accepts must therefore stay
 * in step with what Hash writes.
 */
#include "OperatorPassword.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

const QString kPrefix = QStringLiteral("$pbkdf2-sha256$");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kBlockBytes = 64;
// Bounds a stored round count, so that a damaged value cannot stall a login.
constexpr int kMaxRounds = 10000000;

constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

using Digest = std::array<char, kHashBytes>;

// HMAC-SHA256 with the padded key blocks worked out once for all rounds.
class Hmac
{
public:
    explicit Hmac(QByteArray key)
    {
        // HMAC needs a key of exactly one block: a 70-byte password is first hashed to 32 bytes,
        // and a shorter one is only filled with zeros to 64.
        if (key.size() > kBlockBytes)
            key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
        key.resize(kBlockBytes, '\0');
        m_inner = key;
        m_outer = key;
        for (int i = 0; i < kBlockBytes; ++i) {
            m_inner[i] = char(m_inner[i] ^ 0x36);
            m_outer[i] = char(m_outer[i] ^ 0x5c);
        }
    }

    Digest operator()(QByteArrayView message)
    {
        m_hash.reset();
        m_hash.addData(m_inner);
        m_hash.addData(message);
        Digest inner;
        // The digest is copied out because the view points into m_hash, which the reset below uses
        // again.
        std::copy_n(m_hash.resultView().data(), kHashBytes, inner.begin());
        m_hash.reset();
        m_hash.addData(m_outer);
        m_hash.addData(QByteArrayView(inner.data(), kHashBytes));
        Digest result;
        std::copy_n(m_hash.resultView().data(), kHashBytes, result.begin());
        return result;
    }

private:
    QByteArray m_inner;
    QByteArray m_outer;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// PBKDF2 (RFC 8018) with one output block, which is all a 32-byte key needs.
QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    Hmac hmac(password.toUtf8());
    // The four bytes are the block number 1, high byte first. Their length is given because the
    // text would otherwise end at its first NUL.
    Digest u = hmac(salt + QByteArray("\0\0\0\1", 4));
    Digest key = u;
    // Counts from 1, as the first round is done above; each further round hashes the previous
    // result and folds it into the key by XOR.
    for (int round = 1; round < rounds; ++round) {
        u = hmac(QByteArrayView(u.data(), kHashBytes));
        for (int i = 0; i < kHashBytes; ++i)
            key[size_t(i)] = char(key[size_t(i)] ^ u[size_t(i)]);
    }
    return QByteArray(key.data(), kHashBytes);
}

// Equal texts, looking at every byte whatever the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

struct StoredHash
{
    int rounds = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString &stored, StoredHash *out)
{
    if (!stored.startsWith(kPrefix))
        return false;
    const QStringList parts = stored.mid(kPrefix.size()).split(u'$');
    // Base64 has no "$", so a whole value gives exactly rounds, salt and hash. The output counts
    // only when the result is true, for the rounds are filled in before the later checks.
    if (parts.size() != 3)
        return false;
    bool ok = false;
    out->rounds = parts[0].toInt(&ok);
    if (!ok || out->rounds < 1 || out->rounds > kMaxRounds)
        return false;
    // Without the strict flag the decoder would skip invalid characters, and a damaged text could
    // still yield bytes.
    const auto strict = kBase64 | QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(parts[1].toLatin1(), strict);
    const auto hash = QByteArray::fromBase64Encoding(parts[2].toLatin1(), strict);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes)
        return false;
    out->salt = salt.decoded;
    out->hash = hash.decoded;
    return true;
}

} // namespace

QString OperatorPassword::Hash(const QString &password, int rounds)
{
    // Kept within the range parse accepts, so a new hash can always be read back; 0 becomes 1.
    rounds = qBound(1, rounds, kMaxRounds);
    std::array<quint32, kSaltBytes / sizeof(quint32)> words;
    // Four 32-bit words from the system's generator make the 16 salt bytes.
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray salt(reinterpret_cast<const char *>(words.data()), kSaltBytes);
    const QByteArray hash = derive(password, salt, rounds);
    // Unpadded, the salt takes 22 characters and the hash 43. With the 15 of the prefix, two "$"
    // and at most 8 digits of rounds that makes 90, within kStoredWidth.
    return kPrefix + QString::number(rounds) + u'$' + QString::fromLatin1(salt.toBase64(kBase64)) + u'$'
           + QString::fromLatin1(hash.toBase64(kBase64));
}

bool OperatorPassword::Verify(const QString &password, const QString &stored)
{
    StoredHash parsed;
    if (parse(stored, &parsed))
        return sameBytes(derive(password, parsed.salt, parsed.rounds), parsed.hash);
    // A damaged hash matches no password; anything else is a password kept
    // as typed, none when empty.
    if (stored.startsWith(kPrefix))
        return false;
    return sameBytes(password.toUtf8(), stored.toUtf8());
}

bool OperatorPassword::IsHash(const QString &stored)
{
    StoredHash parsed;
    // Checks the whole form, not just the prefix.
    return parse(stored, &parsed);
}
