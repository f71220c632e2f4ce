// What tells the code tables' list and edit dialogs apart: captions,
// columns, the right that allows changes, the list's icon, the refusal of
// a delete, the edit captions and the lengths of the code and the name.
// Plain values.
#pragma once

#include "res/IconIds.h"

#include <QList>
#include <QString>
#include <QStringList>

struct CodeTableFamily
{
    QString caption;
    QStringList columns;
    QList<int> widths;
    QString right;
    IconId icon = IconId::Office;
    QString deleteRefusal;
    QString addCaption;
    QString modifyCaption;
    // The code's length: the integer system parameter of that index, or
    // the fixed length when the index is negative.
    int codeLengthParam = -1;
    int fixedCodeLength = 0;
    int nameLength = 0;
    // Offices have an address (40 characters) beside code and name.
    bool hasAddress = false;

    int CodeLength() const;
};
