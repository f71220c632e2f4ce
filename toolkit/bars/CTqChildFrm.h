// The child frame of the form and report document windows (their own frames
// derive from it): every document window opens maximised. Context help
// (57669) asks the main frame's own context-help handler; the program has no
// help engine yet, so with none nothing happens. Closing is the base's.
// GUI thread only.
#pragma once

#include "ui/MdiChildFrame.h"

class CTqChildFrm : public MdiChildFrame
{
    Q_OBJECT

public:
    explicit CTqChildFrm(QWidget *parent = nullptr);

    void activateFrame() override;

private:
    void OnContextHelp();
};
