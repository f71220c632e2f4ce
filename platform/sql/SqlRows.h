// The rows of one select, read forward only.
//
// next() moves to the first row and then to each following one; it returns
// false at the end or on an error (then error() says which). Values convert
// as a user of the data expects: a text that holds a number reads as that
// number, a null reads as 0, 0.0 or an empty text.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <span>

// Where a row read in one call goes: result column columns[i] gives value
// i; the first integers.size() values are integers, the next reals.size()
// reals, the rest texts.
struct SqlRowTarget
{
    std::span<const int> columns;
    std::span<qint64> integers;
    std::span<double> reals;
    std::span<QString> texts;

    // Fills the values through an engine's own readers of a column.
    template <class Integer, class Real, class Text>
    void fill(const Integer &integer, const Real &real, const Text &text) const
    {
        const int *column = columns.data();
        for (qint64 &value : integers)
            value = integer(*column++);
        for (double &value : reals)
            value = real(*column++);
        for (QString &value : texts)
            value = text(*column++);
    }
};

// Where readPlainRow() puts the current row: result column columns[i]
// gives value i; the first integers.size() values are integers, the rest
// texts as plainText() points at them.
struct SqlPlainRowTarget
{
    std::span<const int> columns;
    std::span<qint64> integers;
    std::span<QByteArrayView> texts;

    // Fills the values through an engine's own readers of a column; false
    // at the first text that is no plain text.
    template <class Integer, class PlainText>
    bool fill(const Integer &integer, const PlainText &plainText) const
    {
        const int *column = columns.data();
        for (qint64 &value : integers)
            value = integer(*column++);
        for (QByteArrayView &text : texts) {
            if (!plainText(*column++, &text))
                return false;
        }
        return true;
    }
};

class SqlRows
{
public:
    virtual ~SqlRows() = default;

    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;

    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QString text(int column) const = 0;

    // Moves on as next() does and reads the values of the new row into
    // `target`, converted as integer(), real() and text() convert them:
    // the way for callers that read many rows of known columns. Every
    // column of the target must be a column of the result.
    virtual bool nextRow(const SqlRowTarget &target) = 0;
    // When text() of the column would be its value's UTF-8 bytes as they
    // stand (a text, an integer, an empty text for a null), points `utf8`
    // at those bytes, valid until the rows move on, and returns true: the
    // way for callers that look at many texts and keep few. False for a
    // value that text() converts otherwise; read that through text().
    virtual bool plainText(int column, QByteArrayView *utf8) const = 0;
    // Reads the current row into `target` in one call, the integers as
    // integer() reads them: the way for callers that look at a million rows
    // of numbers and texts and keep few of the texts. False when there is
    // no row or a text is no plain text (`target` then holds part of the
    // row): read that row through the other readers. Every column of the
    // target must be a column of the result.
    virtual bool readPlainRow(const SqlPlainRowTarget &target) const = 0;

    // Empty unless next() stopped on an error.
    QString error() const { return m_error; }

protected:
    void setError(const QString &error) { m_error = error; }

private:
    QString m_error;
};
