// Accelerator tables: key sequences that send commands.
#pragma once

#include <QKeySequence>
#include <QList>

struct Accelerator
{
    QKeySequence keys;
    int command;
};

// The accelerators that work everywhere in the program (F12 opens the
// calculator).
const QList<Accelerator> &GlobalAccelerators();

// The accelerators of a form window: the grid's clipboard, undo, select
// all, save, print and overlay print, find and replace.
const QList<Accelerator> &FormAccelerators();

// The accelerators that the form windows of a module's resource id add to
// those of every form window; null when the resource has none.
const QList<Accelerator> *FindModuleAccelerators(int resourceId);

// The accelerators of report windows (table 304).
const QList<Accelerator> &ReportAccelerators();
