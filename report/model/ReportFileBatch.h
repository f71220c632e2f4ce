// Report files that are replaced together: each image is first written in
// full beside its file, and only when every one of them is written are
// they put in place, one after the other. A batch given up (or destroyed
// before Commit) leaves every file as it was. A path added twice is
// written once, with the image added last. GUI thread only (messages).
#pragma once

#include <QString>

#include <memory>
#include <vector>

class CTqbbData;
class AtomicFile;

class ReportFileBatch
{
public:
    ReportFileBatch();
    ~ReportFileBatch();
    ReportFileBatch(const ReportFileBatch &) = delete;
    ReportFileBatch &operator=(const ReportFileBatch &) = delete;

    // Writes the image for `path` ("KRZ" or "KRD"); false, with the
    // message, when it could not be written.
    bool Add(const QString &path, const CTqbbData &image);
    // Puts every written file in place; false, with the message, when one
    // could not be (those before it are in place then).
    bool Commit();

private:
    std::vector<std::unique_ptr<AtomicFile>> m_files;
};
