// The form kinds whose documents are being opened: each opening adds
// " <kind> " and the template list empties the text once an opening has
// succeeded, so a kind left in it names an opening that did not finish.
// GUI thread only.
#pragma once

#include <QString>

class CFormsBeingOpened
{
public:
    static void Add(int formKind);
    static void Clear();
    static QString Text();
};
