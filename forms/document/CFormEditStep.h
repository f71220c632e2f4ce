// One undo step of a form document: the whole text of one cell (of the
// grid or of a note) and the caret it had before the edit. Undo and redo
// exchange the step's text with the cell's, so the step always holds what
// the other direction writes back; the document then announces the cell
// with the step's caret. The document's undo stack owns its steps.
#pragma once

#include <QString>
#include <QUndoCommand>

class CTqDoc;

class CFormEditStep : public QUndoCommand
{
public:
    // `text` is what the cell gets.
    CFormEditStep(CTqDoc &doc, int row, int column, const QString &area, const QString &text, int caret);

    void redo() override { Exchange(); }
    void undo() override { Exchange(); }

private:
    void Exchange();

    CTqDoc &m_doc;
    int m_nCaret;
    int m_nRow;
    int m_nColumn;
    QString m_strArea;
    QString m_strText;
};
