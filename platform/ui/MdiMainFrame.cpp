#include "MdiMainFrame.h"

#include "Document.h"
#include "DocumentMenu.h"
#include "MdiArrangement.h"
#include "MdiChildFrame.h"
#include "MenuBuilder.h"
#include "View.h"
#include "res/CommandIds.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>
#include <functional>

namespace {

// The document windows' keys: close the active one, bring the next or the
// previous one to the front.
const QKeySequence kCloseWindowKey(Qt::CTRL | Qt::Key_F4);
const QKeySequence kNextWindowKey(Qt::CTRL | Qt::Key_F6);
const QKeySequence kPreviousWindowKey(Qt::CTRL | Qt::SHIFT | Qt::Key_F6);

} // namespace

MdiMainFrame::MdiMainFrame(QWidget *parent) : QMainWindow(parent), m_mdiArea(new QMdiArea(this))
{
    setCentralWidget(m_mdiArea);
    m_router.setChain([this] { return chain(); });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MdiMainFrame::onSubWindowActivated);
    onCommand(Cmd::WindowCascade, [this] { MdiArrangement::cascade(m_mdiArea); });
    onCommand(Cmd::WindowTileHorz, [this] { MdiArrangement::tile(m_mdiArea, Qt::Horizontal); });
    onCommand(Cmd::WindowTileVert, [this] { MdiArrangement::tile(m_mdiArea, Qt::Vertical); });
    installWindowKeys();
}

// The area outlives the frame's own part and tells of its windows going.
MdiMainFrame::~MdiMainFrame()
{
    m_mdiArea->disconnect(this);
}

MdiChildFrame *MdiMainFrame::activeChild() const
{
    return qobject_cast<MdiChildFrame *>(m_mdiArea->activeSubWindow());
}

View *MdiMainFrame::activeView() const
{
    MdiChildFrame *child = activeChild();
    return child ? child->view() : nullptr;
}

Document *MdiMainFrame::activeDocument() const
{
    View *view = activeView();
    return view ? view->document() : nullptr;
}

QList<CommandTarget *> MdiMainFrame::chain() const
{
    QList<CommandTarget *> targets;
    if (View *view = activeView()) {
        targets.append(view);
        if (view->document())
            targets.append(view->document());
    }
    if (MdiChildFrame *child = activeChild())
        targets.append(child);
    targets.append(const_cast<MdiMainFrame *>(this));
    if (m_application)
        targets.append(m_application);
    return targets;
}

bool MdiMainFrame::runCommand(int id)
{
    return m_router.execute(id);
}

CommandState MdiMainFrame::queryCommand(int id) const
{
    return m_router.query(id);
}

bool MdiMainFrame::loadMenu(int menuId)
{
    const MenuResource *menu = FindMenuResource(menuId);
    if (!menu)
        return false;
    auto *bar = new QMenuBar(this);
    MenuBuilder::fillMenuBar(
        bar, *menu, [this](int id) { return queryCommand(id); }, [this](int id) { runCommand(id); });
    setMenuBar(bar);
    return true;
}

void MdiMainFrame::installAccelerators()
{
    m_ownAccelerators = GlobalAccelerators();
    setActiveAccelerators(activeChild() ? activeChild()->accelerators() : QList<Accelerator>());
}

void MdiMainFrame::showMenuOf(MdiChildFrame *child)
{
    if (!child || child->menuId() == 0)
        return;
    DocumentMenu::Merge(this, child->menuPopups(), child->menuId());
    setActiveAccelerators(child->accelerators());
}

void MdiMainFrame::showOwnMenu()
{
    DocumentMenu::Restore(this);
    setActiveAccelerators({});
}

bool MdiMainFrame::isWindowKey(const QKeySequence &keys)
{
    return keys == kCloseWindowKey || keys == kNextWindowKey || keys == kPreviousWindowKey;
}

// Qt gives its document windows only the desktop's keys (Ctrl+W alone on
// some): these are the ones of this program's windows, on every desktop.
// They answer in the whole frame, where the document windows' own keys
// answer only while the focus is in them. Closing goes through the
// window's close, which asks its document first.
void MdiMainFrame::installWindowKeys()
{
    const auto add = [this](const QKeySequence &keys, const std::function<void()> &action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    add(kCloseWindowKey, [this] { m_mdiArea->closeActiveSubWindow(); });
    add(kNextWindowKey, [this] { switchWindow(true); });
    add(kPreviousWindowKey, [this] { switchWindow(false); });
}

// The windows go round as in a pile: the next one is the one behind the
// active window, which goes to the back; the previous one is the one at
// the back, which comes to the front.
void MdiMainFrame::switchWindow(bool next)
{
    QList<QMdiSubWindow *> pile = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
    pile.removeIf([](QMdiSubWindow *window) { return window->isHidden(); });
    QMdiSubWindow *front = m_mdiArea->activeSubWindow();
    const qsizetype at = pile.indexOf(front);
    if (pile.size() < 2 || at < 0)
        return;
    if (!next) {
        m_mdiArea->setActiveSubWindow(pile.first());
        return;
    }
    m_mdiArea->setActiveSubWindow(pile.at((at + pile.size() - 1) % pile.size()));
    front->lower();
}

// A window closing leaves none active for a moment before the next one is
// activated; the frame's own menu comes back only when none is left.
void MdiMainFrame::onSubWindowActivated(QMdiSubWindow *window)
{
    if (auto *child = qobject_cast<MdiChildFrame *>(window)) {
        showMenuOf(child);
        focusView(child);
    } else if (!window && m_mdiArea->subWindowList().isEmpty()) {
        showOwnMenu();
    }
}

// The area gives an activated window's focus to the control it had last or
// to its first one, often a box of the window's bars: typing goes on into
// the document instead, by whatever route the window came to the front.
void MdiMainFrame::focusView(MdiChildFrame *child)
{
    View *view = child->view();
    QWidget *focus = focusWidget();
    if (view && focus != view && !view->isAncestorOf(focus))
        view->setFocus();
}

// One shortcut per key, so that no key is claimed twice (a key claimed
// twice does nothing at all). The window's keys answer while the focus is
// in the document windows, so that the boxes around them keep theirs; the
// frame's own answer anywhere in it. The shortcuts replaced go later, as
// one of them may be the one whose command runs now; meanwhile they are
// off.
void MdiMainFrame::setActiveAccelerators(const QList<Accelerator> &first)
{
    QList<Accelerator> active = first;
    for (const Accelerator &own : std::as_const(m_ownAccelerators)) {
        const bool taken = std::any_of(first.begin(), first.end(),
                                       [&own](const Accelerator &accelerator) { return accelerator.keys == own.keys; });
        if (!taken)
            active.append(own);
    }
    const auto same = [](const Accelerator &a, const Accelerator &b) { return a.keys == b.keys && a.command == b.command; };
    if (first.size() == m_windowKeys
        && std::equal(active.begin(), active.end(), m_activeAccelerators.begin(), m_activeAccelerators.end(), same))
        return;
    for (QShortcut *shortcut : std::as_const(m_shortcuts)) {
        shortcut->setEnabled(false);
        shortcut->deleteLater();
    }
    m_shortcuts.clear();
    m_activeAccelerators = active;
    m_windowKeys = first.size();
    for (qsizetype i = 0; i < active.size(); ++i) {
        const bool window = i < m_windowKeys;
        auto *shortcut = new QShortcut(active[i].keys, window ? static_cast<QWidget *>(m_mdiArea) : this);
        if (window)
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const int command = active[i].command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { runCommand(command); });
        m_shortcuts.append(shortcut);
    }
}
