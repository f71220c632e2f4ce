/*
 * Works through a fixed list of statements, one ExecSql for each, and opens no transaction, so
 * what succeeded is not undone here when a later statement fails. The order of the list matters:
 * an index has to follow its table.
 */
#include "SystemTables.h"

#include "OperatorPassword.h"
#include "SqlHelpers.h"

namespace {

// In the order they are made; "%1" is the width of a password's hash.
const char *const kStatements[] = {
    "CREATE TABLE SYSTAB (NA varchar(40), KJ varchar(8), AN varchar(10), PY int, MM int, JT varchar(3), "
    "T1 varchar(8), T13 varchar(8))",
    "CREATE TABLE SYSCSTAB (CS int, CSN int, CSNA varchar(200), CSVAL varchar(200))",
    "CREATE INDEX SYSCSTAB_CS ON SysCsTab (CS)",
    "CREATE TABLE OPR (OPNO varchar(3), NA varchar(8), PSD varchar(%1))",
    "CREATE TABLE PWR (OPNO varchar(3), PWR varchar(4))",
    "CREATE INDEX PWR_OPNO ON PWR (OPNO)",
    "CREATE TABLE TqFormList (nFlag int, nForm int, sFna varchar(200), nOpen int, nTopNum int)",
    "CREATE TABLE TqFormFormula (nFlag int, nForm int, nCol int, nType int, nFact int, nLess int, nMore int, "
    "sFormula varchar(200))",
    "CREATE TABLE TqFormTopWord (nFlag int, nForm int, nCol1 int, nRow1 int, nCol2 int, nRow2 int, "
    "sWords varchar(100))",
    "CREATE TABLE TqFormHeadNote (nFlag int, nForm int, bIsTail int, nRow int, nColPecent int, bIsUse int, "
    "bIsSystem int, sNote varchar(20), sWords varchar(200))",
    "CREATE TABLE TQVAR (nSoft int, nNo int, SVAR varchar(10), SEXP varchar(200), SNOTE varchar(60), NTYPE int)",
    "CREATE INDEX TQVAR_SOFT ON TQVAR (nSoft, nNo)",
};

} // namespace

bool SystemTables::Create(CDatabase *db)
{
    bool ok = true;
    for (const char *statement : kStatements) {
        QString sql = QString::fromLatin1(statement);
        // The test keeps arg away from texts without the mark, for which Qt would print a warning.
        if (sql.contains(QLatin1String("%1")))
            sql = sql.arg(OperatorPassword::kStoredWidth);
        // ExecSql stands to the left of && so that it runs even after a failure; with `ok` first,
        // the remaining tables would be skipped.
        ok = ExecSql(db, sql) && ok;
    }
    return ok;
}
