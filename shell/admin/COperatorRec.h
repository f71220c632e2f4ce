// One operator of a year database (a row of OPR: code, name and the
// password as stored) and the store of operators and their rights in
// OPR and PWR: the dialogs and lists of the operators gather and check
// what the operator typed, and these functions write it.
//
// Codes are compared trimmed; values are bound to the statements' marks.
// A statement that fails shows the statement error box; a query that
// fails says so (Find finds nothing, the loads give none), a write returns
// false. GUI thread only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CDatabase;

struct COperatorRec
{
    // The system administrator's code: he is always there and holds every
    // right.
    static inline const QString kAdministrator = QStringLiteral("101");

    QString strCode;
    QString strName;
    QString strPassword;

    // The operator of that code into `rec`; false when there is none.
    static bool Find(const QString &code, COperatorRec &rec, CDatabase *db);
    // Appends every operator in code order, the administrator "101" only
    // with `withAdministrator`; returns how many, none (nothing appended)
    // when they could not be read. `database` names another database of
    // the same data source, empty for the connection's own.
    [[nodiscard]] static std::optional<qsizetype> LoadAll(QList<COperatorRec> &operators, CDatabase *db,
                                                          bool withAdministrator, const QString &database = QString());
    // The rights granted to the operator (his PWR rows), trimmed; how
    // many, none (`rights` unchanged) when they could not be read.
    [[nodiscard]] static std::optional<qsizetype> LoadRights(const QString &code, QStringList &rights, CDatabase *db);
    // Appends the operators granted the right, in code order; how many,
    // none (nothing appended) when they could not be read.
    [[nodiscard]] static std::optional<qsizetype> LoadHolders(const QString &right, QList<COperatorRec> &operators,
                                                              CDatabase *db);
    // The operators granted the right as a notice names them: "code name"
    // in code order, joined with "、"; empty when nobody holds it, none
    // when they could not be read (the read's box has shown).
    [[nodiscard]] static std::optional<QString> HolderNames(const QString &right, CDatabase *db);
    // The index of the first operator with exactly that code; 0 when none.
    static int IndexOf(const QString &code, const QList<COperatorRec> &operators);

    // A new operator with this code and name and an empty password.
    bool Insert(CDatabase *db) const;
    // Gives the operator of `formerCode` this code and name. A new code is
    // carried into his rights and into every table a module lists for
    // operator codes, together or not at all: a half-done change would
    // leave rights and records under a code that no operator holds.
    bool Update(const QString &formerCode, CDatabase *db) const;
    // The operator's stored password (OperatorPassword's hash); an empty
    // one stores NULL.
    static bool SetPassword(const QString &code, const QString &stored, CDatabase *db);
    // Grants or revokes one right.
    static bool SetRight(const QString &code, const QString &right, bool granted, CDatabase *db);
    // The operator and his rights go together or not at all: rights left
    // behind would pass to the next operator given that code.
    static bool Remove(const QString &code, CDatabase *db);
};
