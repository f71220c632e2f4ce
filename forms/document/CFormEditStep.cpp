/*
 * Swaps the held text with the cell's and announces that cell; when the document finds no such
 * cell, nothing changes and nothing is announced.
 */
#include "CFormEditStep.h"

#include "CTqDoc.h"

CFormEditStep::CFormEditStep(CTqDoc &doc, int row, int column, const QString &area, const QString &text, int caret)
    : m_doc(doc), m_nCaret(caret), m_nRow(row), m_nColumn(column), m_strArea(area), m_strText(text)
{
}

void CFormEditStep::Exchange()
{
    QString *cell = m_doc.CellAt(m_nRow, m_nColumn, m_strArea);
    if (!cell)
        return;
    cell->swap(m_strText);
    m_doc.AnnounceChange({m_strArea, QRect(m_nColumn, m_nRow, 1, 1), FormChange::Cells, m_nCaret});
}
