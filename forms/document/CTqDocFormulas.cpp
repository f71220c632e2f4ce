// The computed columns of a form document: their formulas prepared once per
// calculation (comments, rank prefix, column ranges), ordered by rank and
// evaluated row by row.
#include "CTqDoc.h"

#include "CFormCaculate.h"

#include "core/MessageBox.h"
#include "util/AsciiChar.h"

#include <algorithm>
#include <numeric>

namespace {

// A column number of a range; longer digit runs name no column either and
// are read as this, so no count of terms can run away.
constexpr int kLargestColumnNumber = 999999999;

int columnNumber(QStringView digits)
{
    return digits.size() > 9 ? kLargestColumnNumber : digits.toInt();
}

// Orders the formulas by rank; equal ranks keep their column order, so a
// formula of the same rank as one to its left sees that one's result.
void orderByRank(const QList<int> &ranks, QList<int> &ids, QStringList &formulas)
{
    QList<int> order(ranks.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&ranks](int a, int b) { return ranks[a] < ranks[b]; });
    const QList<int> oldIds = ids;
    const QStringList oldFormulas = formulas;
    for (qsizetype i = 0; i < order.size(); ++i) {
        ids[i] = oldIds[order[i]];
        formulas[i] = oldFormulas[order[i]];
    }
}

} // namespace

bool CTqDoc::CompileFormulas(CFormCaculate &evaluator, QList<int> &ids, QStringList &formulas)
{
    ids.clear();
    formulas.clear();
    for (int shown = 0; shown < m_nShownCount; ++shown) {
        const ColumnFacts &facts = m_columnFacts[m_shownColumns[shown]];
        if (facts.kind == CFormColumn::ComputedColumn) {
            ids.append(shown);
            formulas.append(facts.formula);
        }
    }
    QList<int> ranks;
    CCaculate &engine = evaluator.Evaluator();
    if (formulas.isEmpty() || m_rows.isEmpty() || !PrepareFormulas(engine, formulas, ranks))
        return false;
    orderByRank(ranks, ids, formulas);

    evaluator.ClearVariables();
    for (int shown = 0; shown < m_nShownCount; ++shown) {
        const ColumnFacts &facts = m_columnFacts[m_shownColumns[shown]];
        const bool number = facts.valueType.startsWith(QLatin1String("NUMBER"));
        evaluator.AddVariable(QStringLiteral("#c%1").arg(shown + 1), number ? CCaculate::kNumber : CCaculate::kText);
    }
    engine.Prepare();
    engine.m_bPreprocess = true;
    engine.m_bMatchPrefix = true;
    engine.m_nFoundPrefix = 0;
    return true;
}

// Comments go first, so that neither a commented range nor a commented
// rank counts; the rank is taken off the formula.
bool CTqDoc::PrepareFormulas(CCaculate &evaluator, QStringList &formulas, QList<int> &ranks) const
{
    for (QString &formula : formulas) {
        QString text = formula;
        if (!evaluator.StripLineComments(text) || !evaluator.StripBlockComments(text, 0)
            || !evaluator.StripBlockComments(text, 1)) {
            ShowMessage(QStringLiteral("栏公式：“") + formula + QStringLiteral("”出错！"), MsgButtons::Ok,
                        MsgIcon::Stop);
            return false;
        }
        ranks.append(CCaculate::TakeNumberPrefix(text));
        formula = ExpandColumnRanges(text);
    }
    return true;
}

void CTqDoc::CalcRow(CFormCaculate &evaluator, const QList<int> &ids, const QStringList &formulas, QStringList &row)
{
    for (int k = 0; k < evaluator.VariableCount(); ++k)
        evaluator.SetVariableText(k, k < row.size() ? row[k] : QString());
    CCaculate &engine = evaluator.Evaluator();
    engine.m_nWantedPrefix = 0;
    engine.m_nFoundPrefix = 0;
    const qsizetype count = qMin(ids.size(), formulas.size());
    for (qsizetype i = 0; i < count; ++i) {
        QString value;
        int type = CCaculate::kNumber;
        if (!engine.Evaluate(value, type, formulas[i]))
            value.clear();
        const int id = ids[i];
        if (id >= 0 && id < row.size())
            row[id] = value;
        evaluator.SetVariableText(id, value);
    }
}

// The evaluator is made only for rows with a computed column: making it
// makes the module's evaluator of its functions too.
void CTqDoc::CalcAllRows()
{
    const auto computed = [this](int column) { return m_columnFacts[column].kind == CFormColumn::ComputedColumn; };
    if (m_rows.isEmpty() || std::none_of(m_shownColumns.cbegin(), m_shownColumns.cend(), computed))
        return;
    CFormCaculate evaluator;
    QList<int> ids;
    QStringList formulas;
    if (!CompileFormulas(evaluator, ids, formulas))
        return;
    for (QStringList &row : m_rows)
        CalcRow(evaluator, ids, formulas, row);
}

// Only a ":" between "#c" with digits and digits is a range: one inside a
// quoted text, a rank prefix or a "#c" without a number stays as written.
QString CTqDoc::ExpandColumnRanges(const QString &formula) const
{
    QString text = formula;
    bool quoted = false;
    for (qsizetype colon = 0; colon < text.size(); ++colon) {
        if (text[colon] == QLatin1Char('"'))
            quoted = !quoted;
        if (quoted || text[colon] != QLatin1Char(':'))
            continue;
        qsizetype first = colon;
        while (first > 0 && IsAsciiDigit(text[first - 1]))
            --first;
        qsizetype end = colon + 1;
        while (end < text.size() && IsAsciiDigit(text[end]))
            ++end;
        if (first == colon || end == colon + 1 || first < 2 || QStringView(text).mid(first - 2, 2) != u"#c")
            continue;
        const int from = columnNumber(QStringView(text).mid(first, colon - first));
        QString lastText = text.mid(colon + 1, end - colon - 1);
        const int limit = qMax(from, m_nShownCount + 1);
        if (columnNumber(lastText) > limit)
            lastText = QString::number(limit);
        QString sum = QStringLiteral("(#c");
        for (int k = from; k < columnNumber(lastText); ++k)
            sum += QString::number(k) + QStringLiteral("+#c");
        sum += lastText + QLatin1Char(')');
        text.replace(first - 2, end - first + 2, sum);
        colon = first - 2 + sum.size() - 1;
    }
    return text;
}
