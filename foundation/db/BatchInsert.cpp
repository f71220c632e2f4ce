/*
 * Gathers rows as typed values and sends them to the database as multi-row inserts with one mark
 * per value. Numbers lie in m_values itself, while texts and byte strings go end to end into
 * m_bytes. EndRow() counts the rows and runs Flush() once m_batch of them are there; Finish()
 * sends the shorter rest, which would otherwise be lost. Callers must give exactly one value per
 * column, since position alone decides the column and the mark of a value.
 */
#include "BatchInsert.h"

#include "CDatabase.h"
#include "SqlHelpers.h"
#include "TextColumnCheck.h"
#include "TextCuts.h"
#include "core/MessageBox.h"
#include "util/WorkPulse.h"

namespace {

// Bound values per statement: well below what either engine takes.
constexpr int kValuesPerStatement = 2000;

} // namespace

// Thirty columns give 2000 / 30 = 66 rows to a statement; more than 2000 columns still give one
// row. Widths are looked up by lower-case column name, and a column not found gets 0.
BatchInsert::BatchInsert(CDatabase *db, const QString &table, const QStringList &columns, TextCuts *cuts,
                         const QList<SqlColumn> *catalogue)
    : m_db(db),
      m_table(table),
      m_columns(columns),
      m_cuts(cuts),
      m_head(QStringLiteral("Insert Into %1(%2) Values").arg(table, columns.join(u','))),
      m_batch(qMax(1, kValuesPerStatement / int(qMax<qsizetype>(1, columns.size()))))
{
    QHash<QString, int> widths;
    if (catalogue)
        widths = SqlEngine::textWidths(*catalogue);
    else if (db && db->engine())
        widths = db->engine()->textWidths(table);
    for (const QString &column : columns)
        m_widths.push_back(widths.value(column.toLower()));
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    m_rowMarks = u'(' + marks.join(u',') + u')';
    m_values.reserve(size_t(m_batch) * size_t(columns.size()));
}

BatchInsert::~BatchInsert() = default;

// Two rows of three columns give "Insert Into T(a,b,c) Values(?,?,?),(?,?,?)".
QString BatchInsert::StatementFor(int rows) const
{
    QString sql = m_head;
    sql.reserve(m_head.size() + rows * (m_rowMarks.size() + 1));
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            sql += u',';
        sql += m_rowMarks;
    }
    return sql;
}

bool BatchInsert::Add(const QVariantList &row)
{
    for (const QVariant &value : row) {
        switch (SqlStatement::kindOf(value)) {
        case SqlStatement::ValueKind::Null:
            // A null takes an entry too, so that the values after it keep their columns.
            m_values.push_back({SqlStatement::ValueKind::Null, 0, 0.0, 0, 0});
            break;
        case SqlStatement::ValueKind::Integer:
            AddInteger(value.toLongLong());
            break;
        case SqlStatement::ValueKind::Real:
            AddReal(value.toDouble());
            break;
        case SqlStatement::ValueKind::Bytes:
            AddBytes(SqlStatement::ValueKind::Bytes, value.toByteArray());
            break;
        case SqlStatement::ValueKind::Text:
            AddText(value.toString().toUtf8());
            break;
        }
    }
    return EndRow();
}

void BatchInsert::AddInteger(qint64 value)
{
    m_values.push_back({SqlStatement::ValueKind::Integer, value, 0.0, 0, 0});
}

void BatchInsert::AddReal(double value)
{
    m_values.push_back({SqlStatement::ValueKind::Real, 0, value, 0, 0});
}

void BatchInsert::AddText(QByteArrayView utf8)
{
    // With 5 columns and 12 values gathered, 12 % 5 = 2 is the index of the third column, in the
    // row being filled.
    const size_t at = m_widths.empty() ? 0 : m_values.size() % m_widths.size();
    if (m_widths.empty() || TextColumnCheck::Fits(utf8, m_widths[at])) {
        AddBytes(SqlStatement::ValueKind::Text, utf8);
        return;
    }
    const QString text = QString::fromUtf8(utf8);
    const QString &column = m_columns[qsizetype(at)];
    if (m_cuts) {
        AddBytes(SqlStatement::ValueKind::Text, m_cuts->Fit(text, m_table, column, m_widths[at]).toUtf8());
        return;
    }
    // The first refusal is the one kept. EndRow() reports it, and as it is never cleared, every
    // later row fails as well.
    if (m_refusal.isEmpty())
        m_refusal = TextColumnCheck::Refusal(text, m_table, column, m_widths[at]);
    // Added although refused, so that the next value of the row is still matched to its own
    // column.
    AddBytes(SqlStatement::ValueKind::Text, utf8);
}

void BatchInsert::AddBytes(SqlStatement::ValueKind kind, QByteArrayView bytes)
{
    // An offset is kept rather than a pointer, since m_bytes may move when it grows.
    m_values.push_back({kind, 0, 0.0, m_bytes.size(), bytes.size()});
    m_bytes.append(bytes);
}

bool BatchInsert::EndRow()
{
    WorkPulse::pulse();
    if (!m_refusal.isEmpty()) {
        m_lastError = m_refusal;
        return false;
    }
    ++m_rows;
    return m_rows < m_batch || Flush();
}

bool BatchInsert::Finish()
{
    return m_rows == 0 || Flush();
}

SqlStatement *BatchInsert::PreparedFor(int rows)
{
    SqlEngine *engine = m_db->engine();
    if (!engine) {
        m_lastError = QStringLiteral("The database is not open.");
        return nullptr;
    }
    // The statement of a full batch serves every batch but the last.
    std::unique_ptr<SqlStatement> &statement = rows == m_batch ? m_full : m_last;
    // The marks are written out, so a statement fits one number of rows only. With 66 rows to a
    // batch, 150 rows run m_full twice and then m_last, prepared for 18.
    if (rows != m_batch && rows != m_lastRows)
        m_last.reset();
    if (!statement)
        statement = engine->prepare(StatementFor(rows));
    if (rows != m_batch)
        m_lastRows = rows;
    if (!statement)
        m_lastError = engine->lastError();
    return statement.get();
}

void BatchInsert::BindGathered(SqlStatement *statement) const
{
    // Rows lie one after another in m_values, as their marks do in the statement, so the running
    // index is also the index of the mark, from 0.
    for (size_t i = 0; i < m_values.size(); ++i) {
        const Value &v = m_values[i];
        switch (v.kind) {
        case SqlStatement::ValueKind::Null:
            statement->bindNull(int(i));
            break;
        case SqlStatement::ValueKind::Integer:
            statement->bindInteger(int(i), v.integer);
            break;
        case SqlStatement::ValueKind::Real:
            statement->bindReal(int(i), v.real);
            break;
        case SqlStatement::ValueKind::Bytes:
            statement->bindBytes(int(i), QByteArrayView(m_bytes).sliced(v.at, v.size));
            break;
        case SqlStatement::ValueKind::Text:
            statement->bindText(int(i), QByteArrayView(m_bytes).sliced(v.at, v.size));
            break;
        }
    }
}

// The gathered rows are dropped on failure too. Callers must stop at the first false, because
// Finish() with nothing gathered returns true.
bool BatchInsert::Flush()
{
    SqlStatement *statement = PreparedFor(m_rows);
    if (statement)
        BindGathered(statement);
    m_rows = 0;
    m_values.clear();
    m_bytes.resize(0);
    if (!statement)
        return false;
    if (statement->exec())
        return true;
    m_lastError = statement->error();
    return false;
}

void BatchInsert::ShowFailure() const
{
    if (m_refusal.isEmpty())
        ShowSqlError(m_db ? m_db->engine() : nullptr, Statement(), m_lastError);
    else
        ShowMessage(m_refusal, MsgButtons::Ok, MsgIcon::Stop);
}
