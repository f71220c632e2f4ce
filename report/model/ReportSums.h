// Sums of reports of one layout in the numeric cells of a target: the
// numbers of each added report, divided by 10 to the power k, are added to
// the target's and each sum is kept to at most d decimals. A cell takes part
// when its numeric format marks it numeric (first value 0 or more) and its
// text is a number (an empty text counts as 0); a source cell that is no
// number adds nothing. Only cells that received a sum get a new text, the
// sum with at most d decimals, no separators, empty for zero.
//
// The sums are kept as numbers between the reports, so adding a report
// costs the same however many came before it. A plain value.
#pragma once

#include "CTqbbData.h"

#include <QList>
#include <QStringList>

class CReportSource;

class ReportSums
{
public:
    // The target's texts (row-major, `columns` a row) and numeric formats.
    ReportSums(const QStringList &texts, int rows, int columns, const QList<CTqbbData::Pair> &formats);

    // Adds the rows and columns that both have.
    void Add(const CReportSource &source, int k, int d);
    // The texts of the cells that received a sum written into `texts`.
    void WriteTo(QStringList &texts) const;

private:
    enum State : quint8 { Out, Numeric, Summed };

    int m_nRows;
    int m_nColumns;
    int m_nDecimals = 0;
    QList<double> m_values;
    QList<State> m_states;
};
