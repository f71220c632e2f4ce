/*
 * Keeps a list of texts under a number, with the indices set since that number was given, so that
 * copies can be compared through their records. Replacing the whole list draws a new number. At
 * number 0 nothing is recorded, and Differing falls back to looking at every text.
 */
#include "ReportCellTexts.h"

#include "SharedTexts.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// A record longer than this is given up: past it, comparing every text
// costs little beside what the changes themselves cost.
constexpr qsizetype kMaxRecorded = 4096;

quint64 NewName()
{
    // Counts from 1, which leaves 0 free to mean no record; being atomic, it gives no two lists
    // the same number even across threads.
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

ReportCellTexts::ReportCellTexts() : m_name(NewName()) {}

ReportCellTexts::ReportCellTexts(ReportCellTexts &&other) noexcept
    : m_texts(std::move(other.m_texts)), m_name(std::exchange(other.m_name, 0)),
      m_changed(std::move(other.m_changed))
{
}

ReportCellTexts &ReportCellTexts::operator=(ReportCellTexts &&other) noexcept
{
    m_texts = std::move(other.m_texts);
    m_name = std::exchange(other.m_name, 0);
    m_changed = std::move(other.m_changed);
    return *this;
}

ReportCellTexts &ReportCellTexts::operator=(QStringList texts)
{
    m_texts = std::move(texts);
    Rename();
    return *this;
}

void ReportCellTexts::Set(qsizetype i, QString text)
{
    m_texts[i] = std::move(text);
    if (m_name == 0)
        return;
    if (m_changed.size() < kMaxRecorded) {
        m_changed.append(i);
        return;
    }
    // Reached by the 4097th recorded Set, repeats counted. The list stays unrecorded until it is
    // renamed, assigned or taken into.
    m_name = 0;
    m_changed = {};
}

std::optional<QList<qsizetype>> ReportCellTexts::ChangedSince(const ReportCellTexts &other) const
{
    if (m_name == 0 || m_name != other.m_name || size() != other.size())
        return std::nullopt;
    // Either side may have moved away from the common texts, so both records count: 5, 2, 5 and 2,
    // 9 give 2, 5, 9. A cell set back to its old text is still listed.
    QList<qsizetype> changed = m_changed + other.m_changed;
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
#ifndef QT_NO_DEBUG
    const QList<qsizetype> unshared = SharedTexts::Unshared(m_texts, other.m_texts);
    Q_ASSERT(std::includes(changed.cbegin(), changed.cend(), unshared.cbegin(), unshared.cend()));
#endif
    return changed;
}

QList<qsizetype> ReportCellTexts::Differing(const ReportCellTexts &other) const
{
    const std::optional<QList<qsizetype>> changed = ChangedSince(other);
    return changed ? *changed : SharedTexts::Unshared(m_texts, other.m_texts);
}

void ReportCellTexts::Take(ReportCellTexts &other)
{
    if (size() != other.size() || m_texts.isSharedWith(other.m_texts)) {
        m_texts = other.m_texts;
    } else {
        for (const qsizetype i : other.Differing(*this))
            m_texts[i] = other.m_texts.at(i);
        Q_ASSERT(SharedTexts::Unshared(m_texts, other.m_texts).isEmpty());
    }
    // Differing above needs the old names, so renaming comes last. Both lists now hold equal texts
    // and can share one name.
    other.Rename();
    m_name = other.m_name;
    m_changed = {};
}

void ReportCellTexts::Rename()
{
    m_name = NewName();
    m_changed = {};
}
