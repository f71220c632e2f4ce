/*
 * Fills a checkable report grid from the document's shown columns and reads the ticks back as row
 * numbers. Fill replaces all rows and restores the ticks from the remembered text, Ticked collects
 * them, and ticksChanged tells the owner to read them again. A row number is a position among the
 * shown columns, not an index into the form's own columns.
 */
#include "CTextColumnList.h"

#include "forms/document/CFormColumnTexts.h"
#include "forms/document/CTqDoc.h"

#include "toolkit/lists/ColumnWidth.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QTreeView>

namespace {

// New, open, modify, delete, their separator, cut, copy, paste and select
// all lead the list's menu.
constexpr int kRemovedItems = 9;

} // namespace

CTextColumnList::CTextColumnList(QWidget *parent) : CTqListCtrl(parent)
{
    SetControlId(this, kControlId);
    SetViewType(LVS_REPORT);
    SetSingleSelection(true);
    AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    Initialize();
    InsertColumns(CFormColumnTexts::Captions(false), CFormColumnTexts::Widths(false));
    // The model reports any changed cell here, so ticksChanged can arrive without a tick having
    // changed.
    connect(CurrentView()->model(), &QAbstractItemModel::dataChanged, this, &CTextColumnList::ticksChanged);
}

void CTextColumnList::Fill(const CTqDoc &doc, const QString &remembered)
{
    DeleteAllItems();
    // The added spaces let the first and last numbers match as whole words: "0 12" becomes " 0 12
    // ", which holds " 0 " and " 12 " but neither " 1 " nor " 2 ".
    const QString value = u' ' + remembered + u' ';
    for (int i = 0; i < doc.m_shownColumns.size(); ++i) {
        const CFormColumn &column = doc.m_form.m_columns.value(doc.m_shownColumns[i]);
        AddRow(CFormColumnTexts::RowTexts(column, i + 1, false), 0);
        SetCheck(i, value.contains(QStringLiteral(" %1 ").arg(i)));
    }
    // A column as wide as its texts, a long name included, with the room
    // its cells keep between them.
    auto *view = qobject_cast<QTreeView *>(CurrentView());
    for (int column = 0; column < GetColumnCount(); ++column)
        ColumnWidth::WidenToContents(view, column, this);
}

QList<int> CTextColumnList::Ticked() const
{
    QList<int> rows;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (GetCheck(row))
            rows.append(row);
    }
    return rows;
}

void CTextColumnList::OnPrepareContextMenu(QMenu *popup)
{
    // The list is a copy, so removing an action does not shift the positions of those still to go.
    const QList<QAction *> items = popup->actions();
    for (int i = 0; i < kRemovedItems && i < items.size(); ++i) {
        popup->removeAction(items[i]);
        delete items[i];
    }
}
