/*
 * Keeps the start months in DirSheet in step with the rows of the table each kind stands for. A
 * kind is turned into a table name, a column list and a Cl condition through kKindTables, and the
 * lookups by month or for the latest period all rest on the sorted list from LoadAll. Add, Update
 * and Delete check the kind and the account year first, then lock DirSheet and the kind's table
 * and write inside one transaction. Counts travel as optionals, so a count that failed stops the
 * work like a refusal but brings no second message. Months are six-digit texts, which sort and
 * compare in calendar order.
 */
#include "CDirSheet.h"

#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "electricity/master/module/DlCustomerVersions.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/DateText.h"
#include "util/NumberText.h"

#include <QComboBox>
#include <QDate>

#include <memory>

namespace {

struct Kind
{
    const char *table;
    const char *title;
    // The columns after T that a new period copies.
    const char *columns;
};

// The position in this array is the kind number that DirSheet holds in Cl, so reordering the
// entries would attach stored periods to other tables. A column left out of the third text would
// not be carried into a new period by CopyPeriodRows.
const Kind kKindTables[CDirSheet::kKinds] = {
    {"Elnet", "供电网络表", "KNO,NA,ADR,SPE,RONL,SCC,T0"},
    {"LLiPercent", "功率因数调整电费比率表", "Dci,LLi,Perc"},
    {"ElPrice", "电价表", "KNO,CL,PRI"},
    {"Bh1", "变耗表(按容量)", "RN,RL,FeDl0,FeDl1,CuDl0,CuDl1"},
    {"Bh2", "变耗表(按用电量)", "RL,CuDl0,CuDl1"},
    {"DnbDl", "电能表表损表", "KNO,Dl"},
};

bool IsKind(int kind)
{
    return kind >= 0 && kind < CDirSheet::kKinds;
}

CDatabase *Db()
{
    return GetAppDatabase();
}

QString Operator()
{
    return GetTqApp() ? GetTqApp()->m_accountDb.GetOperatorCode() : QString();
}

int AccountYear()
{
    return GetTqApp() ? GetTqApp()->m_accountDb.GetYear() : 0;
}

bool InAccountYear(const QString &month)
{
    // Only the first four characters count: 202403 belongs to account year 2024. Without an
    // application object AccountYear gives 0, which no ordinary month matches.
    return ReadLeadingInt(month.left(4)) == AccountYear();
}

void Stop(const char *text)
{
    ShowMessage(QString::fromUtf8(text), MsgButtons::Ok, MsgIcon::Stop);
}

// Yes to a question about data from the month on.
bool Agreed(const char *text)
{
    return ShowMessage(QString::fromUtf8(text), MsgButtons::YesNo, MsgIcon::Information) == IDYES;
}

// The count of a select; none when it could not be read (its message has
// shown).
std::optional<int> Count(const QString &sql, const QVariantList &params)
{
    return ReadLong(Db(), sql, params);
}

// Whether the work may go on past rows the select counts: none there, or
// the operator agrees to the question; never after a count that failed.
bool PassesCount(const QString &sql, const QVariantList &params, const char *question)
{
    // The question appears only when rows were counted. With a count of 0 the work goes on
    // unasked, and a missing count ends the expression before it is dereferenced.
    const std::optional<int> count = Count(sql, params);
    return count && (*count == 0 || Agreed(question));
}

// No row counted; the refusal for rows there, none after a count that
// failed.
bool NoneCounted(std::optional<int> count, const char *refusal)
{
    // An empty optional compares less than any number and unequal to 0, so a failed count shows no
    // refusal here and still makes the result false.
    if (count > 0)
        Stop(refusal);
    return count == 0;
}

// The kind is the program's own number; the column holds it as a digit.
QString KindCondition(int kind)
{
    return QStringLiteral("Cl='%1'").arg(kind);
}

// Other periods of the kind that start in the month or later; none when
// they could not be counted.
std::optional<int> PeriodsFrom(int kind, const QString &month, const QString &except = QString())
{
    // The comparison includes the month itself, so one count covers both a duplicate and a later
    // period. For 202403, existing periods 202403 and 202406 count as 2, while 202401 alone counts
    // as 0.
    QString sql = QStringLiteral("Select Count(*) From DirSheet Where %1 And T>=?").arg(KindCondition(kind));
    QVariantList params{month};
    if (!except.isEmpty()) {
        sql += QStringLiteral(" And T<>?");
        params << except;
    }
    return Count(sql, params);
}

bool CopyPeriodRows(int kind, const QString &newMonth, const QString &latestMonth)
{
    const QString table = QString::fromLatin1(kKindTables[kind].table);
    const QString columns = QString::fromLatin1(kKindTables[kind].columns);
    // The first parameter stands in the select list as a constant, giving every copied row the new
    // month in T; the second picks the source rows. Table and column names cannot be bound and
    // come from kKindTables, so the kind must have been checked before.
    return ExecSql(Db(), QStringLiteral("Insert Into %1(T,%2) Select ?,%2 From %1 Where T=?").arg(table, columns),
                   {newMonth, latestMonth});
}

void RefuseFailedWrite()
{
    Stop("数据操作失败！");
}

} // namespace

std::optional<bool> CDirSheet::Load(int kind, const QString &month)
{
    // The third number is the count of text columns the reader fetches; it must agree with the
    // select list, whose order m_strValues follows.
    CTqDbRd rd(0, 0, 2, Db());
    if (!rd.Open(QStringLiteral("Select T,OPNO From DirSheet Where %1 And T=?").arg(KindCondition(kind)), {month}))
        return std::nullopt;
    if (rd.IsEOF())
        return false;
    T = rd.m_strValues[0];
    OPNO = rd.m_strValues[1];
    return true;
}

std::optional<qsizetype> CDirSheet::LoadAll(int kind, QList<CDirSheet> &periods, CDatabase *db)
{
    CTqDbRd rd(0, 0, 2, db ? db : Db());
    if (!rd.Open(QStringLiteral("Select T,OPNO From DirSheet Where %1 Order By T").arg(KindCondition(kind))))
        return std::nullopt;
    QList<CDirSheet> read;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CDirSheet period;
        period.T = rd.m_strValues[0];
        period.OPNO = rd.m_strValues[1];
        read.append(period);
    }
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return std::nullopt;
    // The caller's list is touched only after the error check, so a read that breaks off half way
    // adds nothing to it.
    periods += read;
    return read.size();
}

std::optional<qsizetype> CDirSheet::FillCombo(int kind, QComboBox *combo)
{
    QList<CDirSheet> periods;
    if (!LoadAll(kind, periods))
        return std::nullopt;
    // Clearing waits until the read has succeeded. Item indexes then match the positions in the
    // list LoadAll delivers.
    combo->clear();
    for (const CDirSheet &period : std::as_const(periods))
        combo->addItem(period.T + u' ' + period.OPNO);
    return periods.size();
}

std::optional<bool> CDirSheet::LoadLatest(int kind, CDatabase *db)
{
    return LoadForMonth(kind, QString(), db);
}

std::optional<bool> CDirSheet::LoadForMonth(int kind, const QString &month, CDatabase *db)
{
    QList<CDirSheet> periods;
    if (!LoadAll(kind, periods, db))
        return std::nullopt;
    // Here `valid` is the number of periods to consider, not an index. With periods 202401, 202404
    // and 202409, month 202406 gives 2 and so picks 202404; 202312 gives 0 and finds nothing; an
    // empty month keeps all 3 and picks 202409.
    qsizetype valid = periods.size();
    if (!month.isEmpty()) {
        valid = 0;
        while (valid < periods.size() && periods[valid].T <= month)
            ++valid;
    }
    if (valid == 0)
        return false;
    *this = periods[valid - 1];
    return true;
}

bool CDirSheet::Insert(int kind)
{
    return Add(kind, false);
}

bool CDirSheet::InsertWithRows(int kind)
{
    return Add(kind, true);
}

bool CDirSheet::Add(int kind, bool withRows)
{
    if (!IsKind(kind))
        return false;
    if (!InAccountYear(T)) {
        Stop("不能增加非本年度对象！");
        return false;
    }
    // The order matters to the operator: the flat refusal comes first, and the two questions
    // follow only when the period could be added at all. Each step is skipped once an earlier one
    // has said no.
    if (!NoneCounted(PeriodsFrom(kind, T), "此对象作用期内已有该对象，不能增加此对象！")
        || !PassesCount(QStringLiteral("Select Count(*) From UserInfo Where T0>=?"), {T},
                        "源、目标月份间已有新增用户,还要增加吗?！")
        || !PassesCount(QStringLiteral("Select Count(*) From DlDf Where MT>=?"), {T},
                        "源、目标月份间已有电量电费记录,还要增加吗?！"))
        return false;
    // The rows of the latest period are copied: a new period is never
    // left empty by a read that failed.
    QList<CDirSheet> periods;
    // Without rows the list stays empty, and that alone keeps the copy below from running.
    if (withRows && !LoadAll(kind, periods))
        return false;
    std::unique_ptr<CWaitBox> wait(withRows ? new CWaitBox : nullptr);

    // Both questions have been answered by now, so no table lock is held while the operator thinks
    // about them.
    ScopedTransaction transaction(Db());
    if (!transaction.LockTables({QStringLiteral("DirSheet"), KindTable(kind)}))
        return false;
    // Another workstation may have added a period since the check.
    if (!NoneCounted(PeriodsFrom(kind, T), "此对象作用期内已有该对象，不能增加此对象！")) {
        transaction.Finish(false);
        return false;
    }
    if (!ExecSql(Db(), QStringLiteral("Insert Into DirSheet(Cl,T,OPNO) Values('%1',?,?)").arg(kind), {T, OPNO})) {
        transaction.Finish(false);
        RefuseFailedWrite();
        return false;
    }
    // For the network the customer versions are split before the rows are copied, and a failed
    // split skips the copy. If the kind has no earlier period there is nothing to copy and the new
    // one starts empty, which is not an error.
    bool ok = true;
    if (withRows && kind == 0)
        ok = DlCustomerVersions::current()->SplitAtPeriod(*Db(), T);
    if (ok && !periods.isEmpty())
        ok = CopyPeriodRows(kind, T, periods.last().T);
    return transaction.Finish(ok);
}

void CDirSheet::InsertForCurrentYear(int kind)
{
    const int year = QDate::currentDate().year();
    if (AccountYear() != year) {
        Stop("不能增加非当前年度对象！");
        return;
    }
    // January is the first month of the year, so Insert refuses when the kind already has any
    // period in this year or later. The record's month and operator are overwritten even then.
    T = QString::number(year) + QStringLiteral("01");
    OPNO = Operator();
    Insert(kind);
}

bool CDirSheet::Update(int kind, const QString &oldMonth)
{
    if (!IsKind(kind) || !InAccountYear(T))
        return false;
    const QString kindCondition = KindCondition(kind);
    // With the month unchanged none of these checks apply: only the operator in the directory row
    // is written and the kind's rows stay untouched.
    if (T != oldMonth) {
        // A period can move either way, so the two ends are sorted first. Moving 202405 to 202403
        // or back asks about the same months, 202403 to 202405, both included.
        const QVariantList between{qMin(T, oldMonth), qMax(T, oldMonth)};
        if (!NoneCounted(Count(QStringLiteral("Select Count(*) From DirSheet Where %1 And T=? And OPNO<>?")
                                   .arg(kindCondition),
                               {T, Operator()}),
                         "不能修改别人处理的对象！")
            || !NoneCounted(PeriodsFrom(kind, T, oldMonth), "目标月份后已该对象，不能从中插入此对象！")
            || !PassesCount(QStringLiteral("Select Count(*) From DlDf Where MT>=? And MT<=?"), between,
                            "源、目标月份间已有电量电费记录,还要修改吗?！")
            || !PassesCount(QStringLiteral("Select Count(*) From UserInfo Where T0>=? And T0<=?"), between,
                            "源、目标月份间已有新增用户,还要修改吗?！"))
            return false;
    }
    ScopedTransaction transaction(Db());
    if (!transaction.LockTables({QStringLiteral("DirSheet"), KindTable(kind)}))
        return false;
    // The count is repeated under the lock because another workstation may have added a period
    // while the questions were open. The old month is excluded, or a move to an earlier month
    // would always find the period itself.
    if (T != oldMonth && !NoneCounted(PeriodsFrom(kind, T, oldMonth), "目标月份后已该对象，不能从中插入此对象！")) {
        transaction.Finish(false);
        return false;
    }
    // Rows find their period only through T, so the directory row and the table's rows must change
    // month together. If either statement fails, both are undone.
    const bool ok = ExecSql(Db(), QStringLiteral("Update DirSheet Set T=?,OPNO=? Where %1 And T=?").arg(kindCondition),
                            {T, OPNO, oldMonth})
                    && (T == oldMonth
                        || ExecSql(Db(), QStringLiteral("Update %1 Set T=? Where T=?").arg(KindTable(kind)),
                                   {T, oldMonth}));
    if (!transaction.Finish(ok)) {
        RefuseFailedWrite();
        return false;
    }
    return true;
}

bool CDirSheet::Delete(int kind, const QString &month)
{
    if (!IsKind(kind))
        return false;
    if (!InAccountYear(month)) {
        Stop("非本年度对象，不能删除！");
        return false;
    }
    const QString kindCondition = KindCondition(kind);
    const QVariantList at{month};
    // The owner is read before anything is locked. When it cannot be had the method ends without a
    // message of its own.
    const std::optional<QString> owner =
        ReadString(Db(), QStringLiteral("Select OPNO From DirSheet Where %1 And T=?").arg(kindCondition), at);
    if (!owner)
        return false;
    if (*owner != Operator()) {
        Stop("不能删除别人处理的对象！");
        return false;
    }
    ScopedTransaction transaction(Db());
    if (!transaction.LockTables({QStringLiteral("DirSheet"), KindTable(kind)}))
        return false;
    // Unlike in Add and Update, customers or fee records from the month on cannot be confirmed
    // away here: a single one refuses the deletion.
    if (!NoneCounted(Count(QStringLiteral("Select Count(*) From UserInfo Where T0>=?"), at),
                     "此对象作用期内已有用户信息表审核归档，不能删除此对象！")
        || !NoneCounted(Count(QStringLiteral("Select Count(*) From DlDf Where MT>=?"), at),
                        "此对象作用期内已有电量电费记录，不能删除此对象！")) {
        transaction.Finish(false);
        return false;
    }
    const bool ok =
        ExecSql(Db(), QStringLiteral("Delete From DirSheet Where %1 And T=?").arg(kindCondition), at)
        && ExecSql(Db(), QStringLiteral("Delete From %1 Where T=?").arg(KindTable(kind)), at);
    if (!transaction.Finish(ok)) {
        RefuseFailedWrite();
        return false;
    }
    return true;
}

QString CDirSheet::KindTitle(int kind)
{
    return IsKind(kind) ? QString::fromUtf8(kKindTables[kind].title) : QString();
}

// An unknown kind gives an empty name, which would spoil a statement or a lock list. Add, Update
// and Delete therefore test IsKind before they use it.
QString CDirSheet::KindTable(int kind)
{
    return IsKind(kind) ? QString::fromLatin1(kKindTables[kind].table) : QString();
}

// The network has a right of its own, while the rate tables share module 10 and differ in the
// code: kind 3 asks for 03. An unknown kind has no right.
bool CDirSheet::HasKindRight(int kind)
{
    if (kind == 0)
        return HasRight(QStringLiteral("0051"));
    if (IsKind(kind))
        return HasModuleRight(10, QStringLiteral("0%1").arg(kind));
    return false;
}

bool CDirSheet::IsAcceptableMonth(const QString &month)
{
    // The day 01 is added to get a full date for the check: 202402 becomes 20240201, and 202413
    // fails because there is no such month.
    return month.size() == 6 && CheckDateText(month + QStringLiteral("01")) == 0 && InAccountYear(month);
}
