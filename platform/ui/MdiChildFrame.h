// A document window inside the main frame's MDI area: it holds a view (or
// several panes of views of one document) and sits in the command chain
// after the active view and its document. Closing the last frame of a
// modified document asks the document first.
#pragma once

#include "CommandTarget.h"

#include <QMdiSubWindow>

class View;

class MdiChildFrame : public QMdiSubWindow, public CommandTarget
{
    Q_OBJECT

public:
    explicit MdiChildFrame(QWidget *parent = nullptr);

    virtual void setView(View *view);
    // The view that commands go to: the one view, or the active pane of a
    // frame that shows several.
    virtual View *view() const;

    // Called when the frame becomes active or is first shown; the default
    // shows it normally.
    virtual void activateFrame();

protected:
    // Shows `client` (the view itself, or the widget that holds the panes)
    // and takes the title of the view's document.
    void setClient(QWidget *client, View *view);
    void closeEvent(QCloseEvent *event) override;
};
