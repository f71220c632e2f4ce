// A list of the open-by-group dialog: the values of one key of the chosen
// group entry's format, one row each, titled with the key's name. Several
// values may be chosen; the list offers no add, open, modify, delete,
// copy, cut or paste. GUI thread only.
#pragma once

#include "report/model/CBbGroupKey.h"
#include "toolkit/lists/CTqListCtrl.h"

class CBbGroupKeyList : public CTqListCtrl
{
    Q_OBJECT

public:
    CBbGroupKeyList(const CBbGroupKey &key, QWidget *parent = nullptr);

    const CBbGroupKey &Key() const { return m_key; }
    // The width the list asks for: 7 pixels per character of the key's
    // longest value (6 without values) and 40 more.
    int NaturalWidth() const;
    // The chosen values in row order.
    QStringList ChosenValues() const;

    bool CanDoCommand(int id) override;
    void GetIcons(QList<IconId> &ids) override;

private:
    CBbGroupKey m_key;
};
