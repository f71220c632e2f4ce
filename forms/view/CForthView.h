// The fourth layer of the form views, the view base of every form and list
// document: it binds the chain to a form document (CTqDoc), whose form,
// cells, rows and read-only state it shows; numbers are formatted by their
// column. With a totals row (a subclass sets one form-foot row before it
// builds the form) it sums the summing columns of the rows up to the page
// shown or printed, computes the computed columns on those totals and
// writes them with the caption "合计" (the page's own sum, or every row's)
// or "累计" (a running total on a page before the last). It previews plainly or as overlay print with
// the bars of the frames hidden until the preview ends, and opens its form
// again, empty or with data.
//
// A module's view derives from it and overrides BuildForm (setting the
// totals rows first), FillNoteText, ExtendContextMenu and AddRowToTotals.
//
// GUI thread only; the document outlives the view.
#pragma once

#include "CThirdView.h"

#include <memory>

class CFormCaculate;
class CTqDoc;

class CForthView : public CThirdView
{
    Q_OBJECT

public:
    explicit CForthView(CTqDoc *document, QWidget *parent = nullptr);
    ~CForthView() override;

    CTqDoc *Doc() const;

    // Own virtual operations.
    // True when the subclass drew the cell itself.
    virtual bool DrawSpecialCell(PrintPainter *pDC, int nRow, int nCell, const QString &area) { return false; }
    virtual void DrawFootLines(PrintPainter *pDC);
    virtual void DrawFootColumnLines(int nShownCol, PrintPainter *pDC);
    virtual void DrawFootArea(PrintPainter *pDC);
    // The caption of the totals row.
    virtual void DrawPageTotals(PrintPainter *pDC);
    // Sums the rows of the page and writes the totals.
    virtual void CalcPageTotals(PrintPainter *pDC);
    // Adds one row's summed columns to the totals (one per shown column).
    virtual void AddRowToTotals(int nRow, QList<double> &totals);
    // Whether edit mode shows the main frame's information box.
    virtual bool ShowsEditBar() const { return true; }
    virtual void FormatTotalsRow(const QStringList &totals, PrintPainter *pDC);

    // Overrides of the chain.
    void BuildForm() override;
    const CFormStruct *GetFormStruct() const override;
    void ResizeRows(int nDelta) override;
    void ShiftRows(int nEnd, int nPos, int nCount) override;
    bool GetCell(int nRow, int nCol, const QString &area, QString *pText, QString *pType, int *pWidth,
                 int *pDecimals) const override;
    void SetCell(int nRow, int nCol, const QString &area, const QString &text) override;
    void DrawAreaCell(PrintPainter *pDC, int nRow, int nCol, const QString &area) override;
    // The body's number columns and the totals of the summing columns.
    bool IsNumberColumn(int nCol, const QString &area) const override;
    void DrawPageExtras(PrintPainter *pDC) override;
    void DrawTitleAndHeads(PrintPainter *pDC) override;
    void ApplyChange(const FormChange &change) override;
    void onUpdate(View *sender, int hint) override;

    // The view's body columns and their widths in characters; nothing for
    // an empty list.
    void CopyColumnWidths(const QList<int> &widths);

    // Print preview (57609) and overlay print preview (43408): the bars
    // hidden while the preview shows, as they were afterwards.
    void OnPrintPreview(bool overlay);
    // Called when a preview ends.
    virtual void OnEndPrintPreview();
    // The same form again (57600 empty, 57601 with data): the document is
    // closed (asking to save) and its entry opened anew when allowed.
    void ReopenForm(bool bWithData);
    // 43414: the current row as a card in a window of its own.
    void OpenCurrentRowCard();
    // The layers' menu and "卡片显示(&K)...".
    QMenu *BuildContextMenu() override;
    // The totals of a column: it sums or is computed (T not 0) and is a
    // number or not fixed.
    bool IsSummingColumn(int nShownCol) const;
    // The total mode T of a shown column.
    int TotalMode(int nShownCol) const;

private:
    void RegisterForthCommands();
    // The bars a preview hides: the main frame's template box and
    // information box, the form frame's tool bar and status bar (null
    // where there is none).
    QList<QWidget *> PreviewBars() const;
    // The computed columns' formulas for the totals, prepared once per
    // layout so that a formula in error is told when the form is laid out,
    // never while a page is drawn.
    void PrepareTotalsFormulas();
    // The document's rows again: the row count, and the current cell
    // within them.
    void SyncRows();
    bool HasTotalsRow() const { return FormFootRowCount() > 0; }
    // The rows that the totals of a page take: [first, end).
    void TotalsRange(const PrintPainter *pDC, int &first, int &end) const;

    // The visibility of the preview's bars while it shows.
    QList<bool> m_barStates;
    std::unique_ptr<CFormCaculate> m_totalsEvaluator;
    QList<int> m_totalsIds;
    QStringList m_totalsFormulas;
};
