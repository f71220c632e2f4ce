// The form document's properties sheet, its save-as-text wizard, and the
// form taken again after its properties changed.
#include "CTqDoc.h"

#include "forms/properties/CSaveAsTextSheet.h"
#include "forms/properties/CTqPublicSheet.h"

#include <QUndoStack>

void CTqDoc::RunPropertiesSheet()
{
    CTqPublicSheet sheet(this, QStringLiteral("文档属性"), nullptr, 0);
    sheet.DoModal();
}

void CTqDoc::RunSaveAsTextWizard()
{
    CSaveAsTextSheet wizard(this, nullptr);
    wizard.DoModal();
}

void CTqDoc::FillRows(bool withData)
{
    if (withData)
        LoadData();
    else
        InitEmptyRows();
    if (m_rows.isEmpty())
        AppendBlankRow();
    if (withData) {
        CalcAllRows();
        FormatNumberColumns();
    }
}

// The rows follow the new columns: they are read again, and what was done
// to the old ones can no longer be undone.
void CTqDoc::ReloadForm(int nForm)
{
    const int shown = std::exchange(m_entry.nForm, nForm);
    if (!LoadForm()) {
        m_entry.nForm = shown;
        return;
    }
    FillRows(m_bWithData);
    if (undoStack())
        undoStack()->clear();
    setModified(false);
}

void CTqDoc::TakeDefaultColumns(CFormStruct &form)
{
    CFormStruct defaults = form;
    defaults.m_columns.clear();
    BuildDefaultColumns(defaults);
    if (defaults.m_columns.isEmpty())
        BuildDefaultColumns(form);
    else
        form.m_columns = defaults.m_columns;
}

void CTqDoc::TakeDefaultNotes(CFormStruct &form)
{
    CFormStruct defaults = form;
    defaults.m_headNotes.clear();
    BuildDefaultNotes(defaults);
    if (!defaults.m_headNotes.isEmpty())
        form.m_headNotes = defaults.m_headNotes;
}
