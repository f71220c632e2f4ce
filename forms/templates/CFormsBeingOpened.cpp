/*
 * Collects the kinds in one function-local static string, which Add extends and Clear empties for
 * all kinds at once.
 */
#include "CFormsBeingOpened.h"

namespace {

QString &openingText()
{
    static QString text;
    return text;
}

} // namespace

void CFormsBeingOpened::Add(int formKind)
{
    openingText() += QStringLiteral(" %1 ").arg(formKind);
}

void CFormsBeingOpened::Clear()
{
    openingText().clear();
}

QString CFormsBeingOpened::Text()
{
    return openingText();
}
