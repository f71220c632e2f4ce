// An array of texts whose elements can be blanked without changing its size.
#pragma once

#include <QStringList>

class CTextArray : public QStringList
{
public:
    using QStringList::QStringList;
    CTextArray() = default;
    CTextArray(const QStringList &other) : QStringList(other) {}

    // Sets every element to the empty text and keeps the number of elements.
    void Clear();
};
