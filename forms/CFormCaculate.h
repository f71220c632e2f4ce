// The calculator of a form's computed columns: the cells of the row being
// computed, shown column k being the variable "#c" followed by k, and the
// evaluator that the formulas run in, made by the forms host (FormsHost),
// so that form formulas have the functions of report formulas.
//
// A cell reaches a formula as a value, never as formula text: a text cell
// is a text whatever quotes it holds, a number cell without its ","
// separators is a number when it reads as one and a text otherwise. So no
// cell can call a function or name another variable, and a formula that
// names its own column sees the cell as it stands.
//
// The evaluator refers to this object: it is neither copied nor moved.
// GUI thread only.
#pragma once

#include "eval/CCaculate.h"

#include <QList>

#include <memory>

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
    void ClearVariables() { m_variables.clear(); }
    int VariableCount() const { return int(m_variables.size()); }
    // The cell text of variable `index`; false when there is no such one.
    bool SetVariableText(int index, const QString &text);
    // The value and type of the column variable of that name as formulas
    // see it; false when no column has the name.
    bool GetVariable(const QString &name, QString &value, int &type) const;

private:
    struct Variable
    {
        QString name;
        QString text;
        int type = CCaculate::kNumber;
    };

    QList<Variable> m_variables;
    std::unique_ptr<CCaculate> m_evaluator;
};
