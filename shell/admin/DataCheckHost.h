// What the data-relation checks need of the report engine, which lies
// above the shell: the evaluator their formulas run in, with the system's
// variables, and the variable table in which the operator edits those.
//
// The report module installs its host while it is registered; tests
// install their own. Until one is installed the checks evaluate with the
// application's functions alone (CAppCaculate), without variables.
// GUI thread only.
#pragma once

#include <memory>

class CCaculate;
class CDatabase;
class QWidget;

class DataCheckHost
{
public:
    virtual ~DataCheckHost() = default;

    // Gives the database the system's default variables when it has none.
    virtual void EnsureSystemVariables(CDatabase *db) = 0;
    // An evaluator for the checks of one month of the open year: comments
    // and an "n:" prefix are allowed, no prefix is required.
    virtual std::unique_ptr<CCaculate> CreateEvaluator(CDatabase *db, int year, int month) = 0;
    // Whether the operator can edit the system's variables here.
    virtual bool CanEditVariables() const = 0;
    // Lets the operator edit the system's variables, and stores them when
    // they changed.
    virtual void EditSystemVariables(CDatabase *db, QWidget *parent) = 0;

    // The host in use; installing null restores the shell's own. Install
    // gives the host installed before (null for the shell's own).
    static DataCheckHost *current();
    static DataCheckHost *install(DataCheckHost *host);
};
