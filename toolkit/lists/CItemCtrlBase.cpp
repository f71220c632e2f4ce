/*
 * Turns keys and menu choices into command ids and runs them through the handlers registered at
 * construction. IsCommandEnabled is the common gate: it greys the menu in ShowContextMenu and
 * guards the keys in RunKeyCommand, except for the calculator. SetUpMenuAndClipboard must run
 * before the menu or the clipboard is used, as it stores the format and identity that both copying
 * and pasting rely on.
 */
#include "CItemCtrlBase.h"

#include "ControlClipboardText.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "ui/MenuBuilder.h"

#include <QHash>
#include <QKeyEvent>
#include <QMenu>

CItemCtrlBase::CItemCtrlBase(QWidget *widget, int menuId)
    : m_widget(widget)
    , m_nMenuId(menuId)
{
    RegisterSharedCommands();
}

// Defined here, where QMenu is a complete type, because the unique_ptr member has to delete it.
CItemCtrlBase::~CItemCtrlBase() = default;

// Help (57670) has no handler: there is no help file on this platform.
void CItemCtrlBase::RegisterSharedCommands()
{
    // The lambdas make their virtual calls when a command runs, not now, so overrides in derived
    // controls are reached although registration happens in the base constructor.
    onCommand(Cmd::Calculator, [this] { OnCalculator(); });
    onCommand(Cmd::New, [this] { OnAdd(); });
    onCommand(Cmd::Open, [this] { OnOpen(); });
    onCommand(Cmd::Modify, [this] { OnModify(); });
    onCommand(Cmd::Delete, [this] { OnDelete(); });
    onCommand(Cmd::EditCopy, [this] { OnCopy(); });
    onCommand(Cmd::EditCut, [this] { OnCut(); });
    onCommand(Cmd::EditPaste, [this] { OnPaste(); });
}

void CItemCtrlBase::SetUpMenuAndClipboard(const QString &identity)
{
    // The format is read once through a virtual call, so this must not run from the base
    // constructor, and a later change of GetClipboardFormat's answer has no effect until it runs
    // again.
    m_strClipboardFormat = GetClipboardFormat();
    m_strIdentity = identity;
    m_contextMenu.reset(ContextMenu::build(m_nMenuId, [this](QMenu *popup) { OnPrepareContextMenu(popup); }, {}));
}

QString CItemCtrlBase::GetClipboardFormat() const
{
    return ControlClipboardText::Format(kDefaultClipboardFormat);
}

void CItemCtrlBase::OnCalculator()
{
    CCalculatorDlg dlg(false, QString(), m_widget);
    dlg.DoModal();
}

bool CItemCtrlBase::IsCommandEnabled(int id)
{
    return AllowedNow(id) && CanDoCommand(id);
}

bool CItemCtrlBase::AllowedNow(int id)
{
    switch (id) {
    case Cmd::Open:
    case Cmd::Modify:
    case Cmd::Delete:
    case Cmd::EditCopy:
    case Cmd::EditCut:
        return HasSelection();
    case Cmd::EditPaste:
        return ControlClipboardText::IsAvailable(m_strClipboardFormat);
    default:
        return true;
    }
}

void CItemCtrlBase::PutOnClipboard(const QStringList &lines, bool cut) const
{
    ControlClipboardText text;
    text.lines = lines;
    text.cut = cut;
    text.identity = m_strIdentity;
    text.Put(m_strClipboardFormat, m_widget);
}

bool CItemCtrlBase::TakeFromClipboard(QStringList &lines, bool *cut)
{
    // On failure the lines come back empty, while cut and the source identity keep their earlier
    // values.
    lines.clear();
    const std::optional<ControlClipboardText> text = ControlClipboardText::Take(m_strClipboardFormat, m_widget);
    if (!text)
        return false;
    if (cut)
        *cut = text->cut;
    m_strSourceIdentity = text->identity;
    lines = text->lines;
    return true;
}

int CItemCtrlBase::CommandOfKey(const QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_F12:
        return Cmd::Calculator;
    case Qt::Key_Delete:
        return shift ? Cmd::EditCut : Cmd::Delete;
    case Qt::Key_Home:
        // Shift wins when both modifiers are held; Home alone gives no command.
        return shift ? Cmd::EditPaste : ctrl ? Cmd::EditCopy : 0;
    default:
        break;
    }
    static const QHash<int, int> ctrlLetters = {{Qt::Key_C, Cmd::EditCopy}, {Qt::Key_M, Cmd::Modify},
                                                {Qt::Key_N, Cmd::New},      {Qt::Key_O, Cmd::Open},
                                                {Qt::Key_V, Cmd::EditPaste}, {Qt::Key_X, Cmd::EditCut}};
    // A letter missing from the table yields 0, the hash's default value, which means no command.
    return ctrl ? ctrlLetters.value(event->key()) : 0;
}

bool CItemCtrlBase::RunKeyCommand(const QKeyEvent *event, int command)
{
    if (command != 0 && (command == Cmd::Calculator || IsCommandEnabled(command)))
        executeCommand(command);
    // The answer depends on the key alone, so the view is kept from copying even when the command
    // was refused.
    return event->matches(QKeySequence::Copy);
}

void CItemCtrlBase::ShowContextMenu(const QPoint &globalPos)
{
    if (!m_contextMenu)
        return;
    // Done at each showing, because the selection and the clipboard change while the menu is built
    // only once.
    ContextMenu::applyEnabled(m_contextMenu.get(), [this](int command) { return IsCommandEnabled(command); });
    const int command = TrackContextMenu(m_contextMenu.get(), globalPos);
    if (command != 0)
        executeCommand(command);
}

int CItemCtrlBase::TrackContextMenu(QMenu *popup, const QPoint &globalPos)
{
    return MenuBuilder::commandOf(popup->exec(globalPos));
}
