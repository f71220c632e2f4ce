#include "CFormCaculate.h"

#include "shell/frame/CTqApp.h"
#include "util/NumberText.h"

std::unique_ptr<CCaculate> CFormCaculate::CreateNew() const
{
    return std::make_unique<CFormCaculate>();
}

bool CFormCaculate::GetVariable(const QString &name, QString &value, int &type)
{
    for (const Variable &variable : std::as_const(m_variables)) {
        if (variable.name != name)
            continue;
        if (variable.type == kText) {
            value = variable.text;
            type = kText;
            return true;
        }
        value = QString(variable.text).remove(QLatin1Char(',')).trimmed();
        type = IsNumericText(value, -1, -1) ? kNumber : kText;
        return true;
    }
    return CCaculate::GetVariable(name, value, type);
}

bool CFormCaculate::CallFunction(const QString &name, const QString &args, QString &value, int &type)
{
    CTqApp *app = GetTqApp();
    const int answer = app ? app->EvaluateFunction(this, name, args, value, type) : 0;
    if (answer == 0)
        return CCaculate::CallFunction(name, args, value, type);
    return answer > 0;
}

void CFormCaculate::CopySettingsTo(CCaculate *other)
{
    CCaculate::CopySettingsTo(other);
    if (auto *fresh = dynamic_cast<CFormCaculate *>(other))
        fresh->m_variables = m_variables;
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
