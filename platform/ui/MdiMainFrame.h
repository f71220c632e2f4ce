// The main window: an MDI area of document windows, the command router
// whose chain is the active view, its document, the active child frame,
// this frame and the application, menus built from resources, and the
// accelerators that work everywhere.
#pragma once

#include "CommandRouter.h"
#include "CommandTarget.h"

#include <QMainWindow>

class Document;
class MdiChildFrame;
class QMdiArea;
class QMenuBar;
class View;

class MdiMainFrame : public QMainWindow, public CommandTarget
{
    Q_OBJECT

public:
    explicit MdiMainFrame(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    MdiChildFrame *activeChild() const;
    View *activeView() const;
    Document *activeDocument() const;

    // The last target of the chain (the application's commands).
    void setApplicationTarget(CommandTarget *target) { m_application = target; }
    const CommandRouter &router() const { return m_router; }

    // Runs a command along the chain; false when nothing ran it.
    bool runCommand(int id);
    CommandState queryCommand(int id) const;

    // Replaces the menu bar by the popups of a menu resource.
    bool loadMenu(int menuId);
    // Adds the global accelerators (F12 and the others).
    void installAccelerators();

private:
    QList<CommandTarget *> chain() const;

    QMdiArea *m_mdiArea;
    CommandRouter m_router;
    CommandTarget *m_application = nullptr;
};
