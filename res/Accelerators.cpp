#include "Accelerators.h"

#include "CommandIds.h"

const QList<Accelerator> &GlobalAccelerators()
{
    static const QList<Accelerator> table = {
        {QKeySequence(Qt::Key_F12), Cmd::Calculator},
    };
    return table;
}
