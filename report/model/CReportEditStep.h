// One undo step of a report document: the pieces that change the image,
// the place the operator stood when making the edit (edit state, current
// cell, caret), to which undo and redo return, and for rows or columns
// inserted or deleted the record that the next save carries into the
// child tables. Redo applies the pieces in order and undo in reverse, each
// piece keeping what it replaced; the document then announces the change
// once.
//
// The steps of one typing run in one cell merge into one. The document
// makes the steps and pushes them onto its undo stack, which owns them.
#pragma once

#include "CTqbbDoc.h"
#include "ReportEditPiece.h"

#include <QUndoCommand>

#include <memory>
#include <optional>
#include <vector>

class CReportEditStep : public QUndoCommand
{
public:
    // Takes the document's edit state, current cell and caret.
    explicit CReportEditStep(CTqbbDoc &doc);

    // A null piece is left out.
    void AddPiece(std::unique_ptr<ReportEditPiece> piece);
    bool IsEmpty() const { return m_pieces.empty(); }
    void SetStructureChange(const CTqbbDoc::RowColChange &change) { m_structure = change; }
    // Makes the step part of typing run `run` of the cell at (column, row).
    void SetTyping(int run, int column, int row);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override { Replay(true); }
    void undo() override { Replay(false); }

private:
    void Replay(bool forward);

    CTqbbDoc &m_doc;
    std::vector<std::unique_ptr<ReportEditPiece>> m_pieces;
    int m_nEditState;
    int m_nCol;
    int m_nRow;
    int m_nCaretChar;
    std::optional<CTqbbDoc::RowColChange> m_structure;
    // -1 for a step that is no typing.
    int m_nTypingRun = -1;
    int m_nTypingCol = 0;
    int m_nTypingRow = 0;
};
