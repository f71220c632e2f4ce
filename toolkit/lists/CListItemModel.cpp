/*
 * Works out what the views draw from a few values kept on the first item of each row. State image,
 * image index and greyed mark sit there under roles of their own, and data() turns them, together
 * with the check box setting, the icons and the column formats, into check state, icon, text
 * colour and alignment when a view asks. The setters therefore announce the change through
 * dataChanged, as the views would otherwise keep the old picture.
 */
#include "CListItemModel.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

Qt::Alignment alignmentOf(int format)
{
    switch (format) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

CListItemModel::CListItemModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

void CListItemModel::SetCheckBoxes(bool on)
{
    if (m_bCheckBoxes == on)
        return;
    m_bCheckBoxes = on;
    RefreshColumn(0, Qt::CheckStateRole);
}

void CListItemModel::SetIcons(const QList<QIcon> &icons)
{
    m_icons = icons;
    m_greyedIcons.clear();
    // The views draw an item's icon in its normal or selected mode: a
    // greyed row's icon is the disabled picture in those modes.
    for (const QIcon &icon : icons) {
        QIcon greyed;
        for (const QSize &size : icon.availableSizes())
            greyed.addPixmap(icon.pixmap(size, QIcon::Disabled));
        // An icon that reports no sizes leaves the loop above nothing to copy, so one 32-pixel
        // picture is asked for.
        if (greyed.isNull())
            greyed.addPixmap(icon.pixmap(QSize(32, 32), QIcon::Disabled));
        // Both lists keep the same positions: data() looks one image index up in either.
        m_greyedIcons.append(greyed);
    }
    RefreshColumn(0, Qt::DecorationRole);
}

void CListItemModel::SetRowGreyed(int row, bool greyed)
{
    if (row < 0 || row >= rowCount() || IsGreyed(row) == greyed)
        return;
    QStandardItemModel::setData(index(row, 0), greyed, GreyedRole);
    // The call above reports column 0 only, yet every column takes its text colour from that mark.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::ForegroundRole, Qt::DecorationRole});
}

bool CListItemModel::IsGreyed(int row) const
{
    return QStandardItemModel::data(index(row, 0), GreyedRole).toBool();
}

void CListItemModel::SetColumnFormat(int column, int format)
{
    // The columns skipped by the resize get 0, the left alignment.
    if (column >= m_columnFormats.size())
        m_columnFormats.resize(column + 1);
    m_columnFormats[column] = format;
    setHeaderData(column, Qt::Horizontal, int(alignmentOf(format)), Qt::TextAlignmentRole);
    RefreshColumn(column, Qt::TextAlignmentRole);
}

QVariant CListItemModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(alignmentOf(m_columnFormats.value(index.column())));
    if (index.column() == 0 && role == Qt::CheckStateRole) {
        if (!m_bCheckBoxes)
            return {};
        // Any state image but 2, even a missing one, shows as unchecked.
        return QStandardItemModel::data(index, StateImageRole).toInt() == 2 ? Qt::Checked : Qt::Unchecked;
    }
    if (index.column() == 0 && role == Qt::DecorationRole) {
        const QVariant image = QStandardItemModel::data(index, ImageRole);
        if (!image.isValid())
            return QVariant();
        // value() gives an empty icon for an index outside the list.
        return (IsGreyed(index.row()) ? m_greyedIcons : m_icons).value(image.toInt());
    }
    if (role == Qt::ForegroundRole && IsGreyed(index.row()))
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    return QStandardItemModel::data(index, role);
}

bool CListItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A box toggled in a view arrives here as a check state and is stored as the state image, the
    // one place both directions read.
    if (index.column() == 0 && role == Qt::CheckStateRole) {
        const bool checked = value.toInt() == Qt::Checked;
        return QStandardItemModel::setData(index, checked ? 2 : 1, StateImageRole);
    }
    return QStandardItemModel::setData(index, value, role);
}

Qt::ItemFlags CListItemModel::flags(const QModelIndex &index) const
{
    // Items are editable by default. The checkable flag is what lets a click toggle the box, so it
    // is given back only while boxes show.
    Qt::ItemFlags result = QStandardItemModel::flags(index) & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    if (m_bCheckBoxes && index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

void CListItemModel::RefreshColumn(int column, int role)
{
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {role});
}
