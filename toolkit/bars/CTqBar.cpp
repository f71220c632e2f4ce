/*
 * Keeps a dockable bar's recorded side, caption strip and per-state sizes in step with where Qt
 * has put it. Qt's move signals and DockAt both end in updateDockState, which compares the actual
 * side with m_dockBarId and, on a change, refreshes the caption and applies the size kept for the
 * new state. resizeEvent works the other way and stores the sizes Qt gives the bar. The caption
 * exists only once OnCreate has run, so updateCaption does nothing before that.
 */
#include "CTqBar.h"

#include "CTqBarCaption.h"
#include "CTqButton.h"
#include "CTqDockBar.h"
#include "res/CommandIds.h"
#include "ui/ControlIds.h"
#include "ui/MdiMainFrame.h"
#include "ui/MenuBuilder.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QStyle>

namespace {

constexpr QSize kMinimumSize(32, 32);
constexpr int kCaptionIconSize = 13;

} // namespace

CTqBar::CTqBar()
{
    setMinimumSize(kMinimumSize);
    // The client widget exists from construction on, so OnCreate overrides and the context menu
    // can use widget() without a test.
    setWidget(new QWidget(this));
    onCommand(Cmd::HideBar, [this] { OnHide(); });
    onCommand(Cmd::MinimizeBar, [this] { OnMinimize(); });
    // One move can raise both signals; the second call then finds the side already recorded and
    // returns.
    connect(this, &QDockWidget::topLevelChanged, this, [this] { updateDockState(); });
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { updateDockState(); });
}

// The parent is set first because mainWindow() is read from it. The bar gets no side here unless
// Qt reports one: m_dockBarId is 0 until the bar is placed.
bool CTqBar::Create(QMainWindow *parent, int id, const QString &title, int cx, int cy)
{
    setParent(parent);
    SetControlId(this, id);
    setWindowTitle(title);
    // With cx 200 and cy 150 the bar takes a width of 200 when docked left or right, a height of
    // 150 at the top or bottom, and 200 x 150 when floating.
    m_horzSize = m_vertSize = m_floatSize = QSize(cx, cy);
    return OnCreate();
}

bool CTqBar::OnCreate()
{
    m_caption = new CTqBarCaption(this, m_hasCaptionButtons);
    // The strip has both buttons or neither, so testing the hide button covers the minimise button
    // too.
    if (CTqButton *hide = m_caption->HideButton()) {
        connect(hide, &QAbstractButton::clicked, this, [this] { executeCommand(Cmd::HideBar); });
        connect(m_caption->MinimizeButton(), &QAbstractButton::clicked, this,
                [this] { executeCommand(Cmd::MinimizeBar); });
    }
    setTitleBarWidget(m_caption);
    updateCaption();
    return true;
}

bool CTqBar::IsUndocked() const
{
    return !IsHorzDocked() && !IsVertDocked();
}

bool CTqBar::IsHorzDocked() const
{
    return CTqDockBar::IsHorizontal(m_dockBarId);
}

bool CTqBar::IsVertDocked() const
{
    return CTqDockBar::IsVertical(m_dockBarId);
}

QList<QIcon> CTqBar::SetImageList(const QList<QIcon> &images)
{
    QList<QIcon> previous = m_images;
    m_images = images;
    updateCaption();
    return previous;
}

QMainWindow *CTqBar::mainWindow() const
{
    return qobject_cast<QMainWindow *>(parentWidget());
}

// Floating is tested first because Qt can still name the dock area a floating bar would return to.
// The const_cast is there only because dockWidgetArea takes a non-const pointer.
int CTqBar::currentDockBarId() const
{
    if (isFloating())
        return CTqDockBar::Float;
    const QMainWindow *main = mainWindow();
    return main ? CTqDockBar::IdOfArea(main->dockWidgetArea(const_cast<CTqBar *>(this))) : 0;
}

void CTqBar::DockAt(int dockBarId)
{
    QMainWindow *main = mainWindow();
    if (!main)
        return;
    const Qt::DockWidgetArea area = CTqDockBar::AreaOfId(dockBarId);
    if (area != Qt::NoDockWidgetArea) {
        if (isFloating())
            setFloating(false);
        main->addDockWidget(area, this);
    } else {
        // Qt floats only a bar that has a place to return to.
        if (main->dockWidgetArea(this) == Qt::NoDockWidgetArea)
            main->addDockWidget(Qt::LeftDockWidgetArea, this);
        setFloating(true);
    }
    // Covers a move for which no signal came; if one did, the side is already recorded and this
    // does nothing.
    updateDockState();
}

void CTqBar::updateDockState()
{
    const int id = currentDockBarId();
    if (id == m_dockBarId)
        return;
    // The new side must be recorded before the next two calls, since both choose their branch by
    // m_dockBarId.
    m_dockBarId = id;
    updateCaption();
    applyStateSize();
}

// Docked, the caption strip runs down the left edge of a bar at the top
// or bottom and across the top of a bar on the left or right; floating,
// the bar takes Qt's own window caption.
void CTqBar::updateCaption()
{
    if (!m_caption)
        return;
    // Qt draws its own window caption only while no title bar widget is set. The strip object is
    // kept in m_caption for the next docking.
    if (m_dockBarId == CTqDockBar::Float) {
        if (titleBarWidget())
            setTitleBarWidget(nullptr);
        return;
    }
    // Only the vertical-title bit changes; the bar's other features stay as they were. A bar not
    // yet placed (side 0) is treated like one docked left or right.
    setFeatures(IsHorzDocked() ? features() | DockWidgetVerticalTitleBar : features() & ~DockWidgetVerticalTitleBar);
    m_caption->SetVertical(IsHorzDocked());
    if (titleBarWidget() != m_caption) {
        setTitleBarWidget(m_caption);
        // The strip was taken out of the bar while it floated and has to be made visible again.
        m_caption->show();
    }
    if (CTqButton *hide = m_caption->HideButton()) {
        hide->SetIcon(imageAt(0), kCaptionIconSize, kCaptionIconSize);
        m_caption->MinimizeButton()->SetIcon(imageAt(IsHorzDocked() ? 2 : 1), kCaptionIconSize, kCaptionIconSize);
    }
}

QIcon CTqBar::imageAt(int index) const
{
    if (index < m_images.size() && !m_images.at(index).isNull())
        return m_images.at(index);
    return style()->standardIcon(index == 0 ? QStyle::SP_TitleBarCloseButton : QStyle::SP_TitleBarNormalButton);
}

// Docked, the two halves come from different sizes: with a kept left/right width of 180 and a kept
// top/bottom height of 90 the result is 180 x 90 on whichever side the bar is.
QSize CTqBar::StateSize() const
{
    if (m_dockBarId == CTqDockBar::Float)
        return m_floatSize;
    return {m_vertSize.width(), m_horzSize.height()};
}

void CTqBar::SetSizes(const QSize &size)
{
    m_horzSize = m_vertSize = m_floatSize = size;
    applyStateSize();
}

// With side 0 no branch applies, so sizes given before placement wait in the members until
// updateDockState sees a side. Docked bars are sized through the main window's layout, and only in
// the direction that the side leaves free.
void CTqBar::applyStateSize()
{
    QMainWindow *main = mainWindow();
    if (m_dockBarId == CTqDockBar::Float)
        resize(m_floatSize);
    else if (main && IsHorzDocked())
        main->resizeDocks({this}, {m_horzSize.height()}, Qt::Vertical);
    else if (main && IsVertDocked())
        main->resizeDocks({this}, {m_vertSize.width()}, Qt::Horizontal);
}

// The size a bar is given in a state, by the operator or by the main
// window's layout, is the size it keeps for that state. While the bar moves
// between states Qt may resize it before the move is announced; such sizes
// belong to no state the bar knows of yet and are not kept.
void CTqBar::resizeEvent(QResizeEvent *event)
{
    if (currentDockBarId() == m_dockBarId) {
        if (m_dockBarId == CTqDockBar::Float)
            m_floatSize = size();
        else if (IsHorzDocked())
            m_horzSize.setHeight(height());
        else if (IsVertDocked())
            m_vertSize.setWidth(width());
    }
    QDockWidget::resizeEvent(event);
}

void CTqBar::OnHide()
{
    hide();
}

// Minimising means switching between docked and floating; the signal raised by setFloating then
// brings the caption and size up to date.
void CTqBar::OnMinimize()
{
    setFloating(!isFloating());
}

void CTqBar::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenuId == 0) {
        // An ignored event goes on to the parent widget, which may show a menu of its own.
        event->ignore();
        return;
    }
    event->accept();
    // A menu asked for by key has no useful pointer position, so it opens 5 pixels inside the
    // client widget's corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? widget()->mapToGlobal(QPoint(5, 5))
                                                                       : event->globalPos();
    // Null when the main window is not an MdiMainFrame; the menu then gets no enabling function
    // and a chosen command does nothing.
    MdiMainFrame *frame = qobject_cast<MdiMainFrame *>(mainWindow());
    ContextMenu::Enabled enabled;
    if (frame)
        enabled = [frame](int id) { return frame->queryCommand(id).enabled; };
    ContextMenu::show(m_contextMenuId, at, {}, enabled, [frame](int id) {
        if (frame)
            frame->runCommand(id);
    });
}
