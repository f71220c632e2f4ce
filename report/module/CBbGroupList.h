// The list of the report-group dialog: one row per group entry whose format
// exists, with its number, name, format and path pattern. Add and modify
// run the entry editor (CBbGroupEditDlg); delete removes the selected entry
// without asking. GUI thread only.
#pragma once

#include "CBbGroupListBase.h"

#include "report/model/CBbGroupEntry.h"

class CBbGroupList : public CBbGroupListBase
{
    Q_OBJECT

public:
    enum ControlId { IdList = 1086 };

    explicit CBbGroupList(CDatabase *db, QWidget *parent = nullptr);

    // Initialises the list and its columns and fills it.
    void SetUp();
    void Fill() override;
    // The entries of the rows, in row order.
    const QList<CBbGroupEntry> &Entries() const { return m_entries; }

    void OnDelete() override;

protected:
    bool RunEditor(bool add, int row, int &saved) override;

private:
    QList<CBbGroupEntry> m_entries;
};
