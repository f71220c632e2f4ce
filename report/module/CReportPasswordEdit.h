// The edit field of a report password: up to 20 ASCII letters and digits,
// shown masked, so that a typed password never appears on the screen and
// cannot be copied out of the field.
#pragma once

#include "toolkit/dialogs/CCheckEdit.h"

class CReportPasswordEdit : public CCheckEdit
{
    Q_OBJECT

public:
    static constexpr int MaxLength = 20;

    CReportPasswordEdit(int controlId, QWidget *parent);

    // The typed password, limited to MaxLength characters.
    QString Password() const;
};
