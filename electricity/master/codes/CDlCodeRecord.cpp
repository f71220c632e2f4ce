#include "CDlCodeRecord.h"

#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "electricity/master/module/DlStatementRunners.h"
#include "shell/frame/CTqApp.h"
#include "util/NumberText.h"

#include <QComboBox>

namespace {

// After the notice of a lost connection the write's own word would say
// nothing more.
void RefuseFailedWrite()
{
    ActionNotice::ShowWorkFailure(QStringLiteral("数据操作失败！"));
}

} // namespace

QStringList CDlCodeRecord::Columns() const
{
    return QStringList{QStringLiteral("KNO"), QStringLiteral("NA")} + ExtraColumns();
}

QVariantList CDlCodeRecord::Values() const
{
    QVariantList values{KNO, NA};
    for (const QString &value : ExtraValues())
        values << value;
    return values;
}

void CDlCodeRecord::SetRow(const QStringList &row)
{
    KNO = row.value(0);
    NA = row.value(1);
    SetExtraValues(row.mid(2));
}

std::optional<QList<QStringList>> CDlCodeRecord::SelectRows(const BoundSql &condition) const
{
    const QStringList columns = Columns();
    BoundSql sql(QStringLiteral("Select %1 From %2").arg(columns.join(u','), Table()));
    if (!condition.isEmpty())
        sql += QStringLiteral(" Where ") + condition;
    CTqDbRd rd(0, 0, int(columns.size()), GetAppDatabase());
    if (!rd.Open(sql.text + QStringLiteral(" Order By KNO"), sql.params))
        return std::nullopt;
    QList<QStringList> rows;
    for (; !rd.IsEOF(); rd.MoveNext())
        rows.append(rd.m_strValues);
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return std::nullopt;
    return rows;
}

CDlCodeRecord::Lookup CDlCodeRecord::Find(const QString &code)
{
    const std::optional<QList<QStringList>> rows = SelectRows(CodeEquals(QStringLiteral("KNO"), code));
    if (!rows)
        return Lookup::Unread;
    if (rows->isEmpty())
        return Lookup::Missing;
    SetRow(rows->first());
    return Lookup::Found;
}

int CDlCodeRecord::FillCombo(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    return int(items.size());
}

QString CDlCodeRecord::NextCodeOf(const BoundSql &condition, int width) const
{
    BoundSql tail(QStringLiteral("Max(KNO) From ") + Table());
    if (!condition.isEmpty())
        tail += QStringLiteral(" Where ") + condition;
    // Only the right-most digits of the greatest code survive the cut, so
    // they alone are read: a long code never overflows the number.
    const std::optional<QString> greatest = ReadCountString(GetAppDatabase(), tail.text, tail.params);
    if (!greatest)
        return QString();
    const int last = width > 0 ? ReadLeadingInt(greatest->right(width)) : 0;
    QString code;
    IntToZeroPad(last + 1, code, width, false);
    return code;
}

std::optional<int> CDlCodeRecord::CountOfCode(CDatabase *db, const QString &code) const
{
    return Count(db, {QStringLiteral("Select Count(*) From %1 Where KNO=?").arg(Table()), {code}});
}

std::optional<int> CDlCodeRecord::Count(CDatabase *db, const BoundSql &sql)
{
    return ReadLong(db, sql.text, sql.params);
}

bool CDlCodeRecord::AnyRowIn(CDatabase *db, const QList<BoundSql> &selections)
{
    for (const BoundSql &selection : selections) {
        if (Count(db, QStringLiteral("Select Count(*) From ") + selection) != 0)
            return true;
    }
    return false;
}

bool CDlCodeRecord::ExecAll(CDatabase *db, const QList<BoundSql> &statements)
{
    for (const BoundSql &sql : statements) {
        if (!ExecSql(db, sql))
            return false;
    }
    return true;
}

BoundSql CDlCodeRecord::CodeCondition(const QString &column, const QString &code)
{
    return {SqlLikeParameter(column), {SqlLikeEscape(code) + u'%'}};
}

BoundSql CDlCodeRecord::CodeEquals(const QString &column, const QString &code)
{
    return {column + QStringLiteral("=?"), {code}};
}

BoundSql CDlCodeRecord::PrefixRewrite(const QString &table, const QString &column, const QString &oldCode,
                                        const QString &newCode)
{
    const QString head = QStringLiteral("Update %1 Set %2=?||substr(%2,%3,50) Where ").arg(table, column);
    return BoundSql(head.arg(oldCode.size() + 1), {newCode}) + CodeCondition(column, oldCode);
}

bool CDlCodeRecord::Insert()
{
    CDatabase *db = GetAppDatabase();
    ScopedTransaction transaction(db);
    if (!transaction.LockTables({Table()}))
        return false;
    // The code's unique key would refuse a code that exists; it is no
    // failed write.
    if (CountOfCode(db, KNO) != 0)
        return transaction.Finish(false);
    if (!ExecSql(db, BoundSql::Insert(Table(), Columns(), Values()))) {
        transaction.Finish(false);
        RefuseFailedWrite();
        return false;
    }
    return transaction.Finish(AcceptsCode(db, true));
}

bool CDlCodeRecord::Delete(const QString &code)
{
    CDatabase *db = GetAppDatabase();
    ScopedTransaction transaction(db);
    if (!transaction.LockTables({Table()}))
        return false;
    if (!ExecSql(db, QStringLiteral("Delete From %1 Where KNO=?").arg(Table()), {code})) {
        transaction.Finish(false);
        RefuseFailedWrite();
        return false;
    }
    return transaction.Finish(!IsReferenced(db, code));
}

bool CDlCodeRecord::Update(const QString &oldCode)
{
    CDatabase *db = GetAppDatabase();
    QStringList assignments;
    for (const QString &column : Columns())
        assignments << column + QStringLiteral("=?");
    {
        ScopedTransaction transaction(db);
        if (!transaction.LockTables({Table()}))
            return false;
        // A new code that another row has already goes to the merge below
        // without the update, which the code's unique key would refuse.
        const std::optional<int> taken = KNO == oldCode ? std::optional<int>(0) : CountOfCode(db, KNO);
        if (!taken) {
            transaction.Finish(false);
            return false;
        }
        if (taken == 0
            && !ExecSql(db, QStringLiteral("Update %1 Set %2 Where KNO=?").arg(Table(), assignments.join(u',')),
                        Values() << oldCode)) {
            transaction.Finish(false);
            RefuseFailedWrite();
            return false;
        }
        const std::optional<int> count = taken == 0 ? CountOfCode(db, KNO) : *taken + 1;
        if (count == 1) {
            if (!AcceptsCode(db, false))
                return transaction.Finish(false);
            if (KNO == oldCode)
                return transaction.Finish(true);
            return transaction.Finish(RewriteLocked(db, oldCode, KNO));
        }
        transaction.Finish(false);
        // No row had the old code, or the count failed (its box has shown).
        if (!count || *count < 2)
            return false;
    }
    // The new code belonged to another row already: a table that merges
    // drops the old row and moves its references to the existing one, which
    // keeps its own name.
    const QString question = MergeQuestion(oldCode, KNO);
    if (question.isEmpty()
        || ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question, QString(), IDNO) != IDYES)
        return false;
    ScopedTransaction transaction(db);
    if (!transaction.LockTables({Table()}))
        return false;
    return transaction.Finish(ExecSql(db, QStringLiteral("Delete From %1 Where KNO=?").arg(Table()), {oldCode})
                              && RewriteLocked(db, oldCode, KNO));
}

// A fee calculation writes back the codes of its month's record as it read
// them under the lock of that record. Locked here first, a record is
// either calculated before the cascade rewrites it, or read by the
// calculation with its codes rewritten. The records are locked in the
// order of customer and month, the order in which a repair of many months
// locks them, so that the two never wait for each other in a circle.
bool CDlCodeRecord::LockFeeRecords(CDatabase *db, const QString &code) const
{
    const BoundSql records = FeeRecordsOf(code);
    // An engine without row locks has one writer at a time.
    const QString lock = db->engine() ? db->engine()->rowLockClause() : QString();
    if (records.isEmpty() || lock.isEmpty())
        return true;
    CTqDbRd rd(0, 0, 1, db);
    return rd.Open(QStringLiteral("Select HO From DLDF Where ") + records.text + QStringLiteral(" Order By HO,MT") + lock,
                   records.params);
}

bool CDlCodeRecord::RewriteLocked(CDatabase *db, const QString &oldCode, const QString &newCode) const
{
    return LockFeeRecords(db, oldCode) && RewriteReferences(db, oldCode, newCode);
}
