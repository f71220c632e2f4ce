#include "DlCodePicker.h"

bool DlCodePicker::Pick(Kind, CDatabase *, QWidget *, QString &)
{
    return false;
}
