// The grid view of a form document: the form view laid out from the
// document's form (its column widths, column-head rows and the notes that
// are cells of the page head and foot) and bound to the document's cells,
// rows and read-only state. It draws the title, the notes that are not
// cells (system texts and page numbers filled in), the column heads in
// their levels, and the cells (numbers formatted by their column). Edits
// go to the document; its change notices repaint the view. Select all
// (57642) selects the whole body.
//
// It is the view a form template gives its documents when the module
// names none. GUI thread only; the document outlives the view.
#pragma once

#include "CTqFormView.h"

class CFormHeadNote;
class CFormStruct;
class CTqDoc;

class CFormGridView : public CTqFormView
{
    Q_OBJECT

public:
    explicit CFormGridView(CTqDoc *document, QWidget *parent = nullptr);

    CTqDoc *Doc() const;

    void BuildForm() override;
    void ResizeRows(int nDelta) override;
    void ShiftRows(int nEnd, int nPos, int nCount) override;
    bool GetCell(int nRow, int nCol, const QString &area, QString *pText, QString *pType, int *pWidth,
                 int *pDecimals) const override;
    void SetCell(int nRow, int nCol, const QString &area, const QString &text) override;
    void DrawAreaCell(PrintPainter *pDC, int nRow, int nCol, const QString &area) override;
    void DrawPageExtras(PrintPainter *pDC) override;
    void DrawNumberText(int nRow, int nCol, PrintPainter *pDC, const QString &text, const QString &kind,
                        const QString &area, int nRowOffset) override;
    void ApplyChange(const FormChange &change) override;
    void onUpdate(View *sender, int hint) override;

    // The text a note shows: system notes filled in, page numbers only on
    // paper.
    QString NoteText(const CFormHeadNote &note, const PrintPainter *pDC) const;

private:
    void LayOutNoteCells(bool tail);
    void DrawNotes(PrintPainter *pDC);
    void DrawColumnHeadBlocks(PrintPainter *pDC);
    void DrawBlockText(PrintPainter *pDC, const QRect &block, const QString &text, int lineHeight);
    QString PageNumberText(const CFormHeadNote &note, const PrintPainter *pDC) const;
    // The document's rows again: the row count, and the current cell
    // within them.
    void SyncRows();
};
