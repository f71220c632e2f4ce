// Where backups of year databases go and how they are known there: the
// media folder remembered in the local parameter file (group 9006, item
// 1: the folder last browsed for or copied into; the user's home folder
// until there is one), the name of a copy (unit name, date YYYYMMDD, "_",
// data source, "_", data year, "_", data code, ".bak": the copies of two
// data sources made on one day have names of their own), and the test
// that a file is such a copy of this product.
//
// Stateless. GUI thread only (the local parameter file).
#pragma once

#include <QDate>
#include <QString>

class CDaoDatabase;

class CBackupMedia
{
public:
    static constexpr int kGroup = 9006;

    // The remembered folder as stored; empty when none is (or it cannot be
    // read).
    static QString RememberedFolder(CDaoDatabase *local);
    // The remembered folder; the home folder with a separator when none is.
    static QString Folder(CDaoDatabase *local);
    // Replaces the remembered folder; false when it could not be written.
    static bool SaveFolder(CDaoDatabase *local, const QString &folder);
    // The folder with a separator at its end.
    static QString WithSeparator(const QString &folder);

    static QString FileName(const QString &unit, const QDate &date, const QString &dataSource, int year,
                            const QString &dataCode);
    // Extension "BAK" in any case, title ending with the data code
    // (compared in capitals).
    static bool IsBackupFile(const QString &path, const QString &dataCode);
};
