/*
 * Holds one key with its values and reports which values are selected. The dialog that creates the
 * list adds the column and the rows, and must add them in the order of the key's values, because
 * ChosenValues matches them by index.
 */
#include "CBbGroupKeyList.h"

#include "CBbGroupListBase.h"

#include "res/CommandIds.h"

#include <algorithm>

CBbGroupKeyList::CBbGroupKeyList(const CBbGroupKey &key, QWidget *parent) : CTqListCtrl(parent), m_key(key)
{
    Initialize();
    AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SetViewType(LVS_REPORT);
}

int CBbGroupKeyList::NaturalWidth() const
{
    // A longest value of 10 characters gives 7 * 10 + 40 = 110; a key without values gives 82.
    qsizetype longest = m_key.values.isEmpty() ? 6 : 0;
    for (const QString &value : m_key.values)
        longest = std::max(longest, value.size());
    return 7 * int(longest) + 40;
}

QStringList CBbGroupKeyList::ChosenValues() const
{
    QStringList chosen;
    for (int row = 0; row < GetItemCount() && row < m_key.values.size(); ++row) {
        if (IsItemSelected(row))
            chosen.append(m_key.values[row]);
    }
    return chosen;
}

bool CBbGroupKeyList::CanDoCommand(int id)
{
    switch (id) {
    case Cmd::New:
    case Cmd::Open:
    case Cmd::Modify:
    case Cmd::Delete:
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return false;
    default:
        return true;
    }
}

void CBbGroupKeyList::GetIcons(QList<IconId> &ids)
{
    ids.append(CBbGroupListBase::kIcon);
}
