/*
 * Keeps the column variables in a list and turns a cell's text into a value at the first read, so
 * setting a text only has to drop the old value. Adding or clearing variables moves the names
 * counter, while a new text leaves it alone.
 */
#include "CFormCaculate.h"

#include "FormsHost.h"

#include "util/NumberText.h"

#include <algorithm>

CFormCaculate::CFormCaculate() : m_evaluator(FormsHost::current()->CreateColumnEvaluator(*this))
{
}

CFormCaculate::~CFormCaculate() = default;

int CFormCaculate::FindVariable(const QString &name) const
{
    const auto found = std::find_if(m_variables.cbegin(), m_variables.cend(),
                                    [&](const Variable &variable) { return variable.name == name; });
    return found == m_variables.cend() ? -1 : int(found - m_variables.cbegin());
}

const CaculateValue &CFormCaculate::VariableValue(int index) const
{
    // The index is not checked here, unlike in SetVariableText; it must come from FindVariable or
    // lie below VariableCount.
    const Variable &variable = m_variables[index];
    if (!variable.value) {
        if (variable.type == CCaculate::kText) {
            variable.value = CaculateValue::fromText(variable.text, CCaculate::kText);
        } else {
            // "1,234" is tested as "1234"; a cell that fails the test becomes a text, also without
            // its commas and outer blanks.
            const QString number = QString(variable.text).remove(QLatin1Char(',')).trimmed();
            variable.value = CaculateValue::fromText(number, IsNumericText(number, -1, -1) ? CCaculate::kNumber
                                                                                            : CCaculate::kText);
        }
    }
    return *variable.value;
}

void CFormCaculate::AddVariable(const QString &name, int type)
{
    m_variables.append(Variable{name, QString(), type, std::nullopt});
    ++m_nNamesChanged;
}

void CFormCaculate::ClearVariables()
{
    m_variables.clear();
    ++m_nNamesChanged;
}

bool CFormCaculate::SetVariableText(int index, const QString &text)
{
    if (index < 0 || index >= m_variables.size())
        return false;
    m_variables[index].text = text;
    m_variables[index].value.reset();
    return true;
}
