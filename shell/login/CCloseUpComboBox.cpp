#include "CCloseUpComboBox.h"

#include <QScopedValueRollback>

// Keys reach the box itself only while its list is closed: the opened list
// takes them.
void CCloseUpComboBox::keyPressEvent(QKeyEvent *event)
{
    const QScopedValueRollback inClosedBox(m_bInClosedBox, true);
    QComboBox::keyPressEvent(event);
}

void CCloseUpComboBox::wheelEvent(QWheelEvent *event)
{
    const QScopedValueRollback inClosedBox(m_bInClosedBox, true);
    QComboBox::wheelEvent(event);
}
