// The column grid of the save-as-text wizard's first step: one row per
// shown column of the document with a check box that chooses it for the
// text, and the column's attributes as the properties sheet names them.
// It offers no editing: new, open, modify, delete and paste do nothing.
// GUI thread only.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

class CTqDoc;

class CTextColumnList : public CTqListCtrl
{
    Q_OBJECT

public:
    static constexpr int kControlId = 1002;

    explicit CTextColumnList(QWidget *parent);

    // The rows of the document's shown columns; those whose 0-based index
    // the remembered value (" 0 2 5 ") holds are ticked.
    void Fill(const CTqDoc &doc, const QString &remembered);
    // The ticked rows, in order.
    QList<int> Ticked() const;

    void OnPrepareContextMenu(QMenu *popup) override;
    int GetColumnFormat(int column) const override { return column < 3 ? 0 : 2; }
    void GetIcons(QList<IconId> &ids) override { ids << IconId::Column; }

Q_SIGNALS:
    void ticksChanged();
};
