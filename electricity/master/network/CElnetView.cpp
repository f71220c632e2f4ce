/*
 * Shows the document's rows as a form and fills the head notes from the document's texts. A
 * refresh runs from the document to the view: LoadNodes replaces the rows, then the row count, the
 * current cell and the scroll sizes are brought into line with them before repainting.
 */
#include "CElnetView.h"

#include "CElnetDoc.h"

#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

namespace {

QAction *FindCommand(QMenu *popup, int command)
{
    for (QAction *action : popup->actions()) {
        if (MenuBuilder::commandOf(action) == command)
            return action;
    }
    return nullptr;
}

} // namespace

CElnetView::CElnetView(CElnetDoc *document, QWidget *parent) : CForthView(document, parent)
{
    onCommand(Cmd::RefreshRows, [this] { OnRefresh(); });
}

CElnetDoc *CElnetView::ElnetDoc() const
{
    return qobject_cast<CElnetDoc *>(Doc());
}

void CElnetView::BuildForm()
{
    // Set before the base class builds the form, which then has no foot rows for totals.
    SetFormFootRowCount(0);
    CForthView::BuildForm();
}

void CElnetView::FillNoteText(CFormHeadNote &note)
{
    const CElnetDoc *doc = ElnetDoc();
    if (!doc)
        return;
    // The names must equal those CElnetDoc gives its default notes; a note with another name keeps
    // its own text. Period "202403" shows as 2024年03月.
    if (note.sNote == QStringLiteral("网络节点"))
        note.sWords = doc->NodePrefix();
    else if (note.sNote == QStringLiteral("节点名"))
        note.sWords = doc->NodeName();
    else if (note.sNote == QStringLiteral("打印日期"))
        note.sWords = doc->PrintDate();
    else if (note.sNote == QStringLiteral("起用时间"))
        note.sWords = QStringLiteral("起用时间：") + doc->Period().left(4) + QStringLiteral("年")
                      + doc->Period().mid(4, 2) + QStringLiteral("月");
}

void CElnetView::ExtendContextMenu(QMenu *popup)
{
    if (QAction *cut = FindCommand(popup, Cmd::EditCut))
        popup->insertSeparator(cut);
    auto *refresh = new QAction(QStringLiteral("刷新"), popup);
    refresh->setData(Cmd::RefreshRows);
    // When the menu has no select-all entry the search gives null, and Qt then appends the new
    // action at the end.
    popup->insertAction(FindCommand(popup, Cmd::EditSelectAll), refresh);
}

void CElnetView::OnRefresh()
{
    CElnetDoc *doc = ElnetDoc();
    if (!doc)
        return;
    doc->LoadNodes();
    SetRowCount(int(doc->Rows().size()));
    const Cell current = CurrentCell();
    // RowCount already is the new count here: a current row 9 in a list of now 4 rows moves to row
    // 3.
    if (current.area == FormArea::Text && current.row >= RowCount()) {
        SetCurrentCell(RowCount() - 1, current.col, 0, FormArea::Text, 0, 0, true);
        EnsureCellVisible();
        LoadCurrentCell();
    }
    UpdateScrollSizes(true);
    update();
}
