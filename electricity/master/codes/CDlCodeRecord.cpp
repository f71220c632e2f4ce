#include "CDlCodeRecord.h"

#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "shell/frame/CTqApp.h"
#include "util/NumberText.h"

#include <QComboBox>

namespace {

void RefuseFailedWrite()
{
    ShowMessage(QStringLiteral("数据操作失败！"), MsgButtons::Ok, MsgIcon::Stop);
}

} // namespace

QStringList CDlCodeRecord::Columns() const
{
    return QStringList{QStringLiteral("KNO"), QStringLiteral("NA")} + ExtraColumns();
}

QStringList CDlCodeRecord::Values() const
{
    return QStringList{KNO, NA} + ExtraValues();
}

void CDlCodeRecord::SetRow(const QStringList &row)
{
    KNO = row.value(0);
    NA = row.value(1);
    SetExtraValues(row.mid(2));
}

QList<QStringList> CDlCodeRecord::SelectRows(const QString &condition) const
{
    const QStringList columns = Columns();
    QString sql = QStringLiteral("Select %1 From %2").arg(columns.join(u','), Table());
    if (!condition.isEmpty())
        sql += QStringLiteral(" Where ") + condition;
    CTqDbRd rd(0, 0, int(columns.size()), GetAppDatabase());
    QList<QStringList> rows;
    for (rd.Open(sql + QStringLiteral(" Order By KNO")); rd.IsOpen() && !rd.IsEOF(); rd.MoveNext())
        rows.append(rd.m_strValues);
    return rows;
}

bool CDlCodeRecord::Load(const QString &code)
{
    const QList<QStringList> rows = SelectRows(QStringLiteral("KNO=") + SqlQuote(code));
    if (rows.isEmpty())
        return false;
    SetRow(rows.first());
    return true;
}

int CDlCodeRecord::FillCombo(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    return int(items.size());
}

QString CDlCodeRecord::NextCodeOf(const QString &condition, int width) const
{
    QString sql = QStringLiteral("Select Max(KNO) From ") + Table();
    if (!condition.isEmpty())
        sql += QStringLiteral(" Where ") + condition;
    // Only the right-most digits of the greatest code survive the cut, so
    // they alone are read: a long code never overflows the number.
    const QString greatest = SelectString(GetAppDatabase(), sql);
    const int last = width > 0 ? ReadLeadingInt(greatest.right(width)) : 0;
    QString code;
    IntToZeroPad(last + 1, code, width, false);
    return code;
}

int CDlCodeRecord::Count(CDatabase *db, const QString &sql)
{
    CTqDbRd rd(1, 0, 0, db);
    if (!rd.Open(sql))
        return -1;
    return rd.IsEOF() ? 0 : int(rd.m_lValues[0]);
}

bool CDlCodeRecord::AnyRowIn(CDatabase *db, const QStringList &selections)
{
    for (const QString &selection : selections) {
        if (Count(db, QStringLiteral("Select Count(*) From ") + selection) != 0)
            return true;
    }
    return false;
}

bool CDlCodeRecord::ExecAll(CDatabase *db, const QStringList &statements)
{
    for (const QString &sql : statements) {
        if (!ExecSql(db, sql))
            return false;
    }
    return true;
}

QString CDlCodeRecord::CodeCondition(const QString &column, const QString &code)
{
    return SqlLike(column, SqlLikeEscape(code) + u'%');
}

QString CDlCodeRecord::PrefixRewrite(const QString &table, const QString &column, const QString &oldCode,
                                     const QString &newCode)
{
    return QStringLiteral("Update %1 Set %2=%3||substr(%2,%4,50) Where %5")
        .arg(table, column, SqlQuote(newCode), QString::number(oldCode.size() + 1), CodeCondition(column, oldCode));
}

bool CDlCodeRecord::Insert()
{
    CDatabase *db = GetAppDatabase();
    QStringList values;
    for (const QString &value : Values())
        values << SqlQuote(value);
    ScopedTransaction transaction(db);
    if (!transaction.LockTables({Table()}))
        return false;
    if (!ExecSql(db, QStringLiteral("Insert Into %1(%2) Values(%3)")
                         .arg(Table(), Columns().join(u','), values.join(u',')))) {
        transaction.Finish(false);
        RefuseFailedWrite();
        return false;
    }
    const int count = Count(db, QStringLiteral("Select Count(*) From %1 Where KNO=%2").arg(Table(), SqlQuote(KNO)));
    return transaction.Finish(count == 1 && AcceptsCode(db, true));
}

bool CDlCodeRecord::Delete(const QString &code)
{
    CDatabase *db = GetAppDatabase();
    ScopedTransaction transaction(db);
    if (!transaction.LockTables({Table()}))
        return false;
    if (!ExecSql(db, QStringLiteral("Delete From %1 Where KNO=%2").arg(Table(), SqlQuote(code)))) {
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
    const QStringList columns = Columns();
    const QStringList values = Values();
    for (qsizetype i = 0; i < columns.size(); ++i)
        assignments << columns[i] + u'=' + SqlQuote(values[i]);
    {
        ScopedTransaction transaction(db);
        if (!transaction.LockTables({Table()}))
            return false;
        if (!ExecSql(db, QStringLiteral("Update %1 Set %2 Where KNO=%3")
                             .arg(Table(), assignments.join(u','), SqlQuote(oldCode)))) {
            transaction.Finish(false);
            RefuseFailedWrite();
            return false;
        }
        const int count =
            Count(db, QStringLiteral("Select Count(*) From %1 Where KNO=%2").arg(Table(), SqlQuote(KNO)));
        if (count == 1) {
            if (!AcceptsCode(db, false))
                return transaction.Finish(false);
            if (KNO == oldCode)
                return transaction.Finish(true);
            return transaction.Finish(RewriteReferences(db, oldCode, KNO));
        }
        transaction.Finish(false);
        // No row had the old code.
        if (count < 2)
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
    return transaction.Finish(ExecSql(db, QStringLiteral("Delete From %1 Where KNO=%2").arg(Table(), SqlQuote(oldCode)))
                              && RewriteReferences(db, oldCode, KNO));
}
