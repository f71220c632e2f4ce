/*
 * Reads and writes operators and their rights with SQL on two tables: OPR holds code, name and
 * stored password, PWR one row per granted right. The list loads gather rows into a local list and
 * check the reader's error after the loop before they touch the caller's list. Writes to a single
 * table go straight through ExecSql, while a change of code and a removal, which touch both
 * tables, run inside a ScopedTransaction. Nothing is cached here, so a caller that holds records
 * must refresh them itself after a write.
 */
#include "COperatorRec.h"

#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "shell/frame/CTqApp.h"

bool COperatorRec::Find(const QString &code, COperatorRec &rec, CDatabase *db)
{
    CTqDbRd rd(0, 0, 2, db);
    if (!rd.Open(QStringLiteral("SELECT RTrim(Na),RTrim(Psd) FROM Opr Where RTrim(OPNO)=?"), {code}) || rd.IsEOF())
        return false;
    // `rec` is assigned only once a row has come, so on false the caller still has what was in it.
    rec.strCode = code;
    rec.strName = rd.m_strValues[0];
    rec.strPassword = rd.m_strValues[1];
    return true;
}

std::optional<qsizetype> COperatorRec::LoadAll(QList<COperatorRec> &operators, CDatabase *db, bool withAdministrator,
                          const QString &database)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    if (!engine)
        return std::nullopt;
    // A table name cannot be bound to a mark, so it is put into the text; the engine writes the
    // qualified form for another database.
    const QString table =
        database.isEmpty() ? QStringLiteral("Opr") : engine->tableName(database, QStringLiteral("Opr"));
    CTqDbRd rd(0, 0, 3, db);
    if (!rd.Open(QStringLiteral("SELECT RTrim(Opno),RTrim(Na),RTrim(Psd) FROM %1 Order By Opno").arg(table)))
        return std::nullopt;
    QList<COperatorRec> read;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        if (!withAdministrator && rd.m_strValues[0] == QLatin1String("101"))
            continue;
        read.append({rd.m_strValues[0], rd.m_strValues[1], rd.m_strValues[2]});
    }
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return std::nullopt;
    // The result counts the rows read now, not the list: 2 entries held and 3 read give a list of
    // 5 and the answer 3.
    operators += read;
    return read.size();
}

std::optional<qsizetype> COperatorRec::LoadRights(const QString &code, QStringList &rights, CDatabase *db)
{
    CTqDbRd rd(0, 0, 1, db);
    if (!rd.Open(QStringLiteral("Select RTrim(PWR) From PWR Where RTrim(OPNO)=?"), {code}))
        return std::nullopt;
    QStringList read;
    for (; !rd.IsEOF(); rd.MoveNext())
        read << rd.m_strValues[0];
    if (!rd.GetLastError().isEmpty())
        return std::nullopt;
    // Replaces the caller's list, where the loads of operators append to theirs.
    rights = read;
    return rights.size();
}

std::optional<qsizetype> COperatorRec::LoadHolders(const QString &right, QList<COperatorRec> &operators, CDatabase *db)
{
    CTqDbRd rd(0, 0, 2, db);
    // The In subquery gives an operator once even if PWR holds the same right for him twice.
    if (!rd.Open(QStringLiteral("SELECT RTrim(Opno),RTrim(Na) FROM Opr Where RTrim(Opno) In "
                                "(Select RTrim(OPNO) From PWR Where RTrim(PWR)=?) Order By Opno"),
                 {right}))
        return std::nullopt;
    QList<COperatorRec> read;
    // The password is not read and stays empty, so these records cannot serve to check one.
    for (; !rd.IsEOF(); rd.MoveNext())
        read.append({rd.m_strValues[0], rd.m_strValues[1], QString()});
    if (!rd.GetLastError().isEmpty())
        return std::nullopt;
    operators += read;
    return read.size();
}

std::optional<QString> COperatorRec::HolderNames(const QString &right, CDatabase *db)
{
    QList<COperatorRec> holders;
    // Tests whether there is an answer, not its number: 0 holders go on and give an empty text.
    if (!LoadHolders(right, holders, db))
        return std::nullopt;
    QStringList names;
    for (const COperatorRec &holder : std::as_const(holders))
        names << holder.strCode + u' ' + holder.strName;
    return names.join(QStringLiteral("、"));
}

int COperatorRec::IndexOf(const QString &code, const QList<COperatorRec> &operators)
{
    for (qsizetype i = 0; i < operators.size(); ++i) {
        if (operators[i].strCode == code)
            return int(i);
    }
    // An empty list also gives 0, so the caller must check the size before using the result as an
    // index.
    return 0;
}

bool COperatorRec::Insert(CDatabase *db) const
{
    // strPassword is not written; a password held in the record needs a SetPassword of its own.
    return ExecSql(db, QStringLiteral("Insert Into OPR (OPNO,NA,PSD) Values (?,?,'')"), {strCode, strName});
}

bool COperatorRec::Update(const QString &formerCode, CDatabase *db) const
{
    const QString update = QStringLiteral("Update OPR Set OPNO=?,NA=? Where RTrim(OPNO)=?");
    // With the code unchanged only the OPR row is touched, and one statement needs no transaction.
    if (strCode == formerCode)
        return ExecSql(db, update, {strCode, strName, strCode});
    ScopedTransaction transaction(db);
    bool saved = ExecSql(db, QStringLiteral("Update PWR Set OPNO=? Where RTrim(OPNO)=?"), {strCode, formerCode});
    if (saved) {
        if (CTqApp *app = GetTqApp())
            app->RenameCodeReferences(db, QStringLiteral("OPR"), formerCode, strCode, nullptr, nullptr);
        // Runs only when the rights have moved; it looks for the former code, which the OPR row
        // keeps until this statement.
        saved = ExecSql(db, update, {strCode, strName, formerCode});
    }
    return transaction.Finish(saved);
}

bool COperatorRec::SetPassword(const QString &code, const QString &stored, CDatabase *db)
{
    // A default QVariant is bound as NULL.
    const QVariant value = stored.isEmpty() ? QVariant() : QVariant(stored);
    return ExecSql(db, QStringLiteral("Update OPR Set PSD=? Where RTrim(OPNO)=?"), {value, code});
}

bool COperatorRec::SetRight(const QString &code, const QString &right, bool granted, CDatabase *db)
{
    // Both statements take the code first and the right second, so one list of values serves
    // either.
    const QString sql = granted ? QStringLiteral("Insert Into PWR (OPNO,PWR) Values (?,?)")
                                : QStringLiteral("Delete From PWR Where RTrim(OPNO)=? And RTrim(PWR)=?");
    return ExecSql(db, sql, {code, right});
}

bool COperatorRec::Remove(const QString &code, CDatabase *db)
{
    ScopedTransaction transaction(db);
    // The && skips the second delete when the first fails, and Finish then gets false.
    return transaction.Finish(ExecSql(db, QStringLiteral("Delete From OPR Where RTrim(OPNO)=?"), {code})
                              && ExecSql(db, QStringLiteral("Delete From PWR Where RTrim(OPNO)=?"), {code}));
}
