// Opening a file that comes from outside (a chosen file, a file of another
// office, a file left in a folder) for reading: only a regular file is
// read, up to a size limit of the reader's own. A device, a pipe or a
// folder in its place (also behind a link) is refused before a byte is
// read, so that a link to /dev/zero can not fill the memory and a FIFO can
// not hang the program; a file that claims or turns out to hold more than
// the limit is refused too.
//
// report() tells the operator why a file was refused; a file that cannot be
// opened at all is left to the caller's own message, which whyUnreadable()
// gives the reason and the remedy of; openOrTell() gives the standard
// report of a document that failed to open. GUI thread for the
// reports, any thread otherwise.
#pragma once

#include "MessageBox.h"

#include <QByteArray>
#include <QString>

class QFile;

class BoundedFile
{
public:
    enum Status { Opened, Unreadable, NotRegular, TooLarge };
    // No limit on the size (for readers that stream and check what they read).
    static constexpr qint64 kAnySize = -1;

    // Opens `file` on the path for reading (the file then carries no name).
    static Status open(QFile &file, const QString &path, qint64 limit);
    // The whole file into `bytes` (empty unless Opened).
    static Status readAll(const QString &path, qint64 limit, QByteArray &bytes);
    // Shows why a file was refused (not a regular file, too large); true
    // when the status is Opened, false otherwise.
    static bool report(Status status, const QString &path, qint64 limit);

    // Why a file cannot be opened for reading (it is not there, its folder
    // is not, this machine's user may not read it, ...), and what the
    // operator may do about it: a sentence each.
    struct Reason
    {
        QString why;
        QString remedy;
    };
    static Reason whyUnreadable(const QString &path);
    // open(), telling the operator why a file was not opened: the report of
    // a document that failed to open (with `icon`) where it could not be
    // opened at all, report()'s words where it was refused.
    static bool openOrTell(QFile &file, const QString &path, qint64 limit, MsgIcon icon);

private:
    // "打开文档失败。" followed by the file's whole path, why and what to do.
    static void reportUnreadable(const QString &path, MsgIcon icon);
};
