// Rows and columns inserted or deleted in a report reach its stored child
// tables when it is saved: the changes applied to one child's cells, the
// child tables of the database and the data files of a report file, and a
// child that cannot take them, which leaves every table as it was.
#include "MessageRecorder.h"
#include "ReportYearApp.h"
#include "ScriptedReportDoc.h"
#include "TestImage.h"

#include "db/SqlHelpers.h"
#include "report/model/CTqbbDataStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Change = CTqbbDoc::RowColChange;

// A child table's values on a grid: "<row><column>", e.g. "01".
CTqbbData ChildValues(int rows, int columns, const QString &mark = QString())
{
    CTqbbData values;
    values.nRowNum = rows;
    values.nColNum = columns;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            values.m_cellTexts.append(mark + QString::number(r) + QString::number(c));
    }
    return values;
}

TEST(ChildRestructure, ChangesApplyInOrderOrStopAtTheFirstThatDoesNotFit)
{
    struct Case
    {
        const char *name;
        QList<Change> changes;
        int columns, rows; // the report's grid after the changes
        int code;
        QStringList cells; // of a 2 x 2 child after the changes, when code 0
    };
    const QString e;
    const Case cases[] = {
        {"two rows at row 1", {{0, 1, 0, 2}}, 2, 4, 0, {"00", "01", e, e, e, e, "10", "11"}},
        {"a column at the end", {{2, 0, 1, 0}}, 3, 2, 0, {"00", "01", e, "10", "11", e}},
        {"delete column 0, then insert one at 1",
         {{0, 0, -1, 0}, {1, 0, 1, 0}}, 2, 2, 0, {"01", e, "11", e}},
        {"a deleted row", {{0, 0, 0, -1}}, 2, 1, 0, {"10", "11"}},
        {"opposite signs", {{0, 0, 1, -1}}, 2, 2, -2, {}},
        {"negative start", {{-1, 0, 1, 0}}, 3, 2, -3, {}},
        {"start past the end", {{0, 3, 0, 1}}, 2, 3, -3, {}},
        {"deletion at the very end", {{2, 2, 0, -1}}, 2, 1, -3, {}},
        {"deletion past the end", {{0, 1, 0, -2}}, 2, 0, -4, {}},
        {"a grid that is not the report's", {{0, 0, 0, 1}}, 2, 4, -5, {}},
    };
    for (const Case &c : cases) {
        CTqbbData child = ChildValues(2, 2);
        EXPECT_EQ(CTqbbDoc::ApplyRowColumnChanges(c.changes, child, c.columns, c.rows), c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(child.m_cellTexts, c.cells) << c.name;
            EXPECT_EQ(child.nColNum, c.columns) << c.name;
            EXPECT_EQ(child.nRowNum, c.rows) << c.name;
        }
    }
    CTqbbData torn = ChildValues(2, 2);
    torn.m_cellTexts.removeLast();
    EXPECT_EQ(CTqbbDoc::ApplyRowColumnChanges({{0, 0, 0, 1}}, torn, 2, 3), -1) << "cells that do not fill the grid";
}

// Two rows inserted after the first row of a 2 x 3 report.
bool InsertRowsIntoReport(CTqbbDoc &doc)
{
    CTqbbData edited = MakeImage(doc.Image().nRowNum + 2, doc.Image().nColNum);
    edited.sNa = doc.Image().sNa;
    return doc.ChangeStructure(edited, {0, 1, 0, 2});
}

const QStringList kShifted = {"00", "01", "02", "", "", "", "", "", "", "10", "11", "12"};

class ChildRestructureFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        parent = dir.filePath(QStringLiteral("月报.KRZ"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("月报/1")));
        CTqbbData image = MakeImage(2, 3);
        image.sNa = QStringLiteral("月报");
        ASSERT_TRUE(image.SaveFile(parent));
        children = {dir.filePath(QStringLiteral("月报.KRD")), dir.filePath(QStringLiteral("月报/1.KRD")),
                    dir.filePath(QStringLiteral("月报/1/3.KRD"))};
        for (const QString &child : children)
            ASSERT_TRUE(ChildValues(2, 3).SaveFile(child));
        doc.m_bInDatabase = false;
        ASSERT_TRUE(doc.LoadReport(parent));
        doc.SetPathName(parent, true);
        doc.TakeSavedImage();
        ASSERT_TRUE(InsertRowsIntoReport(doc));
    }

    static CTqbbData Read(const QString &path)
    {
        CTqbbData image;
        EXPECT_TRUE(image.OpenFile(path)) << path.toStdString();
        return image;
    }

    QTemporaryDir dir;
    QString parent;
    QStringList children;
    MessageRecorder messages;
    ScriptedReportDoc doc;
};

TEST_F(ChildRestructureFiles, EveryDataFileOfTheReportTakesTheNewRows)
{
    // A link out of the report's folder is not followed.
    QTemporaryDir outside;
    ASSERT_TRUE(ChildValues(2, 3).SaveFile(outside.filePath(QStringLiteral("9.KRD"))));
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("月报/link"))));

    ASSERT_TRUE(doc.DoFileSave()) << messages.texts().join(u'\n').toStdString();
    for (const QString &child : children)
        EXPECT_EQ(Read(child).m_cellTexts, kShifted) << child.toStdString();
    EXPECT_EQ(Read(outside.filePath(QStringLiteral("9.KRD"))).nRowNum, 2);
    EXPECT_EQ(Read(parent).nRowNum, 4);
    EXPECT_TRUE(doc.RowColChanges().isEmpty());
}

TEST_F(ChildRestructureFiles, AChildThatDoesNotFitLeavesEveryFileAsItWas)
{
    ASSERT_TRUE(ChildValues(3, 3, QStringLiteral("x")).SaveFile(children[1]));
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(messages.texts(), QStringList(children[1] + QStringLiteral("\n\n该表和母表的栏、行数目不相等，修改失败！")));
    EXPECT_EQ(Read(children[0]).m_cellTexts, ChildValues(2, 3).m_cellTexts);
    EXPECT_EQ(Read(children[1]).nRowNum, 3);
    EXPECT_EQ(Read(children[2]).m_cellTexts, ChildValues(2, 3).m_cellTexts);
    EXPECT_EQ(Read(parent).nRowNum, 2);
    EXPECT_EQ(doc.RowColChanges().size(), 1) << "the change waits for the next save";
}

class ChildRestructureDb : public testing::Test
{
protected:
    void SetUp() override
    {
        year.Start();
        CTqbbData image = MakeImage(2, 3);
        image.sNa = QStringLiteral("月报");
        const CTqbbDataStore store(GetAppDatabase());
        ASSERT_TRUE(store.SaveToDb(image, 5, QString(), false));
        for (const QString &sub : kSubs) {
            CTqbbData values = ChildValues(2, 3);
            values.m_strTitle = QStringLiteral("月");
            ASSERT_TRUE(store.WriteBbInfo6(values, 5, sub, true));
        }
        doc.m_bInDatabase = true;
        doc.nNo = 5;
        ASSERT_TRUE(doc.onOpenDocument(QString()));
        doc.SetPathName(QString(), true);
        ASSERT_TRUE(InsertRowsIntoReport(doc));
    }

    QStringList Child(const QString &sub) const
    {
        CTqbbData values;
        values.nRowNum = 0;
        CTqbbData layout;
        EXPECT_TRUE(CTqbbDataStore(GetAppDatabase()).ReadBbInfo(layout, 5));
        values.nRowNum = layout.nRowNum;
        values.nColNum = layout.nColNum;
        EXPECT_TRUE(CTqbbDataStore(GetAppDatabase()).ReadBbInfo6(values, 5, sub, true));
        return values.m_cellTexts;
    }

    // Writing the values of child table 2 fails.
    void RefuseSecondChild()
    {
        const auto db = year.source.connect(kYear);
        if (TestDataSource::usesPostgres()) {
            ASSERT_TRUE(db->exec(QStringLiteral(
                "CREATE FUNCTION refuse_second() RETURNS trigger AS $$ BEGIN "
                "IF NEW.sSubNo = '2' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")));
            ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON bbInfo6 "
                                                "FOR EACH ROW EXECUTE FUNCTION refuse_second()")));
        } else {
            ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON bbInfo6 "
                                                "WHEN NEW.sSubNo = '2' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }
    }

    const QStringList kSubs = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2\\1")};
    ReportYearApp year;
    MessageRecorder messages;
    ScriptedReportDoc doc;
};

TEST_F(ChildRestructureDb, EveryChildTableTakesTheNewRowsWithTheReport)
{
    ASSERT_TRUE(doc.DoFileSave()) << messages.texts().join(u'\n').toStdString();
    for (const QString &sub : kSubs)
        EXPECT_EQ(Child(sub), kShifted) << sub.toStdString();
    CTqbbData stored;
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).ReadBbInfo(stored, 5));
    EXPECT_EQ(stored.nRowNum, 4);
    EXPECT_EQ(SelectLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo7 Where nNo=5 And sNa='月'")), 3)
        << "the directory rows keep their names";
    EXPECT_TRUE(doc.RowColChanges().isEmpty());
}

TEST_F(ChildRestructureDb, AFailureInOneChildLeavesEveryChildAndTheReportAsTheyWere)
{
    RefuseSecondChild();
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_FALSE(messages.texts().isEmpty()) << "the failed statement is shown";
    for (const QString &sub : kSubs)
        EXPECT_EQ(Child(sub), ChildValues(2, 3).m_cellTexts) << sub.toStdString();
    CTqbbData stored;
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).ReadBbInfo(stored, 5));
    EXPECT_EQ(stored.nRowNum, 2);
    EXPECT_EQ(doc.RowColChanges().size(), 1);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
