/*
 * Takes a family's code length from an integer system parameter, index 0 included, or from the
 * fixed length when the index is negative.
 */
#include "CodeTableFamily.h"

#include "CDlDataType.h"

int CodeTableFamily::CodeLength() const
{
    return codeLengthParam >= 0 ? DlIntParam(codeLengthParam) : fixedCodeLength;
}
