// A bank (关联银行) that collects customers' fees, with its address and
// telephone.
#pragma once

#include "CDlCodeRecord.h"

// Holds a bank as a code record with two further text columns. The column names, the values given
// out and the values taken back share one order, ADR then TELNO, so the three overrides must
// change together.
class CGlBank : public CDlCodeRecord
{
public:
    [[nodiscard]] static std::optional<int> LoadAll(QList<CGlBank> &list) { return LoadAllInto(list); }
    [[nodiscard]] static std::optional<int> FillCombo(QComboBox *combo) { return FillComboOf<CGlBank>(combo); }

    QString ADR;
    QString TELNO;

protected:
    QString Table() const override { return QStringLiteral("glBank"); }
    QStringList ExtraColumns() const override { return {QStringLiteral("ADR"), QStringLiteral("TELNO")}; }
    QStringList ExtraValues() const override { return {ADR, TELNO}; }
    void SetExtraValues(const QStringList &values) override
    {
        ADR = values.value(0);
        TELNO = values.value(1);
    }
};
