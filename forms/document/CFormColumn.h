// One column of a stored form definition, a row of TqFormFormula: its
// data-field id and chosen flag, its widths and decimals, and the column
// descriptor "name/value type/alignment/total-and-kind/scale/formula" in
// which the other attributes travel.
#pragma once

#include <QString>

class CFormColumn
{
public:
    // K of the descriptor: what fills the column.
    enum Kind { FixedColumn = 0, FormulaColumn = 1, ComputedColumn = 2 };
    // T of the descriptor: how the column is totalled.
    enum Total { NoTotal = 0, SumDown = 1, ComputeAcross = 2 };
    // nType at or above this marks a chosen (shown and printed) column; the
    // data-field id is nType modulo it.
    static constexpr int kChosen = 100;
    // Width of sFormula in the table, in GBK bytes.
    static constexpr int kDescriptorWidth = 200;

    CFormColumn() = default;
    CFormColumn(const CFormColumn &) = default;
    CFormColumn &operator=(const CFormColumn &) = default;
    virtual ~CFormColumn() = default;

    void Set(int type, int fact, int less, int more, const QString &formula);
    bool IsEqual(const CFormColumn &other) const;
    bool IsDifferent(const CFormColumn &other) const { return !IsEqual(other); }

    // Splits sFormula; a missing or empty part gives its default (empty
    // name, "MDBSTRING", "LEFT", K 0, empty formula, S 0, T 1), and T is 0
    // unless the value type begins with "NUMBER".
    void ParseDescriptor(QString &name, QString &valueType, QString &alignment, int &kind, QString &formula,
                         int &scale, int &total) const;
    // Builds sFormula; a column of kind other than FixedColumn loses its
    // data-field id and keeps its chosen flag.
    void SetDescriptor(const QString &name, const QString &valueType, const QString &alignment, int kind,
                       const QString &formula, int scale, int total);

    int nType = 0;
    int nFact = 0;
    int nLess = 0;
    int nMore = 0;
    QString sFormula;
};
