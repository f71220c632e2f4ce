// A document window inside the main frame's MDI area: it holds one view
// and sits in the command chain after the view and its document. Closing
// the last view of a modified document asks the document first.
#pragma once

#include "CommandTarget.h"

#include <QMdiSubWindow>

class View;

class MdiChildFrame : public QMdiSubWindow, public CommandTarget
{
    Q_OBJECT

public:
    explicit MdiChildFrame(QWidget *parent = nullptr);

    void setView(View *view);
    View *view() const;

    // Called when the frame becomes active or is first shown; the default
    // shows it normally.
    virtual void activateFrame();

protected:
    void closeEvent(QCloseEvent *event) override;
};
