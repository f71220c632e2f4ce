// The main window: an MDI area of document windows, the command router
// whose chain is the active view, its document, the active child frame,
// this frame and the application, menus built from resources, and the
// keys. While a document window is active the menu bar shows the menu of
// its kind and its keys take the place of the frame's own for the same
// keys, and a window brought to the front gives its view the focus; the
// frame's menu comes back when the last document window has gone. The
// window commands cascade and tile the document windows. Whatever the
// desktop, and wherever the focus is in the frame, Ctrl+F4 closes the
// active document window as its close box does, and Ctrl+F6 and
// Ctrl+Shift+F6 bring the next or the previous one to the front, the
// windows going round as in a pile.
#pragma once

#include "CommandRouter.h"
#include "CommandTarget.h"
#include "res/Accelerators.h"

#include <QMainWindow>

class Document;
class MdiChildFrame;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QShortcut;
class View;

class MdiMainFrame : public QMainWindow, public CommandTarget
{
    Q_OBJECT

public:
    explicit MdiMainFrame(QWidget *parent = nullptr);
    ~MdiMainFrame() override;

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
    // Takes the frame's own keys (F12 and the others), which work in every
    // window of the frame.
    void installAccelerators();
    // The keys that work now: the active document window's (while the
    // focus is in the document windows), then those of the frame's own
    // that it leaves free.
    const QList<Accelerator> &activeAccelerators() const { return m_activeAccelerators; }

    // Shows the menu and takes the keys of the child's kind.
    void showMenuOf(MdiChildFrame *child);
    // Shows the frame's own menu and keys again.
    void showOwnMenu();

    // Whether `keys` is one of the document windows' keys above, which no
    // window claims for itself.
    static bool isWindowKey(const QKeySequence &keys);

private:
    QList<CommandTarget *> chain() const;
    void onSubWindowActivated(QMdiSubWindow *window);
    void focusView(MdiChildFrame *child);
    void setActiveAccelerators(const QList<Accelerator> &first);
    void installWindowKeys();
    void switchWindow(bool next);

    QMdiArea *m_mdiArea;
    CommandRouter m_router;
    CommandTarget *m_application = nullptr;
    QList<Accelerator> m_ownAccelerators;
    QList<Accelerator> m_activeAccelerators;
    // How many of the active keys, the first ones, are the window's.
    qsizetype m_windowKeys = 0;
    QList<QShortcut *> m_shortcuts;
};
