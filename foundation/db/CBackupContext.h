// What a backup archive needs of the running application, which the data
// layer cannot reach by itself: the identity written into an archive's
// header and checked when one is read, and the making of the tables of a
// fresh database before the archive's rows go into it.
//
// The application fills one for each archive it writes or reads (the
// backup dialog from the open account set; the modules for their own work
// databases). A plain value; the hook runs on the GUI thread.
#pragma once

#include <QString>

#include <functional>

class CDatabase;

struct CBackupContext
{
    // Product number of this program.
    int nProduct = 0;
    // Data year and unit name (SYSTAB NA) of the open account set.
    int nYear = 0;
    QString strUnit;
    // Exchange files travel between account sets: their reading checks the
    // program and the data year, not the account set that wrote them.
    bool bAnyAccountSet = false;
    // The logged-in operator.
    QString strOperatorName;
    QString strOperatorCode;
    // The data source (its name) whose database a backup of a year holds,
    // written into the backup's header so that backups of two data sources
    // are told apart. Empty for the exchange files, whose header stays as
    // programs of earlier versions read it.
    QString strDataSource;
    // Makes every table that an archive of this kind restores into (for a
    // year database the system tables and every module's tables) in the
    // empty database that `db` has open. A restore without it finds no
    // table to put rows into and fails.
    std::function<void(CDatabase *db)> createTables;
};
