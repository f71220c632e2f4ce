// The report module's formula functions, which the report evaluator hands
// to the modules because it does not know them itself:
//   dir, dirt, dirn   the report path of the report being calculated (or of
//                     a given path) less some of its last components, its
//                     last remaining component, and that as a number;
//   bbna              the directory name of a database report;
//   row, col          the current cell of the default report (from 1);
//   vert, horz        the cell that sum or count is visiting (from 1);
//   char              a column number as letters;
//   sum, count        the total, or the number, of the cells of ranges of
//                     reports that meet a condition;
//   get               the value of one cell;
//   page, totalpage   the placeholders that printing replaces by the page
//                     number and the page count.
// Names are compared exactly: "Sum" is no function of the module.
//
// They work on the evaluator's context (CCaculateChild): its default report,
// its work source (which get, sum and count select) and its group cell.
// Arguments run as parts of the evaluation in the same evaluator. GUI thread
// only.
#pragma once

#include <QString>

class CCaculate;
class CCaculateChild;

class CBbFunctions
{
public:
    // The page placeholders of page() and totalpage().
    static constexpr char16_t kPageNumber = 0x14;
    static constexpr char16_t kPageCount = 0x15;

    // 1 when the function was computed, -1 when it failed (the evaluator's
    // error says why), 0 when the name is none of the module's or the
    // evaluator is no report evaluator.
    static int Evaluate(CCaculate *evaluator, const QString &name, const QString &args, QString &value, int &type);

private:
    explicit CBbFunctions(CCaculateChild &evaluator) : m_eval(evaluator) {}

    using Function = bool (CBbFunctions::*)(const QString &name, const QString &args, QString &value, int &type);
    static Function Find(const QString &name);

    bool Dir(const QString &name, const QString &args, QString &value, int &type);
    bool Bbna(const QString &name, const QString &args, QString &value, int &type);
    bool Position(const QString &name, const QString &args, QString &value, int &type);
    bool Char(const QString &name, const QString &args, QString &value, int &type);
    bool Total(const QString &name, const QString &args, QString &value, int &type);
    bool Get(const QString &name, const QString &args, QString &value, int &type);
    bool Page(const QString &name, const QString &args, QString &value, int &type);

    // The report path less `levels` components (dir); with `last`, its last
    // remaining component (dirt).
    bool CutPath(const QString &args, bool last, QString &value);
    // A report path that a function's argument gives: the argument's value,
    // or `fallback` when the argument is blank.
    bool PathArg(const QString &args, int index, const QString &fallback, QString &path);
    // One range item of sum or count added to `total` over the report
    // `report` (empty: the default report).
    bool AddRange(const QString &report, const QString &range, const QString &condition, bool count,
                  double &total);
    // Whether the condition holds in the group cell.
    bool Meets(const QString &condition, bool &meets);
    // Evaluates the text as a part and trims it as range and report texts
    // are trimmed.
    bool EvaluateTrimmed(const QString &text, QString &value);
    bool Fail(int code);

    CCaculateChild &m_eval;
};
