// Inserts many rows into one table with bound values, several rows to a
// statement, so that a whole table goes in at the speed of the engine and
// no value ever becomes statement text.
//
// Rows are given whole (Add) or value by value (AddInteger, AddReal,
// AddText, then EndRow); the values of the rows gathered are kept in one
// buffer and bound to a statement prepared once for a full batch, whenever
// a batch is full. The table and column names go into the statement as
// given: the caller takes them from the catalogue. Failures return false
// and show nothing (lastError()). One thread; the connection must outlive
// the object and keep its current database while the object lives.
//
// A text its column cannot keep whole (TextColumnCheck) fails its row,
// unless the insert is given a TextCuts: then the text goes in made to fit
// and is noted there (data read back from an archive).
#pragma once

#include "sql/SqlEngine.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class CDatabase;
class TextCuts;

class BatchInsert
{
public:
    // `catalogue`: the table's columns as the catalogue gave them, when the
    // caller has them already; else they are asked for.
    BatchInsert(CDatabase *db, const QString &table, const QStringList &columns, TextCuts *cuts = nullptr,
                const QList<SqlColumn> *catalogue = nullptr);
    ~BatchInsert();

    // One row's values, one per column in order; a statement runs whenever
    // enough rows are gathered.
    bool Add(const QVariantList &row);
    // The values of a row one by one, in column order; EndRow() closes the
    // row and runs a statement when enough rows are gathered.
    void AddInteger(qint64 value);
    void AddReal(double value);
    void AddText(QByteArrayView utf8);
    bool EndRow();
    // Inserts the rows still gathered.
    bool Finish();

    // The statement of one row, with its marks, for messages.
    QString Statement() const { return StatementFor(1); }
    QString lastError() const { return m_lastError; }
    // Why a text was refused before it went in (TextColumnCheck); empty
    // when none was.
    QString Refusal() const { return m_refusal; }
    // Tells the operator why the rows did not go in: a refused text in
    // words, any other failure in the statement box.
    void ShowFailure() const;

private:
    // A value gathered: a number, or the place of its bytes in m_bytes.
    struct Value
    {
        SqlStatement::ValueKind kind;
        qint64 integer;
        double real;
        qsizetype at;
        qsizetype size;
    };

    QString StatementFor(int rows) const;
    void AddBytes(SqlStatement::ValueKind kind, QByteArrayView bytes);
    // The statement for a batch of that many rows, prepared on first use;
    // null with lastError() when it cannot be prepared.
    SqlStatement *PreparedFor(int rows);
    void BindGathered(SqlStatement *statement) const;
    bool Flush();

    CDatabase *m_db;
    QString m_table;
    QStringList m_columns;
    // The declared width of each column (0: none).
    std::vector<int> m_widths;
    TextCuts *m_cuts;
    QString m_refusal;
    QString m_head;
    QString m_rowMarks;
    int m_batch;
    int m_rows = 0;
    std::unique_ptr<SqlStatement> m_full;
    std::unique_ptr<SqlStatement> m_last; // for the rows of a batch that was not full
    int m_lastRows = 0;
    std::vector<Value> m_values;
    QByteArray m_bytes;
    QString m_lastError;
};
