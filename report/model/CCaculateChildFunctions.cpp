// The evaluator's own functions: day, zw, the fetch functions bb, krz, krd,
// rownum and colnum, and co and sql.
#include "CCaculateChild.h"

#include "CReadOnlySelect.h"
#include "ReportAccount.h"

#include "db/CDatabase.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "util/CFilePathTool.h"
#include "util/DateText.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <cmath>

// Both arguments are evaluated as formulas before either range is checked, so an error inside an
// argument comes before ErrDayYear or ErrDayMonth.
bool CCaculateChild::Day(const QString &, const QString &args, QString &value, int &type)
{
    if (!CheckArgCount(args, 2))
        return false;
    int numbers[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        QString text;
        int argType = kNumber;
        if (!EvaluateArg(args, i, text, argType))
            return false;
        // A text result fails here instead of being read for leading digits by ReadLeadingInt.
        if (argType != kNumber)
            return Fail(ErrType);
        numbers[i] = ReadLeadingInt(text);
    }
    // Year 0 passes, since only negative years are refused. The month must lie within 1 to 12
    // before DaysInMonth sees it: day(2023, 13) fails with ErrDayMonth.
    if (numbers[0] < 0)
        return Fail(ErrDayYear);
    if (numbers[1] < 1 || numbers[1] > 12)
        return Fail(ErrDayMonth);
    value = QString::number(DaysInMonth(numbers[0], numbers[1]));
    type = kNumber;
    return true;
}

bool CCaculateChild::DatabaseName(const QString &, const QString &args, QString &value, int &type)
{
    if (!CheckArgRange(args, 0, 0))
        return false;
    // Without a database the function still succeeds and gives an empty text.
    value = m_pDatabase ? m_pDatabase->GetDatabaseName() : QString();
    type = kText;
    return true;
}

// The answers are read from m_fetchSource, so the report has to be selected before any of them is
// formed. The chain stops at the first failure, and a bad argument therefore leaves the selected
// report alone.
bool CCaculateChild::Fetch(const QString &name, const QString &args, QString &value, int &type)
{
    QString report;
    if (!CheckArgRange(args, 0, 1) || !FetchName(args, report) || !OpenSourceReport(report))
        return false;
    type = kText;
    if (name == QLatin1String("bb")) {
        value = m_fetchSource.m_strName;
    } else if (name == QLatin1String("rownum") || name == QLatin1String("colnum")) {
        value = QString::number(name == QLatin1String("rownum") ? m_fetchSource.m_nRows : m_fetchSource.m_nCols);
        type = kNumber;
    } else {
        // krz asks for the whole report; the name left over, krd, asks for the data file. The type
        // stays kText as set above.
        return FetchFile(name == QLatin1String("krz"), value);
    }
    return true;
}

bool CCaculateChild::FetchName(const QString &args, QString &name)
{
    // A blank argument means the default report, so bb() after a fetch from elsewhere selects the
    // default report again.
    const QString arg = GetArg(args, 0);
    if (arg.trimmed().isEmpty()) {
        name = m_defaultSource.m_strName;
        return true;
    }
    // The fields are counted on the unevaluated argument: A.KRZ;B.KRZ has two and fails with
    // ErrTwoFiles.
    if (CountDelimitedFields(arg, u';', u'"') > 1)
        return Fail(ErrTwoFiles);
    int type = kText;
    return EvaluateArg(args, 0, name, type);
}

bool CCaculateChild::FetchFile(bool whole, QString &value)
{
    // For the database report DB\5\1, krz gives 5 and krd gives 1. A KRZ file is its own whole
    // report and has no data file, hence the empty text for krd.
    const QString fetched = m_fetchSource.m_strName;
    const QString extension = CFilePathTool::GetExtension(fetched);
    if (extension == QLatin1String("KRZ"))
        value = whole ? fetched : QString();
    else if (extension == QLatin1String("KRD"))
        value = whole ? CFilePathTool::FindReportFile(fetched) : fetched;
    else if (extension.isEmpty())
        // A database report: its parent's number, its own last level.
        value = CFilePathTool::GetTitle(whole ? CFilePathTool::GetDirectory(fetched) : fetched);
    else
        return Fail(ErrDefaultBook);
    return true;
}

bool CCaculateChild::SystabText(const QString &, const QString &args, QString &value, int &type)
{
    // The first argument picks the item and the second the database, a blank second one being
    // replaced by the variable #z.
    double number = 0.0;
    if (!CheckArgRange(args, 0, 2) || !EvaluateNumberArg(args, 0, number))
        return false;
    QString database;
    int databaseType = kText;
    const QString second = GetArg(args, 1);
    if (!EvaluatePart(second.trimmed().isEmpty() ? QStringLiteral("#z") : second, database, databaseType))
        return false;
    // Cleared before the lookups, because an unavailable table or a missing row ends the function
    // successfully with an empty text.
    value.clear();
    type = kText;
    QString table;
    if (!SystabTable(database.trimmed(), table))
        return true;
    CTqDbRd rd(0, 0, 3, m_pDatabase);
    if (!rd.Open(QStringLiteral("Select Rtrim(NA),Rtrim(KJ),Rtrim(T1) From ") + table) || rd.IsEOF())
        return true;
    // The fraction is dropped before choosing: 1.9 gives KJ and 2 gives T1, while 0, 4 or a
    // negative number gives NA. Item 3 takes the operator's name from the account, yet is reached
    // only when a SYSTAB row was read.
    const double item = std::trunc(number);
    if (item == 1 || item == 2)
        value = rd.m_strValues[int(item)];
    else if (item == 3)
        value = m_pAccount ? m_pAccount->OperatorName() : QString();
    else
        value = rd.m_strValues[0];
    return true;
}

// The caller joins the table name into the select's text, where it cannot be bound as a parameter;
// that is why a given name must be plain and must exist.
bool CCaculateChild::SystabTable(const QString &database, QString &table)
{
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        return false;
    if (database.isEmpty()) {
        table = QStringLiteral("SYSTAB");
        return true;
    }
    // The name comes from a formula: only a database of the data source.
    // A list of databases that could not be read (its box has shown) names
    // none, and the function fails as for a name the source does not hold.
    if (!SqlEngine::isPlainName(database) || !ReadDatabaseExists(m_pDatabase, database).value_or(false))
        return false;
    table = m_pDatabase->engine()->tableName(database, QStringLiteral("SYSTAB"));
    return true;
}

bool CCaculateChild::SelectValue(const QString &, const QString &args, QString &value, int &type)
{
    QString statement;
    QString kind;
    int argType = kText;
    if (!CheckArgRange(args, 1, 2) || !EvaluateArg(args, 0, statement, argType))
        return false;
    if (statement.trimmed().isEmpty())
        return false;
    if (!EvaluateArg(args, 1, kind, argType))
        return false;
    // A blank kind counts as "0", the whole-number reading. RunSelect also sets the result type.
    value = RunSelect(statement, kind.trimmed().isEmpty() ? QStringLiteral("0") : kind, type);
    return true;
}

QString CCaculateChild::RunSelect(const QString &sql, const QString &kind, int &type)
{
    const bool whole = kind == QLatin1String("0");
    const bool real = kind == QLatin1String("1");
    // Set ahead of the checks, so a refused select also returns with the type its kind calls for.
    type = whole || real ? kNumber : kText;
    if (!CReadOnlySelect::IsSingleSelect(sql)) {
        ShowSqlError(sql);
        return {};
    }
    // Must stay alive until the value is read, since its destructor lets the connection write
    // again. A null or closed database leaves it unguarded, and the select is then not run.
    CReadOnlySelect guard(m_pDatabase);
    if (!guard.IsGuarded()) {
        ShowSqlError(sql);
        return {};
    }
    // A select that failed has shown its box and gives the function's empty
    // result, as one that found no row.
    if (whole)
        return RemoveChars(FormatInt(ReadLong(m_pDatabase, sql).value_or(0), 0, 0, 0), QStringLiteral(","));
    if (real)
        return NumberText(ReadDouble(m_pDatabase, sql).value_or(0.0));
    // Kinds other than "0" and "1" are read as text; a failed select is empty here but 0 for the
    // two number kinds.
    return ReadString(m_pDatabase, sql).value_or(QString());
}
