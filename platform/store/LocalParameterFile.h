// The local parameter file: "<internal name>.PST" in the program folder, a
// SQLite file with the one table SYSCSTAB (group Cs, item CsN, name CsNa,
// value CsVal) that keeps the workstation's settings.
#pragma once

#include <QString>

class LocalParameterFile
{
public:
    static QString path();
    // Creates the file and its table when missing; false with `error` when
    // the file cannot be created or is not a database.
    static bool ensure(const QString &path, QString *error);
};
