// The up-down arrows beside a field of the report dialogs: each press
// (repeated while held) asks the dialog for one step up or down; the
// dialog decides and beeps at its limits.
//
// GUI thread only.
#pragma once

#include <QWidget>

class ReportSpinButton : public QWidget
{
    Q_OBJECT

public:
    // Steps as the up-down control sends them: up is -1.
    static constexpr int kUp = -1;
    static constexpr int kDown = 1;

    ReportSpinButton(int controlId, QWidget *parent);

    // As a press of the arrow.
    void Step(int delta) { Q_EMIT stepped(delta); }

Q_SIGNALS:
    void stepped(int delta);
};
