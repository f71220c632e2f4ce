// A resizable bar of the main window (the template box and the information
// box derive from it). It docks on any side of the main window or floats,
// and keeps one size for each state: the height it takes docked at the top
// or bottom, the width it takes docked left or right, and its floating size
// (never below 32 x 32). Qt's dock area resizes it; whatever size it is
// given in a state is the one it keeps for that state.
//
// Docked, the bar shows a caption strip with a gripper and, unless switched
// off before Create, the hide button (command 43020: the bar hides) and the
// minimise button (43021: docked <-> floating) with their tool tips.
// Floating, Qt's window frame takes the strip's place. With a context menu
// id the right button shows that menu resource's first popup; its commands
// run along the command chain of the main frame.
//
// Subclasses put their content on the client widget (widget()) in OnCreate.
// GUI thread only.
#pragma once

#include "ui/CommandTarget.h"

#include <QDockWidget>
#include <QIcon>
#include <QList>

class CTqBarCaption;
class QMainWindow;

class CTqBar : public QDockWidget, public CommandTarget
{
    Q_OBJECT

public:
    CTqBar();

    // Makes the bar a bar of `parent` with the window id and the title, and
    // (cx, cy) as all three sizes. False when OnCreate fails.
    virtual bool Create(QMainWindow *parent, int id, const QString &title, int cx, int cy);
    virtual bool IsUndocked() const;
    bool IsHorzDocked() const;
    bool IsVertDocked() const;

    // The caption-button icons: 0 hide, 1 minimise when docked left or
    // right, 2 minimise when docked at the top or bottom. Returns the
    // previous list. A missing icon is taken from the style.
    QList<QIcon> SetImageList(const QList<QIcon> &images);
    // Before Create: whether the bar gets the caption buttons (it does).
    void SetCaptionButtons(bool on) { m_hasCaptionButtons = on; }
    // The menu resource of the context menu; 0 (the default) for none.
    void SetContextMenuId(int menuId) { m_contextMenuId = menuId; }

    // The CTqDockBar id of the side the bar is docked on, CTqDockBar::Float
    // while it floats, 0 before it is placed.
    int DockBarId() const { return m_dockBarId; }
    // Docks the bar on the side of a CTqDockBar id; any other id floats it.
    void DockAt(int dockBarId);

    QSize HorzDockSize() const { return m_horzSize; }
    QSize VertDockSize() const { return m_vertSize; }
    QSize FloatSize() const { return m_floatSize; }
    // The size of the present state: the floating size while floating,
    // else the docked width (left or right) and docked height (top or
    // bottom).
    QSize StateSize() const;
    // Gives all three sizes and applies the one of the present state.
    void SetSizes(const QSize &size);

    void OnHide();
    void OnMinimize();

protected:
    // Called by Create; subclasses make their content on widget() after
    // calling the base. False fails Create.
    virtual bool OnCreate();

    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QMainWindow *mainWindow() const;
    int currentDockBarId() const;
    void updateDockState();
    void updateCaption();
    void applyStateSize();
    QIcon imageAt(int index) const;

    bool m_hasCaptionButtons = true;
    int m_contextMenuId = 0;
    int m_dockBarId = 0;
    QSize m_horzSize{200, 200};
    QSize m_vertSize{200, 200};
    QSize m_floatSize{200, 200};
    QList<QIcon> m_images;
    CTqBarCaption *m_caption = nullptr;
};
