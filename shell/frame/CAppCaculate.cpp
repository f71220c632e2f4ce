/*
 * Asks the modules first: 0 passes the name on to CCaculate, a negative answer fails without that
 * fallback.
 */
#include "CAppCaculate.h"

#include "CTqApp.h"

bool CAppCaculate::CallFunction(const QString &name, const QString &args, QString &value, int &type)
{
    CTqApp *app = GetTqApp();
    const int answer = app ? app->EvaluateFunction(this, name, args, value, type) : 0;
    if (answer == 0)
        return CCaculate::CallFunction(name, args, value, type);
    return answer > 0;
}
