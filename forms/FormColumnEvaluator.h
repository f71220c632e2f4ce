// An evaluator of class Base (CAppCaculate, or the report evaluator that
// the product's forms host gives) for a form's computed columns: the
// variables "#c<k>" are the cells of the row being computed, read from the
// form's columns (CFormCaculate); every other variable and every function
// is Base's. The fresh evaluators of arguments and variable formulas are of
// this class on the same columns, so an argument such as rownum(#c1) reads
// a cell too.
//
// The columns outlive the evaluator. GUI thread only.
#pragma once

#include "CFormCaculate.h"

#include <memory>

template <class Base>
class FormColumnEvaluator : public Base
{
public:
    explicit FormColumnEvaluator(const CFormCaculate &columns) : m_columns(columns) {}

    std::unique_ptr<CCaculate> CreateNew() const override
    {
        return std::make_unique<FormColumnEvaluator>(m_columns);
    }
    bool GetVariable(const QString &name, QString &value, int &type) override
    {
        return m_columns.GetVariable(name, value, type) || Base::GetVariable(name, value, type);
    }

private:
    const CFormCaculate &m_columns;
};
