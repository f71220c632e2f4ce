// The view of the supply-network table: the form view without page totals,
// whose head notes show the listed node's code and name, the period's
// start and the print date, and whose refresh (the right-button menu's
// "刷新", F5) reads the nodes again, keeping the current row where it
// still exists. GUI thread only; the document outlives the view.
#pragma once

#include "forms/view/CForthView.h"

class CElnetDoc;

class CElnetView : public CForthView
{
    Q_OBJECT

public:
    explicit CElnetView(CElnetDoc *document, QWidget *parent = nullptr);

    CElnetDoc *ElnetDoc() const;

    void BuildForm() override;
    void FillNoteText(CFormHeadNote &note) override;
    void ExtendContextMenu(QMenu *popup) override;

    // Reads the nodes again; a current row beyond the last row moves to it.
    void OnRefresh();
};
