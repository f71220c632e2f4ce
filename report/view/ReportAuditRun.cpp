/*
 * Evaluates a report's audit formulas cell by cell and collects a verdict for each. The
 * constructor copies formulas and values out of the document and prepares the evaluator; IsSound
 * tells whether sizes and regions fit. For each cell, ShowCurrentCell sets the position,
 * EvaluateCell lists the result and NextCell moves on, which is the loop RunToEnd drives.
 */
#include "ReportAuditRun.h"

#include "ReportCalcRun.h"

#include "report/model/CTqbbDoc.h"

#include <climits>
#include <cmath>

namespace {

// Any whitespace counts as blank here, tabs and line breaks included.
bool IsBlank(const QString &formula)
{
    return formula.trimmed().isEmpty();
}

} // namespace

// The walk is built from the row and column counts, so those members must stay declared before it.
ReportAuditRun::ReportAuditRun(const CTqbbDoc &doc)
    : m_nRows(doc.Image().nRowNum), m_nColumns(doc.Image().nColNum),
      m_nValuePart(doc.m_bIsChild ? CTqbbDoc::EditChildText : CTqbbDoc::EditParentText),
      m_walk(ReportCalcRun::Regions(doc.Cursor(), m_nColumns, m_nRows)), m_evaluator(doc.Account())
{
    QStringList values;
    doc.GetCellPartArray(m_formulas, CTqbbDoc::EditAuditFormula);
    doc.GetCellPartArray(values, m_nValuePart);
    m_evaluator.m_defaultSource.SetData(ReportCalcRun::ReportName(doc), m_nRows, m_nColumns, values);
    m_evaluator.m_variables = doc.Image().Variables();
    // A pass prefix is read, and a formula of another pass lists nothing.
    m_evaluator.m_bPreprocess = true;
    m_evaluator.m_bMatchPrefix = false;
    m_evaluator.m_nWantedPrefix = 0;
    m_evaluator.m_bShareWork = true;
    m_evaluator.Prepare();
}

bool ReportAuditRun::IsSound() const
{
    return m_formulas.size() == qsizetype(m_nRows) * m_nColumns
        && ReportCalcRun::RegionsInside(RegionList(), m_nColumns, m_nRows);
}

void ReportAuditRun::ShowCurrentCell()
{
    m_evaluator.m_nCol = Column();
    m_evaluator.m_nRow = Row();
    m_evaluator.m_defaultSource.m_nCurCol = Column();
    m_evaluator.m_defaultSource.m_nCurRow = Row();
}

bool ReportAuditRun::EvaluateCell()
{
    const QString formula = m_formulas.value(CellIndex());
    if (IsBlank(formula))
        return true;
    // The evaluator outlives the cell, so a prefix or comment left by the previous formula must be
    // cleared first.
    m_evaluator.m_nFoundPrefix = 0;
    m_evaluator.m_strComment.clear();
    double value = 0;
    const bool evaluated = m_evaluator.EvaluateNumber(value, formula);
    // This test precedes the error check: a formula of another pass counts as handled even if its
    // evaluation failed.
    if (m_evaluator.m_nFoundPrefix != 0)
        return true;
    Result row{CTqbbData::CellName(Column(), Row()), m_evaluator.GetComment(), QString(), formula};
    if (!evaluated) {
        int code = 0;
        QString message;
        m_evaluator.GetError(code, message);
        row.verdict = QStringLiteral("公式错误：") + message;
    } else {
        // Truncation makes 0.7 count as 0 and thus wrong, while -1.5 becomes -1 and is correct.
        row.verdict = std::trunc(value) != 0 ? QStringLiteral("正确!") : QStringLiteral("错误!");
    }
    qsizetype index = 0;
    while (index < m_results.size() && m_results.at(index).cell != row.cell)
        ++index;
    // When the search finds no row for the cell, index equals the old size, which is also where
    // the appended row lands.
    if (index < m_results.size())
        m_results[index] = row;
    else
        m_results.append(row);
    m_nLastListed = int(index);
    return evaluated;
}

bool ReportAuditRun::NextCell()
{
    if (IsDone())
        return false;
    if (m_walk.StepInRegion())
        return true;
    m_walk.NextRegion();
    return !IsDone();
}

bool ReportAuditRun::RunToEnd(bool stopOnError, JobProgress &progress)
{
    // Progress counts in int, so a larger number of cells is capped at INT_MAX.
    progress.start(int(qMin<qsizetype>(m_walk.CellsLeft(), INT_MAX)));
    while (!IsDone()) {
        ShowCurrentCell();
        const bool evaluated = EvaluateCell();
        progress.step();
        // Returning before NextCell keeps the failing cell current, so the caller can show it.
        if (!evaluated && stopOnError)
            return false;
        NextCell();
    }
    return true;
}
