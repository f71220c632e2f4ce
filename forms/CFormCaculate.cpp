/*
 * Keeps the cell texts of the row being computed and gives them out as typed values by variable
 * name. AddVariable sets up the columns, SetVariableText fills them, and GetVariable works out
 * value and type at each lookup.
 */
#include "CFormCaculate.h"

#include "FormsHost.h"

#include "util/NumberText.h"

// A FormsHost must be current by now. m_evaluator is declared after m_variables, so the list
// exists before the evaluator and outlives it.
CFormCaculate::CFormCaculate() : m_evaluator(FormsHost::current()->CreateColumnEvaluator(*this))
{
}

CFormCaculate::~CFormCaculate() = default;

bool CFormCaculate::GetVariable(const QString &name, QString &value, int &type) const
{
    for (const Variable &variable : m_variables) {
        if (variable.name != name)
            continue;
        if (variable.type == CCaculate::kText) {
            value = variable.text;
            type = CCaculate::kText;
            return true;
        }
        // Works on a copy: "1,234.50" is given out as the number 1234.50, while the stored text
        // keeps its comma.
        value = QString(variable.text).remove(QLatin1Char(',')).trimmed();
        type = IsNumericText(value, -1, -1) ? CCaculate::kNumber : CCaculate::kText;
        return true;
    }
    return false;
}

void CFormCaculate::AddVariable(const QString &name, int type)
{
    m_variables.append(Variable{name, QString(), type});
}

bool CFormCaculate::SetVariableText(int index, const QString &text)
{
    if (index < 0 || index >= m_variables.size())
        return false;
    m_variables[index].text = text;
    return true;
}
