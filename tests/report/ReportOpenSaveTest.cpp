// Opening reports from files and the year database with their passwords,
// the save dialog that numbers them, and saves that would overwrite what
// another workstation saved meanwhile.
#include "MessageRecorder.h"
#include "ReportYearApp.h"
#include "ScopedModalRunner.h"
#include "TestImage.h"
#include "UnreadableYear.h"

#include "db/SqlHelpers.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDoc.h"
#include "report/module/ApplicationReportAccount.h"
#include "report/module/CBbSaveDlg.h"
#include "report/module/CReportPasswordDlg.h"
#include "report/module/CReportPasswordEdit.h"
#include "report/module/ReportModuleDoc.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the password prompts with the queued passwords (an empty one
// cancels) while it lives.
class PasswordAnswers
{
public:
    PasswordAnswers()
    {
        // The handler is given to the runner for CTqDlg, so it meets every dialog of that type
        // opened while this object lives, whichever prompt it is. It captures this, which ties it
        // to the lists of this very object.
        m_runner.Answer<CTqDlg>([this](CTqDlg &dialog) {
            // The id is noted before the answer is chosen, so a cancelled prompt counts in asked
            // just like an answered one.
            asked.append(dialog.DialogId());
            // An exhausted queue gives the same empty string as a queued empty one. A prompt the
            // test did not foresee is therefore cancelled, and shows up as one more entry in
            // asked.
            const QString typed = answers.isEmpty() ? QString() : answers.takeFirst();
            if (typed.isEmpty())
                return int(QDialog::Rejected);
            // The text goes into the dialog's own edit and OnOK judges it. The result handed back
            // is the dialog's, so a password is accepted here by the program's check and not by
            // this helper.
            FindControlAs<CReportPasswordEdit>(&dialog, CReportPasswordDlg::IdPassword)->setText(typed);
            dialog.OnOK();
            return dialog.result();
        });
    }
    QStringList answers;
    QList<int> asked;

private:
    // Declared last and so destroyed first: the lists that the handler reads and fills are still
    // there when the runner goes.
    ScopedModalRunner m_runner;
};

class ReportFilesOpen : public testing::Test
{
protected:
    // Saves an image below the temporary folder and returns its full path. The check is an EXPECT
    // because a function that returns a value cannot use ASSERT; after a failed save the test goes
    // on with a path that may not exist.
    QString Write(const QString &relative, const CTqbbData &image) const
    {
        const QString path = dir.filePath(relative);
        // A data file lies in a folder named after its report, such as 月报/1.KRD, and that folder
        // has to exist before the save. For a folder already there mkpath simply succeeds.
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.SaveFile(path));
        return path;
    }
    // Child values only, as a data file keeps them.
    static CTqbbData Values(int rows, int columns)
    {
        CTqbbData values;
        values.nRowNum = rows;
        values.nColNum = columns;
        QStringList texts;
        // Texts are numbered row by row, so a cell holds "v" and row * columns + column. With 2
        // columns, cell (2, 1) is v5; with 5 columns, cell (9, 4) is v49. The tests below rely on
        // this to tell which cell a value came from.
        for (int i = 0; i < rows * columns; ++i)
            texts.append(QStringLiteral("v%1").arg(i));
        values.m_cellTexts = texts;
        return values;
    }
    static CTqbbData Parent(int rows, int columns)
    {
        CTqbbData image = MakeImage(rows, columns);
        // The texts are blanked but their number is kept, so the grid still has one text for each
        // place in the list. A value seen after a data file is opened can then only have come from
        // that data file.
        image.m_cellTexts = QStringList(image.m_cellTexts.size());
        return image;
    }

    // Members are destroyed in reverse order: the document goes first, then the recorder, and the
    // folder with its files last, so neither of the others outlives what it may use.
    QTemporaryDir dir;
    MessageRecorder messages;
    ReportModuleDoc doc;
};

TEST_F(ReportFilesOpen, MissingReportFileGivesANewReportThere)
{
    // Nothing is written at this path. The load still succeeds, without a message: the name is
    // kept as the report's path and the document has no grid yet.
    const QString path = dir.filePath(QStringLiteral("新.KRZ"));
    ASSERT_TRUE(doc.LoadFromFiles(path));
    EXPECT_EQ(doc.m_strParentPath, path);
    EXPECT_FALSE(doc.m_bIsChild);
    EXPECT_FALSE(doc.HasGrid());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ReportFilesOpen, DataFileFindsItsReportUpTheFolders)
{
    const QString parent = Write(QStringLiteral("月报.KRZ"), Parent(3, 2));
    // The report is found from the data file's folder: 月报/1.KRD belongs to 月报.KRZ, which lies
    // beside the folder 月报.
    const QString data = Write(QStringLiteral("月报/1.KRD"), Values(3, 2));
    ASSERT_TRUE(doc.LoadFromFiles(data));
    EXPECT_TRUE(doc.m_bIsChild);
    EXPECT_EQ(doc.m_nEditState, CTqbbDoc::EditChildText);
    // Compared as QFileInfo, so that two spellings of the path to the same file count as equal.
    EXPECT_EQ(QFileInfo(doc.m_strParentPath), QFileInfo(parent));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(doc.Image().CellText(2, 1), CTqbbDoc::EditChildText), QStringLiteral("v5"));
}

TEST_F(ReportFilesOpen, DataFileOfAnotherSizeOpensOnlyAfterTheQuestion)
{
    // The report has 12 rows and the data file 10, with 5 columns in both, so the rows alone raise
    // the question.
    Write(QStringLiteral("r.KRZ"), Parent(12, 5));
    const QString data = Write(QStringLiteral("r/1.KRD"), Values(10, 5));
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(doc.LoadFromFiles(data));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts().first().endsWith(QStringLiteral("该表和母表的栏、行数目不相等,打开吗?")));
    // The size looked for is the report's, columns before rows: 5 columns and 12 rows, not the 10
    // rows of the data file.
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral(":5栏,12行\n")));
    // A fresh document makes the second attempt, so nothing the refused load may have left in the
    // first one plays a part.
    CTqbbDoc second;
    messages.queueAnswer(IDYES);
    ASSERT_TRUE(second.LoadFromFiles(data));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(second.Image().CellText(9, 4), 3), QStringLiteral("v49"));
    // Row 11 exists only in the report. Reading it as empty shows that the grid keeps the report's
    // 12 rows and that the data file fills just its own 10.
    EXPECT_TRUE(CTqbbDoc::GetPartVisibleText(second.Image().CellText(11, 4), 3).isEmpty());
}

TEST_F(ReportFilesOpen, NamesThatAreNoReportAreRefused)
{
    // This file does not exist either, but unlike the missing .KRZ above it is not taken for a new
    // report: the extension alone refuses it.
    const QString other = dir.filePath(QStringLiteral("r.TXT"));
    EXPECT_FALSE(doc.LoadFromFiles(other));
    // No 孤.KRZ is written beside the folder, so the search for the report of this data file finds
    // nothing.
    const QString orphan = Write(QStringLiteral("孤/1.KRD"), Values(1, 1));
    EXPECT_FALSE(doc.LoadFromFiles(orphan));
    EXPECT_EQ(messages.texts(),
              QStringList({other + QStringLiteral("\n\n该文件名无效!"), orphan + QStringLiteral("\n\n无母表文件!")}));
}

TEST_F(ReportFilesOpen, ModifyPasswordOfAFileMustBeGiven)
{
    CTqbbData image = Parent(2, 2);
    image.sWritePsd = QStringLiteral("W1");
    image.sReadPsd = QStringLiteral("R1");
    const QString path = Write(QStringLiteral("p.KRZ"), image);
    PasswordAnswers answers;
    // The cancelled prompt ends the load. In the database a question about read-only opening
    // follows instead, as PasswordsOfAStoredReport shows.
    answers.answers = {QString()};
    EXPECT_FALSE(doc.LoadFromFiles(path)) << "files offer no read-only way round";
    answers.answers = {QStringLiteral("W1")};
    ReportModuleDoc editing;
    EXPECT_TRUE(editing.LoadFromFiles(path));
    answers.answers = {QStringLiteral("R1")};
    ReportModuleDoc reading;
    // Set before the load, because it decides which password is wanted: R1 opens the report for
    // reading, where W1 was needed for editing.
    reading.m_bReadOnly = true;
    EXPECT_TRUE(reading.LoadFromFiles(path));
    // Three loads, one prompt each, the cancelled one included. Editing with W1 therefore does not
    // ask for the read password as well.
    EXPECT_EQ(answers.asked.size(), 3);
}

// A document without the report module opens no dialog: its password
// question is answered as on Cancel.
TEST_F(ReportFilesOpen, APlainDocumentAsksNoPassword)
{
    CTqbbData image = Parent(2, 2);
    image.sWritePsd = QStringLiteral("W1");
    const QString path = Write(QStringLiteral("p.KRZ"), image);
    PasswordAnswers answers;
    // The right password is queued on purpose: if a dialog did open, the prompt would be answered
    // and noted in asked, and the test would fail on it.
    answers.answers = {QStringLiteral("W1")};
    CTqbbDoc plain;
    EXPECT_FALSE(plain.LoadFromFiles(path));
    EXPECT_TRUE(answers.asked.isEmpty());
    EXPECT_EQ(messages.count(), 0);
}

// Two documents on the same report files stand for two workstations:
// each is told of the other's save only through the files.
TEST_F(ReportFilesOpen, SavesOverAnotherWorkstationsSaveOfTheFilesAskFirst)
{
    const QString parent = Write(QStringLiteral("月报.KRZ"), Parent(2, 3));
    const QString data = Write(QStringLiteral("月报/1.KRD"), Values(2, 3));
    // SetPathName follows the load so that DoFileSave has a file to save to. The ASSERT leaves
    // only this lambda, not the test that calls it.
    const auto open = [&parent](CTqbbDoc &opened) {
        ASSERT_TRUE(opened.onOpenDocument(parent));
        opened.SetPathName(parent, true);
    };
    // Reads the file from disk, not from one of the open documents. A file that cannot be read
    // gives -1, which no expected row count equals.
    const auto rows = [](const QString &path) {
        CTqbbData image;
        return image.OpenFile(path) ? image.nRowNum : -1;
    };
    const auto heading = [&parent] {
        CTqbbData image;
        return image.OpenFile(parent) ? image.CellText(0, 0) : QStringLiteral("<unread>");
    };
    CTqbbDoc early;
    CTqbbDoc restructuring;
    // Both documents are loaded before either saves, so early keeps the two-row grid while
    // restructuring goes on to change it.
    open(early);
    open(restructuring);
    CTqbbData edited = Parent(4, 3);
    // The report grows from 2 to 4 rows. Its save must carry the child tables along, which is why
    // the data file is expected to have 4 rows as well.
    ASSERT_TRUE(restructuring.ChangeStructure(edited, {0, 1, 0, 2}));
    ASSERT_TRUE(restructuring.DoFileSave()) << messages.texts().join(u'\n').toStdString();
    ASSERT_EQ(rows(data), 4);

    // The report this window holds no longer fits the child tables.
    ASSERT_TRUE(early.SetCellText(0, 0, QStringLiteral("早")));
    // No answer is queued here, because this is a refusal and not a question: a two-row grid
    // written over the four-row one would no longer match the data file.
    EXPECT_FALSE(early.DoFileSave());
    EXPECT_EQ(messages.texts(),
              QStringList(QStringLiteral("该报表在打开以后已被其他工作站增删过行、栏，本窗口的修改不能存盘：请关闭本窗口，"
                                         "重新打开该报表后再修改。")));
    EXPECT_EQ(rows(parent), 4);
    EXPECT_EQ(rows(data), 4);
    // The refused edit is not lost: the document still counts as modified, and both files keep
    // their 4 rows.
    EXPECT_TRUE(early.IsModified());

    // A later save of the same grid: asked, and overwritten only on Yes;
    // Cancel saves nothing.
    CTqbbDoc late;
    // Opened after the restructuring was saved, so this document has the same four-row grid as
    // restructuring. Only the text of a cell can differ, and that may be overwritten.
    open(late);
    ASSERT_TRUE(late.SetCellText(0, 0, QStringLiteral("晚")));
    ASSERT_TRUE(late.DoFileSave());
    ASSERT_TRUE(restructuring.SetCellText(0, 0, QStringLiteral("我的")));
    messages.clear();
    messages.queueAnswer(IDCANCEL);
    EXPECT_FALSE(restructuring.DoFileSave());
    // The message names the cell that both sides changed, with the stored text first and this
    // window's second. Cell (0, 0) is called A1.
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("该报表在打开以后已被其他工作站保存过，覆盖吗？\n\n"
                                                           "本窗口的修改将覆盖其他工作站保存的：\n"
                                                           "    单元格 A1：现为“晚”，本窗口为“我的”\n\n"
                                                           "是：覆盖；否：保留其他工作站保存的，只存入本窗口的其他修改；"
                                                           "取消：不存盘。")));
    EXPECT_EQ(heading(), QStringLiteral("晚"));
    // The same save is tried again without a new edit: Cancel must have left the change pending
    // for Yes to write it.
    messages.queueAnswer(IDYES);
    EXPECT_TRUE(restructuring.DoFileSave());
    EXPECT_EQ(heading(), QStringLiteral("我的"));
    // Saved again with no one between: no question.
    messages.clear();
    ASSERT_TRUE(restructuring.SetCellText(0, 0, QStringLiteral("再改")));
    // After the overwrite the document must take its own save as the last known one. Otherwise it
    // would mistake that save for another workstation's and ask again.
    EXPECT_TRUE(restructuring.DoFileSave());
    EXPECT_EQ(messages.count(), 0);
}

class ReportStoreDb : public testing::Test
{
protected:
    void SetUp() override
    {
        year.Start();
        // A message here means the year did not start cleanly. A fatal failure in SetUp also keeps
        // the test body from running on such a year.
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }
    // Puts a report, or with a sub number a child table, straight into the database without a
    // document or dialog, so no password is asked and no question raised. The grid is 2 rows by 3
    // columns.
    void Store(int number, const QString &sub, const QString &name, const QString &writePsd = QString(),
               const QString &readPsd = QString())
    {
        CTqbbData image = MakeImage(2, 3);
        // A child table's directory name is its title.
        (sub.isEmpty() ? image.sNa : image.m_strTitle) = name;
        image.sWritePsd = writePsd;
        image.sReadPsd = readPsd;
        ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(image, number, sub, false));
    }
    // Must run before the document is opened. It marks the document as one of the database and
    // names the report by number and sub number, which is why the tests can then open it with an
    // empty path.
    static void Prepare(CTqbbDoc &doc, int number, const QString &sub = QString())
    {
        doc.SetAccount(&ApplicationReportAccount::Instance());
        doc.m_bInDatabase = true;
        doc.nNo = number;
        doc.sSubNo = sub;
    }

    ReportYearApp year;
    MessageRecorder messages;
};

TEST_F(ReportStoreDb, PasswordsOfAStoredReport)
{
    Store(5, QString(), QStringLiteral("口令表"), QStringLiteral("W1"), QStringLiteral("R1"));
    Store(6, QString(), QStringLiteral("只读口令"), QString(), QStringLiteral("R2"));
    PasswordAnswers answers;
    // The modify password is not given: read-only, then the read password.
    answers.answers = {QString(), QStringLiteral("R1")};
    messages.queueAnswer(IDYES);
    ReportModuleDoc readOnly;
    Prepare(readOnly, 5);
    ASSERT_TRUE(readOnly.LoadFromDatabase());
    EXPECT_TRUE(readOnly.m_bReadOnly);
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("你想以只读方式打开此报表吗？")}));
    EXPECT_EQ(answers.asked.size(), 2);
    // No read-only either: nothing opens.
    answers.answers = {QString()};
    messages.queueAnswer(IDNO);
    ReportModuleDoc refused;
    Prepare(refused, 5);
    EXPECT_FALSE(refused.LoadFromDatabase());
    // A read password alone is not asked for editing.
    answers.asked.clear();
    ReportModuleDoc editing;
    Prepare(editing, 6);
    ASSERT_TRUE(editing.LoadFromDatabase());
    EXPECT_FALSE(editing.m_bReadOnly);
    EXPECT_TRUE(answers.asked.isEmpty());
}

TEST_F(ReportStoreDb, SaveDialogProposesNumbersAndRefusesBadOnes)
{
    {
        // With no number given and no report stored, the first number proposed is 1. The sub
        // number is disabled because a parent report has none.
        CBbSaveDlg first(CBbSaveDlg::SaveParent, -1, QString());
        first.InitDialog();
        EXPECT_EQ(first.windowTitle(), QStringLiteral("保存母表"));
        EXPECT_EQ(FindControlAs<CCheckEdit>(&first, CBbSaveDlg::IdNumber)->text(), QStringLiteral("1"));
        EXPECT_FALSE(FindControlAs<CCheckEdit>(&first, CBbSaveDlg::IdSubNo)->isEnabled());
    }
    Store(3, QStringLiteral("1"), QStringLiteral("1月"));
    Store(3, QStringLiteral("2"), QStringLiteral("2月"));
    CBbSaveDlg child(CBbSaveDlg::NewChild, 3, QString());
    child.InitDialog();
    CCheckEdit *sub = FindControlAs<CCheckEdit>(&child, CBbSaveDlg::IdSubNo);
    // Children 1 and 2 are stored, so 3 is the next free sub number. The proposed name is that of
    // child 2.
    EXPECT_EQ(sub->text(), QStringLiteral("3"));
    EXPECT_EQ(FindControlAs<CCheckEdit>(&child, CBbSaveDlg::IdChildName)->text(), QStringLiteral("2月"));
    EXPECT_FALSE(FindControlAs<CCheckEdit>(&child, CBbSaveDlg::IdNumber)->isEnabled());
    // A backslash parts the levels of a sub number. Refused are an empty one, a level numbered 0,
    // and 4\1, whose parent 4 is not stored; 1\1 passes further down because child 1 is.
    const struct
    {
        const char *sub;
        const char *message;
    } refused[] = {{"", "子表号不能为空！"}, {"3\\0", "子表号不正确！"}, {"4\\1", "该子表无父级！"}};
    for (const auto &r : refused) {
        messages.clear();
        sub->setText(QString::fromUtf8(r.sub));
        child.OnOK();
        // A result of 0 means that the dialog was not accepted. The same open dialog serves the
        // next entry, as it would after a user's mistake.
        EXPECT_EQ(child.result(), 0);
        EXPECT_EQ(messages.texts(), QStringList({QString::fromUtf8(r.message)}));
    }
    messages.clear();
    sub->setText(QStringLiteral("1\\1"));
    child.OnOK();
    EXPECT_EQ(child.result(), int(QDialog::Accepted));
    EXPECT_EQ(child.ChildEntry().sSubNo, QStringLiteral("1\\1"));
}

TEST_F(ReportStoreDb, NewReportOverwritesAStoredOneOnlyWhenAsked)
{
    Store(2, QString(), QStringLiteral("旧表"));
    CBbSaveDlg dialog(CBbSaveDlg::SaveParent, -1, QString());
    dialog.InitDialog();
    // The number is typed over the proposed one, so that it meets the stored report 2.
    FindControlAs<CCheckEdit>(&dialog, CBbSaveDlg::IdNumber)->setText(QStringLiteral("2"));
    FindControlAs<CCheckEdit>(&dialog, CBbSaveDlg::IdName)->setText(QStringLiteral("新表"));
    messages.queueAnswer(IDNO);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("表号“2”的报表“旧表”已存在，覆盖吗？")}));
    messages.queueAnswer(IDYES);
    // OK is pressed again on the same dialog, which asks once more. The answer No was not
    // remembered, and neither was the number taken as settled.
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.ParentEntry().nNo, 2);
}

// What the dialog reads of the directory cannot be read: it proposes no
// number that may be taken, and a number typed is not taken for a free one
// (the dialog stays open after the message that said why).
TEST_F(ReportStoreDb, SaveDialogTakesNoUnreadNumberForAFreeOne)
{
    Store(2, QString(), QStringLiteral("旧表"));
    {
        // The year is unreadable only while this object lives, so each block limits the outage to
        // the step under test.
        const UnreadableYear unreadable(year.source, GetAppDatabase()->engine());
        CBbSaveDlg blind(CBbSaveDlg::SaveParent, -1, QString());
        blind.InitDialog();
        // With nothing stored the dialog proposes 1, but here it cannot know what is stored, so
        // the field stays empty.
        EXPECT_EQ(FindControlAs<CCheckEdit>(&blind, CBbSaveDlg::IdNumber)->text(), QString());
    }
    EndOfAction();
    CBbSaveDlg dialog(CBbSaveDlg::SaveParent, -1, QString());
    // This dialog is filled while the year can be read. The outage comes only with OK, when it
    // looks up whether number 2 is taken.
    dialog.InitDialog();
    FindControlAs<CCheckEdit>(&dialog, CBbSaveDlg::IdNumber)->setText(QStringLiteral("2"));
    FindControlAs<CCheckEdit>(&dialog, CBbSaveDlg::IdName)->setText(QStringLiteral("新表"));
    messages.clear();
    {
        const UnreadableYear unreadable(year.source, GetAppDatabase()->engine());
        dialog.OnOK();
    }
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    // The notice of the outage is the only message. The question about overwriting 旧表 does not
    // appear, because the lookup never learned that the report exists.
    EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()});
}

TEST_F(ReportStoreDb, SaveOverAnotherWorkstationsSaveAsksFirst)
{
    Store(5, QString(), QStringLiteral("共用表"));
    CTqbbDoc mine;
    CTqbbDoc theirs;
    // Both documents load the same stored state before either saves; the conflict arises from
    // that.
    for (CTqbbDoc *doc : {&mine, &theirs}) {
        Prepare(*doc, 5);
        ASSERT_TRUE(doc->onOpenDocument(QString()));
    }
    const auto edit = [](CTqbbDoc &doc, const QString &text) {
        // The state is set before the text so that the edit goes into the parent's text of the
        // cell, the part the checks below read back.
        doc.m_nEditState = CTqbbDoc::EditParentText;
        ASSERT_TRUE(doc.SetCellText(0, 0, text));
    };
    edit(theirs, QStringLiteral("他们的"));
    ASSERT_TRUE(theirs.DoFileSave());
    edit(mine, QStringLiteral("我的"));
    messages.queueAnswer(IDCANCEL);
    EXPECT_FALSE(mine.DoFileSave());
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("该报表在打开以后已被其他工作站保存过，覆盖吗？\n\n"
                                                            "本窗口的修改将覆盖其他工作站保存的：\n"
                                                            "    单元格 A1：现为“他们的”，本窗口为“我的”\n\n"
                                                            "是：覆盖；否：保留其他工作站保存的，只存入本窗口的其他修改；"
                                                            "取消：不存盘。")}));
    EXPECT_TRUE(mine.IsModified());
    CTqbbData stored;
    // Read straight from the stored rows, since the document itself would show its own unsaved
    // text.
    ASSERT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(stored, 5, QString(), false));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(stored.CellText(0, 0), 0), QStringLiteral("他们的"));
    messages.queueAnswer(IDYES);
    EXPECT_TRUE(mine.DoFileSave());
    ASSERT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(stored, 5, QString(), false));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(stored.CellText(0, 0), 0), QStringLiteral("我的"));
    // Saved again without anyone between: no question.
    messages.clear();
    edit(mine, QStringLiteral("再改"));
    EXPECT_TRUE(mine.DoFileSave());
    EXPECT_EQ(messages.count(), 0);
}

// The save stamp is written in the save's transaction: when it cannot be,
// nothing of the report is, and the failure is no success.
TEST_F(ReportStoreDb, ASaveWhoseStampCannotBeWrittenFailsWhole)
{
    Store(5, QString(), QStringLiteral("月报"));
    CTqbbDoc doc;
    Prepare(doc, 5);
    ASSERT_TRUE(doc.onOpenDocument(QString()));
    ASSERT_TRUE(doc.SetCellText(0, 0, QStringLiteral("改")));
    // The triggers are made over a separate connection to the same year, so the document's own
    // connection knows nothing of the obstacle.
    const auto db = year.source.connect(kYear);
    const bool postgres = TestDataSource::usesPostgres();
    if (postgres) {
        ASSERT_TRUE(db->exec(QStringLiteral(
            "CREATE FUNCTION refuse_stamp() RETURNS trigger AS $$ BEGIN "
            "IF NEW.Cs = 9304 THEN RAISE EXCEPTION 'no room'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(db->exec(QStringLiteral(
            "CREATE TRIGGER refuse_stamp BEFORE INSERT OR UPDATE ON SysCsTab FOR EACH ROW EXECUTE FUNCTION refuse_stamp()")));
    } else {
        // A trigger of SQLite names a single event, so one is made for INSERT and one for UPDATE.
        // Both stop only the row with Cs 9304; other rows of the table can still be written.
        for (const char *event : {"INSERT", "UPDATE"})
            ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refuse_stamp_%1 BEFORE %1 ON SysCsTab "
                                                "WHEN NEW.Cs = 9304 BEGIN SELECT RAISE(ABORT, 'no room'); END")
                                     .arg(QLatin1String(event))));
    }
    const auto stored = [] {
        CTqbbData read;
        EXPECT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(read, 5, QString(), false));
        return CTqbbDoc::GetPartVisibleText(read.CellText(0, 0), 0);
    };
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(messages.count(), 1) << "the statement that failed";
    EXPECT_TRUE(doc.IsModified());
    // r0c0 is the text that Store put there. Finding it unchanged shows that the cell was rolled
    // back together with the stamp and not saved ahead of it.
    EXPECT_EQ(stored(), QStringLiteral("r0c0"));

    if (postgres) {
        ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER refuse_stamp ON SysCsTab")));
    } else {
        for (const char *event : {"INSERT", "UPDATE"})
            ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER refuse_stamp_%1").arg(QLatin1String(event))));
    }
    messages.clear();
    // The edit is not made again: the failed save left it in the document. Nor may that failure
    // look like a save by someone else, which would raise the question.
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(messages.count(), 0) << "no other workstation saved: " << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(stored(), QStringLiteral("改"));
}

} // namespace
