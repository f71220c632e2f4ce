/*
 * Gathers UTF-16 values by slot in large character blocks and builds the grid's cell texts from
 * them. Add copies a slot's first piece straight into a block; a further piece moves the slot to
 * m_pieces, and JoinPieces later places the joined value and points the span at it. Until then
 * Value and Texts see the first piece alone, so JoinPieces belongs between the last Add and the
 * reads.
 */
#include "CellValues.h"

#include "SharedTextBlock.h"

#include <algorithm>

namespace {

// Characters of a block: small enough for the heap to keep and hand out
// again, large enough that a million values take few.
constexpr qsizetype kBlockCharacters = 32 * 1024;

// The number of characters in a text, as the engines' length() counts
// them.
qsizetype CharacterCount(const QString &text)
{
    // A surrogate pair counts once: three QChars with one pair in them are 3 - 1 = 2 characters.
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

} // namespace

CellValues::CellValues(qsizetype count) : m_spans(count, Span{0, 0, 0})
{
}

void CellValues::Add(qsizetype slot, QStringView piece)
{
    Span &span = m_spans[slot];
    auto split = m_pieces.find(slot);
    if (split == m_pieces.end() && span.size == 0) {
        span = Place(piece.size());
        std::copy_n(piece.utf16(), piece.size(), m_blocks[span.block].get() + span.from);
        return;
    }
    // The piece already in a block becomes the first of the list; its old place there is not used
    // again once the pieces are joined.
    if (split == m_pieces.end())
        split = m_pieces.insert(slot, {Value(slot).toString()});
    split->append(piece.toString());
}

void CellValues::JoinPieces()
{
    for (auto split = m_pieces.begin(); split != m_pieces.end(); ++split) {
        // Stable, so pieces with equal counts keep the order in which they were added.
        std::stable_sort(split->begin(), split->end(), [](const QString &a, const QString &b) {
            return CharacterCount(a) > CharacterCount(b);
        });
        const QString value = split->join(QString());
        const Span span = Place(value.size());
        std::copy_n(value.utf16(), value.size(), m_blocks[span.block].get() + span.from);
        m_spans[split.key()] = span;
    }
    m_pieces.clear();
}

QStringView CellValues::Value(qsizetype slot) const
{
    // An empty slot must not reach m_blocks: its span names block 0 even when no block exists yet.
    const Span &span = m_spans[slot];
    return span.size == 0 ? QStringView() : QStringView(m_blocks[span.block].get() + span.from, span.size);
}

CellValues::Span CellValues::Place(qsizetype n)
{
    // A value lies whole in one block. With 32000 of 32768 characters used, a value of 1000 opens
    // a new block and the last 768 stay unused; a value of 40000 gets a block of just its size.
    if (m_blocks.empty() || m_lastUsed + n > m_lastCapacity) {
        m_lastCapacity = std::max(n, kBlockCharacters);
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(m_lastCapacity)));
        m_lastUsed = 0;
    }
    const Span span{qint32(m_blocks.size() - 1), qint32(m_lastUsed), qint32(n)};
    m_lastUsed += n;
    return span;
}

bool CellValues::CellIsEmpty(qsizetype firstSlot, int perCell) const
{
    for (int k = 0; k < perCell; ++k) {
        if (m_spans[firstSlot + k].size != 0)
            return false;
    }
    return true;
}

QStringList CellValues::Texts(int columns, int perCell, QChar separator, const QString &empty) const
{
    const qsizetype cells = m_spans.size() / perCell;
    QStringList texts;
    texts.reserve(cells);
    for (qsizetype rowStart = 0; rowStart < cells; rowStart += columns) {
        const qsizetype rowEnd = std::min(cells, rowStart + columns);
        qsizetype characters = 0;
        qsizetype filled = 0;
        for (qsizetype slot = rowStart * perCell; slot < rowEnd * perCell; ++slot)
            characters += m_spans[slot].size;
        for (qsizetype cell = rowStart; cell < rowEnd; ++cell)
            filled += !CellIsEmpty(cell * perCell, perCell);
        // The sizes are counted before anything is appended. Two filled cells of four slots with
        // 20 characters between them need 20 + 2 * 3 = 26, as empty slots of a filled cell keep
        // their separators.
        SharedTextBlock block(characters + filled * (perCell - 1), filled);
        for (qsizetype cell = rowStart; cell < rowEnd; ++cell) {
            if (CellIsEmpty(cell * perCell, perCell)) {
                texts.append(empty);
                continue;
            }
            for (int k = 0; k < perCell; ++k)
                (k == 0 ? block : block.Append(separator)).Append(Value(cell * perCell + k));
            texts.append(block.Take());
        }
    }
    return texts;
}
