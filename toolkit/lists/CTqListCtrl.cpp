/*
 * Joins two Qt views over one model and one selection into a single list control. A pane hands its
 * keys, typed characters, clicks and menu requests to the list through hooks; the list turns keys
 * into commands for CItemCtrlBase to run and feeds characters to the type-ahead search. Type-ahead
 * and the find dialog share the target, the search column and the last hit, with m_bTypeAhead
 * telling which of them set the target. Rows are addressed by number, and selection and focus go
 * through the shared selection model, so they survive a change of view.
 */
#include "CTqListCtrl.h"

#include "CListFindDlg.h"
#include "CListItemModel.h"
#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "text/Gbk.h"
#include "toolkit/ToolkitHost.h"
#include "toolkit/pictures/ResourceIcon.h"
#include "toolkit/printing/CAppPrinter.h"
#include "toolkit/printing/CListPageSetupDlg.h"
#include "toolkit/printing/CListPrintJob.h"
#include "util/PinyinInitials.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListView>
#include <QStackedLayout>
#include <QTreeView>

#include <functional>
#include <utility>

namespace {

// What a view of the list passes on to the list around its own handling.
struct PaneHooks
{
    // The panes call characters before this one, for the same key press.
    std::function<bool(QKeyEvent *)> keyDown; // true: the view's handling is left out
    std::function<void(const QString &)> characters;
    std::function<void()> ctrlPress;
    std::function<void(int row)> ctrlClick;
    std::function<void()> doubleClick;
    std::function<void(const QPoint &globalPos)> contextMenu;
};

// The characters a key press types, as the list's type-ahead sees them:
// Ctrl with a letter types a control character, Delete types nothing.
QString charactersOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        // Ctrl+F gives character 6 (F is the sixth letter). OnCharacter takes it for a non-letter
        // and drops the find target; Ctrl with a digit gives nothing and leaves the target alone.
        const int key = event->key();
        if ((modifiers & Qt::AltModifier) || key < Qt::Key_A || key > Qt::Key_Z)
            return {};
        return QString(QChar(key - Qt::Key_A + 1));
    }
    QString text = event->text();
    text.remove(QChar(0x7F));
    return text;
}

// One template serves the tree view and the list view, so both treat input alike. A class template
// cannot carry Q_OBJECT, hence plain functions in place of signals.
template<class Base>
class ListPane : public Base
{
public:
    ListPane(PaneHooks hooks, QWidget *parent)
        : Base(parent)
        , m_hooks(std::move(hooks))
    {
    }

protected:
    // The typed characters go first: a command that asks for a find target
    // (Ctrl+F) must not have it cleared by its own control character.
    void keyPressEvent(QKeyEvent *event) override
    {
        m_hooks.characters(charactersOf(event));
        const bool handled = m_hooks.keyDown(event);
        if (handled)
            event->accept();
        else
            Base::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        // Text committed by an input method brings no ordinary key text, so it is passed on here.
        m_hooks.characters(event->commitString());
        Base::inputMethodEvent(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // The hook has to run before the view's own handling, which may already change the
        // selection that OnCtrlPress records.
        m_ctrlClick = event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier);
        if (m_ctrlClick)
            m_hooks.ctrlPress();
        Base::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The view finishes its selection first; OnCtrlClick then corrects the result. The row is
        // that under the release point, -1 when there is none.
        Base::mouseReleaseEvent(event);
        if (m_ctrlClick && event->button() == Qt::LeftButton) {
            m_ctrlClick = false;
            m_hooks.ctrlClick(this->indexAt(event->position().toPoint()).row());
        }
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        Base::mouseDoubleClickEvent(event);
        m_hooks.doubleClick();
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        m_hooks.contextMenu(event->globalPos());
        // Accepting stops the event from going on to the parent widget, which might show a second
        // menu.
        event->accept();
    }

    // The pane of the other view stays hidden: placing its header and scroll
    // bars waits until it shows, since the details' header measures its
    // columns in a bold face that nothing else may need (loading it costs a
    // millisecond or more at start-up).
    void updateGeometries() override
    {
        if (this->isVisible())
            Base::updateGeometries();
        else
            m_geometriesDue = true;
    }

    void showEvent(QShowEvent *event) override
    {
        // The flag is read and cleared in one step, so the delayed layout is done once for a
        // showing.
        if (std::exchange(m_geometriesDue, false))
            Base::updateGeometries();
        Base::showEvent(event);
    }

private:
    PaneHooks m_hooks;
    bool m_ctrlClick = false;
    bool m_geometriesDue = false;
};

// QChar::isLetter would also accept Chinese characters, which must end a type-ahead target, not
// extend it.
bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

CTqListCtrl::CTqListCtrl(QWidget *parent)
    : QWidget(parent)
    , CItemCtrlBase(this, kContextMenuId)
{
    BuildViews();
    RegisterCommands();
}

CTqListCtrl::~CTqListCtrl() = default;

void CTqListCtrl::BuildViews()
{
    PaneHooks hooks;
    hooks.keyDown = [this](QKeyEvent *event) { return OnKeyDown(event); };
    hooks.characters = [this](const QString &text) { OnCharacters(text); };
    hooks.ctrlPress = [this] { OnCtrlPress(); };
    hooks.ctrlClick = [this](int row) { OnCtrlClick(row); };
    hooks.doubleClick = [this] { OnOpen(); };
    hooks.contextMenu = [this](const QPoint &globalPos) { ShowContextMenu(globalPos); };

    m_model = new CListItemModel(this);
    m_details = new ListPane<QTreeView>(hooks, this);
    m_details->setModel(m_model);
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setUniformRowHeights(true);
    m_details->setAllColumnsShowFocus(true);
    m_details->header()->setStretchLastSection(false);
    m_details->setIconSize(QSize(kSmallIconSize, kSmallIconSize));

    m_iconView = new ListPane<QListView>(hooks, this);
    m_iconView->setModel(m_model);
    // Both views need the same model before this call, since a view refuses a selection model made
    // for another one. A later setModel on either view would give it a selection of its own again
    // and break the sharing.
    m_iconView->setSelectionModel(m_details->selectionModel());

    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_details), static_cast<QAbstractItemView *>(m_iconView)}) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The list view shows column 0 only; selecting whole rows there keeps the other cells of
        // the row highlighted once the details view shows.
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_details);
    m_stack->addWidget(m_iconView);
    // Comes last because it uses the stack and both views.
    SetViewType(LVS_ICON);
}

// The list's own commands; the base registers those a tree has too.
void CTqListCtrl::RegisterCommands()
{
    // The state carries the command's id, so one function serves both commands that use it.
    const auto byRule = [this](CommandState &state) { state.enable(IsCommandEnabled(state.id)); };
    onCommand(Cmd::ViewLargeIcons, [this] { SetViewType(LVS_ICON); });
    onCommand(Cmd::ViewSmallIcons, [this] { SetViewType(LVS_SMALLICON); });
    onCommand(Cmd::ViewList, [this] { SetViewType(LVS_LIST); });
    onCommand(Cmd::ViewDetails, [this] { SetViewType(LVS_REPORT); });
    onCommand(Cmd::Back, [this] { OnBack(); });
    onCommand(Cmd::Forward, [this] { OnForward(); });
    onCommand(Cmd::EditFind, [this] { OnFind(); }, byRule);
    onCommand(Cmd::InvertSelection, [this] { OnInvertSelection(); });
    onCommand(Cmd::EditSelectAll, [this] { OnSelectAll(); });
    onCommand(Cmd::EditRepeat, [this] { OnFindNext(); }, byRule);
    onCommand(Cmd::FilePageSetup, [this] { OnPageSetup(); });
    onCommand(Cmd::FilePrintSetup, [this] { OnPrintSetup(); });
    onCommand(Cmd::FilePrint, [this] { OnPrint(); });
}

// Kept out of the constructor: GetListIdentity and GetIcons are virtual, and a call from there
// would not reach the derived list.
void CTqListCtrl::Initialize()
{
    SetUpMenuAndClipboard(GetListIdentity());
    CreateImageLists();
}

void CTqListCtrl::CreateImageLists()
{
    QList<IconId> ids;
    GetIcons(ids);
    // Without icon numbers the icons already set stay.
    if (ids.isEmpty())
        return;
    QList<QIcon> icons;
    // The position in ids becomes the image index that AddRow takes.
    for (IconId id : ids)
        icons.append(LoadResourceIcon(id));
    m_model->SetIcons(icons);
}

int CTqListCtrl::GetIconCount() const
{
    return m_model->IconCount();
}

void CTqListCtrl::InsertColumns(const QStringList &names, const QList<int> &widths)
{
    for (int column = 0; column < names.size(); ++column) {
        // Setting the header item also creates a column that does not exist yet, so it precedes
        // the format and the width. A name without a width gets 0.
        m_model->setHorizontalHeaderItem(column, new QStandardItem(names[column]));
        m_model->SetColumnFormat(column, GetColumnFormat(column));
        m_details->setColumnWidth(column, widths.value(column));
    }
    m_nColumns = int(names.size());
}

void CTqListCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= m_nColumns)
        return;
    m_model->removeColumn(column);
    // Has to follow the model: AddRow cuts its texts by this count and ColumnAtMenuPoint walks it.
    --m_nColumns;
}

// With 3 columns and 5 texts, min(5, 3) = 3 items are made. A list without columns counts as
// having one, so an icon list still gets its names.
void CTqListCtrl::AddRow(const QStringList &texts, int image)
{
    if (texts.isEmpty())
        return;
    // Texts beyond the columns have nowhere to go.
    const qsizetype columns = qMin(texts.size(), qsizetype(qMax(m_nColumns, 1)));
    QList<QStandardItem *> items;
    for (qsizetype column = 0; column < columns; ++column)
        items.append(new QStandardItem(texts[column]));
    // The values are set before the row is appended, so the views meet it complete. From appendRow
    // on the model owns the items.
    items[0]->setData(1, CListItemModel::StateImageRole);
    if (image >= 0)
        items[0]->setData(image, CListItemModel::ImageRole);
    m_model->appendRow(items);
}

void CTqListCtrl::AddExtendedStyle(quint32 styles)
{
    // Styles are only added; nothing here takes a bit away.
    m_nExtendedStyle |= styles;
    m_model->SetCheckBoxes(m_nExtendedStyle & LVS_EX_CHECKBOXES);
}

void CTqListCtrl::SetCheck(int item, bool check)
{
    // Written as the state image, so a check is kept even while no boxes show. A row out of range
    // changes nothing.
    m_model->setData(IndexOf(item), check ? 2 : 1, CListItemModel::StateImageRole);
}

bool CTqListCtrl::GetCheck(int item) const
{
    return m_model->data(IndexOf(item), CListItemModel::StateImageRole).toInt() == 2;
}

void CTqListCtrl::SetItemGreyed(int item, bool greyed)
{
    m_model->SetRowGreyed(item, greyed);
}

void CTqListCtrl::SetViewType(int viewType)
{
    // Only the two low bits count: 5 & 3 = 1 gives the details view.
    m_nViewType = viewType & 3;
    const bool hadFocus = CurrentView()->hasFocus();
    if (m_nViewType == LVS_REPORT) {
        m_stack->setCurrentWidget(m_details);
    } else {
        // Setting the mode resets the flow and wrapping: they come after.
        const bool large = m_nViewType == LVS_ICON;
        m_iconView->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        m_iconView->setMovement(QListView::Static);
        m_iconView->setResizeMode(QListView::Adjust);
        // With wrapping on, the list view type fills columns from top to bottom, while the icon
        // types fill rows from left to right.
        m_iconView->setFlow(m_nViewType == LVS_LIST ? QListView::TopToBottom : QListView::LeftToRight);
        m_iconView->setWrapping(true);
        const int size = large ? kLargeIconSize : kSmallIconSize;
        m_iconView->setIconSize(QSize(size, size));
        m_stack->setCurrentWidget(m_iconView);
    }
    // The focus given to the list goes to the view that shows it.
    setFocusProxy(CurrentView());
    if (hadFocus)
        CurrentView()->setFocus();
}

void CTqListCtrl::SetSingleSelection(bool single)
{
    // The flag is kept besides the views' modes because selecting through the selection model does
    // not obey a view's mode; SetItemSelected looks at the flag.
    m_bSingleSelection = single;
    const auto mode = single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
    m_details->setSelectionMode(mode);
    m_iconView->setSelectionMode(mode);
}

QAbstractItemView *CTqListCtrl::CurrentView() const
{
    if (m_nViewType == LVS_REPORT)
        return m_details;
    return m_iconView;
}

// A row or column out of range gives an invalid index. The readers rely on that: GetItemText then
// returns an empty text, IsItemSelected and GetCheck return false.
QModelIndex CTqListCtrl::IndexOf(int item, int column) const
{
    return m_model->index(item, column);
}

int CTqListCtrl::GetItemCount() const
{
    return m_model->rowCount();
}

QString CTqListCtrl::GetItemText(int item, int column) const
{
    return m_model->data(IndexOf(item, column)).toString();
}

void CTqListCtrl::SetItemText(int item, int column, const QString &text)
{
    if (item < 0 || item >= GetItemCount() || column < 0 || column >= qMax(m_nColumns, 1))
        return;
    m_model->setItem(item, column, new QStandardItem(text));
}

void CTqListCtrl::DeleteItem(int item)
{
    m_model->removeRow(item);
}

void CTqListCtrl::DeleteAllItems()
{
    m_model->removeRows(0, m_model->rowCount());
}

int CTqListCtrl::GetColumnWidth(int column) const
{
    // Taken from the details view whichever view shows, as the list view has no columns.
    return m_details->columnWidth(column);
}

bool CTqListCtrl::IsItemSelected(int item) const
{
    return m_details->selectionModel()->isSelected(IndexOf(item));
}

void CTqListCtrl::SetItemSelected(int item, bool selected)
{
    const QModelIndex index = IndexOf(item);
    // With ClearAndSelect an invalid index would empty the selection, so an unknown row is turned
    // away first.
    if (!index.isValid())
        return;
    // A list of single selection keeps one selected row, as its user would.
    auto command = QItemSelectionModel::Deselect;
    if (selected)
        command = m_bSingleSelection ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select;
    m_details->selectionModel()->select(index, command | QItemSelectionModel::Rows);
}

int CTqListCtrl::GetSelectedCount() const
{
    int count = 0;
    for (int item = 0; item < GetItemCount(); ++item)
        count += IsItemSelected(item) ? 1 : 0;
    return count;
}

int CTqListCtrl::GetSelectedItem() const
{
    // Goes by row order, not by the order of selecting.
    for (int item = 0; item < GetItemCount(); ++item) {
        if (IsItemSelected(item))
            return item;
    }
    return -1;
}

int CTqListCtrl::GetFocusedItem() const
{
    return m_details->selectionModel()->currentIndex().row();
}

void CTqListCtrl::SetFocusedItem(int item)
{
    // NoUpdate moves the focus without touching the selection; the callers select separately.
    m_details->selectionModel()->setCurrentIndex(IndexOf(item), QItemSelectionModel::NoUpdate);
}

void CTqListCtrl::ClearSelection()
{
    m_details->selectionModel()->clearSelection();
    // clearSelection leaves the focused row, so it is dropped by a call of its own.
    m_details->selectionModel()->clearCurrentIndex();
}

// Adds the row to the selection, unless the list is of single selection. Callers that want it
// alone call ClearSelection first.
void CTqListCtrl::SelectAndShow(int item)
{
    CurrentView()->scrollTo(IndexOf(item));
    SetItemSelected(item, true);
    SetFocusedItem(item);
}

void CTqListCtrl::SelectOnly(int item)
{
    // Done before the range test, so -1 serves to select nothing.
    ClearSelection();
    if (item >= 0 && item < GetItemCount())
        SelectAndShow(item);
}

// The nearest search expects rows in rising GBK order. For rows A1, A3, A5 the key A2 stops at row
// 1, since A3 is the first not below it; A9 finds none and keeps the starting value count - 1 = 2.
// An exact search starts from -1 and compares the texts without encoding them. Rows selected
// before stay so in a list of extended selection.
int CTqListCtrl::SelectItemByText(const QString &key, bool bNearest)
{
    const int count = GetItemCount();
    if (count == 0)
        return -1;
    const QByteArray keyBytes = Gbk::encode(key);
    int found = bNearest ? count - 1 : -1;
    for (int item = 0; item < count; ++item) {
        const QString text = GetItemText(item, 0);
        if (bNearest ? Gbk::encode(text) >= keyBytes : text == key) {
            found = item;
            break;
        }
    }
    if (found >= 0)
        SelectAndShow(found);
    return found;
}

int CTqListCtrl::SelectItemsByText(const QStringList &keys)
{
    // Each hit uses up its key, so a second row with the same text is selected only if the key is
    // given twice. For keys A, B, X and rows A, B, X is left over and 3 - 1 = 2 is returned. The
    // walk ends early once no key is left.
    QStringList missing = keys;
    for (int item = 0; item < GetItemCount() && !missing.isEmpty(); ++item) {
        const qsizetype at = missing.indexOf(GetItemText(item, 0));
        if (at < 0)
            continue;
        SelectAndShow(item);
        missing.removeAt(at);
    }
    return int(keys.size() - missing.size());
}

bool CTqListCtrl::FindPrintKey(int *pnKey, QString *pTitle)
{
    if (GetPrintKey(pnKey, pTitle))
        return true;
    // window() is asked, not the parent, because the list may sit several widgets deep in its
    // dialog.
    const auto *dialog = qobject_cast<const CTqDlg *>(window());
    if (!dialog)
        return false;
    *pTitle = dialog->windowTitle();
    *pnKey = dialog->DialogId();
    return true;
}

// The false returned here sends FindPrintKey on to the dialog; a list with a print key of its own
// overrides this.
bool CTqListCtrl::GetPrintKey(int *pnKey, QString *pTitle)
{
    *pnKey = 0;
    pTitle->clear();
    return false;
}

int CTqListCtrl::GetSelectedKeys(QStringList &keys)
{
    keys.clear();
    for (int item = 0; item < GetItemCount(); ++item) {
        // Column 0 holds the key of a row; the keys come in row order.
        if (IsItemSelected(item))
            keys.append(GetItemText(item, 0));
    }
    return int(keys.size());
}

void CTqListCtrl::CopyToClipboard(bool bCut)
{
    QStringList keys;
    if (GetSelectedKeys(keys) == 0)
        return;
    PutOnClipboard(keys, bCut);
}

int CTqListCtrl::GetClipboardItems(QStringList &keys, bool *pbCut)
{
    return TakeFromClipboard(keys, pbCut) ? int(keys.size()) : 0;
}

// Answers for the list's own commands from its present rows, selection and find target, and leaves
// other ids to the base.
bool CTqListCtrl::AllowedNow(int id)
{
    const int count = GetItemCount();
    switch (id) {
    case Cmd::Forward:
        return GetSelectedCount() == 1;
    case Cmd::InvertSelection:
    case Cmd::EditSelectAll:
        return count > 0 && !m_bSingleSelection;
    case Cmd::FilePageSetup:
    case Cmd::FilePrint: {
        // Only the success counts here; the key and title are thrown away.
        int key = 0;
        QString title;
        return FindPrintKey(&key, &title);
    }
    case Cmd::EditRepeat:
        // Repeating needs a target, left by type-ahead or by the find dialog.
        return !m_strFindTarget.isEmpty() && count > 0;
    case Cmd::EditFind:
        return count > 0;
    default:
        return CItemCtrlBase::AllowedNow(id);
    }
}

void CTqListCtrl::OnSelectAll()
{
    const int count = GetItemCount();
    for (int item = 0; item < count; ++item)
        SetItemSelected(item, true);
    // Selecting does not move the focus, so it is put on the last row explicitly.
    if (count > 0)
        SetFocusedItem(count - 1);
}

void CTqListCtrl::OnInvertSelection()
{
    // The rows are collected first, since ClearSelection wipes out what the test reads. With rows
    // 1 and 3 of 5 selected, 0, 2 and 4 are collected and 4 gets the focus. If all were selected,
    // nothing is selected or focused afterwards.
    QList<int> unselected;
    for (int item = 0; item < GetItemCount(); ++item) {
        if (!IsItemSelected(item))
            unselected.append(item);
    }
    ClearSelection();
    for (int item : unselected)
        SetItemSelected(item, true);
    if (!unselected.isEmpty())
        SetFocusedItem(unselected.last());
}

void CTqListCtrl::ShowContextMenu(const QPoint &globalPos)
{
    // Stored before the menu opens: OnFind, run from it, needs the point to tell the column.
    m_menuPoint = globalPos;
    m_bOpenedFromMenu = true;
    CItemCtrlBase::ShowContextMenu(globalPos);
}

// The list's own keys first; the others are those a tree has too.
bool CTqListCtrl::OnKeyDown(QKeyEvent *event)
{
    // After a key press OnFind keeps the column searched before, as the old menu point no longer
    // says anything.
    m_bOpenedFromMenu = false;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int command = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOpen();
        return true;
    case Qt::Key_F3:
        command = Cmd::EditRepeat;
        break;
    case Qt::Key_Left:
        // With Ctrl the arrow is no command of the list; 0 passes the key on to CommandOfKey.
        command = ctrl ? 0 : Cmd::Back;
        break;
    case Qt::Key_Right:
        command = ctrl ? 0 : Cmd::Forward;
        break;
    default: {
        static const QHash<int, int> ctrlLetters = {{Qt::Key_A, Cmd::EditSelectAll}, {Qt::Key_F, Cmd::EditFind},
                                                    {Qt::Key_P, Cmd::FilePrint}, {Qt::Key_R, Cmd::InvertSelection}};
        // value() gives 0 for a letter not in the table, which then goes to CommandOfKey too.
        command = ctrl ? ctrlLetters.value(event->key()) : 0;
        break;
    }
    }
    // The result decides in ListPane whether the view still handles the key itself.
    return RunKeyCommand(event, command != 0 ? command : CommandOfKey(event));
}

void CTqListCtrl::OnCharacters(const QString &text)
{
    for (QChar c : text)
        OnCharacter(c);
}

// Letters build up the target: Z, then H, searches for Z and then for ZH. No time limit ends it; a
// non-letter does, and the next letter starts anew.
void CTqListCtrl::OnCharacter(QChar c)
{
    if (!isAsciiLetter(c)) {
        m_strFindTarget.clear();
        return;
    }
    // A target from the find dialog is replaced, not extended, by the first letter typed.
    if (!m_bTypeAhead)
        m_strFindTarget.clear();
    m_bTypeAhead = true;
    m_strFindTarget = (m_strFindTarget + c).toUpper();
    OnFindNext();
}

void CTqListCtrl::OnFindNext()
{
    const int count = GetItemCount();
    if (count == 0)
        return;
    // Rows may have been deleted since the last hit, so it is brought back into range.
    const int start = qBound(0, m_nLastHit, count - 1);
    for (int step = 1; step <= count; ++step) {
        // With 4 rows and the last hit 2 the order is 3, 0, 1, 2: a full round in which the last
        // hit itself comes at the end.
        const int item = (start + step) % count;
        QString text = GetItemText(item, m_nSearchColumn);
        // Type-ahead letters are compared with the initials of the text, a target from the dialog
        // with the text itself. Letter case counts in both.
        if (m_bTypeAhead)
            text = PinyinInitials(text);
        if (text.contains(m_strFindTarget)) {
            m_nLastHit = item;
            ClearSelection();
            SelectAndShow(item);
            return;
        }
    }
    // Reached after a full round without a hit; selection, last hit and target are unchanged.
    ShowMessage(QStringLiteral("没有查找到含 “") + m_strFindTarget + QStringLiteral("”的项！"));
}

void CTqListCtrl::OnFind()
{
    m_bTypeAhead = false;
    // Cleared before the dialog opens, so cancelling leaves no target and EditRepeat is disabled.
    m_strFindTarget.clear();
    if (m_bOpenedFromMenu)
        m_nSearchColumn = ColumnAtMenuPoint();
    // The search goes on after the first selected row. Without a selection -1 becomes 0, and row 0
    // is tried last.
    m_nLastHit = qMax(GetSelectedItem(), 0);
    CListFindDlg dlg(m_nSearchColumn, this);
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_strFindTarget = dlg.Target();
    OnFindNext();
}

// Example: columns 80, 120 and 60 wide, the view scrolled by 30, the menu at 150 in the viewport.
// Row 0 then starts at -30, the distance is 150 + 30 = 180, and the running total passes it at 80
// + 120 = 200: column 1. A point beyond the last column gives 0.
int CTqListCtrl::ColumnAtMenuPoint() const
{
    const QAbstractItemView *view = CurrentView();
    const int left = GetItemCount() > 0 ? view->visualRect(IndexOf(0)).left() : 0;
    const int distance = view->viewport()->mapFromGlobal(m_menuPoint).x() - left;
    int total = 0;
    for (int column = 0; column < m_nColumns; ++column) {
        total += GetColumnWidth(column);
        if (total > distance)
            return column;
    }
    return 0;
}

void CTqListCtrl::OnCtrlPress()
{
    // Holds the rows selected before the press; OnCtrlClick needs them to tell a row just selected
    // by this click from one selected earlier.
    m_ctrlClickSet.clear();
    for (int item = 0; item < GetItemCount(); ++item) {
        if (IsItemSelected(item))
            m_ctrlClickSet.insert(item);
    }
}

void CTqListCtrl::OnCtrlClick(int row)
{
    // A Ctrl+click on a row that was selected before unselects it.
    if (row >= 0 && IsItemSelected(row) && m_ctrlClickSet.contains(row))
        SetItemSelected(row, false);
    // The row numbers hold for one click only.
    m_ctrlClickSet.clear();
}

void CTqListCtrl::OnPrint()
{
    CListPrintJob job;
    // The key and title go straight into the job's settings. Without a key the job is dropped
    // before it starts.
    if (!FindPrintKey(&job.m_set.m_nListKey, &job.m_set.m_strTexts[CListPrintSet::Title]))
        return;
    job.m_pList = this;
    job.m_pDatabase = ToolkitHost::current()->AppDatabase();
    job.OnFilePrint(Cmd::FilePrint);
}

void CTqListCtrl::OnPageSetup()
{
    CListPageSetupDlg dlg(this);
    // Uses the same key as OnPrint, so the settings edited belong to the list that is printed.
    if (!FindPrintKey(&dlg.m_set.m_nListKey, &dlg.m_set.m_strTexts[CListPrintSet::Title]))
        return;
    dlg.m_pDatabase = ToolkitHost::current()->AppDatabase();
    dlg.DoModal();
}

void CTqListCtrl::OnPrintSetup()
{
    // The printer setup belongs to the whole application, so no print key is needed.
    CAppPrinter::Instance().OnFilePrintSetup();
}
