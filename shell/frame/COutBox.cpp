/*
 * Fills the docked bar with its list once the base bar is created; until then List() returns null.
 */
#include "COutBox.h"

#include "ui/ControlIds.h"

#include <QListWidget>
#include <QVBoxLayout>

bool COutBox::OnCreate()
{
    if (!CTqBar::OnCreate())
        return false;
    m_list = new QListWidget(widget());
    SetControlId(m_list, 1302);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    // Full columns wrap to the right, each 360 pixels wide.
    m_list->setGridSize(QSize(360, m_list->fontMetrics().height() + 4));
    auto *layout = new QVBoxLayout(widget());
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_list);
    return true;
}
