// The image a report window saves when the report was saved elsewhere
// since this window last read or saved it (by another window of this
// program, or by another workstation): what that save holds, with what
// this window changed since laid over it (its changes win where both
// changed the same thing), and this table's own title, reporting number
// and cursor. So a save keeps what the other one changed, and the window
// shows the report as it will be stored.
//
// Cells are merged one by one (their parent text and formulas; the child
// value too when the other save is of this very table), and so are row
// heights, column widths, backgrounds, number formats and grid lines; the
// name and passwords, the page settings, the page breaks, the variables,
// the summary script, and the alignment with the merged ranges each as a
// whole. Rows and columns this window inserted or deleted are followed
// through its list of them: the other save's changes land in the cells
// they belong to. A whole part that the rows and columns move (the merged
// ranges, the fixed area, the page breaks) is this window's when it
// inserted or deleted any. An other save of another grid than the base
// (its rows or columns changed) leaves this window's grid whole when it
// changed anything on it. A plain value; no state beyond the result.
#pragma once

#include "CTqbbData.h"
#include "CTqbbDoc.h"

#include <QList>
#include <QStringList>

class ReportImageMerge
{
public:
    // Whether `theirs` is a save of this very table (a parent report, or a
    // child table), whose child values, title and reporting number are
    // then merged as the rest, or of another table of the same report,
    // whose child values, title and reporting number are none of this
    // one's.
    enum Table { SameTable, SameChildTable, OtherTable };

    // `base`: the table as this window last read or saved it; `mine`: as
    // it stands, `changes` the rows and columns it inserted or deleted
    // since, in order; `theirs`: the report as the other one saved it.
    ReportImageMerge(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                     const QList<CTqbbDoc::RowColChange> &changes = {},
                     CTqbbDoc::BothChanged wins = CTqbbDoc::BothChanged::MineWins);

    // The image to save, its variables included.
    const CTqbbData &Result() const { return m_result; }
    // What this window's changes overwrite of the other save, named for the
    // operator ("页面设置", "报表签名：现为“新签”，本窗口为“旧签”", a cell
    // with both its texts ...); empty when nothing is. With TheirsWin, what
    // the other save changed that this window's changes overwrite all the
    // same (a part that follows the rows and columns this window moved,
    // cells of the rows and columns it deleted).
    const QStringList &Overwritten() const { return m_overwritten; }

    // The parent text and the two formulas of a cell, whatever child text
    // it holds and however many of its parts are written.
    static QStringList ParentParts(const QString &cell);

private:
    void MergeSettings(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table, bool moved);
    void MergeField(QString CTqbbData::*field, const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs,
                    const QString &what);
    // False when the other save's grid, or this window's list of rows and
    // columns, does not lead from the base to the grid each has.
    bool MergeGrid(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                   const QList<CTqbbDoc::RowColChange> &changes);
    void MergeCells(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                    const QList<int> &origins);
    // This window's grid whole when it changed anything on it, else the
    // other save's; this table's child values where the grids agree.
    void TakeWholeGrid(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs);
    void Overwrites(const QString &part);
    // Names the cells that both changed (indices of `mine`), at most
    // kNamedCells of them, each with the other save's text and this
    // window's.
    void OverwritesBothChanged(const QList<int> &cells, const CTqbbData &mine, const CTqbbData &theirs,
                               const QList<int> &origins, bool childValues);
    // Names the cells, at most kNamedCells of them, after `heading`.
    void OverwritesCells(const QString &heading, const QList<int> &cells, int columns);

    CTqbbData m_result;
    QStringList m_overwritten;
    bool m_theirsWin;
};
