// One list of the group-format dialog: the formats (level 0), the keys of
// the format selected in the list above (1) or the values of the key
// selected there (2), each row "number, name". Add and modify run the item
// editor (CBbGroupFmtEditDlg); delete removes the selected item without
// asking (a format with its keys and values, a key with its values),
// refusing a format that group entries use. GUI thread only.
#pragma once

#include "CBbGroupListBase.h"

#include "report/model/CBbGroupFmtTable.h"

class CBbGroupFmtList : public CBbGroupListBase
{
    Q_OBJECT

public:
    // `above` is the list of the level above (null for the formats).
    CBbGroupFmtList(CDatabase *db, CBbGroupFmtTable::Level level, CBbGroupFmtList *above, QWidget *parent = nullptr);

    CBbGroupFmtTable::Level Level() const { return m_level; }
    // Initialises the list and its columns (the name column `nameWidth`
    // wide) and fills it.
    void SetUp(int nameWidth);
    // The rows of the level under the selections above; none when one of
    // those is missing.
    void Fill() override;
    // The number of the first selected row, -1 when none.
    int Selection() const;
    // The table of the level under the selections above.
    CBbGroupFmtTable Table() const;
    const QList<CBbGroupFmtTable::Item> &Items() const { return m_items; }

    void OnDelete() override;

protected:
    bool RunEditor(bool add, int row, int &saved) override;

private:
    CBbGroupFmtTable::Level m_level;
    CBbGroupFmtList *m_above;
    QList<CBbGroupFmtTable::Item> m_items;
};
