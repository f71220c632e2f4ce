/*
 * Copies one entry for both constructor and assignment, so a new field needs its line here.
 */
#include "FormTemplEntry.h"

void FormTemplEntry::CopyFrom(const FormTemplEntry &other)
{
    nForm = other.nForm;
    sName = other.sName;
    sTitle = other.sTitle;
    bNeedsData = other.bNeedsData;
    sRight = other.sRight;
    nIconId = other.nIconId;
    bValid = other.bValid;
    nMode = other.nMode;
}
