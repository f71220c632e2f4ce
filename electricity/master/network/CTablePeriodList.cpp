/*
 * Lists the periods of one table kind and lets an operator add, change or delete the last one,
 * typing the month into an editor laid over the row. OnAdd and OnModify open that editor through
 * BeginLabelEdit; the event filter ends it through EndLabelEdit, and OnEndLabelEdit checks,
 * confirms and stores the month. A row with an empty month is one being added, and it is removed
 * whenever the adding does not succeed. In mode 1 opening a row chooses it in the surrounding
 * dialog instead.
 */
#include "CTablePeriodList.h"

#include "CDirSheet.h"
#include "CTablePeriodDlg.h"
#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"

#include <QAbstractItemView>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QString CurrentOperator()
{
    return GetTqApp() ? GetTqApp()->m_accountDb.GetOperatorCode() : QString();
}

bool Confirmed(const QString &question)
{
    return ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) == IDYES;
}

} // namespace

CTablePeriodList::CTablePeriodList(int kind, int mode, QWidget *parent)
    : CTqListCtrl(parent), m_nKind(kind), m_nMode(mode)
{
}

bool CTablePeriodList::Fill()
{
    // Read before the rows are cleared, so that a failed read leaves the list as it was.
    QList<CDirSheet> periods;
    if (!CDirSheet::LoadAll(m_nKind, periods))
        return false;
    DeleteAllItems();
    for (const CDirSheet &period : std::as_const(periods))
        AddRow({period.T, period.OPNO}, 0);
    return true;
}

void CTablePeriodList::SelectOnly(int row)
{
    // A row of -1, as from an empty list, just clears the selection.
    for (int item = 0; item < GetItemCount(); ++item)
        SetItemSelected(item, item == row);
}

bool CTablePeriodList::IsLastRowOwn() const
{
    // In an empty list the selected count is 0, so the test ends before any text is read at row
    // -1.
    const int last = GetItemCount() - 1;
    return GetSelectedCount() == 1 && GetSelectedItem() == last && GetItemText(last, 1) == CurrentOperator();
}

bool CTablePeriodList::CanDoCommand(int id)
{
    switch (id) {
    case Cmd::Open:
        return m_nMode == 1 || CDirSheet::HasKindRight(m_nKind);
    case Cmd::New:
        return CDirSheet::HasKindRight(m_nKind);
    case Cmd::Modify:
        return CDirSheet::HasKindRight(m_nKind) && IsLastRowOwn();
    case Cmd::Delete:
        // At least two rows are required, so that one period remains.
        return CDirSheet::HasKindRight(m_nKind) && IsLastRowOwn() && GetItemCount() >= 2;
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return false;
    default:
        return true;
    }
}

void CTablePeriodList::OnOpen()
{
    if (m_nMode == 1) {
        if (auto *dialog = qobject_cast<CTablePeriodDlg *>(window()))
            dialog->ChooseSelected();
        return;
    }
    OnModify();
}

void CTablePeriodList::OnAdd()
{
    if (!CanDoCommand(Cmd::New))
        return;
    // The empty month marks the row as being added, and the operator's code makes it pass
    // IsLastRowOwn.
    AddRow({QString(), CurrentOperator()}, 0);
    const int row = GetItemCount() - 1;
    // Has to precede BeginLabelEdit, which demands that the last row alone is selected.
    SelectOnly(row);
    if (!BeginLabelEdit(row, QDate::currentDate().toString(QStringLiteral("yyyyMM"))))
        DeleteItem(row);
}

void CTablePeriodList::OnModify()
{
    const int row = GetSelectedItem();
    if (row >= 0)
        BeginLabelEdit(row, GetItemText(row, 0));
}

void CTablePeriodList::OnDelete()
{
    if (!CanDoCommand(Cmd::Delete) || !Confirmed(QStringLiteral("真的要删除此对象吗?")))
        return;
    CDirSheet period;
    // The list is read again after a deletion, and the new last row, the only one open to changes,
    // gets selected.
    if (period.Delete(m_nKind, GetItemText(GetSelectedItem(), 0)) && Fill())
        SelectOnly(GetItemCount() - 1);
}

bool CTablePeriodList::BeginLabelEdit(int row, const QString &text)
{
    // One editor at a time; the right and the row's owner are checked here for both adding and
    // modifying.
    if (m_editor || row < 0 || row >= GetItemCount() || !CanDoCommand(Cmd::Modify))
        return false;
    QAbstractItemView *view = CurrentView();
    const QModelIndex index = view->model()->index(row, 0);
    // Scrolling comes first, because visualRect gives the row's place in the viewport as it stands
    // now.
    view->scrollTo(index);
    m_editor = new QLineEdit(text, view->viewport());
    m_editor->setGeometry(view->visualRect(index));
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus();
    m_editor->selectAll();
    m_nEditRow = row;
    return true;
}

void CTablePeriodList::EndLabelEdit(bool accept)
{
    if (!m_editor)
        return;
    // The editor goes first: message boxes of the end must not end it again.
    QLineEdit *editor = m_editor;
    m_editor = nullptr;
    // Hiding a focused editor sends FocusOut, which the filter would take as another end.
    editor->removeEventFilter(this);
    editor->hide();
    // Deletion waits for the event loop, so the text can still be read below and a running event
    // filter keeps a valid object.
    editor->deleteLater();
    const int row = m_nEditRow;
    m_nEditRow = -1;
    if (accept)
        OnEndLabelEdit(row, editor->text());
    else if (GetItemText(row, 0).isEmpty())
        DeleteItem(row);
}

bool CTablePeriodList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // The keys are consumed, or the dialog could take Enter or Escape for itself.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                EndLabelEdit(key != Qt::Key_Escape);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the editor counts as accepting, so a click elsewhere also leads to the check
            // and the question.
            EndLabelEdit(true);
        }
    }
    return CTqListCtrl::eventFilter(watched, event);
}

// The list never takes the typed text itself: the row shows the new month
// only once the period was stored.
void CTablePeriodList::OnEndLabelEdit(int row, const QString &text)
{
    const QString oldMonth = GetItemText(row, 0);
    const bool adding = oldMonth.isEmpty();
    if (!CDirSheet::IsAcceptableMonth(text)) {
        ShowMessage(QStringLiteral("时间不合适！"), MsgButtons::Ok, MsgIcon::Stop);
        if (adding)
            DeleteItem(row);
        return;
    }
    CDirSheet period;
    period.T = text;
    period.OPNO = GetItemText(row, 1);
    if (adding) {
        // Nothing is stored before the operator agrees; a refusal and a failed insert both remove
        // the row.
        if (Confirmed(QStringLiteral("真的要启用一个新对象吗?")) && period.InsertWithRows(m_nKind))
            SetItemText(row, 0, text);
        else
            DeleteItem(row);
        return;
    }
    // An unchanged month, 202401 left as 202401, asks and stores nothing.
    if (text != oldMonth && Confirmed(QStringLiteral("真的要修改吗?")) && period.Update(m_nKind, oldMonth))
        SetItemText(row, 0, text);
}
