// The operators' passwords as OPR.PSD keeps them: a salted, slow hash
// (PBKDF2-HMAC-SHA256 with a random salt of its own per password) written
// as one self-describing text
//
//   $pbkdf2-sha256$<rounds>$<salt>$<hash>     (salt and hash in base64)
//
// so that the number of rounds can grow without making stored hashes
// unreadable. A stored value that is no such text is a password kept as
// typed by earlier versions, or no password at all (empty or NULL); it is
// checked as before until the operator's next login replaces it.
// Stateless and thread-safe.
#pragma once

#include <QString>

class OperatorPassword
{
public:
    // Rounds of a new hash: a check takes a few tens of milliseconds.
    static constexpr int kRounds = 30000;
    // The column width that every stored hash fits in.
    static constexpr int kStoredWidth = 100;

    // The stored form of a password, with a fresh random salt.
    static QString Hash(const QString &password, int rounds = kRounds);
    // Whether the typed password is the one stored. Comparisons take the
    // same time wherever the texts differ.
    static bool Verify(const QString &password, const QString &stored);
    // The stored value is a hash (not a password kept as typed).
    static bool IsHash(const QString &stored);
};
