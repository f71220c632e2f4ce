// A branch company (分公司): the first segment of every business-office
// code. A new code is checked against the rule that may allow only one
// branch company; a changed code carries over to every code below it.
#pragma once

#include "CDlCodeRecord.h"

class CDlco : public CDlCodeRecord
{
public:
    [[nodiscard]] static std::optional<int> LoadAll(QList<CDlco> &list) { return LoadAllInto(list); }
    // Empty when the greatest code could not be read.
    QString NextCode() const;

protected:
    QString Table() const override { return QStringLiteral("Dlco"); }
    bool AcceptsCode(CDatabase *db, bool inserted) const override;
    bool IsReferenced(CDatabase *db, const QString &code) const override;
    bool RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const override;
    BoundSql FeeRecordsOf(const QString &code) const override { return CodeCondition(QStringLiteral("KO"), code); }
};
