/*
 * Counts the reads reported through the fault hook and makes the chosen one fail. Without a holder
 * reading() answers FailStep; with one it takes the exclusive lock just before the read, and
 * waiting() then notes the failure and releases the lock. m_taking is set around the holder's own
 * statements, so that the hooks let them through.
 */
#include "FailedRead.h"

#include <gtest/gtest.h>

FailedRead::FailedRead(const TestDataSource &source, const SqlEngine *victim, const QString &database, int n)
    : FailedRead(source, victim, database, QString(), n)
{
}

FailedRead::FailedRead(const TestDataSource &source, const SqlEngine *victim, const QString &database,
                       const QString &text, int n)
    : m_source(source.source()), m_victim(victim), m_n(n), m_text(text)
{
    // Connected before the hooks go in, so that its opening is not reported here. A null holder is
    // what makes reading() answer FailStep.
    if (!TestDataSource::usesPostgres())
        m_holder = source.connect(database);
    FaultHook::install(this);
    SqlLockWait::install(this);
}

FailedRead::~FailedRead()
{
    SqlLockWait::install(nullptr);
    FaultHook::install(nullptr);
    LetGo();
}

QString FailedRead::Notice()
{
    return TestDataSource::usesPostgres() ? QStringLiteral("执行下列SQL语句时出错！")
                                          : QStringLiteral("数据库正被其他工作站使用，请稍后再试！");
}

FaultHook::Answer FailedRead::reached(const char *)
{
    // The failed read is over once the connection goes on.
    if (!m_taking)
        LetGo();
    return TakeStep;
}

void FailedRead::EachFailing(const TestDataSource &source, const SqlEngine *victim, const QString &database,
                             const std::function<void()> &action, const std::function<void(int, bool)> &after)
{
    int reads = 0;
    {
        const FailedRead counted(source, victim, database, 0);
        action();
        reads = counted.Reads();
    }
    // A failed ASSERT_GT returns from this function, so `after` is then not called.
    ASSERT_GT(reads, 0);
    for (int n = 1; n <= reads; ++n) {
        bool failed = false;
        {
            const FailedRead read(source, victim, database, n);
            action();
            failed = read.Failed();
        }
        // Outside the block the hooks are gone and the hold is released, so reads made by `after`
        // are neither counted nor failed.
        after(n, failed);
    }
}

bool FailedRead::IsVictim(const void *connection) const
{
    if (m_victim)
        return connection == m_victim;
    // The engines report themselves; the local parameter file and the
    // holder are no connections to the source.
    const auto *engine = static_cast<const SqlEngine *>(connection);
    return engine != m_holder.get() && engine->kind() == m_source.kind && engine->dataSource().location == m_source.location;
}

bool FailedRead::IsTheRead(const QString &sql)
{
    ++m_reads;
    if (m_made)
        return false;
    // An empty text is contained in every statement, so the constructor without one matches each
    // read.
    if (sql.contains(m_text, Qt::CaseInsensitive))
        ++m_matches;
    // With an empty text and n 0, the first read gives 1 == 0 and no later one matches either.
    // With n 2 the second match sets m_made, and later reads only raise m_reads.
    m_made = m_matches == m_n;
    return m_made;
}

FaultHook::Answer FailedRead::reading(const void *connection, const QString &sql)
{
    if (m_taking)
        return TakeStep;
    LetGo();
    if (!IsVictim(connection))
        return TakeStep;
    m_list.append({static_cast<const SqlEngine *>(connection)->currentDatabase(), sql});
    if (!IsTheRead(sql))
        return TakeStep;
    m_sql = sql;
    if (!m_holder) {
        m_failed = true;
        return FailStep;
    }
    m_taking = true;
    // If the lock is refused, m_holding stays false: waiting() records no failure and there is
    // nothing to roll back.
    m_holding = m_holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    m_taking = false;
    return TakeStep;
}

bool FailedRead::waiting(std::chrono::milliseconds)
{
    // The holder's own wait for a file that the connection keeps.
    if (m_taking)
        return false;
    m_failed = m_failed || m_holding;
    LetGo();
    return false;
}

void FailedRead::LetGo()
{
    // The flag is cleared as it is tested, so repeated calls roll back once for each hold.
    if (!std::exchange(m_holding, false))
        return;
    m_taking = true;
    EXPECT_TRUE(m_holder->rollback()) << m_holder->lastError().toStdString();
    m_taking = false;
}
