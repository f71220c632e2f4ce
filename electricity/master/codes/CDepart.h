// A business office (营业机构) with its address. Its code begins with the
// code of an existing branch company; it is the prefix of card books,
// customers' card-book fields, reading books and the office columns of the
// summary tables.
#pragma once

#include "CDlCodeRecord.h"

class CDepart : public CDlCodeRecord
{
public:
    [[nodiscard]] static std::optional<int> LoadAll(QList<CDepart> &list) { return LoadAllInto(list); }
    [[nodiscard]] static std::optional<int> FillCombo(QComboBox *combo) { return FillComboOf<CDepart>(combo); }
    // Empty when a read failed.
    QString NextCode() const;

    // The statements that give every code below an office (or a branch
    // company) the new prefix, in the tables below the offices.
    static QList<BoundSql> OfficeRewrites(const QString &oldCode, const QString &newCode);

    QString ADR;

protected:
    QString Table() const override { return QStringLiteral("Depart"); }
    QStringList ExtraColumns() const override { return {QStringLiteral("ADR")}; }
    QStringList ExtraValues() const override { return {ADR}; }
    void SetExtraValues(const QStringList &values) override { ADR = values.value(0); }
    bool AcceptsCode(CDatabase *db, bool inserted) const override;
    bool IsReferenced(CDatabase *db, const QString &code) const override;
    bool RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const override;
    BoundSql FeeRecordsOf(const QString &code) const override { return CodeCondition(QStringLiteral("KO"), code); }

private:
    // The branch companies of that code; none when the count failed.
    static std::optional<int> BranchCount(CDatabase *db, const QString &branch);
};
