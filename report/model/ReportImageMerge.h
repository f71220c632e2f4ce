// The image a report window saves when another window of this program
// saved the same report since this one last read or saved it: what the
// other window saved, with what this window changed since (its changes
// win where both changed the same thing), and this table's own title,
// reporting number, child values and cursor. So a child table's save
// keeps a heading its parent's window saved meanwhile, and the window
// shows the report as it will be stored.
//
// The parts of a report are merged each as a whole: its name and
// passwords, page settings, page breaks, variables, row heights and column
// widths, formats; cells one by one (their parent text and formulas).
// Rows or columns inserted or deleted on either side make the grid, the
// sizes, the formats and the cells one part, taken whole from this window
// when it changed any of them. A plain value; no state beyond the result.
#pragma once

#include "CTqbbData.h"

#include <QStringList>

class ReportImageMerge
{
public:
    // `base`: the table as this window last read or saved it; `mine`: as
    // it stands; `theirs`: the report as the other window saved it.
    ReportImageMerge(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs);

    // The image to save, its variables included.
    const CTqbbData &Result() const { return m_result; }
    // What this window's changes overwrite of the other window's save,
    // named for the operator ("页面设置", "第2行第3栏" ...); empty when
    // nothing is.
    const QStringList &Overwritten() const { return m_overwritten; }

    // The parent text and the two formulas of a cell, whatever child text
    // it holds and however many of its parts are written.
    static QStringList ParentParts(const QString &cell);

private:
    void MergeSettings(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs);
    void MergeGrid(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs);
    void MergeCells(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs);
    // The title, reporting number, child values and cursor of `mine`.
    void TakeOwnParts(const CTqbbData &mine);
    // What `other` changed of the grid, its sizes, formats and cells
    // since `base`, on the same grid.
    static QStringList GridChanges(const CTqbbData &base, const CTqbbData &other);

    CTqbbData m_result;
    QStringList m_overwritten;
};
