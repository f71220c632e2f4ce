// The second layer of the form views: a form view that draws a stored form
// definition of its own (title, notes, column-head word blocks in their
// levels), writes every cell, note and total through one text painter
// (DrawNumberText, aligned "LEFT", "MID", "RIGHT" or placed "PERCENT" across
// the page; a number too wide for its cell shows as asterisks), prints on
// pre-printed paper (overlay printing: only what the paper lacks), pastes
// one value into many cells, inserts blank rows, and finds and replaces
// texts in the body.
//
// One paint measures what it needs once: a drawing pass (OnDraw, DrawBody)
// keeps the rows per page, the body columns' positions and the body rows'
// geometry for the calls within it; outside a pass they are computed anew.
// On paper the columns share the width of the printable page between the
// margins.
//
// Overlay printing: while the overlay flag is set, a printed page shows no
// grid lines, title, column heads or selection; the layers above leave out
// the notes and cells not marked for it and the totals' caption and lines.
//
// GUI thread only. The view owns its form copy and its find state.
#pragma once

#include "CTqFormView.h"
#include "forms/document/CFormStruct.h"

#include <QRect>

#include <functional>

class CSecondView : public CTqFormView
{
    Q_OBJECT

public:
    explicit CSecondView(Document *document, QWidget *parent = nullptr);

    // Own virtual operations.
    virtual void DrawFormHead(PrintPainter *pDC);
    virtual void DrawTitleAndHeads(PrintPainter *pDC);
    // A subclass fills the text of a note by its name before it is drawn.
    virtual void FillNoteText(CFormHeadNote &note) {}
    virtual void InitialUpdateHook1() {}
    virtual void InitialUpdateHook2() {}
    virtual COLORREF GetCellTextColor(int nCol, int nRow, const QString &area) const;
    // Whether the column's cells of the area hold numbers, which are never
    // drawn cut: none in this layer.
    virtual bool IsNumberColumn(int nCol, const QString &area) const { return false; }

    // Overrides of the form view.
    void BuildForm() override;
    int GetRowsPerPage(bool bPrinting) const override;
    int GetColumnLeft(int nCol, bool bPrinting, const QString &area, int nRow, bool bFromCell) const override;
    int GetRowTop(int nRow, const PrintPainter *pDC, const QString &area) const override;
    void DrawBody(PrintPainter *pDC) override;
    void DrawNumberText(int nRow, int nCol, PrintPainter *pDC, const QString &text, const QString &align,
                        const QString &area, int nYOffset) override;
    void ResetViewState() override;
    void OnDraw(PrintPainter *pDC) override;
    bool OnPreparePrinting(CPrintInfo *pInfo) override;
    void onInitialUpdate() override;

    // The width of "T" in the area's font.
    int GetAreaInset(const QString &area, bool bPrinting) const;
    QSize GetTextExtentInArea(const QString &text, PrintPainter *pDC, const QString &area) const;
    // The word blocks of the form's column heads, each with its left and
    // top line and its lines of text.
    void DrawColumnHeadBlocks(PrintPainter *pDC, const CFormStruct &form, const QString &align, const QString &area);
    // A backslash starts a new line; two stand for one.
    void DrawBlockText(PrintPainter *pDC, const QRect &block, const QString &text, const QString &align,
                       int lineHeight);

    // Editing commands over many cells (edit mode only).
    void PasteIntoCells();
    void PasteDownColumn();
    void InsertBlankRow(bool bAtRow);
    // Prints with the overlay flag set.
    void OnOverlayPrint();

    // Find and replace in the body.
    void FindCell(bool bShowDialog);
    void ReplaceCells();
    // The block between anchor and current cell when both are body cells
    // that differ (true), else the whole body (false).
    bool GetSearchBlock(QRect &block) const;
    // The current cell's text, or the characters selected in it.
    QString GetInitialFindText() const;
    // The next cell of a row-by-row walk through the block, wrapping round.
    static QPoint NextSearchCell(const QPoint &cell, const QRect &block);

    bool IsOverlay() const { return m_bOverlay; }
    void SetOverlay(bool on) { m_bOverlay = on; }
    bool IsFormBound() const { return m_bFormBound; }
    const CFormStruct &FormCopy() const { return m_form; }
    CDatabase *Database() const { return m_pDatabase; }

    // The find state, set by the find dialog.
    QString m_strFind;
    QString m_strReplaceFind;
    QString m_strReplaceWith;
    bool m_bWholeMatch = false;
    QRect m_searchBlock;

    bool m_bPrintDirect = false;
    bool m_bEnterMovesDown = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;

    bool m_bFormBound = false;
    CFormStruct m_form;
    bool m_bOverlay = false;

private:
    // What one paint measures once.
    struct DrawingPass
    {
        int depth = 0;
        bool printing = false;
        int rowsPerPage = 0;
        QList<int> columnX;
        int first = 0;
        int bodyTop = 0;
        int pitch = 0;
        bool bodyKnown = false;
    };
    // Counts the drawing passes under way; the outermost one's end forgets
    // what was measured.
    class PassScope
    {
    public:
        PassScope(CSecondView &view, PrintPainter *pDC);
        ~PassScope();
        PassScope(const PassScope &) = delete;
        PassScope &operator=(const PassScope &) = delete;

    private:
        CSecondView &m_view;
    };

    void RegisterFormCommands();
    void PrepareDrawingPass(PrintPainter *pDC);
    QList<int> ComputeColumnPositions(bool bPrinting) const;
    bool InPass(bool bPrinting) const { return m_pass.depth > 0 && m_pass.printing == bPrinting; }
    bool CellMatches(int row, int col, const QString &text) const;
    // Visits the cells of the block in the walk's order, each once, from
    // `start` (or from the cell after it, which then is not visited) until
    // `visit` answers true.
    static void WalkBlock(const QRect &block, const QPoint &start, bool skipStart,
                          const std::function<bool(const QPoint &)> &visit);
    void ShowFindResult(bool found);

    DrawingPass m_pass;
};
