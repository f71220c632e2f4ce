#include "DlReportFunction.h"

#include "DlPeriodConditions.h"

#include "db/CTqDbRd.h"
#include "db/SqlLiteral.h"
#include "electricity/master/module/CDlDataType.h"
#include "report/model/CCaculateChild.h"
#include "shell/frame/CTqApp.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QRegularExpression>

namespace {

// What the arguments are trimmed of.
const QString kArgBlanks = QStringLiteral(" \n\t\r");

// The columns the four code lists restrict, in argument order; in the
// summary tables the list's position names the table.
const char *const kListColumns[] = {"KO", "UO", "WO", "DJCL"};
constexpr int kListCount = 4;
constexpr int kTariffList = 3;
constexpr int kFirstArgList = 2;

bool IsUserCountItem(int item)
{
    return item == 1 || item == 10 || item == 11;
}

// The item's column expression in the list; false when the list lacks it.
bool FindStatItem(int item, bool summary, bool perPart, QString &expression)
{
    QStringList names;
    QList<int> numbers;
    QStringList expressions;
    CDlDataType::GetStatItems(summary, perPart, names, numbers, expressions);
    const qsizetype at = numbers.indexOf(item);
    if (at < 0)
        return false;
    expression = expressions[at];
    return true;
}

// One evaluation of dl().
class DlCall
{
public:
    explicit DlCall(CCaculateChild &evaluator) : m_eval(evaluator) {}

    bool Run(const QString &args, QString &value, int &type);

private:
    bool TakeArguments(const QString &args);
    bool EvaluateText(const QString &text, QString &value);
    // The named database, if the data source has it; the month of the
    // call in its year.
    bool TakeDatabase(const QString &monthNumber);
    bool BusinessTail(QString &tail);
    bool SummaryTail(QString &tail);
    // "(<column> LIKE ? ESCAPE '!' OR ...)" over every code of the list
    // and every column; the patterns are bound in order.
    bool ListCondition(const QString &list, const QStringList &columns, QString &condition);
    // A customer version names its tariff categories in one column per
    // price part.
    QStringList TariffColumnsOfUserInfo() const;
    QString Table(const QString &table) const { return m_eval.m_pDatabase->engine()->tableName(m_database, table); }
    bool Fail(int code)
    {
        m_eval.m_nError = code;
        return false;
    }

    CCaculateChild &m_eval;
    QString m_period;
    int m_item = 0;
    QStringList m_lists;
    QString m_database;
    bool m_summary = false;
    // The month of the call, "YYYYMM".
    QString m_month;
    QVariantList m_params;
};

bool DlCall::EvaluateText(const QString &text, QString &value)
{
    int type = CCaculate::kText;
    return m_eval.EvaluatePart(text, value, type);
}

bool DlCall::TakeArguments(const QString &args)
{
    if (!m_eval.CheckArgRange(args, 2, 8))
        return false;
    QStringList texts;
    for (int i = 0; i < 8; ++i)
        texts << TrimChars(CCaculate::GetArg(args, i), kArgBlanks);
    if (texts[0].isEmpty() || texts[1].isEmpty())
        return false;
    m_lists = texts.mid(kFirstArgList, kListCount);
    QString item;
    QString monthNumber;
    if (!EvaluateText(texts[0], m_period) || !EvaluateText(texts[1], item)
        || !EvaluateText(texts[6].isEmpty() ? QStringLiteral("#y") : texts[6], monthNumber)
        || !EvaluateText(texts[7].isEmpty() ? QStringLiteral("#z") : texts[7], m_database))
        return false;
    m_item = StrToInt(item);
    m_database = TrimChars(m_database, kArgBlanks);
    const QString dataCode = GetTqApp() ? GetTqApp()->m_strDataCode : QString();
    m_summary = !dataCode.isEmpty() && m_database.left(3).compare(dataCode, Qt::CaseInsensitive) == 0;
    return IsAllDigits(monthNumber) && TakeDatabase(monthNumber);
}

// A name from a formula reaches a statement only once the catalogue knows
// it. A year database's name ends in its year; the month is of that year.
bool DlCall::TakeDatabase(const QString &monthNumber)
{
    SqlEngine *engine = m_eval.m_pDatabase ? m_eval.m_pDatabase->engine() : nullptr;
    if (!engine || !SqlEngine::isPlainName(m_database)
        || m_database.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0
        || !engine->databaseExists(m_database))
        return Fail(CCaculateChild::ErrOpenDatabase);
    const QString yearText = m_database.right(4);
    int year = GetTqApp() ? GetTqApp()->m_accountDb.GetYear() : 0;
    if (yearText.size() == 4 && IsAllDigits(yearText))
        year = yearText.toInt();
    m_month = QString::number(year * 100 + monthNumber.toInt());
    return true;
}

bool DlCall::ListCondition(const QString &list, const QStringList &columns, QString &condition)
{
    QStringList patterns;
    if (!m_eval.CodeListPatterns(list, patterns))
        return false;
    QStringList likes;
    for (const QString &column : columns) {
        for (const QString &pattern : std::as_const(patterns)) {
            likes << SqlLikeParameter(column);
            m_params << pattern;
        }
    }
    condition = u'(' + likes.join(QLatin1String(" OR ")) + u')';
    return true;
}

QStringList DlCall::TariffColumnsOfUserInfo() const
{
    static const QRegularExpression slot(QStringLiteral("^DJCL\\d+$"), QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    for (const SqlColumn &column : m_eval.m_pDatabase->engine()->columns(QStringLiteral("UserInfo"), m_database)) {
        if (slot.match(column.name).hasMatch())
            columns << column.name;
    }
    return columns;
}

bool DlCall::BusinessTail(QString &tail)
{
    const bool perPart = !m_lists[kTariffList].isEmpty();
    const bool userCounts = IsUserCountItem(m_item);
    QString expression;
    QStringList conditions{QStringLiteral("CCI<'4'")};
    if (userCounts) {
        DlPeriodConditions::Append(conditions, m_params,
                                   DlPeriodConditions::UserCount(m_item, m_period.startsWith(u'M'), m_month));
        tail = QStringLiteral("Count(*) From ") + Table(QStringLiteral("UserInfo"));
    } else if (m_item >= 20 && m_period.size() == 2 && FindStatItem(m_item, false, perPart, expression)) {
        DlPeriodConditions::AppendPeriod(conditions, m_params, m_period[0], m_period[1], m_month, false);
        tail = QStringLiteral("sum(%1) From %2")
                   .arg(expression, Table(perPart ? QStringLiteral("DLDFPer") : QStringLiteral("DLDF")));
    } else {
        return false;
    }
    for (int i = 0; i < kListCount; ++i) {
        if (m_lists[i].isEmpty())
            continue;
        const QStringList columns = userCounts && i == kTariffList ? TariffColumnsOfUserInfo()
                                                                    : QStringList{QLatin1String(kListColumns[i])};
        QString condition;
        if (columns.isEmpty() || !ListCondition(m_lists[i], columns, condition))
            return false;
        conditions << condition;
    }
    tail += QStringLiteral(" Where ") + conditions.join(QLatin1String(" And "));
    return true;
}

// Only the first list given counts: it names the summary table, whose
// grouping code KNO it restricts.
bool DlCall::SummaryTail(QString &tail)
{
    int table = 0;
    QString list;
    for (int i = 0; i < kListCount && list.isEmpty(); ++i) {
        if (!m_lists[i].isEmpty()) {
            table = i;
            list = m_lists[i];
        }
    }
    QString expression;
    QStringList conditions;
    if (m_item >= 1 && m_item < 20 && m_period.size() == 1 && FindStatItem(m_item, true, table == 3, expression)) {
        conditions << QStringLiteral("MT%1=?").arg(m_period[0] == u'Y' ? QStringLiteral("<") : QString());
        m_params << m_month;
    } else if (m_item >= 20 && m_period.size() == 2
               && FindStatItem(m_item, true, !m_lists[kTariffList].isEmpty(), expression)) {
        DlPeriodConditions::AppendPeriod(conditions, m_params, m_period[0], m_period[1], m_month, true);
    } else {
        return false;
    }
    QString condition;
    if (!list.isEmpty()) {
        if (!ListCondition(list, {QStringLiteral("KNO")}, condition))
            return false;
        conditions << condition;
    }
    tail = QStringLiteral("Sum(v%1) From %2").arg(m_item).arg(Table(QStringLiteral("Dlrpt%1").arg(table)));
    if (!conditions.isEmpty())
        tail += QStringLiteral(" Where ") + conditions.join(QLatin1String(" And "));
    return true;
}

bool DlCall::Run(const QString &args, QString &value, int &type)
{
    QString tail;
    if (!TakeArguments(args) || !(m_summary ? SummaryTail(tail) : BusinessTail(tail)))
        return false;
    type = CCaculate::kNumber;
    // A statement the server refuses has been told; its value is none.
    CTqDbRd rd(1, 1, 0, m_eval.m_pDatabase);
    const bool counted = rd.Open(QStringLiteral("Select Count(*),") + tail, m_params) && !rd.IsEOF()
        && rd.m_lValues[0] >= 1;
    value = CCaculate::NumberText(counted ? rd.m_dValues[0] : 0.0);
    return true;
}

} // namespace

int DlReportFunction::Evaluate(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                               int &type)
{
    auto *child = dynamic_cast<CCaculateChild *>(evaluator);
    if (name != QLatin1String("dl") || !child)
        return 0;
    DlCall call(*child);
    return call.Run(args, value, type) ? 1 : -1;
}
