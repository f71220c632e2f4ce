// An evaluator of class Base (CAppCaculate, or the report evaluator that
// the product's forms host gives) for a form's computed columns: the
// variables "#c<k>" are the cells of the row being computed, read from the
// form's columns (CFormCaculate); every other variable and every function
// is Base's. Arguments and variable formulas run in this same object, so
// an argument such as rownum(#c1) reads a cell too. Column slots are even,
// Base's slots odd.
//
// The columns outlive the evaluator. GUI thread only.
#pragma once

#include "CFormCaculate.h"

template <class Base>
class FormColumnEvaluator : public Base
{
public:
    explicit FormColumnEvaluator(const CFormCaculate &columns) : m_columns(columns) {}

    int FindVariable(const QString &name) override
    {
        const int column = m_columns.FindVariable(name);
        if (column >= 0)
            return 2 * column;
        const int slot = Base::FindVariable(name);
        return slot < 0 ? CCaculate::kNoVariable : 2 * slot + 1;
    }

    bool GetVariable(int slot, CaculateValue &value) override
    {
        if (slot % 2 == 1)
            return Base::GetVariable(slot / 2, value);
        value = m_columns.VariableValue(slot / 2);
        return true;
    }

protected:
    // Columns added or cleared: names are found again.
    quint64 VariablesKey() override
    {
        if (m_columns.NamesChanged() != m_nNamesSeen) {
            m_nNamesSeen = m_columns.NamesChanged();
            this->ForgetVariables();
        }
        return Base::VariablesKey();
    }

private:
    const CFormCaculate &m_columns;
    int m_nNamesSeen = 0;
};
