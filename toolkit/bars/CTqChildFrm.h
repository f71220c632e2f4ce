// The child frame of the form and report document windows (their own frames
// derive from it): every document window opens maximised. The prompt of the
// bar button or menu item under the pointer shows in the window's own status
// bar, as long as it has one. Context help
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

protected:
    bool event(QEvent *event) override;

private:
    void OnContextHelp();
};
