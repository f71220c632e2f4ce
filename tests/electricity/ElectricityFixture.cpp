#include "ElectricityFixture.h"

#include "db/CTqDbRd.h"
#include "electricity/master/DlSystemParams.h"
#include "store/DataSourceList.h"

bool ElectricityFixture::DataSourceListSaved()
{
    return DataSourceList::save(QStringLiteral("MQIS"), source.source());
}

QString ElectricityFixture::column(const QString &sql) const
{
    CTqDbRd rd(0, 0, 1, db());
    QStringList texts;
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

void ElectricityFixture::setParam(int index, int value)
{
    ASSERT_TRUE(DlSystemParams::Store(db(), DlSystemParams::Integer, index, QString::number(value)));
    module()->LoadParams(db());
}

void ElectricityFixture::failInsertsOf(const QString &table, const QString &column, const QString &value)
{
    if (TestDataSource::usesPostgres()) {
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION forced_failure() RETURNS trigger AS $$ "
                            "BEGIN RAISE EXCEPTION 'forced failure'; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER forced_%1 BEFORE INSERT ON %1 FOR EACH ROW WHEN (NEW.%2 = '%3') "
                            "EXECUTE FUNCTION forced_failure()")
                 .arg(table, column, value));
    } else {
        exec(QStringLiteral("CREATE TRIGGER forced_%1 BEFORE INSERT ON %1 WHEN NEW.%2 = '%3' "
                            "BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                 .arg(table, column, value));
    }
}
