// The per-user program folder: what the system keeps "beside the program"
// (the local parameter file, the data-source list, the settings tree, the
// credential store, dialog pictures, unloaded backups, the embedded data
// folder).
//
// It is $XDG_DATA_HOME/<internal name>/ (created when missing), or the folder
// named by the environment variable TQ_PROGRAM_FOLDER, which tests use.
#pragma once

#include <QString>

class ProgramFolder
{
public:
    // The product's internal name, set once at start-up before any file of
    // the folder is used.
    static void setInternalName(const QString &name);
    static QString internalName();

    // The folder, created when missing; empty when it cannot be created.
    static QString path();
    // A file or folder inside the program folder; empty when the folder
    // cannot be had.
    static QString filePath(const QString &name);
};
