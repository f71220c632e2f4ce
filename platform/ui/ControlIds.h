// Numeric ids of a dialog's controls, as the system's dialogs name them,
// so that code and tests find a control by its id.
#pragma once

#include <QWidget>

void SetControlId(QWidget *control, int id);
// The id given to the control; 0 when it has none.
int ControlId(const QWidget *control);
// The first control below `root` (itself excluded) with that id.
QWidget *FindControl(const QWidget *root, int id);

template<typename T>
T *FindControlAs(const QWidget *root, int id)
{
    return qobject_cast<T *>(FindControl(root, id));
}
