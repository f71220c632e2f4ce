/*
 * Shows the tables of an exchange as rows and lets the operator change a row's reporting number in
 * place. Setup must run before rows are added, since it creates the columns that the other methods
 * address. BeginEdit lays a line edit over the selected row's cell; EndEdit, reached from the
 * events in eventFilter or from a caller, checks the text and passes it to the owner. The list
 * does not write an accepted number into the cell, which is left to the owner. Without an owner a
 * text that passes the check just ends the editing.
 */
#include "CReportExchangeList.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "toolkit/lists/CListItemModel.h"
#include "ui/MenuBuilder.h"
#include "util/TextUtil.h"

#include <QAbstractItemView>
#include <QAction>
#include <QColor>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>

namespace {

// EndEdit strips these from the typed text and from the cell's text alike, so that blanks alone do
// not count as a change.
const QString kBlanks = QStringLiteral(" \n\t\r");

} // namespace

CReportExchangeList::CReportExchangeList(QWidget *parent) : CTqListCtrl(parent) {}

void CReportExchangeList::Setup(bool notes)
{
    Initialize();
    SetViewType(LVS_REPORT);
    SetSingleSelection(true);
    AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    QStringList names = {QStringLiteral("上报表号"), QStringLiteral("原表号"), QStringLiteral("原表名")};
    QList<int> widths = {100, 100, 160};
    if (notes) {
        names << QStringLiteral("说明");
        widths << 260;
    }
    InsertColumns(names, widths);
    // Every column in sight.
    QAbstractItemView *view = CurrentView();
    // The frame on both sides and a vertical scroll bar come on top of the columns, whose
    // requested widths add up to 360, or 620 with the notes.
    int width = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < GetColumnCount(); ++column)
        width += GetColumnWidth(column);
    setMinimumWidth(qMax(minimumWidth(), width));
    // Connected after the view type is set, because the connection holds for the selection model
    // of this one view. An emptied selection gives a negative row and is not reported.
    connect(CurrentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_pOwner && GetSelectedItem() >= 0)
            m_pOwner->RowSelected(GetSelectedItem());
    });
}

void CReportExchangeList::GetIcons(QList<IconId> &ids)
{
    ids << IconId::Table << IconId::Cross;
}

void CReportExchangeList::AddExchangeRow(const BbExchangeRow &row, int image)
{
    AddRow({row.reportingNo, row.key, row.name}, image);
    // Relies on AddRow appending, so that the new row is the last one; this call adds the grey
    // texts for an unloadable row.
    SetRowImage(GetItemCount() - 1, image);
}

// Without a picture for the image an unloadable row would look like the
// others: its texts are grey too.
void CReportExchangeList::SetRowImage(int row, int image)
{
    QAbstractItemModel *model = CurrentView()->model();
    model->setData(model->index(row, ReportingNoColumn), image, CListItemModel::ImageRole);
    // An empty variant replaces the grey when a row becomes loadable, so no earlier colour stays
    // behind.
    const QVariant colour = image == UnloadableImage ? QVariant(QColor(Qt::gray)) : QVariant();
    for (int column = 0; column < GetColumnCount(); ++column)
        model->setData(model->index(row, column), colour, Qt::ForegroundRole);
}

void CReportExchangeList::SetRowNote(int row, const QString &note)
{
    QAbstractItemModel *model = CurrentView()->model();
    // Without the notes there are 3 columns and 3 > 3 fails, so the note then shows as a tool tip
    // only.
    if (GetColumnCount() > NoteColumn)
        SetItemText(row, NoteColumn, note);
    for (int column = 0; column < GetColumnCount(); ++column)
        model->setData(model->index(row, column), note.isEmpty() ? QVariant() : QVariant(note), Qt::ToolTipRole);
}

int CReportExchangeList::FindRow(int column, const QString &text) const
{
    // The whole text has to match exactly; among duplicates the topmost row is returned.
    for (int row = 0; row < GetItemCount(); ++row) {
        if (GetItemText(row, column) == text)
            return row;
    }
    return -1;
}

void CReportExchangeList::SelectRow(int row)
{
    // OnDelete passes -1 after the only row is gone, so a row out of range is ignored.
    if (row < 0 || row >= GetItemCount())
        return;
    CurrentView()->setCurrentIndex(CurrentView()->model()->index(row, 0));
    CurrentView()->scrollTo(CurrentView()->model()->index(row, 0));
}

QList<BbExchangeRow> CReportExchangeList::Rows() const
{
    QList<BbExchangeRow> rows;
    for (int row = 0; row < GetItemCount(); ++row)
        rows.append({GetItemText(row, ReportingNoColumn), GetItemText(row, KeyColumn), GetItemText(row, NameColumn)});
    return rows;
}

void CReportExchangeList::OnPrepareContextMenu(QMenu *popup)
{
    // actions() returns a list of its own, so removing an action from the menu does not disturb
    // this loop.
    for (QAction *action : popup->actions()) {
        switch (MenuBuilder::commandOf(action)) {
        case Cmd::New:
        case Cmd::Open:
        case Cmd::EditCopy:
        case Cmd::EditCut:
        case Cmd::EditPaste:
        case Cmd::EditSelectAll:
            popup->removeAction(action);
            break;
        case Cmd::Modify:
            action->setText(QStringLiteral("编辑上报表号(&M)\tCtrl+M"));
            break;
        default:
            break;
        }
    }
}

bool CReportExchangeList::CanDoCommand(int id)
{
    switch (id) {
    case Cmd::New:
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
    case Cmd::EditSelectAll:
        return false;
    // Open is taken out of the menu but stays enabled, since it opens the editor by other ways
    // than the menu.
    case Cmd::Open:
    case Cmd::Modify:
    case Cmd::Delete:
        return GetSelectedItem() >= 0;
    default:
        return true;
    }
}

void CReportExchangeList::OnDelete()
{
    const int row = GetSelectedItem();
    if (row < 0)
        return;
    DeleteItem(row);
    // Told after the row is gone, so the owner sees the remaining rows.
    if (m_pOwner)
        m_pOwner->RowRemoved();
    // The row that moved up is selected, or the new last one: after removing row 4 of rows 0 to 4,
    // qMin(4, 3) gives 3.
    SelectRow(qMin(row, GetItemCount() - 1));
}

QLineEdit *CReportExchangeList::BeginEdit()
{
    // A second call during editing returns the open editor; with the command disabled and no
    // editor the result is null.
    if (m_editor || !IsCommandEnabled(Cmd::Modify))
        return m_editor;
    // Kept for EndEdit, because the selection may have moved by the time the editing ends.
    m_nEditRow = GetSelectedItem();
    QAbstractItemView *view = CurrentView();
    // The viewport is the parent because visualRect gives its rectangle in viewport coordinates.
    m_editor = new QLineEdit(GetItemText(m_nEditRow, ReportingNoColumn), view->viewport());
    m_editor->setGeometry(view->visualRect(view->model()->index(m_nEditRow, ReportingNoColumn)));
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->selectAll();
    m_editor->setFocus();
    return m_editor;
}

bool CReportExchangeList::EndEdit(bool accept)
{
    if (!m_editor)
        return true;
    const QString typed = TrimChars(m_editor->text(), kBlanks);
    const int row = m_nEditRow;
    // The filter goes before the editor is hidden: hiding it takes its focus, and the FocusOut
    // would call EndEdit again.
    m_editor->removeEventFilter(this);
    m_editor->hide();
    // Not deleted at once, as this call may come from an event of the editor that is still being
    // delivered.
    m_editor->deleteLater();
    m_editor = nullptr;
    m_nEditRow = -1;
    CurrentView()->setFocus();
    // An unchanged number is neither checked nor reported to the owner, even if it would not pass
    // the check.
    if (!accept || typed == TrimChars(GetItemText(row, ReportingNoColumn), kBlanks))
        return true;
    if (!CheckNumbering(typed, -1, u'\\')) {
        ShowMessage(QStringLiteral("上报表号中有非法字符！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    return !m_pOwner || m_pOwner->AcceptReportingNumber(row, typed);
}

// The editor ends with Return or Enter (taking the text), with Escape
// (unchanged) or when it loses the focus. The key that ends it goes no
// further: the list would open the editor again on it, the dialog press
// its default button.
bool CReportExchangeList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The result is not used: after a refused text the editor is already gone and the
                // cell keeps its number.
                EndEdit(key != Qt::Key_Escape);
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            EndEdit(true);
            // Unlike the keys, this event goes on to the line edit for its own focus handling.
            return false;
        }
    }
    return CTqListCtrl::eventFilter(watched, event);
}
