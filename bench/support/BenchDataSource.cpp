/*
 * Prepares the benchmarks' data source from the environment and supplies year databases in it. The
 * constructor picks the folder and the engine and saves the source; ProvideYear then keeps a year
 * whose UserInfo count fits, or has it dropped and built anew. The check and the build each open
 * their own CDatabase on master and change to the year from there.
 */
#include "BenchDataSource.h"

#include "data/ElectricityDataGenerator.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "shell/frame/CTqApp.h"
#include "store/DataSourceList.h"

#include <QDir>
#include <QRegularExpression>

BenchDataSource::BenchDataSource()
{
    m_folder = qEnvironmentVariable("TQ_BENCH_DATA");
    if (m_folder.isEmpty()) {
        m_temporary = std::make_unique<QTemporaryDir>();
        m_folder = m_temporary->path();
    }
    QDir().mkpath(m_folder);
    qputenv("TQ_PROGRAM_FOLDER", m_folder.toUtf8());
    const QString server = qEnvironmentVariable("TQ_BENCH_PG");
    if (server.isEmpty()) {
        m_source = {SqlEngineKind::SqliteFolder, QDir(m_folder).filePath(QStringLiteral("data")), {}, {}};
        QDir().mkpath(m_source.location);
    } else {
        m_source = {SqlEngineKind::Postgres, server, {}, {}};
    }
    m_ok = DataSourceList::save(DataSourceList::defaultName(), m_source);
    if (!m_ok)
        m_lastError = QStringLiteral("the data source was not entered");
}

QString BenchDataSource::user() const
{
    if (!usesPostgres())
        return QStringLiteral("sa");
    // The name must stand at the start or after white space: "host=db user=bench" gives bench,
    // while "dbuser=x" does not match and leaves postgres.
    static const QRegularExpression given(QStringLiteral("(^|\\s)user=(\\S+)"));
    const QRegularExpressionMatch match = given.match(m_source.location);
    return match.hasMatch() ? match.captured(2) : QStringLiteral("postgres");
}

int BenchDataSource::EnvNumber(const char *name, int fallback)
{
    // A variable that is unset or no whole number leaves ok false and gives the fallback; a 0 that
    // was really set is kept.
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

bool BenchDataSource::ProvideYear(const QString &name, int customers)
{
    return HoldsCustomers(name, customers) || MakeYear(name, customers);
}

bool BenchDataSource::HoldsCustomers(const QString &name, int customers)
{
    // Any failure here counts as not holding the year, so ProvideYear goes on to MakeYear, which
    // sets the error text.
    CDatabase db;
    if (!db.Open(m_source, QStringLiteral("master")) || !db.engine()->databaseExists(name)
        || !db.engine()->useDatabase(name) || !db.engine()->tableExists(QStringLiteral("UserInfo")))
        return false;
    auto rows = db.engine()->query(QStringLiteral("Select Count(*) From UserInfo"));
    return rows && rows->next() && rows->integer(0) == customers;
}

bool BenchDataSource::MakeYear(const QString &name, int customers)
{
    CDatabase db;
    if (!db.Open(m_source, QStringLiteral("master"))) {
        m_lastError = QStringLiteral("the data source did not open");
        return false;
    }
    SqlEngine *engine = db.engine();
    // The first failure ends the chain. useDatabase has to come before the tables and rows, so
    // that they go into the year and not into master.
    bool ok = (!engine->databaseExists(name) || engine->dropDatabase(name)) && engine->createDatabase(name)
              && engine->useDatabase(name) && GetTqApp()->CreateSystemTables(&db)
              && ExecSql(&db, QStringLiteral("Insert Into SYSTAB Values('单位','主管','AN001',2024,3,'031','法人','T13')"))
              && ExecSql(&db, QStringLiteral("Insert Into OPR Values('101','管理员',NULL)"));
    if (!ok) {
        m_lastError = QStringLiteral("the year %1 was not made: %2").arg(name, engine->lastError());
        return false;
    }
    if (customers == 0)
        return true;
    ElectricityDataGenerator generator(&db, 2024);
    if (!generator.Generate(customers)) {
        m_lastError = generator.lastError();
        return false;
    }
    return true;
}
