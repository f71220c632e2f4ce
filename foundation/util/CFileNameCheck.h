// Checks a file or folder name the operator typed before the program uses
// it, and creates the missing folders of a path.
//
// Names are Linux names; "\" separates folders like "/". A name is split
// into a root and the rest: "/" for an absolute name, "./", "../" or ".."
// for a name relative to the current folder (a plain name counts as "./").
// Refused with status -1: "?", "*", "|", "<", ">" and the double quote
// anywhere, and a name beginning with "." other than ".", "..", "./" and
// "../". The colon is an ordinary character of Linux names, except in a
// drive name of the other platform ("Q:" at the start), which this machine
// does not have: status 4. A network name of the other platform
// ("//server/share/...") keeps its rules: a server without a share gives 5,
// a share that does not exist here gives 4.
//
// The status and its text (GetStatusText) tell the caller what is wrong;
// nothing is shown here. Not thread-safe: the checks use the current folder.
#pragma once

#include <QString>

class CFileNameCheck
{
public:
    enum Status {
        Empty = 0,
        Valid = 1,
        FileExists = 2,
        NotLocal = 3,
        BadDrive = 4,
        NoDrive = 5,
        FolderExists = 6,
        BadCharacter = -1,
        NoCurrentPath = -2,
        NoParentFolder = -3,
        BadSyntax = -4,
        DiskFull = -5,
        IsAFile = -20,
        CreateFailed = -21,
    };

    explicit CFileNameCheck(const QString &name);
    virtual ~CFileNameCheck() = default;

    const QString &name() const { return m_name; }
    int status() const { return m_status; }

    // Keeps the name, sets status 1 and checks it (Validate).
    void SetName(const QString &name);
    // Splits a name into root and rest (both emptied first), setting the
    // status when the name is empty (0) or wrong (-1, 4, 5); a right name
    // leaves the status as it is.
    void Validate(const QString &name, QString *root, QString *rest);
    // While the status is 1: status 2 when the kept name is an existing file
    // (a folder of that name is fine).
    void CheckExists();
    // The text of the status, empty for a value without one; returns the
    // status.
    int GetStatusText(QString *text) const;
    // Status 1, then Validate of the path and CheckExists of the kept name;
    // still 1, every missing folder of the path is created, root first
    // (status -21 at the first that cannot be).
    void CreateFolders(const QString &path);

private:
    void splitNetworkName(const QString &name, QString *root, QString *rest);

    QString m_name;
    int m_status = Valid;
};
