/*
 * Sets up a masked line edit that accepts digits and ASCII letters and returns at most MaxLength
 * characters.
 */
#include "CReportPasswordEdit.h"

#include "ui/ControlIds.h"

CReportPasswordEdit::CReportPasswordEdit(int controlId, QWidget *parent) : CCheckEdit(parent)
{
    SetValueKind(QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), MaxLength,
                 0);
    setEchoMode(QLineEdit::Password);
    setMaxLength(MaxLength);
    SetControlId(this, controlId);
}

QString CReportPasswordEdit::Password() const
{
    return text().left(MaxLength);
}
