#include "CReportEditStep.h"

namespace {

// The id of typing steps, which may merge; other steps never do.
constexpr int kTypingId = 1;

} // namespace

CReportEditStep::CReportEditStep(CTqbbDoc &doc)
    : m_doc(doc), m_nEditState(doc.m_nEditState), m_nCol(doc.m_current.m_nCurCol), m_nRow(doc.m_current.m_nCurRow),
      m_nCaretChar(doc.m_current.m_nCaretChar)
{
}

void CReportEditStep::AddPiece(std::unique_ptr<ReportEditPiece> piece)
{
    if (piece)
        m_pieces.push_back(std::move(piece));
}

void CReportEditStep::SetTyping(int run, int column, int row)
{
    m_nTypingRun = run;
    m_nTypingCol = column;
    m_nTypingRow = row;
}

int CReportEditStep::id() const
{
    return m_nTypingRun < 0 ? -1 : kTypingId;
}

// The first step of the run keeps the cell as it was before the run; a
// later one has changed it further already.
bool CReportEditStep::mergeWith(const QUndoCommand *other)
{
    const auto *typed = static_cast<const CReportEditStep *>(other);
    return typed->m_nTypingRun == m_nTypingRun && typed->m_nTypingCol == m_nTypingCol
        && typed->m_nTypingRow == m_nTypingRow && typed->m_nEditState == m_nEditState;
}

void CReportEditStep::Replay(bool forward)
{
    ReportChange change;
    if (forward) {
        for (const auto &piece : m_pieces)
            change.Add(piece->Swap(m_doc.m_current));
    } else {
        for (auto piece = m_pieces.rbegin(); piece != m_pieces.rend(); ++piece)
            change.Add((*piece)->Swap(m_doc.m_current));
    }
    if (m_structure) {
        CTqbbDoc::RowColChange record = *m_structure;
        if (!forward)
            record = {record.nStartCol, record.nStartRow, -record.nCols, -record.nRows};
        m_doc.AddRowColChange(record);
    }
    change.Add(m_doc.ReturnTo(m_nEditState, m_nCol, m_nRow, m_nCaretChar));
    m_doc.AnnounceChange(change);
}
