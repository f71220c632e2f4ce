#include "DlReportFunction.h"

#include "DlCodePrefix.h"
#include "DlPeriodConditions.h"
#include "DlSharedAggregates.h"

#include "db/CTqDbRd.h"
#include "eval/CaculateScanner.h"
#include "electricity/master/module/CDlDataType.h"
#include "report/model/CCaculateChild.h"
#include "report/model/ReportAccount.h"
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

// An item list (CDlDataType::GetStatItems): its numbers and expressions.
struct StatItems
{
    QList<int> numbers;
    QStringList expressions;
};

StatItems MakeStatItems(bool summary, bool perPart)
{
    QStringList names;
    StatItems list;
    CDlDataType::GetStatItems(summary, perPart, names, list.numbers, list.expressions);
    return list;
}

// The lists are fixed: each is made once, not for every call that plans.
const StatItems &StatItemsOf(bool summary, bool perPart)
{
    static const StatItems lists[2][2] = {{MakeStatItems(false, false), MakeStatItems(false, true)},
                                          {MakeStatItems(true, false), MakeStatItems(true, true)}};
    return lists[summary][perPart];
}

// The item list's expressions, from item `first` on.
QStringList StatExpressions(bool summary, bool perPart, int first, QList<int> *numbers = nullptr)
{
    const QList<int> &items = StatItemsOf(summary, perPart).numbers;
    const QStringList &expressions = StatItemsOf(summary, perPart).expressions;
    QStringList taken;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i] < first)
            continue;
        taken << expressions[i];
        if (numbers)
            *numbers << items[i];
    }
    return taken;
}

// The meter energies are summed by a grouped reading of their own: few
// reports ask for them, and ten more sums over every row would slow the
// reading that the other items share.
bool IsMeterEnergy(int item)
{
    return item >= 30 && item <= 39;
}

// What a grouped reading of fee records sums for an item: the meter
// energies, or the other items from item 20 on. The sum of 1 over the
// rows is their count, which every reading gives.
QStringList SharedFeeSums(bool perPart, int item)
{
    QList<int> numbers;
    const QStringList expressions = StatExpressions(false, perPart, 20, &numbers);
    QStringList sums;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (IsMeterEnergy(numbers[i]) == IsMeterEnergy(item) && expressions[i] != DlSharedAggregates::kCountSum)
            sums << expressions[i];
    }
    return sums;
}

// The item's column expression in the list; false when the list lacks it.
bool FindStatItem(int item, bool summary, bool perPart, QString &expression)
{
    QList<int> numbers;
    const QStringList expressions = StatExpressions(summary, perPart, 0, &numbers);
    const qsizetype at = numbers.indexOf(item);
    if (at < 0)
        return false;
    expression = expressions[at];
    return true;
}

// The conditions that are not empty, joined with "And".
BoundSql AllOf(std::initializer_list<const BoundSql *> conditions)
{
    BoundSql all;
    for (const BoundSql *condition : conditions) {
        if (condition->isEmpty())
            continue;
        if (!all.isEmpty())
            all.text += QStringLiteral(" And ");
        all += *condition;
    }
    return all;
}

// The argument texts of the dl() calls in a formula, those in other calls'
// arguments too; none past a fault in the text.
void CollectCalls(const QString &text, QStringList &calls)
{
    CaculateScanner scanner(text);
    while (scanner.next() == 0 && !scanner.atEnd()) {
        if (scanner.kind() != CaculateScanner::Function)
            continue;
        const QString args = scanner.callArguments();
        if (scanner.callName() == QLatin1String("dl")) {
            calls << args;
            continue;
        }
        const int count = CCaculate::CountArgs(args);
        for (int i = 0; i < count; ++i)
            CollectCalls(CCaculate::GetArg(args, i), calls);
    }
}

// What one call reads: its source (the table, the billed classes and the
// code lists' conditions), the conditions of its period, and what it takes
// of the rows: the sum of an expression, or (none) their count.
struct DlPlan
{
    DlSharedAggregates::Source source;
    BoundSql classes;
    BoundSql period;
    BoundSql lists;
    QString sum;
    DlSharedAggregates::Holds holds;
};

// One evaluation of dl().
class DlCall
{
public:
    explicit DlCall(CCaculateChild &evaluator) : m_eval(evaluator) {}

    bool Run(const QString &args, QString &value, int &type);

private:
    // What the call reads; false for arguments that cannot be taken.
    bool Plan(const QString &args, DlPlan &plan);
    // Tells the aggregates what every dl() call of the calculation's
    // formulas will ask, before the first is answered.
    void Foresee(DlSharedAggregates &shared);
    bool TakeArguments(const QString &args);
    bool EvaluateText(const QString &text, QString &value);
    // The named database, if the data source has it; the month of the
    // call in its year.
    bool TakeDatabase(const QString &monthNumber);
    bool PlanBusiness(DlPlan &plan);
    bool PlanSummary(DlPlan &plan);
    // The code lists' conditions of a business set.
    bool BusinessLists(bool userCounts, BoundSql &lists);
    // The rows whose column begins with a code of the list, over every
    // code and every column joined with "OR" (DlCodePrefix), the values
    // bound in order.
    bool ListCondition(const QString &list, const QStringList &columns, BoundSql &condition);
    // A customer version names its tariff categories in one column per
    // price part.
    QStringList TariffColumnsOfUserInfo();
    // The catalogue's answers, kept for the calculation while it shares.
    bool DatabaseExists(SqlEngine *engine);
    QString Table(const QString &table);
    // The count of the plan's rows and its sum: from the calculation's
    // shared aggregates while it keeps them, else by a statement of its
    // own. A statement the server refuses has been told; its count is 0.
    void Read(const DlPlan &plan, qint64 &count, double &value);
    void ReadAlone(const DlPlan &plan, qint64 &count, double &value);
    DlSharedAggregates *SharedAggregates();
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
    const QString dataCode = m_eval.m_pAccount ? m_eval.m_pAccount->DataCode() : QString();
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
        || !DatabaseExists(engine))
        return Fail(CCaculateChild::ErrOpenDatabase);
    const QString yearText = m_database.right(4);
    int year = m_eval.m_pAccount ? m_eval.m_pAccount->Year() : 0;
    if (yearText.size() == 4 && IsAllDigits(yearText))
        year = yearText.toInt();
    m_month = QString::number(year * 100 + monthNumber.toInt());
    return true;
}

bool DlCall::ListCondition(const QString &list, const QStringList &columns, BoundSql &condition)
{
    QStringList patterns;
    if (!m_eval.CodeListPatterns(list, patterns))
        return false;
    QStringList codes;
    condition = {};
    for (const QString &column : columns) {
        for (const QString &pattern : std::as_const(patterns)) {
            const BoundSql code = DlCodePrefix::OfPattern(column, pattern);
            codes << code.text;
            condition.params << code.params;
        }
    }
    condition.text = u'(' + codes.join(QLatin1String(" OR ")) + u')';
    return true;
}

bool DlCall::DatabaseExists(SqlEngine *engine)
{
    DlSharedAggregates *shared = SharedAggregates();
    return shared ? shared->DatabaseExists(engine, m_database) : engine->databaseExists(m_database);
}

QString DlCall::Table(const QString &table)
{
    SqlEngine *engine = m_eval.m_pDatabase->engine();
    DlSharedAggregates *shared = SharedAggregates();
    return shared ? shared->TableName(engine, m_database, table) : engine->tableName(m_database, table);
}

QStringList DlCall::TariffColumnsOfUserInfo()
{
    static const QRegularExpression slot(QStringLiteral("^DJCL\\d+$"), QRegularExpression::CaseInsensitiveOption);
    SqlEngine *engine = m_eval.m_pDatabase->engine();
    DlSharedAggregates *shared = SharedAggregates();
    QStringList names;
    if (shared) {
        names = shared->ColumnNames(engine, m_database, QStringLiteral("UserInfo"));
    } else {
        for (const SqlColumn &column : engine->columns(QStringLiteral("UserInfo"), m_database))
            names << column.name;
    }
    QStringList columns;
    for (const QString &name : std::as_const(names)) {
        if (slot.match(name).hasMatch())
            columns << name;
    }
    return columns;
}

bool DlCall::BusinessLists(bool userCounts, BoundSql &lists)
{
    lists = {};
    for (int i = 0; i < kListCount; ++i) {
        if (m_lists[i].isEmpty())
            continue;
        const QStringList columns = userCounts && i == kTariffList ? TariffColumnsOfUserInfo()
                                                                    : QStringList{QLatin1String(kListColumns[i])};
        BoundSql condition;
        if (columns.isEmpty() || !ListCondition(m_lists[i], columns, condition))
            return false;
        lists = AllOf({&lists, &condition});
    }
    return true;
}

bool DlCall::PlanBusiness(DlPlan &plan)
{
    using Grouping = DlSharedAggregates::Grouping;
    const bool perPart = !m_lists[kTariffList].isEmpty();
    const bool userCounts = IsUserCountItem(m_item);
    plan.classes = BoundSql(QStringLiteral("CCI<'4'"));
    if (userCounts) {
        const bool monthForm = m_period.startsWith(u'M');
        plan.period = DlPeriodConditions::UserCount(m_item, monthForm, m_month);
        plan.source.table = Table(QStringLiteral("UserInfo"));
        plan.source.grouping = Grouping::Versions;
        plan.holds = [item = m_item, monthForm, month = m_month](const DlSharedAggregates::Group &group) {
            return DlPeriodConditions::UserCountHolds(item, monthForm, month, group.versions);
        };
    } else if (m_item >= 20 && m_period.size() == 2 && FindStatItem(m_item, false, perPart, plan.sum)) {
        QStringList texts;
        DlPeriodConditions::AppendPeriod(texts, plan.period.params, m_period[0], m_period[1], m_month, false);
        plan.period.text = texts.join(QLatin1String(" And "));
        plan.source.table = Table(perPart ? QStringLiteral("DLDFPer") : QStringLiteral("DLDF"));
        plan.source.sums = SharedFeeSums(perPart, m_item);
        plan.holds = [fee = m_period[0], settlement = m_period[1], month = m_month](const DlSharedAggregates::Group &g) {
            return DlPeriodConditions::FeeMonthHolds(fee, month, g.MT)
                && DlPeriodConditions::SettlementHolds(settlement, month, false, g.T2);
        };
    } else {
        return false;
    }
    return BusinessLists(userCounts, plan.lists);
}

// Only the first list given counts: it names the summary table, whose
// grouping code KNO it restricts.
bool DlCall::PlanSummary(DlPlan &plan)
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
    if (m_item >= 1 && m_item < 20 && m_period.size() == 1 && FindStatItem(m_item, true, table == 3, expression)) {
        plan.period = DlPeriodConditions::SummaryCountMonth(m_period[0], m_month);
        plan.holds = [letter = m_period[0], month = m_month](const DlSharedAggregates::Group &group) {
            return DlPeriodConditions::SummaryCountMonthHolds(letter, month, group.MT);
        };
    } else if (m_item >= 20 && m_period.size() == 2
               && FindStatItem(m_item, true, !m_lists[kTariffList].isEmpty(), expression)) {
        QStringList texts;
        DlPeriodConditions::AppendPeriod(texts, plan.period.params, m_period[0], m_period[1], m_month, true);
        plan.period.text = texts.join(QLatin1String(" And "));
        plan.holds = [fee = m_period[0], settlement = m_period[1], month = m_month](const DlSharedAggregates::Group &g) {
            return DlPeriodConditions::FeeMonthHolds(fee, month, g.MT)
                && DlPeriodConditions::SettlementHolds(settlement, month, true, g.T2);
        };
    } else {
        return false;
    }
    if (!list.isEmpty() && !ListCondition(list, {QStringLiteral("KNO")}, plan.lists))
        return false;
    plan.sum = QStringLiteral("v%1").arg(m_item);
    plan.source.table = Table(QStringLiteral("Dlrpt%1").arg(table));
    plan.source.grouping = DlSharedAggregates::Grouping::SummaryMonths;
    QList<int> numbers;
    StatExpressions(true, table == 3, 0, &numbers);
    for (int number : std::as_const(numbers))
        plan.source.sums << QStringLiteral("v%1").arg(number);
    return true;
}

DlSharedAggregates *DlCall::SharedAggregates()
{
    if (!m_eval.m_bShareWork)
        return nullptr;
    auto *aggregates = dynamic_cast<DlSharedAggregates *>(m_eval.m_pSharedWork.get());
    if (!aggregates && !m_eval.m_pSharedWork) {
        auto made = std::make_shared<DlSharedAggregates>();
        aggregates = made.get();
        m_eval.m_pSharedWork = std::move(made);
        Foresee(*aggregates);
    }
    return aggregates;
}

// The calls are planned as they will run; one whose arguments give
// something else by then (a cell not yet computed) reads its own source
// when it comes. Planning evaluates arguments and leaves no error behind.
void DlCall::Foresee(DlSharedAggregates &shared)
{
    const int error = m_eval.m_nError;
    const QString comment = m_eval.m_strComment;
    for (const QString &formula : std::as_const(m_eval.m_plannedFormulas)) {
        if (!formula.contains(QLatin1String("dl")))
            continue;
        QString text = formula;
        CCaculate::TakeNumberPrefix(text);
        QStringList calls;
        CollectCalls(text, calls);
        for (const QString &args : std::as_const(calls)) {
            DlCall call(m_eval);
            DlPlan plan;
            if (call.Plan(args, plan))
                shared.Expect(plan.source, plan.sum);
        }
    }
    m_eval.m_nError = error;
    m_eval.m_strComment = comment;
}

void DlCall::Read(const DlPlan &plan, qint64 &count, double &value)
{
    DlSharedAggregates *shared = SharedAggregates();
    if (!shared || !shared->Answer(m_eval.m_pDatabase, plan.source, plan.sum, plan.holds, count, value))
        ReadAlone(plan, count, value);
}

void DlCall::ReadAlone(const DlPlan &plan, qint64 &count, double &value)
{
    const BoundSql where = AllOf({&plan.classes, &plan.period, &plan.lists});
    QString sql = QStringLiteral("Select Count(*),%1 From %2")
                      .arg(plan.sum.isEmpty() ? QStringLiteral("Count(*)") : QStringLiteral("Sum(%1)").arg(plan.sum),
                           plan.source.table);
    if (!where.isEmpty())
        sql += QStringLiteral(" Where ") + where.text;
    CTqDbRd rd(1, 1, 0, m_eval.m_pDatabase);
    const bool read = rd.Open(sql, where.params) && !rd.IsEOF();
    count = read ? rd.m_lValues[0] : 0;
    value = read ? rd.m_dValues[0] : 0.0;
}

bool DlCall::Plan(const QString &args, DlPlan &plan)
{
    if (!TakeArguments(args) || !(m_summary ? PlanSummary(plan) : PlanBusiness(plan)))
        return false;
    plan.source.where = AllOf({&plan.classes, &plan.lists});
    return true;
}

bool DlCall::Run(const QString &args, QString &value, int &type)
{
    DlPlan plan;
    if (!Plan(args, plan))
        return false;
    type = CCaculate::kNumber;
    qint64 count = 0;
    double sum = 0.0;
    Read(plan, count, sum);
    value = CCaculate::NumberText(count >= 1 ? sum : 0.0);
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
