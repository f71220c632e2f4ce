// The list of a code table's rows in its list dialog: code, name and, for
// offices, address. New, modify and delete need the table's right; open
// needs it too unless the list picks a row for another dialog, where open
// chooses the row (the dialog's OK) instead of modifying it. Rows never go
// through the clipboard. Adding runs the edit dialog again after each
// saved row; deleting asks nothing and moves the selection to a
// neighbour. A command whose read fails ends after the notice of the
// failure: no edit dialog opens on a row or a next code that could not be
// read, and the rows shown stay as they were. The rows' record is the
// dialog's. GUI thread only.
#pragma once

#include "CodeTableFamily.h"

#include "toolkit/lists/CTqListCtrl.h"

class CodeTableAccess;

class CCodeTableList : public CTqListCtrl
{
    Q_OBJECT

public:
    CCodeTableList(const CodeTableFamily &family, CodeTableAccess *record, bool picker, QWidget *parent = nullptr);

    bool IsPicker() const { return m_bPicker; }
    // Every row of the table, in code order; false, the rows shown left as
    // they were, when they could not be read.
    bool Fill();
    // The code of the one selected row; empty unless exactly one.
    QString SelectedCode() const;

    void GetIcons(QList<IconId> &ids) override { ids.append(m_family.icon); }
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    void OnAdd() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

private:
    void SelectRow(int row);

    const CodeTableFamily &m_family;
    CodeTableAccess *m_record;
    bool m_bPicker;
};
