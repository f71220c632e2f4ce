/*
 * Calculates a report's fetch formulas over the chosen regions, writing each result into the run's
 * own copy of the cell values. Every region is walked in passes: a pass evaluates the formulas
 * whose prefix equals the wanted one, and the region ends when all its cells are counted or the
 * highest pass is done. A step consists of ShowCurrentCell, EvaluateCell, CountCell and NextCell,
 * in that order. The evaluator's found and wanted prefixes link the last three.
 */
#include "ReportCalcRun.h"

#include "ReportSelection.h"

#include "report/model/CTqbbDoc.h"
#include "db/CDatabase.h"
#include "eval/CaculateDecimal.h"
#include "report/model/ReportAccount.h"

namespace {

// The numeric format of a cell that has none of its own.
constexpr CTqbbData::Pair kDefaultDecimals{2, 2};
// The characters a result usually takes.
constexpr qsizetype kResultRoom = 24;

// Only spaces are skipped, so a formula holding just a tab still goes to the evaluator; an empty
// string is blank.
bool IsBlankFormula(const QString &formula)
{
    for (QChar c : formula) {
        if (c != u' ')
            return false;
    }
    return true;
}

} // namespace

// Without a selection the whole grid is taken: 12 columns by 5 rows give {0, 0, 11, 4}. Selected
// characters stand for their cell alone, and ranges yield the extra regions followed by the anchor
// range.
QList<ReportCalcRun::Rect> ReportCalcRun::Regions(const ReportCursor &cursor, int columns, int rows)
{
    switch (cursor.mode) {
    case ReportCursor::Cell: return {Rect{0, 0, columns - 1, rows - 1}};
    case ReportCursor::Characters: return {Rect{cursor.column, cursor.row, cursor.column, cursor.row}};
    default: break;
    }
    QList<Rect> regions = cursor.extraRegions;
    regions.append(ReportSelection::Normalized(cursor.anchor));
    return regions;
}

QString ReportCalcRun::RegionText(const QList<Rect> &regions, int columns, int rows)
{
    if (regions.size() > 1)
        return QStringLiteral("多区域：共 %1 个区域").arg(regions.size());
    if (regions.isEmpty())
        return QString();
    const Rect &r = regions.first();
    // A single cell is tested before the whole grid, so a grid of one cell is described as a cell.
    if (r.left == r.right && r.top == r.bottom)
        return QStringLiteral("单元格：") + CTqbbData::CellName(r.left, r.top);
    const bool whole = r.left == 0 && r.top == 0 && r.right == columns - 1 && r.bottom == rows - 1;
    return (whole ? QStringLiteral("全部") : QStringLiteral("单区域")) + QStringLiteral("：")
        + CTqbbData::CellName(r.left, r.top) + QStringLiteral(" 至 ") + CTqbbData::CellName(r.right, r.bottom);
}

// EvaluateCell compares this name with that of the fetch source to detect a report that fetches
// from itself, so it has to identify the report.
QString ReportCalcRun::ReportName(const CTqbbDoc &doc)
{
    if (!doc.m_bInDatabase)
        return doc.m_bIsChild ? doc.m_strChildPath : doc.m_strParentPath;
    const CDatabase *db = doc.Account() ? doc.Account()->Database() : nullptr;
    const QString database = db ? db->GetDatabaseName() : QString();
    return QStringLiteral("%1\\%2\\%3").arg(database).arg(doc.nNo).arg(doc.sSubNo);
}

ReportCalcRun::ReportCalcRun(const CTqbbDoc &doc)
    : m_nRows(doc.Image().nRowNum), m_nColumns(doc.Image().nColNum),
      m_nValuePart(doc.m_bIsChild ? CTqbbDoc::EditChildText : CTqbbDoc::EditParentText),
      m_walk(Regions(doc.Cursor(), m_nColumns, m_nRows)), m_numFormats(doc.Image().m_numFormats),
      m_evaluator(doc.Account())
{
    QStringList values;
    doc.GetCellPartArray(m_formulas, CTqbbDoc::EditFetchFormula);
    doc.GetCellPartArray(values, m_nValuePart);
    // Every cell with a formula gets room for its result, so that the walk
    // writes results in place instead of allocating one string per cell.
    for (qsizetype i = 0; i < values.size() && i < m_formulas.size(); ++i) {
        if (!IsBlankFormula(m_formulas.at(i)))
            values[i].reserve(kResultRoom);
    }
    m_evaluator.m_defaultSource.SetData(ReportName(doc), m_nRows, m_nColumns, values);
    m_evaluator.m_variables = doc.Image().Variables();
    m_evaluator.m_bPreprocess = true;
    m_evaluator.m_bMatchPrefix = true;
    m_evaluator.m_nWantedPrefix = 0;
    // Nothing writes to the database while the run lasts: cells that read
    // the same rows share one reading of them.
    m_evaluator.m_bShareWork = true;
    // What those cells will ask is known before the first is answered.
    for (const Rect &r : RegionList()) {
        // Regions have not been checked at this point, since IsSound can only be asked afterwards,
        // so rows and columns are clipped to the grid here.
        for (int row = qMax(r.top, 0); row <= r.bottom && row < m_nRows; ++row) {
            for (int column = qMax(r.left, 0); column <= r.right && column < m_nColumns; ++column)
                m_evaluator.m_plannedFormulas << m_formulas.value(row * m_nColumns + column);
        }
    }
    // Prepare comes last, once the source, variables, pass settings and planned formulas are all
    // in place.
    m_evaluator.Prepare();
}

bool ReportCalcRun::RegionsInside(const QList<Rect> &regions, int columns, int rows)
{
    for (const Rect &r : regions) {
        if (r.left < 0 || r.top < 0 || r.right >= columns || r.bottom >= rows || r.left > r.right
            || r.top > r.bottom)
            return false;
    }
    // An empty list is refused as well, since it would leave nothing to walk.
    return !regions.isEmpty();
}

bool ReportCalcRun::IsSound() const
{
    // The index of a cell is row times columns plus column, so the formula list must hold exactly
    // one entry per cell.
    if (m_nRows <= 0 || m_nColumns <= 0 || m_formulas.size() != qsizetype(m_nRows) * m_nColumns)
        return false;
    return RegionsInside(RegionList(), m_nColumns, m_nRows);
}

bool ReportCalcRun::IsAtStart() const
{
    // The walk returns to the first cell of a region on each new pass, so position alone does not
    // prove that nothing has run; the pass and the count must be 0 too.
    return m_walk.IsAtFirstCell() && WantedPass() == 0 && m_nDone == 0;
}

QString ReportCalcRun::Formula() const
{
    return m_formulas.value(CellIndex());
}

// Changes the run's own list, not the document; an index past the end of the list is ignored.
void ReportCalcRun::SetFormula(const QString &formula)
{
    if (CellIndex() < m_formulas.size())
        m_formulas[CellIndex()] = formula;
}

CTqbbData::Pair ReportCalcRun::Decimals() const
{
    // A format array shorter than the grid leaves the cell the default.
    return m_numFormats.value(CellIndex(), kDefaultDecimals);
}

// Call this before EvaluateCell. The evaluator and its default source each hold a position, and
// both must name the same cell; the previous cell's hint and result are dropped.
void ReportCalcRun::ShowCurrentCell()
{
    m_evaluator.m_nCol = Column();
    m_evaluator.m_nRow = Row();
    m_evaluator.m_defaultSource.m_nCurCol = Column();
    m_evaluator.m_defaultSource.m_nCurRow = Row();
    m_strHint.clear();
    m_strResult.clear();
}

bool ReportCalcRun::EvaluateCell()
{
    // With the prefix back at 0, a blank cell counts as found in pass 0 and is not counted again
    // in later passes.
    m_evaluator.m_nFoundPrefix = 0;
    m_strResult.clear();
    const QString formula = Formula();
    if (IsBlankFormula(formula)) {
        m_strHint = QStringLiteral("无公式!");
        return true;
    }
    CaculateValue result;
    const bool evaluated = m_evaluator.Evaluate(result, formula);
    // A formula of another pass leaves its cell and both texts untouched and is no failure, even
    // when evaluated is false.
    if (m_evaluator.m_nFoundPrefix != m_evaluator.m_nWantedPrefix)
        return true;
    if (!evaluated) {
        int code = 0;
        QString message;
        m_evaluator.GetError(code, message);
        m_strHint = message.isEmpty() ? QStringLiteral("错误!") : message;
        return false;
    }
    m_strHint = QStringLiteral("正确!");
    // A fetch from this report left the fetch source sharing its cells:
    // it lets go before a cell changes, or each change would copy them all.
    if (m_evaluator.m_fetchSource.m_strName == m_evaluator.m_defaultSource.m_strName)
        m_evaluator.m_fetchSource.Reset();
    // This refers to the texts of the evaluator's own source, so formulas evaluated later read the
    // result written here.
    QStringList &values = m_evaluator.m_defaultSource.m_cellTexts;
    if (CellIndex() >= values.size())
        return true;
    QString &cell = values[CellIndex()];
    if (result.isNumber()) {
        const CTqbbData::Pair decimals = Decimals();
        char digits[CaculateDecimal::kLongest + 1];
        double shown = 0.0;
        const int length = CaculateDecimal::roundedChars(result.number(), decimals.first, decimals.second, shown, digits);
        // Truncating to 0 keeps the capacity reserved in the constructor, so the digits are
        // appended without a new allocation; assigning a new string would discard it.
        cell.truncate(0);
        cell.append(QLatin1StringView(digits, length));
    } else {
        cell = result.text();
    }
    m_strResult = cell;
    return true;
}

// Call this between EvaluateCell and NextCell: it needs the prefix just found, and NextCell may
// raise the wanted one. A failed formula of the wanted pass counts too, so it does not force
// further passes.
void ReportCalcRun::CountCell()
{
    if (m_evaluator.m_nFoundPrefix == m_evaluator.m_nWantedPrefix)
        ++m_nDone;
}

// Moves to the next cell, else to the next pass over the same region, else to the next region. In
// a region of 4 cells with one formula prefixed 1, pass 0 counts 3, so the region restarts with
// pass 1; that brings the count to 4 and the walk goes on.
bool ReportCalcRun::NextCell()
{
    if (IsDone())
        return false;
    if (m_walk.StepInRegion())
        return true;
    // Past the highest pass a formula can name no cell is left to count.
    if (m_nDone >= m_walk.RegionCells() || m_evaluator.m_nWantedPrefix >= kHighestPass) {
        // Pass and count belong to one region, so both return to 0 before the next begins.
        m_evaluator.m_nWantedPrefix = 0;
        m_nDone = 0;
        m_walk.NextRegion();
    } else {
        ++m_evaluator.m_nWantedPrefix;
        m_walk.RestartRegion();
    }
    return !IsDone();
}

bool ReportCalcRun::RunToEnd(bool stopOnError)
{
    while (!IsDone()) {
        ShowCurrentCell();
        const bool evaluated = EvaluateCell();
        CountCell();
        // The test stands before NextCell, so a run that stops leaves the failing cell current,
        // with its hint still set. Without stopOnError a failure is passed over and the result is
        // true at the end.
        if (!evaluated && stopOnError)
            return false;
        NextCell();
    }
    return true;
}
