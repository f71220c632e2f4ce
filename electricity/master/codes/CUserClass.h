// An industry (用电行业). Customers, fee records and the industry summary
// name it by code; two industries merge into one when a code is changed to
// one that exists and the operator agrees.
#pragma once

#include "CDlCodeRecord.h"

class CUserClass : public CDlCodeRecord
{
public:
    [[nodiscard]] static std::optional<int> LoadAll(QList<CUserClass> &list) { return LoadAllInto(list); }
    // Empty when the greatest code could not be read.
    QString NextCode() const;

protected:
    QString Table() const override { return QStringLiteral("UserClass"); }
    bool IsReferenced(CDatabase *db, const QString &code) const override;
    QString MergeQuestion(const QString &oldCode, const QString &newCode) const override;
    bool RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const override;
    BoundSql FeeRecordsOf(const QString &code) const override;
};
