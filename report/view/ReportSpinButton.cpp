/*
 * Stacks an up and a down arrow button in one widget and turns each click into the stepped signal
 * through Step, holding no value of its own.
 */
#include "ReportSpinButton.h"

#include "ui/ControlIds.h"

#include <QToolButton>
#include <QVBoxLayout>

ReportSpinButton::ReportSpinButton(int controlId, QWidget *parent) : QWidget(parent)
{
    SetControlId(this, controlId);
    auto *arrows = new QVBoxLayout(this);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (const auto &[arrow, delta] : {std::pair{Qt::UpArrow, kUp}, std::pair{Qt::DownArrow, kDown}}) {
        auto *button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setFixedSize(16, 11);
        // While the button is held, Qt repeats clicked, so Step runs again each time.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, d = delta] { Step(d); });
        arrows->addWidget(button);
    }
}
