/*
 * Works out a code's length afresh at each call, so reloaded parameters count at once.
 */
#include "CodeTableFamily.h"

#include "electricity/master/module/CDlDataType.h"

int CodeTableFamily::CodeLength() const
{
    return codeLengthParam >= 0 ? DlIntParam(codeLengthParam) : fixedCodeLength;
}
