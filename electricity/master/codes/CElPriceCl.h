// A tariff category (电价类别), two digits. Tariffs, the per-category fee
// rows, the tariff summary and the customers' price parts name it by code;
// two categories merge into one when a code is changed to one that exists
// and the operator agrees.
#pragma once

#include "CDlCodeRecord.h"

class CElPriceCl : public CDlCodeRecord
{
public:
    [[nodiscard]] static std::optional<int> LoadAll(QList<CElPriceCl> &list) { return LoadAllInto(list); }
    // Empty when the greatest code could not be read.
    QString NextCode() const { return NextCodeOf({}, 2); }

protected:
    QString Table() const override { return QStringLiteral("ElPriceCl"); }
    bool IsReferenced(CDatabase *db, const QString &code) const override;
    QString MergeQuestion(const QString &oldCode, const QString &newCode) const override;
    bool RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const override;
    BoundSql FeeRecordsOf(const QString &code) const override;
};
