// The per-user credential store: secrets (such as the data-source password)
// kept between runs under a text key.
//
// One file, "credentials" in the program folder, readable and writable by
// its owner alone: every write replaces it atomically (AtomicFile) with mode
// 0600, which also mends a file whose mode was widened meanwhile. A write
// reads, changes and writes the file under its lock (FileLock, as the
// settings files), so that processes keeping secrets at once lose none of
// each other's. A secret is never written anywhere else: not through a
// symbolic link put in the file's place, not into the current folder when
// the program folder cannot be had. Secrets are never logged. The file
// holds a JSON object of key -> secret.
//
// Reading refuses a symbolic link or anything but a regular file in place
// of the file, as writing does. A damaged file (also one larger than 1 MiB)
// is never overwritten: the first look at it moves it aside
// under a name of its own beside it ("credentials.damaged", numbered when
// taken), says so in a message box, and the store starts empty; when it
// cannot be moved, the store can be neither read nor written.
//
// Call from the GUI thread only.
#pragma once

#include <QString>

#include <optional>

class CredentialStore
{
public:
    // The file of the program folder; empty when the folder cannot be had.
    static QString filePath();

    // The secret kept under the key; none when there is none.
    static std::optional<QString> read(const QString &key);
    // Keeps the secret under the key; false when the file cannot be written
    // (the store is then as it was).
    static bool write(const QString &key, const QString &secret);
    // Forgets the key; true when it is no longer kept.
    static bool remove(const QString &key);
};
