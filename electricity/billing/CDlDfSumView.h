// The view of the management reports and the fee statistics: the form with
// a totals row whose sums take only the rows of the outermost code level
// (the subtotals of their groups, so that no row counts twice), and the
// note "报表时间" showing the year and month of the figures. The blanks
// that stand for an upper level's part of a code ("  01", a line under its
// substation) are drawn as wide as the digits they stand for, on screen and
// paper, so that a code's own digits stand where they do in the whole code:
// office 11 reads " 1" beneath its branch company 1. A management
// report of a month that the summary tables hold no row of says, on screen
// and on paper, below the rows it has (offices of other months, their
// figures empty), where its rows come from (the summary tables, filled by
// the upload files) and where the office's own figures stand.
// GUI thread only; the document outlives the view.
#pragma once

#include "forms/view/CForthView.h"

class CDlDfSumDoc;

class CDlDfSumView : public CForthView
{
    Q_OBJECT

public:
    explicit CDlDfSumView(CDlDfSumDoc *document, QWidget *parent = nullptr);

    void BuildForm() override;
    void FillNoteText(CFormHeadNote &note) override;
    void AddRowToTotals(int nRow, QList<double> &totals) override;
    void OnDraw(PrintPainter *pDC) override;
    bool DrawSpecialCell(PrintPainter *pDC, int nRow, int nCell, const QString &area) override;

    // The hint a management report of a month without summary rows shows;
    // empty for any other.
    QString EmptyReportHint() const;

private:
    CDlDfSumDoc *SumDoc() const;
    // The rows up to the last that is not blank.
    int RowsInUse() const;
};
