// The report document without a database: its title, the modified test and
// the question before closing, its commands, saving into report files
// (also when a write fails), and saving the parent texts as text.
#include "MessageRecorder.h"
#include "ScriptedReportDoc.h"
#include "TestImage.h"

#include "res/CommandIds.h"
#include "text/Gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Exercises the report document's title, modified test, commands and file saving. MakeStored loads
// an image and takes it as the saved state, so later edits are what the document asks about or
// writes. ScriptedReportDoc answers file dialogs from chosenFiles and records them in fileDialogs,
// which tells a save in place from one that asked. MessageRecorder does the same for message
// boxes, and written files are read back where their content matters.
const QString kEsc = QString(QChar(27));

// A stored report "月报", 2 x 3 unless given, in the database or in a
// parent report file.
void MakeStored(CTqbbDoc &doc, bool database, const QString &parentPath = QString(),
                CTqbbData image = MakeImage(2, 3))
{
    image.sNa = QStringLiteral("月报");
    doc.LoadImage(image);
    doc.m_bInDatabase = database;
    doc.nNo = database ? 5 : -1;
    doc.m_strParentPath = parentPath;
    // Has to come after LoadImage: it makes the loaded image the saved one, so IsModified stays
    // false until a test edits something.
    doc.TakeSavedImage();
}

// Two rows inserted after the first.
bool InsertTwoRows(CTqbbDoc &doc)
{
    // The edited image already has the new size, 4 x 3 for a 2 x 3 report. MakeImage starts
    // afresh, so the name is carried over by hand.
    CTqbbData edited = MakeImage(doc.Image().nRowNum + 2, doc.Image().nColNum);
    edited.sNa = doc.Image().sNa;
    return doc.ChangeStructure(edited, {0, 1, 0, 2});
}

QString ReadGbk(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that was never written from passing for an empty one.
    return file.open(QIODevice::ReadOnly) ? Gbk::decode(file.readAll()) : QStringLiteral("<missing>");
}

TEST(CTqbbDoc, TitleFollowsTheStorageAndIsCutToThirtyBytes)
{
    // Lengths count GBK bytes, two for each of these characters. With "(5)" the full name needs 3
    // + 28 = 31 bytes, so it is cut to 12 characters and the dots: 3 + 24 + 3 = 30. Thirteen
    // characters and the "x" make 3 + 26 + 1 = 30 and stay whole.
    const QString fourteen = QStringLiteral("一二三四五六七八九十一二三四");
    const struct
    {
        bool database;
        int number;
        bool child;
        QString name;
        QString parentPath;
        QString childPath;
        QString title;
    } cases[] = {
        {true, -1, false, QStringLiteral("月报"), {}, {}, QStringLiteral("新报表")},
        {true, 5, false, QStringLiteral("月报"), {}, {}, QStringLiteral("(5)月报")},
        {true, 5, true, QStringLiteral("月报"), {}, {}, QStringLiteral("(5)月报\\1\\2")},
        {true, 5, false, fourteen, {}, {}, QStringLiteral("(5)") + fourteen.left(12) + QStringLiteral("...")},
        {true, 5, false, fourteen.left(13) + QStringLiteral("x"), {}, {}, QStringLiteral("(5)") + fourteen.left(13) + QStringLiteral("x")},
        {false, -1, false, {}, {}, {}, QStringLiteral("新报表文件")},
        {false, -1, false, {}, QStringLiteral("/r/月报.KRZ"), {}, QStringLiteral("月报.KRZ")},
        {false, -1, true, {}, QStringLiteral("/r/月报.KRZ"), QStringLiteral("/r/月报/1.KRD"), QStringLiteral("1.KRD")},
    };
    for (const auto &c : cases) {
        CTqbbDoc doc;
        doc.m_bInDatabase = c.database;
        doc.nNo = c.number;
        doc.m_bIsChild = c.child;
        doc.sSubNo = c.child ? QStringLiteral("1\\2") : QString();
        CTqbbData image;
        image.sNa = c.name;
        doc.LoadImage(image);
        doc.m_strParentPath = c.parentPath;
        doc.m_strChildPath = c.childPath;
        // The path given here must not show up: the title comes from the number and name or from
        // the file paths set above.
        doc.SetPathName(QStringLiteral("ignored"), true);
        EXPECT_EQ(doc.title(), c.title) << c.title.toStdString();
        EXPECT_LE(Gbk::byteWidth(doc.title()), 31);
    }
}

TEST(CTqbbDoc, AsksBeforeClosingWhatTheStorageAndTheChangesCallFor)
{
    const QString changed = QStringLiteral("当前报表：\n\n  %1\n\n    已被改变，存盘吗？");
    const QString resized = QStringLiteral("当前报表：\n\n  %1\n\n    的行栏数已被改变，存盘吗？");
    // Row and column changes outrank cell changes: when both were made, this wording is used and
    // the parent file alone is named. A cell changed in a child table kept in files names both
    // files. The read-only case has both edits and still counts as unmodified.
    const struct
    {
        const char *what;
        bool database;
        bool child;
        bool cellEdit;
        bool rowsColumns;
        bool readOnly;
        QString question; // empty: not modified
    } cases[] = {
        {"stored, unchanged", true, false, false, false, false, {}},
        {"read-only", true, false, true, true, true, {}},
        {"database cell", true, false, true, false, false, changed.arg(QStringLiteral("(5)月报"))},
        {"database child rows", true, true, false, true, false, resized.arg(QStringLiteral("(5)月报\\1"))},
        {"file cell", false, false, true, false, false, changed.arg(QStringLiteral("/r/月报.KRZ"))},
        {"file rows", false, true, true, true, false, resized.arg(QStringLiteral("/r/月报.KRZ"))},
        {"file child", false, true, true, false, false,
         QStringLiteral("当前报表：\n\n  /r/月报.KRZ\n  /r/月报/1.KRD\n\n    已被改变，存盘吗？")},
    };
    for (const auto &c : cases) {
        MessageRecorder messages;
        // No lets the window close without saving, so saveModified returns true in all these
        // cases, asked or not.
        messages.queueAnswer(IDNO);
        CTqbbDoc doc;
        MakeStored(doc, c.database, QStringLiteral("/r/月报.KRZ"));
        doc.m_bIsChild = c.child;
        doc.sSubNo = c.child ? QStringLiteral("1") : QString();
        doc.m_strChildPath = QStringLiteral("/r/月报/1.KRD");
        doc.m_bReadOnly = c.readOnly;
        if (c.cellEdit) {
            ASSERT_TRUE(doc.SetCellText(0, 0, QStringLiteral("改")));
        }
        if (c.rowsColumns) {
            ASSERT_TRUE(InsertTwoRows(doc));
        }
        EXPECT_EQ(doc.IsModified(), !c.question.isEmpty()) << c.what;
        EXPECT_TRUE(doc.saveModified()) << c.what;
        EXPECT_EQ(messages.texts(), c.question.isEmpty() ? QStringList() : QStringList{c.question}) << c.what;
    }
}

TEST(CTqbbDoc, NewReportFileIsModifiedUnlessItHasNoGridAndCancelKeepsItOpen)
{
    MessageRecorder messages;
    {
        ScriptedReportDoc doc;
        ASSERT_TRUE(doc.onNewDocument());
        EXPECT_FALSE(doc.IsModified()) << "no rows and columns";
        // The image is loaded but not taken as saved, so having a grid is enough to make the new
        // report modified.
        doc.LoadImage(MakeImage(1, 1));
        EXPECT_TRUE(doc.IsModified());
        messages.queueAnswer(IDCANCEL);
        EXPECT_FALSE(doc.saveModified());
        // No dialog answer is scripted, so the save that Yes starts is cancelled and the window
        // must stay open, as after Cancel.
        messages.queueAnswer(IDYES);
        EXPECT_FALSE(doc.saveModified()) << "Yes, then the save was cancelled";
        EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("新建报表存盘吗？")));
        messages.clear();
    }
}

TEST(CTqbbDoc, SaveCommandsNeedAGridAndWritingAndStorageSwitchRebuildsTheTitle)
{
    CTqbbDoc doc;
    const auto enabled = [&doc](int id) {
        CommandState state(id);
        doc.updateCommand(state);
        return state.enabled;
    };
    for (const int id : {Cmd::FileSave, Cmd::FileSaveAs, Cmd::SaveReportAsText})
        EXPECT_FALSE(enabled(id)) << id;
    MakeStored(doc, true);
    EXPECT_TRUE(enabled(Cmd::FileSave));
    doc.m_bReadOnly = true;
    EXPECT_FALSE(enabled(Cmd::FileSaveAs));

    CommandState files(Cmd::StoreReportInFiles);
    ASSERT_TRUE(doc.executeCommand(Cmd::StoreReportInFiles));
    doc.updateCommand(files);
    EXPECT_TRUE(files.checked);
    // No parent path is set, hence the title of a new file. The report number survives the switch,
    // so the old title comes back when the storage is switched again.
    EXPECT_EQ(doc.title(), QStringLiteral("新报表文件"));
    ASSERT_TRUE(doc.executeCommand(Cmd::StoreReportInDatabase));
    EXPECT_EQ(doc.title(), QStringLiteral("(5)月报"));
    EXPECT_EQ(doc.nNo, 5);
}

class CTqbbDocFiles : public testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    MessageRecorder messages;
    ScriptedReportDoc doc;
};

TEST_F(CTqbbDocFiles, NewReportAsksForAFileOnceAndIsThenSavedInPlace)
{
    ASSERT_TRUE(doc.onNewDocument());
    doc.LoadImage(MakeImage(2, 2));
    // An empty name stands for a cancelled dialog.
    doc.chosenFiles = {QString()};
    EXPECT_FALSE(doc.DoFileSave()) << "file dialog cancelled";
    EXPECT_TRUE(doc.IsModified());

    doc.chosenFiles = {path(QStringLiteral("月报.KRZ"))};
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.title(), QStringLiteral("月报.KRZ"));
    // One dialog was cancelled and one answered; the count must stay at 2 through the next save.
    EXPECT_EQ(doc.fileDialogs.size(), 2);

    ASSERT_TRUE(doc.SetCellText(0, 0, QStringLiteral("改")));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.fileDialogs.size(), 2) << "saved in place";
    CTqbbData back;
    ASSERT_TRUE(back.OpenFile(path(QStringLiteral("月报.KRZ"))));
    EXPECT_EQ(back.m_cellTexts[0], QStringLiteral("改"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CTqbbDocFiles, AReportOpenedReadOnlyIsNeverSaved)
{
    const QString parent = path(QStringLiteral("p.KRZ"));
    MakeStored(doc, false, parent);
    // Written before the edit, so the file exists and the refusals below are due to the read-only
    // flag alone.
    ASSERT_TRUE(doc.Image().SaveFile(parent));
    const QString before = ReadGbk(parent);
    ASSERT_TRUE(doc.SetCellText(0, 0, QStringLiteral("改")));
    doc.m_bReadOnly = true;
    doc.chosenFiles = {path(QStringLiteral("other.KRZ"))};
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_FALSE(doc.DoSave(QString(), -1)) << "nor under another name";
    // This call refuses without a message of its own: three refused saves leave two messages.
    EXPECT_FALSE(doc.SaveToFiles(true));
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("以只读方式打开的报表，不予存盘！")));
    EXPECT_TRUE(doc.fileDialogs.isEmpty());
    EXPECT_EQ(ReadGbk(parent), before);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("other.KRZ"))));
    EXPECT_EQ(doc.Image().m_cellTexts[0], QStringLiteral("改")) << "the changes are kept";
}

TEST_F(CTqbbDocFiles, ParentFileThatIsGoneOrReadOnlyIsSavedThroughTheFileDialog)
{
    // The path is set but no file is there yet, so the first save cannot go in place and has to
    // ask.
    const QString parent = path(QStringLiteral("p.KRZ"));
    MakeStored(doc, false, parent);
    doc.SetPathName(QString(), true);
    ASSERT_TRUE(doc.SetCellText(1, 0, QStringLiteral("改")));
    doc.chosenFiles = {QString()};
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(doc.fileDialogs.size(), 1) << "the file does not exist";
    EXPECT_EQ(doc.m_strParentPath, parent);

    ASSERT_TRUE(doc.Image().SaveFile(parent));
    ASSERT_TRUE(QFile::setPermissions(parent, QFileDevice::ReadOwner));
    // Permission bits do not bind the superuser, so the file would count as writable and no dialog
    // would be needed.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write a read-only file";
    doc.chosenFiles = {path(QStringLiteral("q.KRZ"))};
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(doc.m_strParentPath, path(QStringLiteral("q.KRZ")));
}

TEST_F(CTqbbDocFiles, ChildTableKeepsItsValuesInTheDataFileOnly)
{
    const QString parent = path(QStringLiteral("月报.KRZ"));
    const QString child = path(QStringLiteral("月报/1.KRD"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("月报")));
    CTqbbData image = MakeImage(2, 3);
    // A cell text holds the parent text first and the child table's value in the fourth part. The
    // three cells cover an empty value, an entirely empty text and an old value of 7.
    image.m_cellTexts.Set(0, QStringLiteral("户数") + kSep + QStringLiteral("f") + kSep + kSep);
    image.m_cellTexts.Set(1, QString());
    image.m_cellTexts.Set(2, QStringLiteral("p") + kSep + QStringLiteral("f") + kSep + QStringLiteral("a") + kSep
                                 + QStringLiteral("7"));
    MakeStored(doc, false, parent, image);
    doc.m_bIsChild = true;
    doc.m_strChildPath = child;
    doc.m_nEditState = CTqbbDoc::EditChildText;
    // In this edit state typed text goes into the value part. The column comes first: (1, 0) is
    // column 1 of row 0, the cell at index 1.
    ASSERT_TRUE(doc.SetCellText(1, 0, QStringLiteral("12")));
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(doc.fileDialogs.isEmpty()) << "a child table is saved in place";
    EXPECT_EQ(doc.title(), QStringLiteral("1.KRD"));
    EXPECT_FALSE(doc.IsModified());

    CTqbbData values;
    ASSERT_TRUE(values.OpenFile(child));
    // The data file has the bare values: the empty one, the typed 12 and the old 7.
    EXPECT_EQ(values.m_cellTexts.List().mid(0, 3), QStringList({QString(), QStringLiteral("12"), QStringLiteral("7")}));
    CTqbbData stored;
    ASSERT_TRUE(stored.OpenFile(parent));
    // The parent file has the same cells with the value part emptied. Cell 1 began as an empty
    // text and becomes three separators because a value was typed into it.
    EXPECT_EQ(stored.m_cellTexts.List().mid(0, 3),
              QStringList({doc.Image().m_cellTexts[0], kSep + kSep + kSep,
                           QStringLiteral("p") + kSep + QStringLiteral("f") + kSep + QStringLiteral("a") + kSep}));
    EXPECT_TRUE(doc.Image().m_cellTexts[2].endsWith(QStringLiteral("7"))) << "the window keeps its values";
}

TEST_F(CTqbbDocFiles, FailedWriteKeepsTheChangesAndTheFileNameItHad)
{
    const QString parent = path(QStringLiteral("p.KRZ"));
    MakeStored(doc, false, parent);
    doc.SetPathName(QString(), true);
    ASSERT_TRUE(doc.Image().SaveFile(parent));
    const CTqbbData before = doc.SavedImage();
    CTqbbData refused = doc.Image();
    refused.m_cellTexts.EditAll([](QStringList &texts) { texts.removeLast(); }); // a layout the writer refuses
    // LoadImage leaves the saved image alone, so the test can check that this grid, 5 texts for 2
    // x 3 cells, does not become the saved state when the write fails.
    doc.LoadImage(refused);
    ASSERT_TRUE(doc.SetCellText(0, 0, QStringLiteral("改")));
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_TRUE(doc.fileDialogs.isEmpty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.SavedImage().m_cellTexts, before.m_cellTexts);

    // A complete grid again, so the two failures below come from the target: a folder that does
    // not exist and a .TXT name.
    doc.LoadImage(MakeImage(2, 3));
    ASSERT_TRUE(doc.SetCellText(0, 0, QStringLiteral("改")));
    doc.m_bIsChild = true;
    doc.m_nEditState = CTqbbDoc::EditChildText;
    for (const QString &refused : {path(QStringLiteral("none/x.KRZ")), path(QStringLiteral("x.TXT"))}) {
        doc.chosenFiles = {refused};
        EXPECT_FALSE(doc.DoSave(QString(), -1)) << refused.toStdString();
        // A failed save under another name must leave the window on its child table, with the old
        // parent path and edit state, or the next save would go elsewhere.
        EXPECT_EQ(doc.m_strParentPath, parent);
        EXPECT_TRUE(doc.m_bIsChild);
        EXPECT_EQ(doc.m_nEditState, CTqbbDoc::EditChildText);
        EXPECT_TRUE(doc.IsModified());
    }
    // One message for the refused layout and one for each of the two targets.
    EXPECT_EQ(messages.count(), 3) << messages.texts().join(u'|').toStdString();
    CTqbbData stored;
    ASSERT_TRUE(stored.OpenFile(parent));
    EXPECT_EQ(stored.m_cellTexts, before.m_cellTexts);
}

TEST_F(CTqbbDocFiles, TextHoldsParentTextsWithoutCodesOrElseTheChildText)
{
    CTqbbData image = MakeImage(2, 3);
    // Codes are dropped, which gives 合计. A text of just a code or blanks counts as empty, so the
    // values 12 and 3.5 are written instead. In the second row 户 outranks its value 9, and the
    // empty cells beside it still keep their columns.
    image.m_cellTexts = {
        kEsc + QStringLiteral("A合") + kEsc + QStringLiteral("B计") + kSep + QStringLiteral("f"),
        kEsc + QStringLiteral("A") + kSep + kSep + kSep + QStringLiteral("12"),
        QStringLiteral("  ") + kSep + QStringLiteral("f") + kSep + kSep + QStringLiteral("3.5"),
        QString(),
        QStringLiteral("户") + kSep + kSep + kSep + QStringLiteral("9"),
        kSep + kSep + kSep,
    };
    image.sNa = QStringLiteral("月报");
    image.m_strTitle = QStringLiteral("一月");
    doc.LoadImage(image);
    doc.sSubNo = QStringLiteral("1\\2");
    doc.chosenFiles = {path(QStringLiteral("t.TXT"))};
    ASSERT_TRUE(doc.executeCommand(Cmd::SaveReportAsText));
    ASSERT_EQ(doc.fileDialogs.size(), 1);
    // The suggested name joins the report name, the sub number and the title; the backslash in the
    // sub number becomes a dash.
    EXPECT_TRUE(doc.fileDialogs[0].endsWith(QStringLiteral("/月报(1-2一月).TXT"))) << doc.fileDialogs[0].toStdString();
    EXPECT_EQ(ReadGbk(path(QStringLiteral("t.TXT"))), QStringLiteral("合计\t12\t3.5\n\t户\t\n"));

    CTqbbDoc empty;
    ASSERT_TRUE(empty.WriteText(path(QStringLiteral("e.TXT"))));
    // The file is made even when there is no grid; a missing one would read as the marker.
    EXPECT_EQ(ReadGbk(path(QStringLiteral("e.TXT"))), QString());
    EXPECT_FALSE(empty.WriteText(path(QStringLiteral("none/e.TXT"))));
    EXPECT_EQ(messages.count(), 0) << "a file that cannot be made is skipped silently";
}

} // namespace
