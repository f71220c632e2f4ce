/*
 * Keeps a value and a state for each target cell under the same row-major index. The constructor
 * reads the numeric cells, Add rounds its sums back into the values, and WriteTo turns the summed
 * ones into text. Add may run several times before WriteTo, which uses the decimals of the last
 * one.
 */
#include "ReportSums.h"

#include "CReportSource.h"

#include "eval/CaculateDecimal.h"
#include "util/NumberText.h"

#include <cmath>

ReportSums::ReportSums(const QStringList &texts, int rows, int columns, const QList<CTqbbData::Pair> &formats)
    : m_nRows(rows), m_nColumns(columns), m_values(texts.size(), 0.0), m_states(texts.size(), Out)
{
    // A cell without a format stays Out.
    for (qsizetype i = 0; i < texts.size() && i < formats.size(); ++i) {
        if (formats.at(i).first >= 0 && ReadNumericText(texts.at(i), m_values[i]))
            m_states[i] = Numeric;
    }
}

void ReportSums::Add(const CReportSource &source, int k, int d)
{
    // A report that was not loaded has nothing to add.
    if (!source.m_bLoaded)
        return;
    m_nDecimals = d;
    // With k = 2 and d = 1, a source cell of 340 added to 12.5 gives 12.5 + 3.4 = 15.9.
    const double scale = std::pow(10.0, -k);
    const int rows = qMin(m_nRows, source.m_nRows);
    const int columns = qMin(m_nColumns, source.m_nCols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The target's own layout places its cells.
            const qsizetype index = qsizetype(r) * m_nColumns + c;
            double added = 0.0;
            // A source with fewer texts than its grid gives empty ones here; they count as 0 and
            // still mark the cell Summed.
            if (index >= m_states.size() || m_states.at(index) == Out
                || !ReadNumericText(source.m_cellTexts.value(qsizetype(r) * source.m_nCols + c), added))
                continue;
            // The sum as its text would read back, as the next report adds
            // to the text.
            char digits[CaculateDecimal::kLongest + 1];
            CaculateDecimal::roundedChars(m_values.at(index) + added * scale, 0, d, m_values[index], digits);
            m_states[index] = Summed;
        }
    }
}

void ReportSums::WriteTo(QStringList &texts) const
{
    double shown = 0.0;
    for (qsizetype i = 0; i < m_states.size() && i < texts.size(); ++i) {
        if (m_states.at(i) == Summed)
            texts[i] = CaculateDecimal::roundedText(m_values.at(i), 0, m_nDecimals, shown);
    }
}
