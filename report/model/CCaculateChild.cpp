/*
 * Extends the application's evaluator with report sources, formula variables and further
 * functions. Prepare takes the database from the account and loads the default report named by the
 * variable #d. Functions then select a report through OpenSourceReport, which fills m_fetchSource
 * and keeps both sources for the running part, so that LeavePart can put them back. Cell
 * references are parsed here as well, and code lists become bound LIKE conditions. Errors are
 * codes in m_nError, which GetError turns into messages or leaves to the base class.
 */
#include "CCaculateChild.h"

#include "ReportAccount.h"

#include "db/CDatabase.h"
#include "db/SqlLiteral.h"
#include "util/NumberText.h"
#include "util/ReportPath.h"
#include "util/TextUtil.h"

#include <algorithm>

namespace {

const QString kCodeChars = QStringLiteral("0123456789-;%_");

QString ChildErrorMessage(int code)
{
    switch (code) {
    case CCaculateChild::ErrCellRange: return QStringLiteral("报表区域参数出错！");
    case CCaculateChild::ErrNoDefaultReport: return QStringLiteral("未设置默认报表！");
    case CCaculateChild::ErrNoReport: return QStringLiteral("无此报表！");
    case CCaculateChild::ErrTwoFiles: return QStringLiteral("文件名参数不能多于两个文件！");
    case CCaculateChild::ErrDayYear: return QStringLiteral("取月末日函数据的年参数出错！");
    case CCaculateChild::ErrDayMonth: return QStringLiteral("取月末日函数据的月参数出错！");
    case CCaculateChild::ErrOpenDatabase: return QStringLiteral("打开数据库失败！");
    case CCaculateChild::ErrMonth: return QStringLiteral("月参数出错！");
    case CCaculateChild::ErrBlockArg: return QStringLiteral("不能使用块参数！");
    case CCaculateChild::ErrParallelArg: return QStringLiteral("不能使用并列参数！");
    case CCaculateChild::ErrSameEntry: return QStringLiteral("同类分录出错！");
    case CCaculateChild::ErrDefaultReport: return QStringLiteral("默认表名出错！");
    case CCaculateChild::ErrDefaultBook: return QStringLiteral("默认账务文件名出错！");
    case CCaculateChild::ErrNotDatabaseReport: return QStringLiteral("报表路径不是数据库中的报表！");
    case CCaculateChild::ErrCellOutside: return QStringLiteral("单元格不在报表之内！");
    default: return {};
    }
}

// A code's own "%" and "_" stay wildcards; the escape character and "["
// are escaped as SqlLikeEscape does.
QString CodePattern(const QString &code)
{
    QString pattern;
    for (QChar c : code) {
        if (c == u'!' || c == u'[')
            pattern += u'!';
        pattern += c;
    }
    // The closing wildcard makes a code match all codes that begin with it: 101 becomes 101% and
    // finds 10102 too.
    return pattern + u'%';
}

bool IsCapitalLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

CCaculateChild::CCaculateChild(const ReportAccount *account)
{
    SetAccount(account);
}

void CCaculateChild::SetAccount(const ReportAccount *account)
{
    m_pAccount = account;
    m_pDatabase = account ? account->Database() : nullptr;
}

bool CCaculateChild::GetError(int &code, QString &message)
{
    // Handled apart from the fixed messages because its text names the variable.
    if (m_nError == ErrVariableLoop) {
        code = m_nError;
        message = QStringLiteral("变量“%1”直接或间接地引用了它自己！").arg(m_strLoopVariable);
        return true;
    }
    // A new code has to lie between these two, or the base class is asked for its message; one
    // inside without a case in ChildErrorMessage gets an empty text.
    if (m_nError >= ErrCellOutside && m_nError <= ErrCellRange) {
        code = m_nError;
        message = ChildErrorMessage(code);
        return true;
    }
    return CCaculate::GetError(code, message);
}

int CCaculateChild::FindVariable(const QString &name)
{
    const int index = m_variables.IndexOf(name);
    return index < 0 ? kNoVariable : index;
}

bool CCaculateChild::GetVariable(int slot, CaculateValue &value)
{
    const CReportVar variable = m_variables.GetAt(slot);
    // The list holds the slots whose formulas are being evaluated, outermost first. If a uses b
    // and b uses a, it holds a and b when a comes up again, and the loop is reported instead of
    // recursing without end.
    if (m_runningVariables.contains(slot)) {
        m_strLoopVariable = variable.m_strName;
        return Fail(ErrVariableLoop);
    }
    m_runningVariables.append(slot);
    const bool ok = EvaluatePart(variable.m_strFormula, value, true);
    // Removed before the result is looked at; otherwise a failed formula would leave its slot
    // behind and its next use would pass for a loop.
    m_runningVariables.removeLast();
    if (!ok)
        return false;
    // A variable with a declared type must yield that type; TypeAny takes what comes.
    return variable.m_nType == CReportVar::TypeAny || variable.m_nType == value.type() || Fail(ErrType);
}

// Callers change m_variables directly: slots found in another set are
// found again.
quint64 CCaculateChild::VariablesKey()
{
    if (m_variables.Stamp() != m_nBoundStamp) {
        m_nBoundStamp = m_variables.Stamp();
        ForgetVariables();
    }
    return CAppCaculate::VariablesKey();
}

bool CCaculateChild::CallFunction(const QString &name, const QString &args, QString &value, int &type)
{
    // Names found here take precedence over functions of the same name in the base class.
    if (const Function function = FindFunction(name))
        return (this->*function)(name, args, value, type);
    return CAppCaculate::CallFunction(name, args, value, type);
}

CCaculateChild::Function CCaculateChild::FindFunction(const QString &name)
{
    static const std::pair<const char *, Function> functions[] = {
        {"day", &CCaculateChild::Day},         {"zw", &CCaculateChild::DatabaseName},
        {"bb", &CCaculateChild::Fetch},        {"krz", &CCaculateChild::Fetch},
        {"krd", &CCaculateChild::Fetch},       {"rownum", &CCaculateChild::Fetch},
        {"colnum", &CCaculateChild::Fetch},    {"co", &CCaculateChild::SystabText},
        {"sql", &CCaculateChild::SelectValue},
    };
    for (const auto &[known, function] : functions) {
        if (name == QLatin1String(known))
            return function;
    }
    return nullptr;
}

bool CCaculateChild::Fail(int code)
{
    m_nError = code;
    return false;
}

bool CCaculateChild::Prepare()
{
    CCaculate::Prepare();
    // Asked for again at each preparation, so a database the account has changed since SetAccount
    // is picked up.
    m_pDatabase = m_pAccount ? m_pAccount->Database() : nullptr;
    if (m_defaultSource.m_bLoaded)
        return true;
    // Without the variable there is simply no default report.
    const QString variable = QStringLiteral("#d");
    CReportVar defaultReport;
    if (!m_variables.Lookup(variable, defaultReport))
        return true;
    QString name;
    int type = kText;
    // The variable runs as a formula, so the name may be computed. A failure here replaces the
    // inner error with ErrDefaultBook; ErrDefaultReport means that the name was computed but its
    // report did not load.
    if (!EvaluatePart(variable, name, type))
        return Fail(ErrDefaultBook);
    return m_defaultSource.Load(name, m_pDatabase) || Fail(ErrDefaultReport);
}

bool CCaculateChild::OpenSourceReport(const QString &name)
{
    // No report named and none given: selecting "nothing" would pass for
    // an empty report.
    if (name.trimmed().isEmpty() && !m_defaultSource.m_bLoaded)
        return Fail(ErrNoDefaultReport);
    // Has to run before either source changes, because it keeps the state that LeavePart restores.
    KeepSourcesOfPart();
    const QString resolved = ResolveName(name);
    // The default report is copied from memory, a report that is already the fetch source stays as
    // it is, and others are loaded. Repeated calls for one report, as sum makes for each range,
    // need not load it again.
    if (resolved == m_defaultSource.m_strName) {
        FetchDefault();
    } else if (resolved != m_fetchSource.m_strName && !m_fetchSource.Load(resolved, m_pDatabase)) {
        return Fail(ErrNoReport);
    }
    // The first report opened becomes the default when there is none, and later names are
    // completed from it. Inside a part this lasts until LeavePart.
    if (!m_defaultSource.m_bLoaded)
        m_defaultSource.SetData(m_fetchSource.m_strName, m_fetchSource.m_nRows, m_fetchSource.m_nCols,
                                m_fetchSource.m_cellTexts);
    return true;
}

void CCaculateChild::KeepSourcesOfPart()
{
    const int depth = PartDepth();
    // One entry per depth is enough: a second report opened in the same part must not replace the
    // state from before the first. At depth 0 nothing is kept, so a selection made there lasts.
    if (depth > 0 && (m_savedSources.isEmpty() || m_savedSources.last().depth < depth))
        m_savedSources.append({depth, m_defaultSource, m_fetchSource});
}

void CCaculateChild::LeavePart(int depth)
{
    // A part that opened no report has no entry, and the last one then belongs to an outer part
    // and must stay.
    if (m_savedSources.isEmpty() || m_savedSources.last().depth != depth)
        return;
    SavedSources saved = m_savedSources.takeLast();
    m_defaultSource = std::move(saved.defaultSource);
    m_fetchSource = std::move(saved.fetchSource);
}

QString CCaculateChild::ResolveName(const QString &name) const
{
    // Report files keep their names; database report paths are completed
    // from the default report's database, number and sub-number.
    QString database;
    QString sub;
    int number = 0;
    // Only the return value matters here; the parts written to the three variables are not used.
    if (!m_defaultSource.m_bLoaded || name == m_defaultSource.m_strName
        || MakeRelativePath(name, &database, &number, &sub) != 1)
        return name;
    QString resolved = name;
    MakeAbsolutePath(&resolved, m_defaultSource.m_strName);
    return resolved;
}

void CCaculateChild::FetchDefault()
{
    const CReportSource &from = m_defaultSource;
    // The current row and column are not handed over; row and col read them from the default
    // source.
    m_fetchSource.SetData(from.m_strName, from.m_nRows, from.m_nCols, from.m_cellTexts);
}

bool CCaculateChild::ParseCell(const QString &reference, int &column, int &row)
{
    // The reference is split at its first digit: AB12 gives the letters AB and the row text 12.
    qsizetype digits = 0;
    while (digits < reference.size() && !reference[digits].isDigit())
        ++digits;
    const QString letters = reference.left(digits);
    const qsizetype rowChars = reference.size() - digits;
    // One or two capitals and one to three row characters are accepted, so A1 to ZZ999. Lower case
    // is refused, and so is a leading blank, which would count among the letters; callers trim
    // first.
    if (letters.isEmpty() || letters.size() > 2 || rowChars < 1 || rowChars > 3
        || !std::all_of(letters.begin(), letters.end(), IsCapitalLetter))
        return Fail(ErrCellRange);
    // Rows are kept from 0: 12 becomes 11, and 0 becomes -1, which is refused below.
    row = ReadLeadingInt(reference.mid(digits)) - 1;
    column = ColumnNumber(letters);
    return row >= 0 || Fail(ErrCellRange);
}

bool CCaculateChild::ParseCellRange(const QString &text, int &startColumn, int &startRow, int &endColumn,
                                    int &endRow)
{
    // A single cell is a range with equal corners, which Get relies on. The corners stay in the
    // order written; AddRange sorts them.
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        if (!ParseCell(text, startColumn, startRow))
            return false;
        endColumn = startColumn;
        endRow = startRow;
        return true;
    }
    return ParseCell(text.left(colon), startColumn, startRow) && ParseCell(text.mid(colon + 1), endColumn, endRow);
}

bool CCaculateChild::CodeListPatterns(const QString &codes, QStringList &patterns)
{
    QString list = codes;
    int type = kText;
    // A text made up of code characters is taken as it stands, so 101-1 is a code and not a
    // subtraction. Another text is evaluated as a whole first, and its items are evaluated once
    // more where they still hold other characters.
    if (!AllCharsInSet(list, kCodeChars) && !EvaluatePart(codes, list, type))
        return false;
    const int count = CountDelimitedFields(list, u';', u'"');
    for (int i = 0; i < count; ++i) {
        const QString item = GetDelimitedField(list, i, u';', u'"');
        QString code = item;
        if (!AllCharsInSet(item, kCodeChars) && !EvaluatePart(item, code, type))
            return false;
        patterns.append(CodePattern(code));
    }
    return true;
}

bool CCaculateChild::CodeListToCondition(const QString &codes, const QString &column, BoundSql &condition)
{
    QStringList patterns;
    if (!CodeListPatterns(codes, patterns))
        return false;
    QStringList likes;
    condition.params.clear();
    // Placeholders and parameters are matched by place, so both grow in the same pass: 101;102
    // gives two LIKE terms with the parameters 101% and 102%.
    for (const QString &pattern : std::as_const(patterns)) {
        likes.append(SqlLikeParameter(column));
        condition.params.append(pattern);
    }
    // The brackets hold the OR terms together when the condition is joined to others with AND.
    condition.text = u'(' + likes.join(QLatin1String(" OR ")) + u')';
    return true;
}
