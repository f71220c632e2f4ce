// Saving report documents into the year database: a new report numbered by
// the save dialog, saving in place, a report whose header row went away,
// a saved image that does not mirror the database, and a failing save.
// The document works in an account on a connection the test opened itself:
// no application object is made.
#include "DatabaseOutage.h"
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "ScriptedReportDoc.h"
#include "TestDataSource.h"
#include "TestImage.h"
#include "YearDatabaseFixture.h"

#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/ReportAccount.h"
#include "report/model/ReportTables.h"
#include "res/CommandIds.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The parent texts of the cells (the database keeps the formula parts
// beside them, empty ones included).
QStringList ParentTexts(const CTqbbData &image)
{
    QStringList texts;
    for (const QString &cell : image.m_cellTexts)
        texts.append(cell.section(QChar(1), 0, 0));
    return texts;
}

class CTqbbDocDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear));
        ASSERT_TRUE(db.Open(source.source(), kYear));
        ASSERT_TRUE(ReportTables::Create(&db));
        doc.SetAccount(&account);
        doc.m_bInDatabase = true;
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }

    // Report 5 "月报" stored and opened as the template opens it.
    void OpenStored()
    {
        CTqbbData image = MakeImage(2, 3);
        image.sNa = QStringLiteral("月报");
        ASSERT_TRUE(CTqbbDataStore(&db).SaveToDb(image, 5, QString(), false));
        doc.nNo = 5;
        ASSERT_TRUE(doc.onOpenDocument(QString()));
        doc.SetPathName(QString(), true);
    }

    CTqbbData Stored(int nNo)
    {
        CTqbbData image;
        EXPECT_TRUE(ReportRows(&db).LoadFromDb(image, nNo, QString(), false));
        return image;
    }

    // Changes a cell of the stored report 5 and saves it while the server
    // ends the session as the save reaches `step` the n-th time: the stored
    // report stays as it was, the window keeps the change, and the next
    // action saves it. False when the save never reached that far (it then
    // saved).
    bool SaveCutAt(const char *step, int n)
    {
        const QString text = QStringLiteral("改%1%2").arg(QLatin1String(step)).arg(n);
        EXPECT_TRUE(doc.SetCellText(1, 1, text));
        const QStringList before = ParentTexts(Stored(5));
        messages.clear();
        {
            DatabaseOutage outage(source, db.engine(), kYear);
            OutageAtStep hook(outage, step, n);
            const bool saved = doc.DoFileSave();
            if (!hook.Started()) {
                EXPECT_TRUE(saved);
                EXPECT_EQ(ParentTexts(Stored(5))[4], text);
                return false;
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()});
        }
        EndOfAction();
        EXPECT_EQ(ParentTexts(Stored(5)), before);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.DoFileSave());
        EXPECT_EQ(ParentTexts(Stored(5))[4], text);
        EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'\n').toStdString();
        return true;
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    CDatabase db;
    ReportAccount account{&db, 2024, QStringLiteral("wxp"), QStringLiteral("102"), QStringLiteral("张三")};
    ScriptedReportDoc doc;
};

TEST_F(CTqbbDocDb, NewReportGetsItsNumberFromTheSaveDialogAndIsThenSavedInPlace)
{
    ASSERT_TRUE(doc.onNewDocument());
    doc.LoadImage(MakeImage(2, 3));
    EXPECT_FALSE(doc.DoFileSave()) << "save dialog cancelled";
    EXPECT_EQ(doc.saveDialogModes, QList<int>{CTqbbDoc::SaveParent});
    EXPECT_TRUE(doc.IsModified());

    doc.dialogName = QStringLiteral("月报");
    doc.dialogNumber = 5;
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(doc.title(), QStringLiteral("(5)月报"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.treeShows, 1);
    EXPECT_EQ(ParentTexts(Stored(5)), doc.Image().m_cellTexts);

    ASSERT_TRUE(doc.SetCellText(1, 1, QStringLiteral("改")));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.saveDialogModes.size(), 2) << "saved in place";
    EXPECT_EQ(ParentTexts(Stored(5))[4], QStringLiteral("改"));

    // Its rows were deleted past the report store: the save says so and
    // writes nothing; "另存为" saves it as a new report.
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Delete From bbInfo Where nNo=5")));
    doc.dialogNumber = 6;
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("报表“(5)月报”在打开以后已被删除，本窗口的修改没有存盘。\n\n"
                                                           "可用“文件→另存为”把本窗口的报表存为新报表。")));
    EXPECT_EQ(doc.saveDialogModes.size(), 2);
    ASSERT_TRUE(doc.DoSave(QString(), -1));
    EXPECT_EQ(doc.saveDialogModes.size(), 3);
    EXPECT_EQ(ParentTexts(Stored(6)), doc.Image().m_cellTexts) << "the whole report under the new number";
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'\n').toStdString();
}

TEST_F(CTqbbDocDb, AReportOpenedReadOnlyIsNeverWrittenIntoTheDatabase)
{
    OpenStored();
    const QStringList stored = ParentTexts(Stored(5));
    ASSERT_TRUE(doc.SetCellText(0, 0, QStringLiteral("改")));
    doc.m_bReadOnly = true;
    doc.dialogNumber = 6;
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_FALSE(doc.DoSave(QString(), -1));
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("以只读方式打开的报表，不予存盘！")));
    EXPECT_TRUE(doc.saveDialogModes.isEmpty());
    EXPECT_EQ(ParentTexts(Stored(5)), stored);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo Where nNo=6")), 0);
}

TEST_F(CTqbbDocDb, ReportLastSavedToFilesIsWrittenWholeIntoTheDatabase)
{
    OpenStored();
    CTqbbData wider = doc.Image();
    wider.m_colWidths[1] = 777;
    ASSERT_TRUE(doc.ApplyEdit(wider));
    ASSERT_TRUE(doc.executeCommand(Cmd::StoreReportInFiles));
    QTemporaryDir dir;
    doc.chosenFiles = {dir.filePath(QStringLiteral("月报.KRZ"))};
    ASSERT_TRUE(doc.DoFileSave());
    ASSERT_TRUE(doc.executeCommand(Cmd::StoreReportInDatabase));
    EXPECT_EQ(doc.title(), QStringLiteral("(5)月报"));

    ASSERT_TRUE(doc.SetCellText(0, 0, QStringLiteral("改")));
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(doc.saveDialogModes.isEmpty());
    const CTqbbData back = Stored(5);
    EXPECT_EQ(ParentTexts(back)[0], QStringLiteral("改"));
    EXPECT_EQ(back.m_colWidths[1], 777) << "the width went only into the file before";
}

TEST_F(CTqbbDocDb, FailedSaveKeepsTheStoredReportAndTheChanges)
{
    OpenStored();
    CTqbbData taller = doc.Image();
    taller.m_rowHeights[0] = 99;
    ASSERT_TRUE(doc.ApplyEdit(taller));
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Drop Table bbInfo3")));
    // Saved under the same number and a new name, the report is written whole.
    doc.dialogName = QStringLiteral("季报");
    doc.dialogNumber = 5;
    EXPECT_FALSE(doc.DoSave(QString(), -1));
    EXPECT_GE(messages.count(), 1) << "the statement box";
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.SavedImage().sNa, QStringLiteral("月报"));
    EXPECT_EQ(doc.SavedImage().m_rowHeights[0], 50);
    EXPECT_EQ(doc.title(), QStringLiteral("(5)月报"));
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select sNa From bbInfo Where nNo=5")), QStringLiteral("月报"));
    EXPECT_EQ(doc.treeShows, 0);
}

// A save whose transaction cannot begin (SQLite: another workstation
// writes the year, and lets it go right after the wait gave up; PostgreSQL:
// the server ended the session) says so once and writes nothing; the
// window keeps its changes for the next save.
TEST_F(CTqbbDocDb, ASaveThatCannotBeginWritesNothingAndSaysWhyOnce)
{
    OpenStored();
    const QStringList stored = ParentTexts(Stored(5));
    ASSERT_TRUE(doc.SetCellText(1, 1, QStringLiteral("改")));
    DatabaseOutage outage(source, db.engine(), kYear);
    outage.Start();
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()});
    EndOfAction();
    EXPECT_EQ(ParentTexts(Stored(5)), stored);
    EXPECT_TRUE(doc.IsModified());

    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(ParentTexts(Stored(5))[4], QStringLiteral("改"));
    EXPECT_EQ(messages.count(), 1);
}

// The server ends the session before each statement of the save's
// transaction in turn, and before its commit.
TEST_F(CTqbbDocDb, AConnectionLostAtAnyStatementOfASaveLeavesTheReportWhole)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    OpenStored();
    int statements = 0;
    while (SaveCutAt("statement", statements + 1))
        ++statements;
    // At least the typed cell's row and the report's stamp.
    EXPECT_GE(statements, 2);
    EXPECT_TRUE(SaveCutAt("commit", 1));
}

} // namespace
