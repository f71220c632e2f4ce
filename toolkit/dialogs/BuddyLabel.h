// A label whose mnemonic puts the focus on the field it names.
#pragma once

#include <QLabel>

inline QLabel *BuddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}
