// Report files that are replaced together: a report file with the data
// files of its child tables. Each image is first written whole into a
// folder of the batch beside the report file and closed at once, so that a
// batch of any size holds no file open. Commit() then records which file
// goes where (the batch's journal) and only after that renames them into
// place, one after the other.
//
// A marker beside the report file (RunMarker) holds the batch for its
// whole life. Recover() finishes a batch that a killed run left once its
// journal was written, and otherwise undoes it, removing what it wrote; the
// report files' reader calls it before it reads a file of the report, so
// that whoever opens the report finds all the old files or all the new
// ones, and nothing of the batch.
//
// A batch only ever replaces the report's own files: the report file, the
// data file beside it, the data files in the folder named after the report
// and below it (never through a link), and the report's save stamp. A
// journal is followed only when it is the batch's own: every entry names
// such a file, every file the batch wrote is named, and its check sum
// holds. Anyone who may write the report's folder can leave a journal
// there; one that is not the batch's own is refused with a message, and
// the files stay as they are.
//
// The save stamp counts the saves of the report's files. A batch reads it
// under its marker when it begins, and its commit puts the next one in
// place after every other file, so that a reader who takes the stamp
// before the files never takes a stamp newer than the files it read.
//
// A batch given up (or destroyed before Commit) leaves every file as it
// was. A path added twice is written once, with the image added last.
// GUI thread only (messages).
#pragma once

#include "core/RunMarker.h"

#include <QList>
#include <QString>

class CTqbbData;

class ReportFileBatch
{
public:
    // The batch of the report file `report` ("KRZ"); the files added lie
    // in its folder or below.
    explicit ReportFileBatch(const QString &report);
    ~ReportFileBatch();
    ReportFileBatch(const ReportFileBatch &) = delete;
    ReportFileBatch &operator=(const ReportFileBatch &) = delete;

    // Holds the marker (after finishing a batch a killed run left) and
    // reads the save stamp under it; false, with the message, when the
    // batch cannot begin. Add() begins a batch not begun yet.
    bool Begin();
    // The report's save stamp as the batch found it when it began.
    int Stamp() const { return m_stamp; }
    // Writes the image for `path` ("KRZ" or "KRD"); false, with the
    // message, when it could not be written or is none of the report's
    // own files.
    bool Add(const QString &path, const CTqbbData &image);
    // Puts every written file in place, and the next save stamp last;
    // false, with the message, when the batch could not be recorded (every
    // file is then as it was) or a file could not take its name (the next
    // open of the report finishes it).
    bool Commit();
    // Gives the batch up: every file as it was, the marker gone.
    void GiveUp();

    // Finishes or undoes a batch of the report file `report` that a
    // killed run left; nothing while a live run holds it.
    static void Recover(const QString &report);
    // The save stamp of the report's files; 0 when they were never saved
    // with one.
    static int ReadStamp(const QString &report);

private:
    struct Entry
    {
        QString written; // the file's name in the batch's folder
        QString target;  // relative to the report file's folder
    };

    bool Fail(const QString &message);
    QString Folder() const;
    // Where the batch writes the file for `target` (relative to the
    // report's folder), under a name of its own.
    QString WrittenPath(const QString &target);
    // The entries of a journal that is the batch's own; false otherwise.
    static bool ReadJournal(const QString &report, const QByteArray &journal, QList<Entry> &entries);
    static bool PutInPlace(const QString &report, const QList<Entry> &entries);

    QString m_report;
    RunMarker m_marker;
    bool m_begun = false;
    bool m_recorded = false;
    int m_stamp = 0;
    QList<Entry> m_entries;
};
