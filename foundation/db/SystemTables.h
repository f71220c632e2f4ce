// The system tables of every year database, defined once for the program
// and its tests: the unit and its year (SYSTAB), the parameter store
// (SysCsTab), the operators and their rights (OPR, PWR), the form
// definitions (TqFormList, TqFormFormula, TqFormTopWord, TqFormHeadNote)
// and the report variables (TQVAR), with their indexes.
//
// Texts are varchar so that both engines keep them as written; OPR.PSD is
// wide enough for OperatorPassword's hash. Index names carry a suffix, as
// both engines refuse an index named like its table.
#pragma once

class CDatabase;

namespace SystemTables {

// Makes the tables and indexes in the connection's database. Every
// statement runs: one that fails (a table that is there already) shows the
// statement box and the others still go on. False when any failed.
bool Create(CDatabase *db);

} // namespace SystemTables
