// Replacing a file so that it holds either its old bytes or all of the new
// ones, whatever happens meanwhile (a full disk, a failing device, a kill):
// the new bytes go into a temporary file beside the target, and only when
// they are flushed, their count checked against what was written and the
// file synced to the disk does the temporary file take the target's name.
// On any failure the temporary file goes, the old file stays and
// errorString() says why.
//
// The temporary file, ".<target's name>.~" and seven letters or digits, is
// held locked by its writer until it has taken the target's name. One that
// no writer holds was left by a writer that was killed: the next writer of
// the same target removes it.
//
// Every writer that replaces a file goes through here rather than through
// QSaveFile, which (Qt 6.4) renames even when the flush inside its commit
// fails: on a full disk that left an empty file and reported success.
//
// Write through the object itself (a QIODevice that may seek back to patch
// what it wrote), then commit(). An object destroyed without a successful
// commit() leaves the target as it was. The new file keeps the mode of the
// file it replaces, or gets the mode of a new file; setPermissions() after
// open() and before the first byte gives another (owner-only for secrets).
// A target that is a link has the file it points to replaced. One thread.
#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

class AtomicFile : public QIODevice
{
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile() override;

    // The target as given.
    QString fileName() const { return m_path; }

    // Makes the temporary file; `mode` must be WriteOnly, with Text if
    // wanted. False, with errorString(), when the target exists and may not
    // be written, or its folder takes no new file.
    bool open(OpenMode mode) override;
    bool setPermissions(QFileDevice::Permissions permissions);
    bool seek(qint64 pos) override;
    // Flushes the new bytes, checks their count and puts them on the disk,
    // without putting the file in place: a job that writes several files
    // readies them all before it commits any (AtomicFileSet). False, with
    // the new file given up, when any of that fails.
    bool ready();
    // Puts the new file in place after the checks above (ready(), unless
    // done); false, with the old file kept, when any of them or the rename
    // fails.
    bool commit();
    // Gives the new file up (also when the object goes without commit()).
    void cancel();

    // Replaces the file at `path` by `bytes`; false, with `error` set when
    // given, on any failure (the old file then stays).
    static bool replace(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // Puts the renames done in a folder on the disk (best effort).
    static void syncFolder(const QString &folder);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(const QString &message);
    bool failWithErrno(const QString &what);

    QString m_path;
    // The file whose name the new file takes: the target, or what it links to.
    QString m_target;
    QFile m_temporary;
    QString m_temporaryPath;
    // The end of what was written: the size the file must have.
    qint64 m_end = 0;
    bool m_failed = false;
    bool m_ready = false;
};
