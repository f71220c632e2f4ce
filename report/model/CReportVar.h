// One variable that formulas name with "#": the formula that gives its
// value, the result type it promises and a note for the variable lists.
// A plain value; names are compared exactly.
#pragma once

#include <QString>

class CReportVar
{
public:
    // Declared result types; a variable of TypeAny accepts either result.
    static constexpr int TypeNumber = 4;
    static constexpr int TypeText = 5;
    static constexpr int TypeAny = 100;

    CReportVar() = default;
    CReportVar(const QString &name, const QString &formula, int type, const QString &note);

    // All four fields equal, texts compared exactly.
    bool IsEqual(const CReportVar &other) const;

    QString m_strName;
    QString m_strFormula;
    int m_nType = 0;
    QString m_strNote;
};
