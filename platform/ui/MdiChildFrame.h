// A document window inside the main frame's MDI area: it holds a view (or
// several panes of views of one document) and sits in the command chain
// after the active view and its document. Its kind brings a menu and keys
// of its own, which the main frame shows and answers while it is active.
// Closing the last frame of a modified document asks the document first.
#pragma once

#include "CommandTarget.h"
#include "res/Accelerators.h"
#include "res/MenuResource.h"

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
    // shows it normally and gives the main frame its menu.
    virtual void activateFrame();

    // The resource id of this kind of window's menu (windows of one kind
    // share it), 0 for a window that leaves the main frame its own menu;
    // the popups of that menu; and the keys of the kind, which go before
    // the main frame's own while the window is active.
    virtual int menuId() const { return 0; }
    virtual QList<MenuItemResource> menuPopups() const { return {}; }
    virtual QList<Accelerator> accelerators() const { return {}; }

protected:
    // Shows `client` (the view itself, or the widget that holds the panes)
    // and takes the title of the view's document.
    void setClient(QWidget *client, View *view);
    void closeEvent(QCloseEvent *event) override;
};
