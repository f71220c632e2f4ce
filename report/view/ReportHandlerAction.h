// A command that runs one handler of the view under one rule: undo, redo,
// the jobs over the report, its passwords, the calculator.
#pragma once

#include "ReportAction.h"

class ReportHandlerAction : public ReportAction
{
public:
    using Handler = void (CTqbbView::*)();

    ReportHandlerAction(int command, ReportRule rule, Handler handler)
        : ReportAction(command, rule), m_handler(handler)
    {
    }

    void Execute(CTqbbView &view) override { (view.*m_handler)(); }

private:
    Handler m_handler;
};
