/*
 * Shows one operator's rights on one tab as rows with check boxes and writes each change of a box
 * to the database. Prepare, SetOperator and SetTab only set what is to be shown; Rebuild must
 * follow to turn it into rows. A click and the grant command both arrive through the model's
 * dataChanged signal, where the box is compared with the state remembered for its row. m_rowCodes
 * and m_rowChecks run parallel to the rows, and m_bFilling marks the changes made by the code
 * itself.
 */
#include "CRightsList.h"

#include "COperatorRec.h"
#include "db/CDatabase.h"
#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

#include <algorithm>

CRightsList::CRightsList(QWidget *parent) : CTqListCtrl(parent)
{
    connect(CurrentView()->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                OnDataChanged(topLeft.row(), bottomRight.row());
            });
    onCommand(Cmd::GrantRevoke, [this] { OnGrantRevoke(); });
}

void CRightsList::Prepare(CDatabase *db, const QStringList &codes, const QStringList &names,
                          const QStringList &prefixes)
{
    m_pDb = db;
    m_codes = codes;
    m_names = names;
    m_prefixes = prefixes;
    m_strOperator = COperatorRec::kAdministrator;
    m_granted.clear();
}

bool CRightsList::SetOperator(const QString &code)
{
    QStringList granted;
    // The administrator's rights are not queried: his list stays empty and Rebuild checks his row
    // regardless. Reading into a local list keeps m_strOperator and m_granted a matching pair when
    // the read fails.
    if (code != COperatorRec::kAdministrator && !COperatorRec::LoadRights(code, granted, m_pDb))
        return false;
    m_strOperator = code;
    m_granted = granted;
    return true;
}

QString CRightsList::GetListIdentity() const
{
    return m_pDb ? m_pDb->GetDatabaseName() : QString();
}

void CRightsList::GetIcons(QList<IconId> &ids)
{
    ids.append(IconId::Setting);
}

// The grant command takes the place of cut; the commands on operators'
// rows and the clipboard go, with the separator after them.
void CRightsList::OnPrepareContextMenu(QMenu *popup)
{
    static const int removed[] = {Cmd::New, Cmd::Open, Cmd::Modify, Cmd::Delete, Cmd::EditCopy, Cmd::EditPaste};
    // actions() returns a copy of the list, so removing from the menu inside the loop does not
    // disturb it.
    for (QAction *action : popup->actions()) {
        const int command = MenuBuilder::commandOf(action);
        if (command == Cmd::EditCut) {
            action->setText(QStringLiteral("收授操作权"));
            action->setData(Cmd::GrantRevoke);
        } else if (std::find(std::begin(removed), std::end(removed), command) != std::end(removed)) {
            popup->removeAction(action);
        }
    }
    for (QAction *action : popup->actions()) {
        if (action->isSeparator()) {
            popup->removeAction(action);
            break;
        }
    }
}

bool CRightsList::CanDoCommand(int id)
{
    return id != Cmd::GrantRevoke || GetSelectedCount() > 0;
}

void CRightsList::Rebuild()
{
    DeleteAllItems();
    // Adding rows and setting boxes changes the model too; the flag makes OnDataChanged ignore
    // this.
    m_bFilling = true;
    m_rowCodes.clear();
    m_rowChecks.clear();
    const bool administrator = m_strOperator == COperatorRec::kAdministrator;
    // A tab without a prefix gives an empty string, which matches no code, so only the
    // administrator's row could appear.
    const QString prefix = m_prefixes.value(m_nTab);
    for (qsizetype i = 0; i < m_codes.size(); ++i) {
        // The first code must be the administrator's own right, as it is picked by position. With
        // codes "0001", "0002", "0301" and prefix "00", another operator sees only "0002"; the
        // administrator gets "0001" on any tab, and the break below ends his list.
        if (!administrator && (i == 0 || m_codes[i].left(2) != prefix))
            continue;
        AddRow({m_names.value(i)}, 0);
        const bool checked = administrator || m_granted.contains(m_codes[i]);
        // The size before the append is the new row's index: with two rows recorded it is 2, the
        // third row. The appends must therefore stay after this call.
        SetCheck(int(m_rowCodes.size()), checked);
        m_rowCodes.append(m_codes[i]);
        m_rowChecks.append(checked);
        if (administrator)
            break;
    }
    m_bFilling = false;
}

void CRightsList::OnDataChanged(int first, int last)
{
    if (m_bFilling)
        return;
    for (int row = qMax(first, 0); row <= last && row < m_rowChecks.size(); ++row) {
        const bool checked = GetCheck(row);
        // dataChanged also reports changes other than the box, so only a difference from the
        // remembered state counts.
        if (checked != m_rowChecks[row])
            OnCheckChanged(row, checked);
    }
}

// A box that cannot change, or whose statement failed, shows again what
// the database holds.
void CRightsList::OnCheckChanged(int row, bool checked)
{
    const bool stored = m_strOperator != COperatorRec::kAdministrator
                        && COperatorRec::SetRight(m_strOperator, m_rowCodes[row], checked, m_pDb);
    if (stored) {
        m_rowChecks[row] = checked;
        // Kept in step with PWR so that a Rebuild for another tab and back shows the change
        // without a new read.
        if (checked)
            m_granted.append(m_rowCodes[row]);
        else
            m_granted.removeAll(m_rowCodes[row]);
        return;
    }
    m_bFilling = true;
    // m_rowChecks was not altered, so turning the box back makes the two agree again.
    SetCheck(row, !checked);
    m_bFilling = false;
}

void CRightsList::OnGrantRevoke()
{
    QList<int> selected;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (IsItemSelected(row))
            selected.append(row);
    }
    // Each turn is written by itself through OnDataChanged, with no transaction around them: if
    // the second of three fails, its box goes back and the other two stay changed.
    for (int row : selected)
        SetCheck(row, !GetCheck(row));
}
