// The rows of a form document: blank rows, resizing and shifting, cell
// access and the display form of number columns. Resizing, shifting and
// writing a cell are undo steps.
#include "CTqDoc.h"

#include "CFormEditStep.h"
#include "CFormRowsStep.h"

#include "util/AsciiChar.h"
#include "util/NumberText.h"

#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The most digits a text keeps when read as a number and written again.
constexpr qsizetype kExactDigits = 15;

// The most decimals a number is written again with as it reads: RoundTo's
// bias of 1e-10 shows from the tenth decimal on.
constexpr int kUnbiasedDecimals = 9;

// Whether a cell is a plain number that the number column shows without
// reading it: an optional "-", digits, optionally a point and digits, with
// at most `decimals` decimals once trailing zeros are dropped. A cell
// already in the display form is left as it is when its digits can be read
// back exactly. Any other plain number is written in that form in place
// when reading it and writing it again with the column's decimals is exact
// (few enough digits with all those decimals): leading zeros of the whole
// part, trailing zeros of the decimals and a bare point go, and a zero
// becomes an empty cell. Any other text is left as it is and goes through
// its number.
bool showPlainNumber(QString &text, int decimals)
{
    if (text.isEmpty())
        return true;
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    const QChar *whole = begin + (*begin == QLatin1Char('-') ? 1 : 0);
    const QChar *significant = whole;
    while (significant != end && *significant == QLatin1Char('0'))
        ++significant;
    const QChar *point = significant;
    while (point != end && IsAsciiDigit(*point))
        ++point;
    if (point == whole || (point != end && *point != QLatin1Char('.')))
        return false;
    // Just after the last decimal that is not zero.
    const QChar *last = point;
    for (const QChar *p = point == end ? end : point + 1; p != end; ++p) {
        if (!IsAsciiDigit(*p))
            return false;
        if (*p != QLatin1Char('0'))
            last = p + 1;
    }
    const qsizetype fraction = last == point ? 0 : last - point - 1;
    if (fraction > decimals)
        return false;
    if (significant == point && fraction == 0) {
        text.clear();
        return true;
    }
    const qsizetype wholeDigits = qMax<qsizetype>(point - significant, 1);
    const qsizetype wholeAt = whole - begin;
    const qsizetype kept = (fraction == 0 ? point : last) - begin;
    const qsizetype zeros = (significant == point ? point - 1 : significant) - whole;
    if (kept == text.size() && zeros == 0)
        return wholeDigits + fraction <= kExactDigits;
    if (decimals > kUnbiasedDecimals || wholeDigits + decimals > kExactDigits)
        return false;
    text.truncate(kept);
    text.remove(wholeAt, zeros);
    return true;
}

} // namespace

int CTqDoc::MakeBlankRow(QStringList &row, QString &flags) const
{
    row = QStringList(m_nShownCount + m_nHiddenCount, QString());
    flags = QString(m_nShownCount, QLatin1Char('0'));
    return m_nShownCount;
}

bool CTqDoc::IsBlankRow(const QStringList &row)
{
    return std::all_of(row.begin(), row.end(), [](const QString &cell) { return cell.isEmpty(); });
}

void CTqDoc::AppendBlankRow()
{
    QStringList row;
    QString flags;
    MakeBlankRow(row, flags);
    m_rows.append(row);
    m_rowFlags.append(flags);
}

void CTqDoc::BlankRows(qsizetype count, QList<QStringList> &rows, QStringList &flags) const
{
    QStringList row;
    QString rowFlags;
    MakeBlankRow(row, rowFlags);
    rows = QList<QStringList>(count, row);
    flags = QStringList(count, rowFlags);
}

void CTqDoc::PushRowsStep(CFormRowsStep *step)
{
    if (step->IsEmpty())
        delete step;
    else
        undoStack()->push(step);
}

void CTqDoc::ResizeRows(int change)
{
    const qsizetype size = m_rows.size();
    const qsizetype removed = change > 0 ? 0 : qMin<qsizetype>(-qint64(change), size);
    const qsizetype kept = size - removed;
    QList<QStringList> blanks;
    QStringList flags;
    BlankRows(change > 0 ? change : kept == 0 ? 1 : 0, blanks, flags);
    auto *step = new CFormRowsStep(*this);
    step->AddSplice(kept, removed, blanks, flags);
    PushRowsStep(step);
}

bool CTqDoc::ShiftRows(int end, int position, int count)
{
    const qsizetype size = m_rows.size();
    const qsizetype first = qsizetype(position) + 1;
    const qsizetype moved = qAbs(qsizetype(count));
    // Inserting before removing: the end is counted after the insertion,
    // removing first: after the removal.
    const bool fits = count < 0 ? first >= 0 && first <= size && end - moved >= 0 && end <= size + moved
                                : first >= 0 && first + moved <= size && end >= 0 && end <= size - moved;
    if (!fits)
        return false;
    QList<QStringList> blanks;
    QStringList flags;
    BlankRows(moved, blanks, flags);
    auto *step = new CFormRowsStep(*this);
    if (count < 0) {
        step->AddSplice(first, 0, blanks, flags);
        step->AddSplice(end - moved, moved, {}, {});
    } else {
        step->AddSplice(first, moved, {}, {});
        step->AddSplice(end, 0, blanks, flags);
    }
    PushRowsStep(step);
    return true;
}

const QString *CTqDoc::CellAt(int row, int column, const QString &area) const
{
    if (row < 0 || column < 0)
        return nullptr;
    if (area == QLatin1String("TEXT")) {
        if (row >= m_rows.size() || column >= m_rows[row].size())
            return nullptr;
        return &m_rows[row][column];
    }
    const QList<NoteRow> *notes = nullptr;
    if (area == QLatin1String("HEAD"))
        notes = &m_headNotes;
    else if (area == QLatin1String("FOOT") || area == QLatin1String("TAIL"))
        notes = &m_tailNotes;
    if (!notes || row >= notes->size() || column >= (*notes)[row].texts.size())
        return nullptr;
    return &(*notes)[row].texts[column];
}

bool CTqDoc::GetCell(int row, int column, const QString &area, QString &text, QString &valueType, int &width,
                     int &decimals) const
{
    const QString *cell = CellAt(row, column, area);
    if (!cell)
        return false;
    text = *cell;
    valueType = QStringLiteral("STRING");
    width = 0;
    decimals = 0;
    if (area == QLatin1String("TEXT")) {
        if (column < m_nShownCount) {
            const ColumnFacts &facts = m_columnFacts[m_shownColumns[column]];
            valueType = facts.valueType;
            width = facts.editWidth;
            decimals = facts.maxDecimals;
        }
    } else {
        const NoteRow &notes = (area == QLatin1String("HEAD") ? m_headNotes : m_tailNotes)[row];
        width = m_form.m_headNotes[notes.notes[column]].nColPecent / 100;
    }
    return true;
}

// Through the lists' own non-const access, so that a row or note list that
// shares its data with another (blank rows are copies of one) is detached
// before its cell is written.
QString *CTqDoc::CellAt(int row, int column, const QString &area)
{
    if (!std::as_const(*this).CellAt(row, column, area))
        return nullptr;
    if (area == QLatin1String("TEXT"))
        return &m_rows[row][column];
    QList<NoteRow> &notes = area == QLatin1String("HEAD") ? m_headNotes : m_tailNotes;
    return &notes[row].texts[column];
}

bool CTqDoc::SetCell(int row, int column, const QString &area, const QString &text, int caret)
{
    const QString *cell = CellAt(row, column, area);
    if (!cell)
        return false;
    if (*cell != text)
        undoStack()->push(new CFormEditStep(*this, row, column, area, text, caret));
    return true;
}

void CTqDoc::AnnounceChange(const FormChange &change)
{
    Q_EMIT formChanged(change);
}

// Numbers are shown scaled by 10 to the power S, rounded to the column's
// most decimals, without trailing zeros or thousands separators, and a
// value that rounds to zero as an empty cell. A plain number that needs no
// rounding is written so in place, without reading it as a number, so that
// a form of many rows opens at the pace its rows are read.
void CTqDoc::FormatNumberColumns()
{
    struct NumberColumn
    {
        int shown;
        int scale;
        int decimals;
        double factor;
    };
    QList<NumberColumn> columns;
    for (int shown = 0; shown < m_nShownCount; ++shown) {
        const ColumnFacts &facts = m_columnFacts[m_shownColumns[shown]];
        if (facts.valueType.startsWith(QLatin1String("NUMBER")))
            columns.append({shown, facts.scale, facts.maxDecimals, std::pow(10.0, qAbs(facts.scale))});
    }
    // Row by row: each row's cells are read once.
    for (QStringList &row : m_rows) {
        for (const NumberColumn &column : std::as_const(columns)) {
            if (column.shown >= row.size())
                continue;
            QString &cell = row[column.shown];
            if (column.scale == 0 && showPlainNumber(cell, column.decimals))
                continue;
            double value = StrToDouble(cell.remove(QLatin1Char(',')).trimmed());
            value = column.scale < 0 ? value / column.factor : value * column.factor;
            cell = FormatNumber(value, 0, 0, column.decimals).remove(QLatin1Char(','));
        }
    }
}
