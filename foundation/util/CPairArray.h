// A list of pairs of 32-bit integers that the form views keep (for example
// column and width pairs); copying an object copies all its pairs.
#pragma once

#include <QList>
#include <QtGlobal>

#include <utility>

class CPairArray
{
public:
    using Pair = std::pair<qint32, qint32>;

    CPairArray() = default;
    CPairArray(const CPairArray &) = default;
    CPairArray &operator=(const CPairArray &) = default;
    CPairArray(CPairArray &&) = default;
    CPairArray &operator=(CPairArray &&) = default;
    virtual ~CPairArray() = default;

    QList<Pair> m_pairs;
};
