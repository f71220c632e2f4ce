// What the forms need of the layers above them, which they cannot reach
// directly: the evaluator of their computed columns, with every function
// the application's formulas have (the report evaluator's own functions as
// well as the modules').
//
// The product's application installs its host when it starts; tests
// install their own. Until one is installed the columns have the
// evaluator's built-in functions and the modules' ones (CAppCaculate).
// GUI thread only.
#pragma once

#include <memory>

class CCaculate;
class CFormCaculate;

class FormsHost
{
public:
    virtual ~FormsHost() = default;

    // A new evaluator for the computed columns whose cells `columns` holds:
    // it takes the variables "#c<k>" from them (FormColumnEvaluator).
    // `columns` outlives it.
    virtual std::unique_ptr<CCaculate> CreateColumnEvaluator(const CFormCaculate &columns) = 0;

    // The host in use; installing null restores the one of the forms alone.
    static FormsHost *current();
    static void install(FormsHost *host);
};
