/*
 * Picks the owner before the modal loop and activates it again on destruction.
 */
#include "ModalReturn.h"

#include <QApplication>

ModalReturn::ModalReturn(const QWidget *modal)
    : m_owner(modal && modal->parentWidget() ? modal->parentWidget()->window() : QApplication::activeWindow())
{
}

ModalReturn::~ModalReturn()
{
    if (!m_owner || !m_owner->isVisible() || QApplication::activeWindow() == m_owner)
        return;
    // The owner may itself be modal, a dialog under a message box for instance.
    const QWidget *top = QApplication::activeModalWidget();
    if (top && top != m_owner)
        return;
    m_owner->activateWindow();
}
