// The carry-over items of the year-end dialog: one row per item, its
// picture telling whether the item's tables already hold rows in the open
// year (an arrow into a filled sheet) or not (into a blank one). Open carries the
// selected items over, as the dialog's button does.
//
// GUI thread only.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

class CTransferItemList : public CTqListCtrl
{
    Q_OBJECT

public:
    enum Image { NoRows = 0, HasRows = 1 };

    explicit CTransferItemList(QWidget *parent = nullptr);

    void GetIcons(QList<IconId> &ids) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    void OnOpen() override;
};
