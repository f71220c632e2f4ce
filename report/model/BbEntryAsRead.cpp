#include "BbEntryAsRead.h"

#include <algorithm>

namespace {

// The rows in the order of their sub-numbers, whatever order the server
// gave them in.
CBbDirItemArray Sorted(CBbDirItemArray rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const CBbDirItem &a, const CBbDirItem &b) { return a.sSubNo < b.sSubNo; });
    return rows;
}

} // namespace

BbEntryAsRead::BbEntryAsRead(int number, const QString &subNo, const CBbDirItemArray &directory)
    : m_number(number), m_subNo(subNo)
{
    for (const CBbDirItem &row : directory) {
        if (row.IsInSubtree(number, subNo))
            m_rows.append(row);
    }
    m_rows = Sorted(m_rows);
}

bool BbEntryAsRead::Holds(CDatabase *db)
{
    CBbDirItemArray now;
    if (!CBbDirItem::LoadSubtree(m_number, m_subNo, now, db))
        return false;
    m_changed = Sorted(now) != m_rows;
    return !m_changed;
}
