// Rows and columns inserted or deleted in a report reach its stored child
// tables when it is saved: the changes applied to one child's cells, the
// child tables of the database and the data files of a report file, and a
// child that cannot take them, which leaves every table as it was.
#include "StoredChildTable.h"
#include "MessageRecorder.h"
#include "ReportYearApp.h"
#include "ScriptedReportDoc.h"
#include "TestImage.h"

#include "db/SqlHelpers.h"
#include "report/model/CTqbbDataStore.h"

#include "core/FaultHook.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Change = CTqbbDoc::RowColChange;

// A child table's values on a grid: "<row><column>", e.g. "01".
CTqbbData ChildValues(int rows, int columns, const QString &mark = QString())
{
    CTqbbData values;
    values.nRowNum = rows;
    values.nColNum = columns;
    QStringList texts;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            texts.append(mark + QString::number(r) + QString::number(c));
    }
    values.m_cellTexts = texts;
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
    torn.m_cellTexts.EditAll([](QStringList &texts) { texts.removeLast(); });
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
        children = {dir.filePath(QStringLiteral("月报.KRD")), dir.filePath(QStringLiteral("月报/1.KRD")),
                    dir.filePath(QStringLiteral("月报/1/3.KRD"))};
        WriteFiles();
        doc.m_bInDatabase = false;
        ASSERT_TRUE(doc.LoadReport(parent));
        doc.SetPathName(parent, true);
        doc.TakeSavedImage();
        ASSERT_TRUE(InsertRowsIntoReport(doc));
    }

    // The report of 2 rows and its child tables, as they are before the
    // save, which has not counted a save of them yet.
    void WriteFiles() const
    {
        QFile::remove(dir.filePath(QStringLiteral(".月报.KRZ.stamp")));
        CTqbbData image = MakeImage(2, 3);
        image.sNa = QStringLiteral("月报");
        ASSERT_TRUE(image.SaveFile(parent));
        for (const QString &child : children)
            ASSERT_TRUE(ChildValues(2, 3).SaveFile(child));
    }

    // Every entry of the report's folder, hidden ones included.
    QStringList Entries() const
    {
        QStringList entries;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(QDir(dir.path()).relativeFilePath(it.next()));
        entries.sort();
        return entries;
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
    EXPECT_EQ(messages.texts(), QStringList(children[1] + QStringLiteral("\n\n该表和母表的栏、行数目不相等，修改失败！\n\n"
                                                                         "报表没有存盘。请用“编辑→撤消”撤回增加或删除的行、栏，"
                                                                         "或删除该子表的数据文件，然后再存盘。")));
    EXPECT_EQ(Read(children[0]).m_cellTexts, ChildValues(2, 3).m_cellTexts);
    EXPECT_EQ(Read(children[1]).nRowNum, 3);
    EXPECT_EQ(Read(children[2]).m_cellTexts, ChildValues(2, 3).m_cellTexts);
    EXPECT_EQ(Read(parent).nRowNum, 2);
    EXPECT_EQ(doc.RowColChanges().size(), 1) << "the change waits for the next save";
}

// Counts the steps of a save and ends the process at one of them, as a
// kill would; a save that gets past the last one ends with code 1.
class KillAtStep : public FaultHook
{
public:
    explicit KillAtStep(int step) : m_killAt(step) {}
    Answer reached(const char *) override
    {
        if (++m_steps == m_killAt)
            _exit(0);
        return TakeStep;
    }

private:
    int m_killAt;
    int m_steps = 0;
};

// Whatever step a kill ends the save at, the next open finds the report
// and every child table on the old grid or all on the new one, the new
// ones with the save counted, and nothing else in the folder.
TEST_F(ChildRestructureFiles, AKillAtAnyStepLeavesTheOldFilesOrTheNew)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const QStringList entries = Entries();
    QStringList counted = entries + QStringList(QStringLiteral(".月报.KRZ.stamp"));
    counted.sort();
    int oldKept = 0;
    int newKept = 0;
    int exitCode = 0;
    int step = 1;
    for (; exitCode == 0; ++step) {
        SCOPED_TRACE(step);
        WriteFiles();
        EXPECT_EXIT(
            {
                KillAtStep hook(step);
                FaultHook::install(&hook);
                doc.DoFileSave();
                _exit(1);
            },
            [&exitCode](int status) {
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return exitCode == 0 || exitCode == 1;
            },
            "");
        const int rows = Read(parent).nRowNum;
        ASSERT_TRUE(rows == 2 || rows == 4) << rows;
        (rows == 2 ? oldKept : newKept)++;
        for (const QString &child : children)
            EXPECT_EQ(Read(child).m_cellTexts, rows == 4 ? kShifted : ChildValues(2, 3).m_cellTexts.List())
                << child.toStdString();
        EXPECT_EQ(Entries(), rows == 4 ? counted : entries);
    }
    // A step for each file written (the stamp too), the journal, and each
    // file put in place.
    EXPECT_EQ(step - 2, 11) << "kill points tried";
    EXPECT_GT(oldKept, 0);
    EXPECT_GT(newKept, 1);
}

// A batch of many data files keeps none of them open: it stays within a
// limit on open files that it would need several times over otherwise.
TEST_F(ChildRestructureFiles, ManyDataFilesStayWithinTheOpenFileLimit)
{
    constexpr int kMany = 120;
    for (int i = 0; i < kMany; ++i) {
        children.append(dir.filePath(QStringLiteral("月报/%1.KRD").arg(100 + i)));
        ASSERT_TRUE(ChildValues(2, 3).SaveFile(children.last()));
    }
    struct rlimit old = {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    struct rlimit limit = old;
    limit.rlim_cur = rlim_t(QDir(QStringLiteral("/proc/self/fd")).count() + kMany / 3);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    const bool saved = doc.DoFileSave();
    ::setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_TRUE(saved) << messages.texts().join(u'\n').toStdString();
    for (const QString &child : std::as_const(children))
        EXPECT_EQ(Read(child).m_cellTexts, kShifted) << child.toStdString();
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
            ASSERT_TRUE(StoreChildTable(store, values, 5, sub));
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
        EXPECT_TRUE(ReportRows(GetAppDatabase()).ReadBbInfo(layout, 5));
        values.nRowNum = layout.nRowNum;
        values.nColNum = layout.nColNum;
        EXPECT_TRUE(ReportRows(GetAppDatabase()).ReadBbInfo6(values, 5, sub, true));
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
    ASSERT_TRUE(ReportRows(GetAppDatabase()).ReadBbInfo(stored, 5));
    EXPECT_EQ(stored.nRowNum, 4);
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo7 Where nNo=5 And sNa='月'")), 3)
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
    ASSERT_TRUE(ReportRows(GetAppDatabase()).ReadBbInfo(stored, 5));
    EXPECT_EQ(stored.nRowNum, 2);
    EXPECT_EQ(doc.RowColChanges().size(), 1);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
