// What the list and the tree controls share: the commands new, open,
// modify, delete, cut, copy, paste and the calculator with their keys, one
// enabling rule that greys the right-button menu as it guards the keys, and
// the clipboard text that carries the control's identity and the keys or
// the path of what it has selected.
//
// The base is no widget: each control derives from its own Qt view and from
// this base, and names itself as the widget that owns the clipboard text
// and the calculator. A control calls SetUpMenuAndClipboard() when it is
// initialised. GUI thread only.
#pragma once

#include "ui/CommandTarget.h"

#include <QString>
#include <QStringList>

#include <memory>

class QKeyEvent;
class QMenu;
class QPoint;
class QWidget;

class CItemCtrlBase : public CommandTarget
{
public:
    static constexpr int kDefaultClipboardFormat = 512;

    ~CItemCtrlBase() override;

    // Greys the items of the menu that IsCommandEnabled refuses, shows it
    // at the screen point and runs the chosen command.
    virtual void ShowContextMenu(const QPoint &globalPos);
    // The menu built when the control was initialised; null before.
    QMenu *GetContextMenu() const { return m_contextMenu.get(); }
    // The identity at the head of the clipboard text read last.
    QString GetSourceIdentity() const { return m_strSourceIdentity; }

    // The virtual operations shared by lists and trees, with their defaults.
    //
    // Whether a command may run now: the control's state allows it
    // (AllowedNow) and so does the derived control (CanDoCommand).
    virtual bool IsCommandEnabled(int id);
    virtual bool CanDoCommand(int id) { return true; }
    virtual void OnPrepareContextMenu(QMenu *popup) {}
    virtual QString GetClipboardFormat() const;
    // Puts the keys or the path of the selection on the clipboard.
    virtual void CopyToClipboard(bool cut) = 0;
    virtual void OnCalculator();
    virtual void OnAdd() {}
    virtual void OnOpen() {}
    virtual void OnModify() {}
    virtual void OnDelete() {}
    virtual void OnCut() { CopyToClipboard(true); }
    virtual void OnCopy() { CopyToClipboard(false); }
    virtual void OnPaste() {}

protected:
    // `widget` is the control itself; `menuId` its right-button menu.
    CItemCtrlBase(QWidget *widget, int menuId);

    // Reads the clipboard format, takes the identity and builds the menu
    // (offered once to OnPrepareContextMenu).
    void SetUpMenuAndClipboard(const QString &identity);
    void SetIdentity(const QString &identity) { m_strIdentity = identity; }

    // Whether the control's state allows the command: open, modify,
    // delete, copy and cut want a selection, paste a text of the control's
    // format. A derived control answers its own commands first.
    virtual bool AllowedNow(int id);
    virtual bool HasSelection() const = 0;

    // Puts the lines on the clipboard under the control's format, headed
    // by its identity.
    void PutOnClipboard(const QStringList &lines, bool cut) const;
    // The lines of the clipboard's text of the control's format, keeping
    // the identity it names; false when there is no such text.
    bool TakeFromClipboard(QStringList &lines, bool *cut);

    // The command of a key that lists and trees share; 0 for other keys.
    static int CommandOfKey(const QKeyEvent *event);
    // Runs the command of a key (0: none): the calculator always, the
    // others when IsCommandEnabled allows them. True when the view must
    // leave the key alone: its own copy would put the current text over
    // the keys or the path.
    bool RunKeyCommand(const QKeyEvent *event, int command);

    // Shows the menu and returns the chosen command, 0 for none; tests
    // answer it without a modal loop.
    virtual int TrackContextMenu(QMenu *popup, const QPoint &globalPos);

private:
    void RegisterSharedCommands();

    QWidget *m_widget;
    int m_nMenuId;
    QString m_strClipboardFormat;
    QString m_strIdentity;
    QString m_strSourceIdentity;
    std::unique_ptr<QMenu> m_contextMenu;
};
