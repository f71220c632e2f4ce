// The year database that one connection cannot read, as a workstation
// meets it on the engine under test: on SQLite another workstation holds
// the whole file (as while it commits a large write) for as long as the
// object lives, and the connection's wait for it gives up at once; on
// PostgreSQL the server ended the connection's session (DatabaseOutage).
#pragma once

#include "DatabaseOutage.h"
#include "YearDatabaseFixture.h"

#include <gtest/gtest.h>

#include <memory>

class UnreadableYear
{
public:
    UnreadableYear(const TestDataSource &source, SqlEngine *victim) : m_outage(source, victim, kYear)
    {
        if (TestDataSource::usesPostgres()) {
            m_outage.Start();
            return;
        }
        m_holder = source.connect(kYear);
        EXPECT_TRUE(m_holder->exec(QStringLiteral("BEGIN EXCLUSIVE"))) << m_holder->lastError().toStdString();
    }
    ~UnreadableYear()
    {
        if (m_holder) {
            EXPECT_TRUE(m_holder->rollback()) << m_holder->lastError().toStdString();
        }
    }
    UnreadableYear(const UnreadableYear &) = delete;
    UnreadableYear &operator=(const UnreadableYear &) = delete;

private:
    DatabaseOutage m_outage;
    std::unique_ptr<SqlEngine> m_holder;
};
