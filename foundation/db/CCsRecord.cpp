#include "CCsRecord.h"

#include "CTqDbRd.h"
#include "SqlHelpers.h"
#include "TQ_Dbset.h"
#include "util/NumberText.h"

namespace {

const QString kSelectRow = QStringLiteral("Select Cs,CsN,Rtrim(CsNa),Rtrim(CsVal) From SysCsTab ");

BoundSql rowCondition(int cs, int csn)
{
    return {QStringLiteral("Where Cs=? And CsN=?"), {cs, csn}};
}

// A numbered list's rows: CsNa holds the list number as text.
BoundSql listCondition(int cs, int csn, int list)
{
    return rowCondition(cs, csn) + BoundSql(QStringLiteral(" And CsNa=?"), {QString::number(list)});
}

BoundSql insertStatement(const CCsRecord &row)
{
    return {QStringLiteral("Insert Into SysCsTab (Cs,CsN,CsNa,CsVal) Values (?,?,?,?)"),
            {row.m_nCs, row.m_nCsN, row.m_strCsNa, row.m_strCsVal}};
}

} // namespace

CCsRecord::CCsRecord() = default;

CCsRecord::CCsRecord(CDaoDatabase *dao) : m_pDaoDatabase(dao) {}

CCsRecord::CCsRecord(CDatabase *db) : m_pDatabase(db) {}

CCsRecord::CCsRecord(const CCsRecord &other)
{
    *this = other;
}

CCsRecord &CCsRecord::operator=(const CCsRecord &other)
{
    Set(other.m_nCs, other.m_nCsN, other.m_strCsNa, other.m_strCsVal);
    return *this;
}

void CCsRecord::Set(int cs, int csn, const QString &name, const QString &value)
{
    m_nCs = cs;
    m_nCsN = csn;
    m_strCsNa = name;
    m_strCsVal = value;
}

void CCsRecord::Clear()
{
    Set(0, 0, QString(), QString());
}

CDatabase *CCsRecord::chosenDatabase(CDatabase *db) const
{
    return db ? db : m_pDatabase;
}

CDaoDatabase *CCsRecord::chosenLocalFile(CDaoDatabase *dao, CDatabase *db) const
{
    if (chosenDatabase(db))
        return nullptr;
    return dao ? dao : m_pDaoDatabase;
}

QString CCsRecord::GetValue(int cs, int csn) const
{
    const BoundSql sql = QStringLiteral("Select Rtrim(CsVal) From SysCsTab ") + rowCondition(cs, csn);
    if (m_pDatabase)
        return ReadString(m_pDatabase, sql.text, sql.params).value_or(QString());
    if (m_pDaoDatabase)
        return DaoSelectString(m_pDaoDatabase, sql.text, sql.params);
    return QString();
}

double CCsRecord::GetNumber(int cs, int csn) const
{
    return StrToDouble(GetValue(cs, csn));
}

std::optional<bool> CCsRecord::OpenQuery(const BoundSql &condition, TQ_Dbset &daoSet, CTqDbRd &rd,
                                         CDaoDatabase *dao, CDatabase *db)
{
    const QString sql = kSelectRow + condition.text;
    if (CDatabase *target = chosenDatabase(db)) {
        rd.SetColumns(2, 0, 2, target);
        if (!rd.Open(sql, condition.params))
            return std::nullopt;
        return !rd.IsEOF();
    }
    if (CDaoDatabase *local = chosenLocalFile(dao, db)) {
        daoSet.SetColumns(2, 0, 2, local);
        daoSet.m_lNames = {QStringLiteral("Cs"), QStringLiteral("CsN")};
        daoSet.m_strNames = {QStringLiteral("Expr1002"), QStringLiteral("Expr1003")};
        if (!daoSet.Open(sql, condition.params))
            return std::nullopt;
        return !daoSet.IsEOF();
    }
    return false;
}

int CCsRecord::FetchRow(TQ_Dbset &daoSet, CTqDbRd &rd)
{
    CBoundRecordset &set = rd.IsOpen() ? static_cast<CBoundRecordset &>(rd) : daoSet;
    if (!set.IsOpen() || set.IsEOF())
        return 1;
    Set(set.m_lValues[0], set.m_lValues[1], set.m_strValues[0], set.m_strValues[1]);
    set.MoveNext();
    return 0;
}

std::optional<bool> CCsRecord::Read(int cs, int csn, CCsRecord &out, CDaoDatabase *dao, CDatabase *db)
{
    TQ_Dbset daoSet(0, 0, 0, nullptr);
    CTqDbRd rd(0, 0, 0, nullptr);
    const std::optional<bool> found = OpenQuery(rowCondition(cs, csn), daoSet, rd, dao, db);
    if (found != true)
        return found;
    if (FetchRow(daoSet, rd) != 0)
        return false;
    out = *this;
    return true;
}

QString CCsRecord::GetValueByName(int cs, int csn, const QString &name, CDaoDatabase *dao, CDatabase *db)
{
    TQ_Dbset daoSet(0, 0, 0, nullptr);
    CTqDbRd rd(0, 0, 0, nullptr);
    const BoundSql condition = rowCondition(cs, csn) + BoundSql(QStringLiteral(" And CsNa=?"), {name});
    if (OpenQuery(condition, daoSet, rd, dao, db) != true || FetchRow(daoSet, rd) != 0)
        return QString();
    return m_strCsVal;
}

std::optional<qsizetype> CCsRecord::ReadGroup(int cs, QList<CCsRecord> &rows, CDaoDatabase *dao, CDatabase *db)
{
    TQ_Dbset daoSet(0, 0, 0, nullptr);
    CTqDbRd rd(0, 0, 0, nullptr);
    const std::optional<bool> found = OpenQuery({QStringLiteral("Where Cs=? Order By CsN"), {cs}}, daoSet, rd, dao, db);
    if (found != true)
        return found ? std::optional<qsizetype>(0) : std::nullopt;
    qsizetype count = 0;
    while (FetchRow(daoSet, rd) == 0) {
        rows.append(*this);
        ++count;
    }
    return count;
}

bool CCsRecord::Execute(const BoundSql &statement, CDaoDatabase *dao, CDatabase *db)
{
    if (CDatabase *target = chosenDatabase(db))
        return ExecSql(target, statement) != 0;
    if (CDaoDatabase *local = chosenLocalFile(dao, db))
        return local->Execute(statement.text, statement.params);
    return false;
}

bool CCsRecord::Insert(const CCsRecord &row, CDaoDatabase *dao, CDatabase *db)
{
    return Execute(insertStatement(row), dao, db);
}

bool CCsRecord::UpdateValue(int cs, int csn, const QString &value, CDaoDatabase *dao, CDatabase *db)
{
    return Execute(BoundSql(QStringLiteral("Update SysCsTab Set CsVal=? "), {value}) + rowCondition(cs, csn), dao, db);
}

bool CCsRecord::Delete(int cs, int csn, CDaoDatabase *dao, CDatabase *db)
{
    return Execute(QStringLiteral("Delete From SysCsTab ") + rowCondition(cs, csn), dao, db);
}

bool CCsRecord::DeleteGroup(int cs, CDaoDatabase *dao, CDatabase *db)
{
    return Execute({QStringLiteral("Delete From SysCsTab Where Cs=?"), {cs}}, dao, db);
}

bool CCsRecord::Replace(int cs, int csn, const QString &name, const QString &value, CDaoDatabase *dao, CDatabase *db)
{
    CCsRecord row;
    row.Set(cs, csn, name, value);
    return Delete(cs, csn, dao, db) && Insert(row, dao, db);
}

std::optional<qsizetype> CCsRecord::ReadNumberedList(int cs, int csn, int list, QStringList &values,
                                                     CDaoDatabase *dao)
{
    values.clear();
    CDaoDatabase *local = dao ? dao : m_pDaoDatabase;
    if (!local)
        return std::nullopt;
    TQ_Dbset set(0, 0, 1, local);
    set.m_strNames = {QStringLiteral("Expr1000")};
    const BoundSql sql = QStringLiteral("Select Rtrim(CsVal) From SysCsTab ") + listCondition(cs, csn, list)
                         + QStringLiteral(" Order By CsVal");
    if (!set.Open(sql.text, sql.params))
        return std::nullopt;
    for (; !set.IsEOF(); set.MoveNext())
        values.append(set.m_strValues[0].mid(3));
    return values.size();
}

bool CCsRecord::WriteNumberedList(int cs, int csn, int list, const QStringList &values, CDaoDatabase *dao)
{
    if (!dao)
        return false;
    // Beyond 999 the position prefix would grow to four digits and the list
    // would no longer read back in its order.
    const qsizetype count = qMin<qsizetype>(values.size(), kMaxListSize);
    for (qsizetype i = 0; i < count; ++i) {
        CCsRecord row;
        row.Set(cs, csn, QString::number(list), QString::asprintf("%3d", int(i)) + values[i]);
        const BoundSql insert = insertStatement(row);
        if (!dao->Execute(insert.text, insert.params))
            return false;
    }
    return true;
}

bool CCsRecord::DeleteNumberedList(int cs, int csn, int list, CDaoDatabase *dao)
{
    CDaoDatabase *local = dao ? dao : m_pDaoDatabase;
    if (!local)
        return false;
    const BoundSql sql = QStringLiteral("Delete From SysCsTab ") + listCondition(cs, csn, list);
    return local->Execute(sql.text, sql.params);
}
