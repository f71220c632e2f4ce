/*
 * Stores a variable's four fields as given and compares two variables field by field,
 * case-sensitively and without trimming or normalising anything.
 */
#include "CReportVar.h"

CReportVar::CReportVar(const QString &name, const QString &formula, int type, const QString &note)
    : m_strName(name), m_strFormula(formula), m_nType(type), m_strNote(note)
{
}

bool CReportVar::IsEqual(const CReportVar &other) const
{
    return m_strName == other.m_strName && m_strFormula == other.m_strFormula && m_nType == other.m_nType
        && m_strNote == other.m_strNote;
}
