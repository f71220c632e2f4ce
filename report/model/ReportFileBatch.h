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

    // Writes the image for `path` ("KRZ" or "KRD"); false, with the
    // message, when it could not be written.
    bool Add(const QString &path, const CTqbbData &image);
    // Puts every written file in place; false, with the message, when the
    // batch could not be recorded (every file is then as it was) or a file
    // could not take its name (the next open of the report finishes it).
    bool Commit();

    // Finishes or undoes a batch of the report file `report` that a
    // killed run left; nothing while a live run holds it.
    static void Recover(const QString &report);

private:
    struct Entry
    {
        QString written; // the file's name in the batch's folder
        QString target;  // relative to the report file's folder
    };

    bool Begin();
    void Discard();
    bool Fail(const QString &message);
    QString Folder() const;
    static bool PutInPlace(const QString &report, const QList<Entry> &entries);

    QString m_report;
    RunMarker m_marker;
    bool m_begun = false;
    bool m_recorded = false;
    QList<Entry> m_entries;
};
