// The view of the management reports and the fee statistics: the form with
// a totals row whose sums take only the rows of the outermost code level
// (the subtotals of their groups, so that no row counts twice), and the
// note "报表时间" showing the year and month of the figures.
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

private:
    CDlDfSumDoc *SumDoc() const;
};
