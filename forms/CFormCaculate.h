// The evaluator of a form's computed columns: shown column k is the
// variable "#c" followed by k, holding the cell of the row being computed.
//
// A cell reaches a formula as a value, never as formula text: a text cell
// is a text whatever quotes it holds, a number cell without its ","
// separators is a number when it reads as one and a text otherwise. So no
// cell can call a function or name another variable, and a formula that
// names its own column sees the cell as it stands. Functions the evaluator
// does not know go to the application's modules.
#pragma once

#include "eval/CCaculate.h"

#include <QList>

class CFormCaculate : public CCaculate
{
public:
    std::unique_ptr<CCaculate> CreateNew() const override;
    bool GetVariable(const QString &name, QString &value, int &type) override;
    bool CallFunction(const QString &name, const QString &args, QString &value, int &type) override;
    void CopySettingsTo(CCaculate *other) override;

    // Appends a variable for the next column; `type` is kNumber or kText.
    void AddVariable(const QString &name, int type);
    void ClearVariables() { m_variables.clear(); }
    int VariableCount() const { return int(m_variables.size()); }
    // The cell text of variable `index`; false when there is no such one.
    bool SetVariableText(int index, const QString &text);

private:
    struct Variable
    {
        QString name;
        QString text;
        int type = kNumber;
    };

    QList<Variable> m_variables;
};
