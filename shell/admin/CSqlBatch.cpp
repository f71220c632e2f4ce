#include "CSqlBatch.h"

#include "core/MessageBox.h"
#include "db/SqlHelpers.h"
#include "sql/SqlTokenizer.h"
#include "util/WorkPulse.h"

namespace {

using Tokens = QList<SqlToken>;

bool IsSeparator(const Tokens &tokens, qsizetype i)
{
    return i >= tokens.size() || tokens[i].isSymbol(u';');
}

// The transaction word that the statement starting at `first` begins with.
QString ControlWord(const Tokens &tokens, qsizetype first)
{
    static const char *const alone[] = {"BEGIN", "COMMIT", "END", "ROLLBACK", "ABORT", "SAVEPOINT", "RELEASE"};
    const SqlToken &word = tokens[first];
    for (const char *control : alone) {
        if (word.isWord(control))
            return QString::fromLatin1(control);
    }
    const qsizetype next = SqlTokenizer::nextSignificant(tokens, first);
    if ((word.isWord("START") || word.isWord("PREPARE")) && next < tokens.size() && tokens[next].isWord("TRANSACTION"))
        return word.text.toUpper();
    return {};
}

// The index of the separator that ends the statement starting at `first`
// (tokens.size() at the end). A CREATE statement with a BEGIN ... END body
// ends after the END that follows the body's last separator.
qsizetype EndOfStatement(const Tokens &tokens, qsizetype first)
{
    const bool create = tokens[first].isWord("CREATE");
    bool inBody = false;
    qsizetype previous = first;
    for (qsizetype i = SqlTokenizer::nextSignificant(tokens, first); i < tokens.size();
         previous = i, i = SqlTokenizer::nextSignificant(tokens, i)) {
        if (create && !inBody && tokens[i].isWord("BEGIN"))
            inBody = true;
        else if (inBody && tokens[i].isWord("END") && tokens[previous].isSymbol(u';'))
            inBody = false;
        else if (!inBody && IsSeparator(tokens, i))
            return i;
    }
    return tokens.size();
}

// A statement of the batch: its tokens from the first that is neither
// space nor comment up to the separator that ends it.
struct Span
{
    qsizetype first;
    qsizetype end;
};

// The statements of the batch as the engines count them: a separator with
// nothing before it ends none.
QList<Span> Statements(const Tokens &tokens)
{
    QList<Span> found;
    qsizetype first = SqlTokenizer::nextSignificant(tokens, -1);
    while (first < tokens.size()) {
        if (!IsSeparator(tokens, first)) {
            found.append({first, EndOfStatement(tokens, first)});
            first = found.last().end;
        }
        first = SqlTokenizer::nextSignificant(tokens, first);
    }
    return found;
}

// The statement of the batch at `place` as the operator typed it; the
// whole batch when the engine could not tell which one it was.
QString StatementAt(const QString &sql, qsizetype place)
{
    const Tokens tokens = SqlTokenizer::tokenize(sql);
    const QList<Span> statements = Statements(tokens);
    if (place < 0 || place >= statements.size())
        return sql;
    const Span &statement = statements[place];
    return SqlTokenizer::join(tokens.mid(statement.first, statement.end - statement.first)).trimmed();
}

} // namespace

CSqlBatch::CSqlBatch(CDatabase *db) : m_db(db)
{
}

CSqlBatch::~CSqlBatch()
{
    Rollback();
}

bool CSqlBatch::Begin()
{
    if (!m_batch.OpenConfined(*m_db)) {
        if (!ShowConnectionFailure(m_db->engine()))
            ShowMessage(QStringLiteral("无法为SQL语言数据维护建立只处理当前年度数据库的连接！\n错误原因：")
                            + m_batch.GetLastError(),
                        MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (m_batch.BeginTrans())
        return true;
    ShowSqlError(m_batch.engine(), QString());
    m_batch.Close();
    return false;
}

QString CSqlBatch::TransactionControl(const QString &sql)
{
    const Tokens tokens = SqlTokenizer::tokenize(sql);
    for (const Span &statement : Statements(tokens)) {
        const QString word = ControlWord(tokens, statement.first);
        if (!word.isEmpty())
            return word;
    }
    return {};
}

bool CSqlBatch::Run(const QString &sql, int &count)
{
    count = 0;
    const QString control = TransactionControl(sql);
    if (!control.isEmpty()) {
        ShowMessage(QStringLiteral("SQL语句中不能含有事务控制语句“%1”！").arg(control), MsgButtons::Ok, MsgIcon::Stop);
        Rollback();
        return false;
    }
    WorkPulse::pulse();
    SqlEngine *engine = m_batch.engine();
    if (engine && engine->exec(sql)) {
        count = int(engine->changes());
        return true;
    }
    // The refused statement as typed, and the engine's reason in one line.
    if (engine && engine->lastFailure() == SqlFailure::Denied)
        ShowMessage(QStringLiteral("SQL语言数据维护只能查询和修改当前年度数据库中的数据，下列SQL语句被拒绝：\n")
                        + StatementAt(sql, engine->failedStatement()) + QStringLiteral("\n\n被拒绝的操作：")
                        + engine->lastError().section(u'\n', 0, 0).trimmed(),
                    MsgButtons::Ok, MsgIcon::Stop);
    else
        ShowSqlError(engine, sql);
    Rollback();
    return false;
}

bool CSqlBatch::Commit()
{
    const bool committed = m_batch.CommitTrans();
    if (!committed)
        ShowSqlError(m_batch.engine(), QString());
    Rollback();
    return committed;
}

void CSqlBatch::Rollback()
{
    SqlEngine *engine = m_batch.engine();
    if (engine && engine->inTransaction())
        m_batch.Rollback();
    m_batch.Close();
}

