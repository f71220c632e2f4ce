// A transformer model (变压器型号), named by the supply-network nodes.
#pragma once

#include "CDlCodeRecord.h"

class CByq : public CDlCodeRecord
{
public:
    [[nodiscard]] static std::optional<int> LoadAll(QList<CByq> &list) { return LoadAllInto(list); }
    [[nodiscard]] static std::optional<int> FillCombo(QComboBox *combo) { return FillComboOf<CByq>(combo); }

protected:
    QString Table() const override { return QStringLiteral("Byq"); }
};
