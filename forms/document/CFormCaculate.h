// The calculator of a form's computed columns: the cells of the row being
// computed, shown column k being the variable "#c" followed by k, and the
// evaluator that the formulas run in, made by the forms host (FormsHost),
// so that form formulas have the functions of report formulas.
//
// A cell reaches a formula as a value, never as formula text: a text cell
// is a text whatever quotes it holds, a number cell without its ","
// separators is a number when it reads as one and a text otherwise. So no
// cell can call a function or name another variable, and a formula that
// names its own column sees the cell as it stands. A cell's value is
// worked out once per text set, however many formulas read it.
//
// The evaluator refers to this object: it is neither copied nor moved.
// GUI thread only.
#pragma once

#include "eval/CCaculate.h"

#include <QList>

#include <memory>
#include <optional>

class CFormCaculate
{
public:
    CFormCaculate();
    ~CFormCaculate();
    CFormCaculate(const CFormCaculate &) = delete;
    CFormCaculate &operator=(const CFormCaculate &) = delete;

    CCaculate &Evaluator() { return *m_evaluator; }

    // Appends a variable for the next column; `type` is kNumber or kText.
    void AddVariable(const QString &name, int type);
    void ClearVariables();
    int VariableCount() const { return int(m_variables.size()); }
    // The cell text of variable `index`; false when there is no such one.
    bool SetVariableText(int index, const QString &text);

    // The index of the column variable of that name; -1 when no column has
    // the name.
    int FindVariable(const QString &name) const;
    // The value of column variable `index` as formulas see it.
    const CaculateValue &VariableValue(int index) const;
    // Changes whenever the variables' names change.
    int NamesChanged() const { return m_nNamesChanged; }

private:
    struct Variable
    {
        QString name;
        QString text;
        int type = CCaculate::kNumber;
        // The cell as a value, once asked for.
        mutable std::optional<CaculateValue> value;
    };

    QList<Variable> m_variables;
    int m_nNamesChanged = 0;
    std::unique_ptr<CCaculate> m_evaluator;
};
