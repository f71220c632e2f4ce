/*
 * Moves a card book with its customers and their records from a source database on the same
 * connection into the main one, giving it the code of a new office. CardBookMover does this in one
 * transaction: it locks the tables on both sides, checks the settlement numbers, copies the card
 * book and then the tables by code and by customer, and deletes from the source last. Each step
 * returns false to stop those after it, and Finish receives the final result. The copy and delete
 * steps share the same conditions, so the rows removed are chosen the way the copied ones were.
 */
#include "DlCardBookMove.h"

#include "db/ActionNotice.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/DlStatementRunners.h"

#include <iterator>

namespace {

// The tables of a card book's customers, taken by card-book code or by
// customer, with their captions in messages.
struct MovedTable
{
    const char *table;
    const char *caption;
    // The code column for tables taken by card book; null for tables taken
    // by customer.
    const char *codeColumn;
};

// UserInfo must stay first, because Run checks the moved customers' codes right after copying the
// first entry.
const MovedTable kByCode[] = {
    {"UserInfo", "用户信息", "KO"},
    {"DLDF", "电量电费", "KO"},
    {"DLDFPer", "分类电量电费", "KO"},
    {"CBBook", "抄表本", "BKO"},
};

const MovedTable kByCustomer[] = {
    {"TXInfo", "用户信息表操作日志", nullptr}, {"YSBook", "预收电费账", nullptr}, {"BJDL", "表计初值", nullptr},
    {"UserPsd", "用户口令表", nullptr},        {"UserRest", "用户余额", nullptr},
};

// A refusal, or the failure of a step whose statement told its own failure
// first.
bool Refuse(const QString &message)
{
    // Returning false lets a step end in "|| Refuse(...)", which shows the message only when the
    // work before it failed.
    ActionNotice::ShowWorkFailure(message);
    return false;
}

class CardBookMover
{
public:
    // Only the office part at the front is replaced. With an office length of 2, code "0102003"
    // and office "05" give "0502003".
    CardBookMover(CDatabase &db, const QString &code, const QString &office, const QString &source)
        : m_db(&db)
        , m_source(source)
        , m_old(code)
        , m_new(office + code.mid(DlIntParam(DlSystemParams::OfficeLength)))
    {
    }

    bool Run()
    {
        bool ok = Lock() && SettlesInside() && CopyCardBook();
        // The check waits for the copied customers but comes before the other tables, so an
        // unregistered code stops the move early.
        for (qsizetype i = 0; ok && i < qsizetype(std::size(kByCode)); ++i)
            ok = CopyByCode(kByCode[i]) && (i > 0 || CheckMovedCodes());
        for (const MovedTable &t : kByCustomer)
            ok = ok && CopyByCustomer(t);
        // Deleting runs only after every copy succeeded; a failed delete also makes the whole
        // transaction finish as failed.
        return m_transaction.Finish(ok && DeleteFromSource());
    }

private:
    QString Source(const QString &table) const { return m_db->engine()->tableName(m_source, table); }
    QString Source(const char *table) const { return Source(QString::fromLatin1(table)); }

    static BoundSql OfCardBook(const QString &column, const QString &code)
    {
        // Matches every code that begins with the card-book code. Escaping keeps wildcard
        // characters inside the code from matching anything else.
        return {SqlLikeParameter(column), {SqlLikeEscape(code) + u'%'}};
    }

    // The customers of the card book in the source.
    BoundSql Customers() const
    {
        // The subquery brings its own bound value, so it can be put into a larger condition and
        // the values stay in the order of their placeholders.
        return BoundSql(QStringLiteral("(Select HO From %1 Where ").arg(Source("UserInfo")))
               + OfCardBook(QStringLiteral("KO"), m_old) + QStringLiteral(")");
    }

    // The rows of a table taken by customer: a settlement number's opening
    // prepayments carry no customer number.
    BoundSql OfCustomers(const MovedTable &t) const
    {
        const QString table = QString::fromLatin1(t.table);
        // UserRest rows are selected by settlement number, not by customer number.
        if (table == QLatin1String("UserRest"))
            return QStringLiteral("JO In ") + Customers();
        if (table == QLatin1String("YSBook"))
            return QStringLiteral("(HO In ") + Customers() + QStringLiteral(" Or (HO='' And JO In ") + Customers()
                   + QStringLiteral("))");
        return QStringLiteral("HO In ") + Customers();
    }

    // A customer of the card book whose fees another customer outside it
    // settles cannot move alone.
    bool SettlesInside() const
    {
        // Max picks one card-book code to name in the message; an empty result means that every
        // settlement number belongs to a customer of this card book.
        const BoundSql tail = BoundSql(QStringLiteral("Max(KO) From %1 Where ").arg(Source("UserInfo")))
                                + OfCardBook(QStringLiteral("KO"), m_old) + QStringLiteral(" And JO Not In ")
                                + Customers();
        const std::optional<QString> outside = ReadCountString(m_db, tail.text, tail.params);
        if (!outside)
            return false;
        return outside->isEmpty() || Refuse(QStringLiteral("被移动的用户(卡本号%1)的结算号不在此卡本内！").arg(*outside));
    }

    bool Lock()
    {
        // KBook is added by hand because it is in neither table list. The same names are then
        // locked in the target and in the source.
        QStringList tables = {QStringLiteral("KBook")};
        for (const MovedTable &t : kByCode)
            tables << QString::fromLatin1(t.table);
        for (const MovedTable &t : kByCustomer)
            tables << QString::fromLatin1(t.table);
        return m_transaction.LockTables(tables) && m_transaction.LockTables(tables, m_source);
    }

    // Copies the rows of the source table that the condition selects, over
    // the source table's columns, the code column given the new code.
    bool CopyRows(const QString &table, const QString &codeColumn, const BoundSql &condition) const
    {
        // The column list comes from the source and is named on both sides of the insert, so the
        // two tables may order their columns differently.
        const std::optional<QList<SqlColumn>> columns = ReadColumns(m_db, table, m_source);
        if (!columns || columns->isEmpty())
            return false;
        QStringList names;
        BoundSql select;
        for (const SqlColumn &column : *columns) {
            names << column.name;
            if (!select.text.isEmpty())
                select.text += u',';
            // SQL counts characters from 1, so size + 1 is the first one after the old code.
            // Moving "0102003" to "0502003" turns "010200315" into "0502003" followed by "15". An
            // empty code column matches no name, and every column is copied as it is.
            if (column.name.compare(codeColumn, Qt::CaseInsensitive) == 0)
                select += BoundSql(QStringLiteral("?||substr(%1,%2)").arg(column.name).arg(m_old.size() + 1), {m_new});
            else
                select.text += column.name;
        }
        // The new code is bound in the select list and so precedes the values of the condition.
        return ExecSql(m_db, BoundSql(QStringLiteral("Insert Into %1(%2) Select ").arg(table, names.join(u',')))
                                 + select + QStringLiteral(" From %1 Where ").arg(Source(table)) + condition);
    }

    // The code's unique key would refuse a card book that exists with a
    // statement error: it is looked for first.
    bool CopyCardBook() const
    {
        const QString count = QStringLiteral("Select Count(*) From KBook Where KNO=?");
        const std::optional<int> there = ReadLong(m_db, count, {m_new});
        if (!there)
            return false;
        if (*there != 0)
            return Refuse(QStringLiteral("卡本号重复，插入卡本失败！"));
        // An insert that selects no row succeeds without an error, so counting again is what shows
        // that the card book arrived. A failed count differs from 1 too and is refused.
        if (!CopyRows(QStringLiteral("KBook"), QStringLiteral("KNO"), BoundSql(QStringLiteral("KNO=?"), {m_old}))
            || ReadLong(m_db, count, {m_new}) != 1)
            return Refuse(QStringLiteral("插入卡本失败！"));
        return true;
    }

    bool CopyByCode(const MovedTable &t) const
    {
        const QString column = QString::fromLatin1(t.codeColumn);
        return CopyRows(QString::fromLatin1(t.table), column, OfCardBook(column, m_old))
               || Refuse(QStringLiteral("插入“%1表”失败！").arg(QString::fromUtf8(t.caption)));
    }

    bool CopyByCustomer(const MovedTable &t) const
    {
        // The empty code column makes CopyRows leave all values unchanged.
        return CopyRows(QString::fromLatin1(t.table), QString(), OfCustomers(t))
               || Refuse(QStringLiteral("插入“%1表”失败！").arg(QString::fromUtf8(t.caption)));
    }

    // Every code the moved customers use is one of this account set's.
    bool CheckMovedCodes() const
    {
        // The condition selects the customers with an unregistered code, the value is the column
        // to show from them, and the last member names it in the message.
        struct Check
        {
            QString value;
            QString condition;
            const char *what;
        };
        QList<Check> checks = {
            {QStringLiteral("WO"), QStringLiteral("WO Not In (Select KNO From Elnet)"), "网络节点"},
            {QStringLiteral("UO"), QStringLiteral("UO Not In (Select KNO From UserClass)"), "用电行业"},
        };
        // Unused price parts are empty and need no registered category.
        for (int i = 0; i < DlIntParam(DlSystemParams::PricePartCount); ++i)
            checks.append({QStringLiteral("DJCL%1").arg(i),
                           QStringLiteral("DJCL%1<>'' And DJCL%1 Not In (Select KNO From ElPriceCl)").arg(i), "电价类别"});
        for (int g = 0; g < 2; ++g) {
            for (int m = 0; m < 3; ++m) {
                const QString model = QStringLiteral("BH%1%2").arg(g).arg(m) + u'0';
                // Only meters in use are checked: with BNUM0 = 2 the models BH000 and BH010 are
                // looked up, BH020 is not.
                checks.append({model,
                               QStringLiteral("BNUM%1>%2 And %3 Not In (Select KNO From Dnb)").arg(g).arg(m).arg(model),
                               "电能表型号"});
            }
        }
        checks.append({QStringLiteral("LLLevel"), QStringLiteral("LLQH='1' And LLLevel Not In (Select Dci From LLiDir)"),
                       "力率档次"});
        checks.append({QStringLiteral("TSBank"), QStringLiteral("DFJS>'1' And TSBank Not In (Select KNO From glBank)"),
                       "托收电费银行"});
        // The customers are read from the target under their new code, and the lists they are
        // compared with are the target's as well. This works only after UserInfo was copied in the
        // same transaction.
        const BoundSql moved = OfCardBook(QStringLiteral("KO"), m_new);
        for (const Check &check : std::as_const(checks)) {
            // Min reduces the offending rows to one code for the message; an empty result lets the
            // check pass.
            const std::optional<QString> code = ReadCountString(
                m_db,
                QStringLiteral("Min(%1) From UserInfo Where %2 And %3").arg(check.value, moved.text, check.condition),
                moved.params);
            if (!code)
                return false;
            if (!code->isEmpty())
                return Refuse(QStringLiteral("被移动的用户的%1<%2>在此间没有登记！")
                                  .arg(QString::fromUtf8(check.what), code->left(20)));
        }
        return true;
    }

    // The customers' rows go before their versions, by which they are
    // found.
    bool DeleteFromSource() const
    {
        QList<BoundSql> statements = {
            BoundSql(QStringLiteral("Delete From %1 Where KNO=?").arg(Source("KBook")), {m_old})};
        for (const MovedTable &t : kByCustomer)
            statements << BoundSql(QStringLiteral("Delete From %1 Where ").arg(Source(t.table))) + OfCustomers(t);
        for (const MovedTable &t : kByCode)
            statements << BoundSql(QStringLiteral("Delete From %1 Where ").arg(Source(t.table)))
                              + OfCardBook(QString::fromLatin1(t.codeColumn), m_old);
        // The statements run in list order and the first failure ends the loop.
        for (const BoundSql &sql : std::as_const(statements)) {
            if (!ExecSql(m_db, sql))
                return Refuse(QStringLiteral("从源账套删除卡本“%1”的数据失败！").arg(m_old));
        }
        return true;
    }

    CDatabase *m_db;
    QString m_source;
    QString m_old;
    QString m_new;
    // Members are initialised in the order of declaration, so this one must stay below m_db, which
    // it is built from.
    ScopedTransaction m_transaction{m_db};
};

} // namespace

bool DlCardBookMove::MoveCardBook(CDatabase &db, const QString &code, const QString &office, const QString &source)
{
    // The source name becomes part of the statement texts and cannot be bound as a value, so only
    // a plain name is accepted.
    if (!SqlEngine::isPlainName(source))
        return false;
    return CardBookMover(db, code, office, source).Run();
}
