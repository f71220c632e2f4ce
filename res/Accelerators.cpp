#include "Accelerators.h"

#include "CommandIds.h"

const QList<Accelerator> &GlobalAccelerators()
{
    static const QList<Accelerator> table = {
        {QKeySequence(Qt::Key_F12), Cmd::Calculator},
        {QKeySequence(Qt::ALT | Qt::Key_1), Cmd::Login},
        {QKeySequence(Qt::ALT | Qt::Key_2), Cmd::TemplateBox},
        {QKeySequence(Qt::ALT | Qt::Key_3), Cmd::InfoBox},
        {QKeySequence(Qt::CTRL | Qt::Key_N), Cmd::FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), Cmd::FileOpen},
    };
    return table;
}
