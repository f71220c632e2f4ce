// The rows of a list control as an item model: texts by row and column,
// a state image per row (1 unchecked, 2 checked) shown as a check box
// while the list shows check boxes, an image index per row looked up in
// the list's icons, one alignment per column, and rows drawn greyed (their
// texts and icon as disabled ones, the row still selectable).
//
// Owned by its CTqListCtrl; GUI thread only.
#pragma once

#include <QIcon>
#include <QList>
#include <QStandardItemModel>

class CListItemModel : public QStandardItemModel
{
public:
    enum Role { StateImageRole = Qt::UserRole + 1, ImageRole, GreyedRole };

    explicit CListItemModel(QObject *parent = nullptr);

    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_bCheckBoxes; }
    void SetIcons(const QList<QIcon> &icons);
    void SetRowGreyed(int row, bool greyed);
    int IconCount() const { return int(m_icons.size()); }
    // 0 left, 1 right, 2 centre.
    void SetColumnFormat(int column, int format);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void RefreshColumn(int column, int role);

    bool IsGreyed(int row) const;

    bool m_bCheckBoxes = false;
    QList<QIcon> m_icons;
    QList<QIcon> m_greyedIcons;
    QList<int> m_columnFormats;
};
