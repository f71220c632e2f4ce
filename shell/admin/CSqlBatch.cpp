#include "CSqlBatch.h"

#include "core/MessageBox.h"
#include "db/HandChangeMark.h"
#include "db/SqlHelpers.h"
#include "sql/SqlTokenizer.h"
#include "util/WorkPulse.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Tokens = QList<SqlToken>;

// How often the progress hears of a batch that runs.
constexpr int kStepMs = 20;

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

// A NUL in the text, where the engines would end it: PostgreSQL's server
// would run the statements before it alone, SQLite would read nothing
// after it. Named by its line and column, counted from 1; false when there
// is none.
bool RefusesNul(const QString &sql)
{
    const qsizetype nul = sql.indexOf(QChar(0));
    if (nul < 0)
        return false;
    const qsizetype lineStart = sql.lastIndexOf(u'\n', nul) + 1;
    ShowMessage(QStringLiteral("SQL语句第%1行第%2列含有空字符（NUL），不能执行！")
                    .arg(sql.left(nul).count(u'\n') + 1)
                    .arg(nul - lineStart + 1),
                MsgButtons::Ok, MsgIcon::Stop);
    return true;
}

void ShowTransactionControl(const QString &word)
{
    ShowMessage(QStringLiteral("SQL语句中不能含有事务控制语句“%1”！").arg(word), MsgButtons::Ok, MsgIcon::Stop);
}

// What the operator reads after "被拒绝的操作：": on PostgreSQL why the
// server refused, in Chinese, before its own line.
QString Refusal(const SqlEngine &engine)
{
    const QString line = engine.lastError().section(u'\n', 0, 0).trimmed();
    switch (engine.lastDenial()) {
    case SqlDenial::Permission:
        return QStringLiteral("没有权限（%1）").arg(line);
    case SqlDenial::OutsideTransaction:
        return QStringLiteral("不能在事务中执行（%1）").arg(line);
    default:
        return line;
    }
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
    for (const SqlTokenSpan &statement : SqlTokenizer::statements(tokens)) {
        const QString word = ControlWord(tokens, statement.first);
        if (!word.isEmpty())
            return word;
    }
    return {};
}

bool CSqlBatch::Run(const QString &sql, int &count, JobProgress &progress)
{
    count = 0;
    if (RefusesNul(sql)) {
        Rollback();
        return false;
    }
    SqlEngine *engine = m_batch.engine();
    // PostgreSQL's server would run them: they are found by its quoting
    // before the batch runs. SQLite's confined connection refuses them as
    // its parser reads them.
    const QString control = engine && engine->kind() == SqlEngineKind::Postgres ? TransactionControl(sql) : QString();
    if (!control.isEmpty()) {
        ShowTransactionControl(control);
        Rollback();
        return false;
    }
    WorkPulse::pulse();
    bool stopped = false;
    const bool ran = engine && RunStoppable(sql, progress, stopped);
    if (stopped) {
        Rollback();
        ShowMessage(QStringLiteral("SQL语句已停止执行，所做的修改已全部撤销！"), MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    if (ran) {
        count = int(engine->changes());
        return true;
    }
    ShowFailure(sql);
    Rollback();
    return false;
}

bool CSqlBatch::Counted() const
{
    const SqlEngine *engine = m_batch.engine();
    return !engine || engine->changesCounted();
}

bool CSqlBatch::RunStoppable(const QString &sql, JobProgress &progress, bool &stopped)
{
    SqlEngine *engine = m_batch.engine();
    const std::function<void()> stop = engine->stopper();
    bool ran = false;
    // The batch's connection is the worker's until it ends; this thread
    // only stops it.
    const std::unique_ptr<QThread> worker(QThread::create([&] { ran = engine->exec(sql); }));
    worker->start();
    while (!worker->wait(QDeadlineTimer(kStepMs))) {
        stopped = !progress.step() || stopped;
        // A stop between two statements may miss the next: it is sent
        // again until the run ends.
        if (stopped)
            stop();
    }
    return ran;
}

void CSqlBatch::ShowFailure(const QString &sql)
{
    SqlEngine *engine = m_batch.engine();
    if (!engine || engine->lastFailure() != SqlFailure::Denied) {
        ShowSqlError(engine, sql);
        return;
    }
    // The statement as typed, and the engine's reason in one line.
    const QString statement = engine->failedStatementText(sql);
    if (engine->lastDenial() == SqlDenial::TooLarge) {
        ShowMessage(QStringLiteral("下列SQL语句得出的数据超过了 %1 MiB，SQL语言数据维护不能处理，所做的修改已全部撤销：\n")
                            .arg(SqlEngine::kConfinedValueBytes >> 20)
                        + statement,
                    MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    if (engine->lastDenial() == SqlDenial::TransactionControl) {
        const qsizetype letters = std::find_if_not(statement.cbegin(), statement.cend(),
                                                   [](QChar c) { return c.isLetter(); })
                                  - statement.cbegin();
        ShowTransactionControl(statement.left(letters).toUpper());
        return;
    }
    ShowMessage(QStringLiteral("SQL语言数据维护只能查询和修改当前年度数据库中的数据，下列SQL语句被拒绝：\n") + statement
                    + QStringLiteral("\n\n被拒绝的操作：") + Refusal(*engine),
                MsgButtons::Ok, MsgIcon::Stop);
}

// A batch that wrote marks the year as changed by hand, in its own
// transaction: the windows that read rows before it do not take them for
// what is stored. Whether it wrote is the engine's to tell: a block or a
// function writes rows that no count shows.
bool CSqlBatch::Commit()
{
    SqlEngine *engine = m_batch.engine();
    bool wrote = false;
    if (!engine || !engine->transactionWrote(&wrote)) {
        ShowSqlError(engine, QString());
        Rollback();
        return false;
    }
    if (wrote && !HandChangeMark::Move(&m_batch)) {
        Rollback();
        return false;
    }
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
