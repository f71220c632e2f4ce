#include "PostgresEngine.h"

// Placeholder until the server engine is written.
PostgresEngine::PostgresEngine(const SqlDataSource &source) : SqlEngine(source) {}
PostgresEngine::~PostgresEngine() = default;
bool PostgresEngine::start() { return fail(QStringLiteral("not built")); }
bool PostgresEngine::useDatabase(const QString &) { return false; }
bool PostgresEngine::exec(const QString &, const QVariantList &) { return false; }
std::unique_ptr<SqlRows> PostgresEngine::query(const QString &, const QVariantList &) { return nullptr; }
bool PostgresEngine::begin() { return false; }
bool PostgresEngine::commit() { return false; }
bool PostgresEngine::rollback() { return false; }
bool PostgresEngine::inTransaction() const { return false; }
QStringList PostgresEngine::databases() { return {}; }
bool PostgresEngine::databaseExists(const QString &) { return false; }
bool PostgresEngine::createDatabase(const QString &) { return false; }
bool PostgresEngine::dropDatabase(const QString &) { return false; }
QStringList PostgresEngine::tables(const QString &) { return {}; }
bool PostgresEngine::tableExists(const QString &, const QString &) { return false; }
QList<SqlColumn> PostgresEngine::columns(const QString &, const QString &) { return {}; }
QString PostgresEngine::tableName(const QString &, const QString &t) { return t; }
