// The expression evaluator with the application's formula functions: a
// function it does not know itself is offered to the modules in turn
// (CTqApp::EvaluateFunction), and only a name no module knows fails as an
// unknown function. The report evaluator and the forms' columns build on
// it. GUI thread only.
#pragma once

#include "eval/CCaculate.h"

class CAppCaculate : public CCaculate
{
public:
    bool CallFunction(const QString &name, const QString &args, QString &value, int &type) override;
};
