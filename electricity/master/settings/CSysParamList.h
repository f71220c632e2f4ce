// The list of the system-parameter dialog: one row per parameter (name and
// value), integers, then reals, then texts. Open and modify run the
// dialog's modify; rows are neither added, deleted nor moved through the
// clipboard.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

class CSysParamList : public CTqListCtrl
{
    Q_OBJECT

public:
    explicit CSysParamList(QWidget *parent = nullptr) : CTqListCtrl(parent) {}

    // Shows the parameters the module holds.
    void Fill();
    // The kind and index of a row; false for a row beyond the parameters.
    bool ParamOfRow(int row, int *kind, int *index) const;

    void GetIcons(QList<IconId> &ids) override { ids.append(IconId::Setting); }
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;

private:
    int m_nIntCount = 0;
    int m_nRealCount = 0;
};
