// The reader of the cell tables' rows on selects of every shape it meets:
// a flag or a coordinate of another kind, a value with no plain text (a
// real on the embedded engine), values past the width CTqDbRd cuts to.
#include "ReportTablesFixture.h"
#include "report/model/CellRowReader.h"

#include <gtest/gtest.h>

class CellRowReaderDb : public ReportTablesFixture
{
};

TEST_F(CellRowReaderDb, RowsReadAsStoredTextsWhateverTheirKind)
{
    const QString wide = QString(250, u'a') + QString(10, u' ') + QString(40, u'b');
    struct Case
    {
        QString select;
        int flag;
        int nx;
        int ny;
        QString value;
    } cases[] = {
        {QStringLiteral("Select '3', 1, 2, 'ab \t'"), 3, 1, 2, QStringLiteral("ab")},
        {QStringLiteral("Select '3', 1, 2, 2.5"), 3, 1, 2, QStringLiteral("2.5")},
        {QStringLiteral("Select 4, '5', 6, 'c'"), 4, 5, 6, QStringLiteral("c")},
        {QStringLiteral("Select 'x', 7, 8, NULL"), -1, 7, 8, QString()},
        {QStringLiteral("Select '12', 7, 8, '格\u3000'"), -1, 7, 8, QStringLiteral("格")},
        // Cut to 255 bytes, then trimmed.
        {QStringLiteral("Select '1', 1, 1, '%1'").arg(wide), 1, 1, 1, QString(250, u'a')},
        {QStringLiteral("Select '1', 1, 1, '%1'").arg(QString(255, u'a') + u'格'), 1, 1, 1, QString(255, u'a')},
        {QStringLiteral("Select 1, 2, ' d'"), -1, 1, 2, QStringLiteral(" d")},
    };
    for (const Case &c : cases) {
        CellRowReader rd(&db);
        ASSERT_TRUE(rd.Open(c.select)) << c.select.toStdString();
        ASSERT_TRUE(rd.Next()) << c.select.toStdString();
        EXPECT_EQ(rd.flag(), c.flag) << c.select.toStdString();
        EXPECT_EQ(rd.nx(), c.nx) << c.select.toStdString();
        EXPECT_EQ(rd.ny(), c.ny) << c.select.toStdString();
        EXPECT_EQ(rd.Value().toString(), c.value) << c.select.toStdString();
        EXPECT_FALSE(rd.Next());
        EXPECT_FALSE(rd.Failed());
    }
    EXPECT_EQ(messages.count(), 0);
}
