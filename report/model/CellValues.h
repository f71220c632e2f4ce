// The cell values of a stored report's cell tables (bbInfo5, bbInfo6)
// gathered from their rows in the order the engine keeps them, a slot for
// each value: a cell's parts, or its child value. A value too long for one
// row lies in several, each with fewer characters than the one before:
// they are joined longest first.
//
// A load gathers about a million values: they are kept in blocks that
// never move, so that each is copied once, and the cell texts made of them
// share one block per row of the grid (SharedTextBlock), so that the grid's
// texts cost an allocation per row rather than one per cell.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

class CellValues
{
public:
    explicit CellValues(qsizetype count);

    void Add(qsizetype slot, QStringView piece);
    // Joins the values that lie in several rows.
    void JoinPieces();
    // The value, whole once the pieces are joined; empty where no row was.
    QStringView Value(qsizetype slot) const;

    // The texts of a grid of `columns` columns whose cells have `perCell`
    // slots each: a cell's values joined by `separator`, or `empty` when
    // every value of the cell is empty.
    QStringList Texts(int columns, int perCell, QChar separator, const QString &empty) const;

private:
    struct Span
    {
        qint32 block;
        qint32 from;
        qint32 size;
    };

    // Where `n` more characters go, in the last block or a new one.
    Span Place(qsizetype n);
    bool CellIsEmpty(qsizetype firstSlot, int perCell) const;

    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    qsizetype m_lastCapacity = 0;
    qsizetype m_lastUsed = 0;
    QList<Span> m_spans;
    QHash<qsizetype, QStringList> m_pieces;
};
