/*
 * Turns one row of a form document into a card in its own window. OpenRowCard copies the form's
 * identity and parameters into a new document, lets BuildRowFields lay out the boxes, and then
 * creates the frame and view around it. The boxes have to exist before the view's first update,
 * because that update derives the scales from them.
 */
#include "CTqCardDoc.h"

#include "CTqCardView.h"
#include "forms/document/CTqDocTemplate.h"
#include "forms/view/CFormChildFrm.h"

#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"

#include <QMdiArea>

namespace {

// Layout units of a row of boxes.
constexpr int kRowHeight = 20;
// Name and value share a row 300 units wide; the layout scales the bounds, so the proportion
// matters here and not a size in pixels.
constexpr int kNameWidth = 100;
constexpr int kValueWidth = 200;

} // namespace

CTqCardDoc::CTqCardDoc(QObject *parent) : CTqDoc(parent)
{
    onCommand(Cmd::SaveAsText, [] {}, [](CommandState &state) { state.enable(false); });
}

void CTqCardDoc::AttachForm()
{
    m_pDatabase = GetAppDatabase();
}

// The last box of each column of boxes closes the card on the right and
// at the bottom.
void CTqCardDoc::BuildRowFields(const CTqDoc &form, int row)
{
    m_layout.fields.clear();
    // A row outside the form's rows gives an empty list, and the card then shows the names beside
    // empty values.
    const QStringList cells = form.Rows().value(row);
    for (int i = 0; i < form.m_shownColumns.size(); ++i) {
        // Two kinds of index meet here: columns and facts go by the column's own number, cells by
        // the position among the shown columns. With shown columns 4 and 1, i = 0 takes the name
        // of column 4 and the value of cell 0.
        const CFormColumn &column = form.m_form.m_columns.value(form.m_shownColumns[i]);
        const bool number = form.m_columnFacts.value(form.m_shownColumns[i]).valueType.startsWith(QLatin1String("NUMBER"));
        CCardField name;
        name.text = CTqDoc::ColumnName(column);
        name.left = 0;
        name.right = kNameWidth;
        name.top = i * kRowHeight;
        name.bottom = name.top + kRowHeight;
        // Copied after the vertical bounds are set, so both boxes of a row line up: row 2 runs
        // from 40 to 60.
        CCardField value = name;
        value.text = cells.value(i);
        value.left = kNameWidth;
        value.right = kNameWidth + kValueWidth;
        value.align = number ? CCardField::Right : CCardField::Left;
        value.rightBorder = CCardField::Single;
        if (i + 1 == form.m_shownColumns.size())
            name.bottomBorder = value.bottomBorder = CCardField::Single;
        m_layout.fields << name << value;
    }
}

CTqCardView *CTqCardDoc::OpenRowCard(const CTqDoc &form, int row)
{
    CTqMainFrm *main = GetTqApp() ? GetTqApp()->MainFrame() : nullptr;
    if (!main)
        return nullptr;
    auto *doc = new CTqCardDoc;
    doc->m_pHost = form.m_pHost;
    doc->m_nModuleNumber = form.m_nModuleNumber;
    doc->m_nFormKind = form.m_nFormKind;
    doc->m_entry = form.m_entry;
    // The form's parameters go back as they came when the card closes.
    *doc->m_pDocParams = *form.m_pDocParams;
    doc->m_bDocParamsRead = form.m_bDocParamsRead;
    doc->AttachForm();
    doc->BuildRowFields(form, row);
    doc->setTitle(CTqDoc::ShownName(form.m_entry.sName) + QStringLiteral(" - 卡片"));
    auto *frame = new CFormChildFrm;
    frame->m_nResourceId = form.m_pTemplate ? form.m_pTemplate->resourceId() : 0;
    CTqCardView *view = nullptr;
    if (!frame->LoadFrame([doc, &view]() -> View * { return view = new CTqCardView(doc); })) {
        // The frame goes first, since a view created for it refers to the document, which must
        // outlive it.
        delete frame;
        delete doc;
        return nullptr;
    }
    main->mdiArea()->addSubWindow(frame);
    doc->onNewDocument();
    // Loads the settings under a number made from m_nFormKind and computes the scales, so the form
    // kind and the boxes must be set by now.
    view->onInitialUpdate();
    frame->activateFrame();
    frame->MergeFormMenu();
    return view;
}
