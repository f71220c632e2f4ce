/*
 * Prepares and reads test data directly in the year database that SetUp opens. Where the
 * application keeps a copy in memory, as it does of rights and parameters, the helper writes the
 * rows first and then has them loaded again. The failure helpers meet in one function, which
 * plants a trigger so that the database itself refuses the chosen write.
 */
#include "ElectricityFixture.h"

#include "db/CTqDbRd.h"
#include "electricity/master/settings/DlSystemParams.h"
#include "shell/admin/AppBackupContext.h"
#include "store/DataSourceList.h"

bool ElectricityFixture::DataSourceListSaved()
{
    return DataSourceList::save(QStringLiteral("MQIS"), source.source());
}

QString ElectricityFixture::column(const QString &sql) const
{
    CTqDbRd rd(0, 0, 1, db());
    QStringList texts;
    // A select that does not open gives the same empty text as one without rows.
    for (rd.Open(sql); rd.IsOpen() && !rd.IsEOF(); rd.MoveNext())
        texts << rd.m_strValues[0];
    return texts.join(u' ');
}

void ElectricityFixture::grant(const QString &operatorCode, const QStringList &rights)
{
    for (const QString &right : rights)
        exec(QStringLiteral("Insert Into PWR Values ('%1','%2')").arg(operatorCode, right));
    app.m_accountDb.LoadRights();
}

void ElectricityFixture::openOtherYear(CDatabase &other, const QString &name, int year)
{
    ASSERT_TRUE(YearDatabaseFixture::create(source, name, year));
    ASSERT_TRUE(other.Open(source.source(), name));
    for (const auto &module : app.Modules())
        module->PrepareTables(&other);
    // Counts since the recorder was last cleared, so an earlier message of the test fails here
    // too.
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

void ElectricityFixture::setParam(int index, int value)
{
    ASSERT_TRUE(DlSystemParams::Store(db(), DlSystemParams::Integer, index, QString::number(value)));
    module()->LoadParams(db());
}

CDlSumExchange::Account ElectricityFixture::account()
{
    // The callback holds this fixture, so the account must not outlive it.
    return {db(), AppBackupContext(), [this](CDatabase *work) { return app.CreateSystemTables(work); }};
}

void ElectricityFixture::failInsertsOf(const QString &table, const QString &column, const QString &value)
{
    failWrites(QStringLiteral("INSERT"), table, column, value);
}

void ElectricityFixture::failUpdatesTo(const QString &table, const QString &column, const QString &value)
{
    failWrites(QStringLiteral("UPDATE"), table, column, value);
}

void ElectricityFixture::failWrites(const QString &event, const QString &table, const QString &column,
                                    const QString &value)
{
    // INSERT on Elnet gives forced_insert_Elnet; a second trigger for the same event and table
    // would clash with that name.
    const QString name = QStringLiteral("forced_%1_%2").arg(event.toLower(), table);
    if (TestDataSource::usesPostgres()) {
        // OR REPLACE lets several triggers of one test share the function.
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION forced_failure() RETURNS trigger AS $$ "
                            "BEGIN RAISE EXCEPTION 'forced failure'; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN (NEW.%4 = '%5') "
                            "EXECUTE FUNCTION forced_failure()")
                 .arg(name, event, table, column, value));
    } else {
        // ABORT undoes the failing statement but leaves the transaction open, whereas PostgreSQL
        // refuses further statements until a rollback.
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN NEW.%4 = '%5' "
                            "BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                 .arg(name, event, table, column, value));
    }
}
