// The rows of a list control as an item model: texts by row and column,
// a state image per row (1 unchecked, 2 checked) shown as a check box
// while the list shows check boxes, an image index per row looked up in
// the list's icons, and one alignment per column.
//
// Owned by its CTqListCtrl; GUI thread only.
#pragma once

#include <QIcon>
#include <QList>
#include <QStandardItemModel>

class CListItemModel : public QStandardItemModel
{
public:
    enum Role { StateImageRole = Qt::UserRole + 1, ImageRole };

    explicit CListItemModel(QObject *parent = nullptr);

    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_bCheckBoxes; }
    void SetIcons(const QList<QIcon> &icons);
    int IconCount() const { return int(m_icons.size()); }
    // 0 left, 1 right, 2 centre.
    void SetColumnFormat(int column, int format);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void RefreshColumn(int column, int role);

    bool m_bCheckBoxes = false;
    QList<QIcon> m_icons;
    QList<int> m_columnFormats;
};
