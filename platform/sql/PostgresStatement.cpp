/*
 * Turns one SQL text and its bound values into libpq send calls. Binding fills parallel arrays,
 * one slot for each mark, and queue() passes those arrays on: with the server-side name once
 * setName() gave one, otherwise with the whole text. Sending only queues, so exec() hands the
 * statement to the engine, which collects the answer. Database and session are noted at
 * construction for later checks.
 */
#include "PostgresStatement.h"

#include "PostgresEngine.h"
#include "SqlTokenizer.h"
#include "SqlValueText.h"

#include <libpq-fe.h>

namespace {

const Oid kBinaryParameterOid = 17;

// `a LIKE ?` gives true; `a LIKE 'x%'` and `a LIKE (?)` give false, since only the token right
// after the word counts.
bool matchesBoundPattern(const QString &sql)
{
    if (!sql.contains(QLatin1String("like"), Qt::CaseInsensitive))
        return false;
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].isWord("LIKE") || tokens[i].isWord("ILIKE")) {
            const qsizetype pattern = SqlTokenizer::nextSignificant(tokens, i);
            if (pattern < tokens.size() && tokens[pattern].isSymbol(u'?'))
                return true;
        }
    }
    return false;
}

} // namespace

PostgresStatement::PostgresStatement(PostgresEngine *engine, const QString &sql)
    : PostgresStatement(engine, serverText(sql))
{
}

PostgresStatement::PostgresStatement(PostgresEngine *engine, ServerText text)
    : m_engine(engine), m_sql(std::move(text.sql)), m_planEach(text.planEach), m_database(engine->currentDatabase()),
      m_session(engine->session())
{
}

PostgresStatement::ServerText PostgresStatement::serverText(const QString &sql)
{
    // The pattern test needs the text as given, because it looks for the `?` that numbering
    // replaces.
    return {SqlTokenizer::numberParameters(sql).toUtf8(), matchesBoundPattern(sql)};
}

PostgresStatement::~PostgresStatement()
{
    // An empty name means there is nothing on the server to drop. A named statement calls its
    // engine here, so it must be destroyed first.
    if (!m_name.isEmpty())
        m_engine->forgetStatement(m_name, m_session);
}

bool PostgresStatement::queuePrepare(PGconn *conn, const QByteArray &name) const
{
    return PQsendPrepare(conn, name.constData(), m_sql.constData(), 0, nullptr) == 1;
}

QByteArray &PostgresStatement::value(int index, bool binary)
{
    // The arrays grow together and never shrink. Binding index 2 first makes three slots, and
    // marks 0 and 1 go as NULL until they are bound.
    const size_t needed = size_t(index) + 1;
    if (m_values.size() < needed) {
        m_data.resize(qsizetype(needed));
        m_values.resize(needed, nullptr);
        m_lengths.resize(needed, 0);
        m_formats.resize(needed, 0);
        // 0: the server takes the type the statement gives the mark.
        m_types.resize(needed, 0);
    }
    m_formats[index] = binary ? 1 : 0;
    m_types[index] = binary ? kBinaryParameterOid : 0;
    return m_data[index];
}

void PostgresStatement::bindNull(int index)
{
    value(index, false).clear();
    m_values[index] = nullptr;
}

void PostgresStatement::bindInteger(int index, qint64 number)
{
    QByteArray &data = value(index, false);
    data.setNum(number);
    // The pointer leads into the buffer in m_data, so it must be taken again after every change of
    // that buffer.
    m_values[index] = data.constData();
}

void PostgresStatement::bindReal(int index, double number)
{
    QByteArray &data = value(index, false);
    data = SqlValueText::fromReal(number).toUtf8();
    m_values[index] = data.constData();
}

void PostgresStatement::bindText(int index, QByteArrayView utf8)
{
    noteText(utf8);
    QByteArray &data = value(index, false);
    data = QByteArray(utf8.data(), utf8.size());
    m_values[index] = data.constData();
}

void PostgresStatement::bindBytes(int index, QByteArrayView bytes)
{
    QByteArray &data = value(index, true);
    data = QByteArray(bytes.data(), bytes.size());
    m_values[index] = data.constData();
    // Binary values need their length, as they may hold zero bytes; libpq ignores lengths for text
    // values, so the other binds leave this alone.
    m_lengths[index] = int(data.size());
}

bool PostgresStatement::queue(PGconn *conn) const
{
    if (!m_name.isEmpty())
        return PQsendQueryPrepared(conn, m_name.constData(), int(m_values.size()), m_values.data(), m_lengths.data(),
                                   m_formats.data(), 0)
               == 1;
    return PQsendQueryParams(conn, m_sql.constData(), int(m_values.size()), m_types.data(), m_values.data(),
                             m_lengths.data(), m_formats.data(), 0)
           == 1;
}

QByteArray PostgresStatement::key() const
{
    // An integer and then bytes bound add ";0;17", so the key is complete only after binding.
    QByteArray key = m_sql;
    for (unsigned int type : m_types)
        key += ';' + QByteArray::number(type);
    return key;
}

bool PostgresStatement::exec()
{
    // Names are compared, so a statement works again once its database is current again.
    if (m_engine->currentDatabase() != m_database)
        return fail(QStringLiteral("The statement's database is no longer the current one."));
    if (refusesText())
        return false;
    if (m_engine->execStatement(*this)) {
        succeed();
        return true;
    }
    return fail(m_engine->lastError());
}
