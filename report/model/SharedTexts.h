// Finding the few cell texts one image of a report holds otherwise than
// another. An image made from another shares the characters of every text
// it did not change, so over long runs the two lists hold bytewise equal
// texts (the same characters, the same length): runs of them are compared
// as bytes, many texts at a time, and only a run that differs is looked at
// text by text. A report of 250,000 cells is gone through in a fraction of
// the time it takes one by one.
#pragma once

#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace SharedTexts {

// A text's bytes are its data, characters and length, without padding.
static_assert(sizeof(QString) == 3 * sizeof(void *));

// The indices, in order, at which the lists of equal length hold texts
// that do not share their characters (they may still be equal in value:
// the caller decides).
inline QList<qsizetype> Unshared(const QStringList &a, const QStringList &b)
{
    constexpr qsizetype kRun = 64;
    const qsizetype size = a.size();
    Q_ASSERT(b.size() == size);
    QList<qsizetype> unshared;
    if (a.isSharedWith(b))
        return unshared;
    const QString *left = a.constData();
    const QString *right = b.constData();
    for (qsizetype start = 0; start < size; start += kRun) {
        const qsizetype end = std::min(size, start + kRun);
        if (std::memcmp(static_cast<const void *>(left + start), static_cast<const void *>(right + start),
                        size_t(end - start) * sizeof(QString)) == 0)
            continue;
        for (qsizetype i = start; i < end; ++i)
            if (left[i].constData() != right[i].constData() || left[i].size() != right[i].size())
                unshared.append(i);
    }
    return unshared;
}

} // namespace SharedTexts
