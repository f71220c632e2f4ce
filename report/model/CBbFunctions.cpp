/*
 * Computes the module's formula functions for a report evaluator. Evaluate looks the name up in a
 * table and runs the matching member, which checks its argument count, has the evaluator work out
 * the argument texts and leaves a text value with a type. A failing member returns false with the
 * code in the evaluator's m_nError. The working state is kept in the evaluator: the default
 * source, the fetch source that OpenSourceReport selects, and the m_nRow and m_nCol cell that
 * AddRange moves and vert and horz read.
 */
#include "CBbFunctions.h"

#include "CCaculateChild.h"
#include "db/CTqDbRd.h"
#include "eval/LeadingNumber.h"
#include "util/CFilePathTool.h"
#include "util/NumberText.h"
#include "util/ReportPath.h"
#include "util/TextUtil.h"

#include <algorithm>

namespace {

// What range and report texts are trimmed of.
const QString kRangeBlanks = QStringLiteral(" \n\t\r");

bool IsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The integer part of a number text as "%d" reads it; `fallback` when it
// has no digits.
int IntegerPart(const QString &text, int fallback)
{
    bool ok = false;
    const int value = ReadLeadingInt(text, &ok);
    // A fraction is cut off, so 7.9 gives 7; a text such as abc gives the fallback.
    return ok ? value : fallback;
}

} // namespace

int CBbFunctions::Evaluate(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                           int &type)
{
    // The cast gives null for an evaluator of another class as well as for a null pointer; both
    // are answered with 0, as is an unknown name.
    auto *child = dynamic_cast<CCaculateChild *>(evaluator);
    const Function function = Find(name);
    if (!child || !function)
        return 0;
    CBbFunctions functions(*child);
    return (functions.*function)(name, args, value, type) ? 1 : -1;
}

CBbFunctions::Function CBbFunctions::Find(const QString &name)
{
    // A member may serve several names, so it gets the name again and branches on it. A name added
    // to a shared member needs a branch there too, because the last branch takes whatever name is
    // left.
    static const std::pair<const char *, Function> functions[] = {
        {"dir", &CBbFunctions::Dir},       {"bbna", &CBbFunctions::Bbna},    {"dirn", &CBbFunctions::Dir},
        {"dirt", &CBbFunctions::Dir},      {"vert", &CBbFunctions::Position}, {"horz", &CBbFunctions::Position},
        {"row", &CBbFunctions::Position},  {"col", &CBbFunctions::Position},  {"char", &CBbFunctions::Char},
        {"sum", &CBbFunctions::Total},     {"count", &CBbFunctions::Total},   {"get", &CBbFunctions::Get},
        {"page", &CBbFunctions::Page},     {"totalpage", &CBbFunctions::Page},
    };
    for (const auto &[known, function] : functions) {
        if (name == QLatin1String(known))
            return function;
    }
    return nullptr;
}

bool CBbFunctions::Fail(int code)
{
    // Returning false lets a member set the code and leave in one statement.
    m_eval.m_nError = code;
    return false;
}

bool CBbFunctions::EvaluateTrimmed(const QString &text, QString &value)
{
    // The type of the result is dropped: callers need a text, and a value that is no range or
    // report is refused later, when it is parsed or opened.
    int type = CCaculate::kText;
    if (!m_eval.EvaluatePart(text, value, type))
        return false;
    value = TrimChars(value, kRangeBlanks);
    return true;
}

bool CBbFunctions::PathArg(const QString &args, int index, const QString &fallback, QString &path)
{
    const QString arg = CCaculate::GetArg(args, index);
    // The test is on the argument's text before evaluation. A blank argument takes the fallback,
    // while an expression that yields an empty text gives an empty path.
    if (IsBlank(arg)) {
        path = fallback;
        return true;
    }
    int type = CCaculate::kText;
    return m_eval.EvaluatePart(arg, path, type);
}

bool CBbFunctions::CutPath(const QString &args, bool last, QString &value)
{
    if (!m_eval.CheckArgRange(args, 0, 2))
        return false;
    int levels = 0;
    const QString first = CCaculate::GetArg(args, 0);
    if (!IsBlank(first)) {
        QString text;
        int type = CCaculate::kNumber;
        if (!m_eval.EvaluatePart(first, text, type))
            return false;
        if (type != CCaculate::kNumber)
            return Fail(CCaculate::ErrType);
        // 1.9 removes one component, a result without digits removes none, and a negative number
        // leaves the path whole because the loop below does not start.
        levels = IntegerPart(text, 0);
    }
    QString path;
    if (!PathArg(args, 1, m_eval.m_defaultSource.m_strName, path))
        return false;
    // Asking for more levels than the path has ends with an empty path, not with an error.
    for (int i = 0; i < levels && !path.isEmpty(); ++i)
        path = CFilePathTool::GetDirectory(path);
    value = path;
    if (last) {
        const QString directory = CFilePathTool::GetDirectory(path);
        // The 1 added to the size skips the separator: for 2\5\7 with the directory 2\5, mid(4)
        // leaves 7. Without a directory the path is itself the last component, less a leading
        // backslash.
        value = directory.isEmpty() ? (path.startsWith(u'\\') ? path.mid(1) : path) : path.mid(directory.size() + 1);
    }
    return true;
}

bool CBbFunctions::Dir(const QString &name, const QString &args, QString &value, int &type)
{
    const bool number = name == QLatin1String("dirn");
    if (!CutPath(args, number || name == QLatin1String("dirt"), value))
        return false;
    // A last component such as 12a is a type error for dirn, while dirt returns it as text.
    if (number && !IsAllDigits(value))
        return Fail(CCaculate::ErrType);
    type = number ? CCaculate::kNumber : CCaculate::kText;
    return true;
}

// The directory row is read from the open year database whatever database
// the path names; the sub-number is data and goes to the statement bound.
bool CBbFunctions::Bbna(const QString &, const QString &args, QString &value, int &type)
{
    if (!m_eval.CheckArgRange(args, 0, 1))
        return false;
    QString path;
    if (IsBlank(CCaculate::GetArg(args, 0))) {
        // The 1 is handed on as dir's own first argument: the default report's path less its last
        // component, which is the directory that holds the report.
        if (!CutPath(QStringLiteral("1"), false, path))
            return false;
    } else if (!PathArg(args, 0, QString(), path)) {
        return false;
    }
    QString database;
    QString sub;
    int number = 0;
    // The result 1 is the one accepted as a database report path; other paths end here, before
    // `number` and `sub` are used.
    if (MakeRelativePath(path, &database, &number, &sub) != 1)
        return Fail(CCaculateChild::ErrNotDatabaseReport);
    // A failing select has shown its statement and gives no name.
    CTqDbRd rd(1, 0, 1, m_eval.m_pDatabase);
    // An aggregate select without grouping returns a row even when nothing matches, so the count
    // and not IsEOF tells a missing directory. That case gives an empty name and still succeeds.
    const bool found = rd.Open(QStringLiteral("Select Count(*),Max(sNa) From bbInfo7 Where nNo=? And sSubNo=?"),
                               {number, sub})
        && !rd.IsEOF() && rd.m_lValues[0] > 0;
    value = found ? rd.m_strValues[0] : QString();
    type = CCaculate::kText;
    return true;
}

bool CBbFunctions::Position(const QString &name, const QString &args, QString &value, int &type)
{
    if (!m_eval.CheckArgRange(args, 0, 0))
        return false;
    // row and col read the default report's current cell, which AddRange does not set; vert and
    // horz read the evaluator's cell, which AddRange sets before it tests each condition.
    const CReportSource &report = m_eval.m_defaultSource;
    int position = 0;
    if (name == QLatin1String("row"))
        position = report.m_nCurRow;
    else if (name == QLatin1String("col"))
        position = report.m_nCurCol;
    else
        position = name == QLatin1String("vert") ? m_eval.m_nRow : m_eval.m_nCol;
    // Positions are kept from 0 and shown from 1: a stored row 4 is returned as 5.
    value = QString::number(position + 1);
    type = CCaculate::kNumber;
    return true;
}

bool CBbFunctions::Char(const QString &, const QString &args, QString &value, int &type)
{
    QString text;
    int argType = CCaculate::kNumber;
    if (!m_eval.CheckArgCount(args, 1) || !m_eval.EvaluatePart(CCaculate::GetArg(args, 0), text, argType))
        return false;
    if (argType != CCaculate::kNumber)
        return Fail(CCaculate::ErrType);
    // ColumnLetters takes an index from 0, so the argument 3 is passed as 2. A value without
    // digits counts as 1 and is passed as 0.
    value = ColumnLetters(IntegerPart(text, 1) - 1);
    type = CCaculate::kText;
    return true;
}

bool CBbFunctions::Total(const QString &name, const QString &args, QString &value, int &type)
{
    if (!m_eval.CheckArgRange(args, 1, 3))
        return false;
    const QString ranges = CCaculate::GetArg(args, 0);
    const QString reports = CCaculate::GetArg(args, 1);
    QString condition = CCaculate::GetArg(args, 2);
    // A blank condition becomes the exact text that Meets accepts without evaluating, which spares
    // an evaluation for each cell.
    if (IsBlank(condition))
        condition = QStringLiteral("1");
    const bool count = name == QLatin1String("count");
    double total = 0.0;
    const int reportCount = CountDelimitedFields(reports, u';', u'"');
    const int rangeCount = CountDelimitedFields(ranges, u';', u'"');
    // Each report is combined with each range: 2 reports and 3 ranges make 6 passes into one
    // total, and a cell lying in two ranges is added twice. A report text is evaluated once, the
    // range texts again for each report.
    for (int i = 0; i < reportCount; ++i) {
        QString report;
        if (!EvaluateTrimmed(GetDelimitedField(reports, i, u';', u'"'), report))
            return false;
        for (int j = 0; j < rangeCount; ++j) {
            QString range;
            if (!EvaluateTrimmed(GetDelimitedField(ranges, j, u';', u'"'), range)
                || !AddRange(report, range, condition, count, total))
                return false;
        }
    }
    // Both functions return six decimals, so a count of 3 is the text 3.000000.
    value = QString::asprintf("%lf", total);
    type = CCaculate::kNumber;
    return true;
}

bool CBbFunctions::AddRange(const QString &report, const QString &range, const QString &condition, bool count,
                            double &total)
{
    // In the order of ParseCellRange: start column, start row, end column, end row. Even places
    // are columns, odd places rows.
    int corners[4] = {0, 0, 0, 0};
    if (!m_eval.ParseCellRange(range, corners[0], corners[1], corners[2], corners[3]))
        return false;
    if (report.isEmpty() && !m_eval.m_defaultSource.m_bLoaded)
        return Fail(CCaculateChild::ErrNoDefaultReport);
    if (!m_eval.OpenSourceReport(report.isEmpty() ? m_eval.m_defaultSource.m_strName : report))
        return false;
    const CReportSource &source = m_eval.m_fetchSource;
    // A report without cells adds nothing and is no error. The test has to come before the
    // clipping, since std::clamp needs an upper bound not below the lower one and size - 1 would
    // be -1.
    if (source.m_nRows <= 0 || source.m_nCols <= 0)
        return true;
    const auto clip = [](int value, int size) { return std::clamp(value, 0, size - 1); };
    // The corners may come in either direction, so B5:A2 covers the same cells as A2:B5. Clipping
    // then keeps the loops inside the report: with 3 rows, a bottom index of 4 becomes 2.
    const int left = clip(std::min(corners[0], corners[2]), source.m_nCols);
    const int right = clip(std::max(corners[0], corners[2]), source.m_nCols);
    const int top = clip(std::min(corners[1], corners[3]), source.m_nRows);
    const int bottom = clip(std::max(corners[1], corners[3]), source.m_nRows);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            bool meets = true;
            // Set before the condition runs, so that vert and horz inside it name this cell.
            m_eval.m_nCol = column;
            m_eval.m_nRow = row;
            if (!Meets(condition, meets))
                return false;
            if (!meets)
                continue;
            if (count) {
                total += 1.0;
            } else {
                QString text = m_eval.m_fetchSource.CellText(row, column);
                // PlainCellText works on the text in place and so comes before the number is read.
                // Get prepares a cell in the same way, so both read it alike.
                m_eval.m_fetchSource.PlainCellText(text);
                total += ReadLeadingDouble(text);
            }
        }
    }
    return true;
}

bool CBbFunctions::Meets(const QString &condition, bool &meets)
{
    // `meets` stays as the caller set it, which is true in AddRange.
    if (condition == QLatin1String("1"))
        return true;
    // Kept here and put back even when the evaluation fails, so the cell is the outer one again
    // whatever the condition did.
    const int column = m_eval.m_nCol;
    const int row = m_eval.m_nRow;
    QString value;
    int type = CCaculate::kNumber;
    const bool ok = m_eval.EvaluatePart(condition, value, type);
    // A sum inside the condition visits cells of its own.
    m_eval.m_nCol = column;
    m_eval.m_nRow = row;
    if (!ok)
        return false;
    if (type != CCaculate::kNumber)
        return Fail(CCaculate::ErrType);
    // The fraction is cut before the test: 1.000000 holds, 0.5 does not.
    meets = IntegerPart(value, 0) != 0;
    return true;
}

bool CBbFunctions::Get(const QString &, const QString &args, QString &value, int &type)
{
    if (!m_eval.CheckArgRange(args, 1, 2))
        return false;
    const QString cell = CCaculate::GetArg(args, 0);
    // Counted on the argument as written, before evaluation, so a list such as A1;B2 is refused at
    // once.
    if (CountDelimitedFields(cell, u';', u'"') != 1)
        return Fail(CCaculateChild::ErrCellRange);
    QString reference;
    int corners[4] = {0, 0, 0, 0};
    if (!EvaluateTrimmed(cell, reference)
        || !m_eval.ParseCellRange(reference, corners[0], corners[1], corners[2], corners[3]))
        return false;
    // A range passes only when both corners are the same cell: A1:A1 does, A1:A2 does not.
    if (corners[0] != corners[2] || corners[1] != corners[3])
        return Fail(CCaculateChild::ErrCellRange);
    const QString reportArg = CCaculate::GetArg(args, 1);
    if (CountDelimitedFields(reportArg, u';', u'"') > 1)
        return Fail(CCaculateChild::ErrTwoFiles);
    QString report;
    if (!PathArg(args, 1, m_eval.m_defaultSource.m_strName, report) || !m_eval.OpenSourceReport(report))
        return false;
    const CReportSource &source = m_eval.m_fetchSource;
    // Where sum and count clip, get fails. The lower bounds need no test, because ParseCell
    // refuses row 0 and a reference without a column letter.
    if (corners[1] >= source.m_nRows || corners[0] >= source.m_nCols)
        return Fail(CCaculateChild::ErrCellOutside);
    QString text = source.CellText(corners[1], corners[0]);
    source.PlainCellText(text);
    if (IsNumericText(text, -1, -1)) {
        // The commas are removed because a later read of the leading number would stop at one and
        // take 1,234 for 1.
        value = RemoveChars(FormatNumber(ReadLeadingDouble(text), 0, 0, 6), QStringLiteral(","));
        type = CCaculate::kNumber;
    } else {
        value = text;
        type = CCaculate::kText;
    }
    return true;
}

bool CBbFunctions::Page(const QString &name, const QString &args, QString &value, int &type)
{
    if (!m_eval.CheckArgRange(args, 0, 0))
        return false;
    // The value is a single placeholder character typed as text, since no page number is known
    // while the formula is computed.
    value = QChar(name == QLatin1String("page") ? kPageNumber : kPageCount);
    type = CCaculate::kText;
    return true;
}
