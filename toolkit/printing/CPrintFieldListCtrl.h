// The field list of the special print settings: one row per print field of
// the current print item (number, name, position, height, weight, italic,
// underline, face, print width), with add, modify, delete (user fields
// only, numbers of 1000 and above), restore defaults and the coordinate
// chart in place of the clipboard commands of its menu. With no item
// (number -1) every command is refused. GUI thread only.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

class CDatabase;
class CSpecialPrintDlg;

class CPrintFieldListCtrl : public CTqListCtrl
{
    Q_OBJECT

public:
    static constexpr IconId kIcon = IconId::Entry;

    CPrintFieldListCtrl(CSpecialPrintDlg *dialog, QWidget *parent);

    // The nine columns.
    void InsertFieldColumns();
    // Reloads the rows of the current item (its default fields first when
    // it has none) and shows its paper size in the dialog.
    void FillFields();
    // The number in the first column of the selected row; -1 for none.
    int SelectedNumber() const;

    bool CanDoCommand(int id) override;
    QString GetListIdentity() const override;
    void GetIcons(QList<IconId> &ids) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    void OnAdd() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCoordinateChart();
    void OnRestoreDefaults();

    CDatabase *m_pDatabase = nullptr;
    int m_nItem = 0;

private:
    void SelectNumber(int number);

    CSpecialPrintDlg *m_pDlg;
};
