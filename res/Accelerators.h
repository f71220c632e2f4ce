// Accelerator tables: key sequences that send commands.
#pragma once

#include <QKeySequence>
#include <QList>

struct Accelerator
{
    QKeySequence keys;
    int command;
};

// The accelerators of the main frame, which work in every window of it
// unless the active document window gives the key a command of its own
// (F12 opens the calculator, Alt+F4 ends the program, F1 asks for help).
const QList<Accelerator> &GlobalAccelerators();

// The accelerators of a form window: the grid's clipboard, undo, select
// all, save, print and overlay print, find and replace.
const QList<Accelerator> &FormAccelerators();

// The accelerators that the form windows of a module's resource id add to
// those of every form window; null when the resource has none.
const QList<Accelerator> *FindModuleAccelerators(int resourceId);

// The accelerators of report windows (table 304).
const QList<Accelerator> &ReportAccelerators();
