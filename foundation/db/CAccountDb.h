// The open account set: the connection to one year database together with
// what the program knows of it after opening it (database name, data code,
// year and business month, the texts of its SYSTAB row, the logged-in
// operator and the operator's rights).
//
// Open errors are told in a plain box when the caller asks for it (show
// flag); the getters return copies.
#pragma once

#include "CAppDatabase.h"
#include "CDsnInfo.h"

class CAccountDb
{
public:
    CAccountDb();
    virtual ~CAccountDb();
    // Copies every field except the connection.
    CAccountDb &operator=(const CAccountDb &other);

    // Opens the year database `name` (data code + set number + year, 11
    // characters) with the settings, whose database becomes the name, and
    // takes the operator, or the first operator when the code is unknown.
    bool Open(CDsnInfo *dsn, const QString &name, const QString &operatorCode, bool show);
    // Shows the text of an open error (-1 .. -8) when asked; always 0.
    static int ReportOpenError(int code, bool show);

    bool LoadSystab(bool show);
    bool LoadOperator(bool show);
    bool LoadFirstOperator(bool show);
    bool LoadRights();

    // Whether the typed password is the operator's (OperatorPassword).
    bool CheckPassword(const QString &typed) const;
    // After a successful login: a password still kept as typed (or none)
    // is replaced in OPR by the hash of the typed one, which must have been
    // checked. False when the row could not be written.
    bool UpgradePassword(const QString &typed);

    CAppDatabase *GetDatabase() { return &m_database; }
    QString GetDatabaseName() const { return m_strDatabaseName; }
    QString GetDataCode() const { return m_strDataCode; }
    QString GetOperatorCode() const { return m_strOperatorCode; }
    QString GetOperatorName() const { return m_strOperatorName; }
    // The operator's password as OPR keeps it (a hash, see OperatorPassword).
    QString GetOperatorPassword() const { return m_strOperatorPassword; }
    QString GetRights() const { return m_strRights; }

    // With `reload` the SYSTAB row is read again first (silently; a failure
    // keeps the values held).
    QString GetUnitName(bool reload = false);
    QString GetSupervisor(bool reload = false);
    QString GetIdentCode(bool reload = false);
    QString GetLegalPerson(bool reload = false);
    QString GetSystabT13(bool reload = false);
    int GetYear(bool reload = false);
    int GetMonth(bool reload = false);

    void SetSystabTexts(const QString &unitName, const QString &supervisor, const QString &legalPerson,
                        const QString &t13);
    // Writes the identity texts of the year database into SYSTAB and holds
    // them once stored; false, the texts held unchanged, when the
    // statement failed (the statement box was shown).
    bool SaveIdentity(const QString &unitName, const QString &identCode, const QString &supervisor,
                      const QString &legalPerson);
    void SetOperatorName(const QString &name) { m_strOperatorName = name; }
    void SetOperatorPassword(const QString &password) { m_strOperatorPassword = password; }
    void SetLoginDefaults(const QString &databaseName, const QString &operatorCode);

private:
    void Reload(bool reload);

    CAppDatabase m_database;
    QString m_strDatabaseName;
    QString m_strUnitName;
    QString m_strSupervisor;
    QString m_strLegalPerson;
    QString m_strT13;
    int m_nYear = 0;
    int m_nMonth = 0;
    QString m_strOperatorCode;
    QString m_strOperatorName;
    QString m_strIdentCode;
    QString m_strOperatorPassword;
    QString m_strRights;
    QString m_strDataCode;
};
