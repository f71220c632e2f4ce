// Saving report windows of one program as the operator does, through the
// frame's menu bar and keys: a child table's window takes in what its
// parent's window saved meanwhile and asks only when it overwrites some of
// it; a window whose report another workstation renumbered, deleted or
// replaced writes nothing into the report that has its number now and
// says what became of its own; a window whose year another workstation
// restored is told at its next action and writes nothing into the restored
// year; a report whose child table cannot follow
// new rows says it was not saved and what to do; a new report that was
// never touched closes without a question.
#include "StoredChildTable.h"
#include "report/module/CBbDataType.h"
#include "ExchangeContext.h"
#include "GridImage.h"
#include "MonthReportFixture.h"
#include "ScopedModalRunner.h"
#include "SqliteYearDatabase.h"
#include "TestImage.h"
#include "UnreadableYear.h"
#include "FailedRead.h"

#include "db/CAppDatabase.h"
#include "db/CTqMDBBak.h"
#include "report/model/BbDataExchange.h"
#include "report/model/BbTreePaste.h"
#include "report/model/CBbDirItem.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDocTemplate.h"
#include "report/module/CBbSaveDlg.h"
#include "report/module/CReportPasswordDlg.h"
#include "report/module/CReportPasswordEdit.h"
#include "report/module/CTqbbTree.h"
#include "report/view/CRowColumnOpDlg.h"
#include "report/view/CTqbbView.h"
#include "report/view/ReportRowsColumns.h"
#include "shell/admin/AppBackupContext.h"
#include "shell/admin/CSqlBatch.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqTemplateBox.h"

#include "db/CDatabase.h"
#include "core/FaultHook.h"
#include "core/JobProgress.h"
#include "db/SqlHelpers.h"
#include "report/model/ReportAccount.h"
#include "report/model/ReportCursor.h"
#include "ui/QtMessageBoxService.h"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <thread>

namespace {

class ReportSaveWindowsDb : public MonthReportFixture
{
protected:
    static QString Shown(const CTqbbDoc *doc, int part, int cell)
    {
        return CTqbbDoc::GetPartVisibleText(doc->Image().m_cellTexts.value(cell), part);
    }
    // 文件 → 保存 in the window of `doc`.
    void Save(const CTqbbDoc *doc) const
    {
        Activate(doc);
        ASSERT_TRUE(Choose(Cmd::FileSave));
    }
    // Ctrl+S in the window of `doc`.
    void SaveWithKeys(const CTqbbDoc *doc)
    {
        Activate(doc);
        ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    }
    // Ctrl+S in the window of `doc` with the program's own message boxes:
    // the first box is pictured over the frame, as the operator sees it,
    // and answered with `press`; its text.
    QString SaveAnsweringTheBox(const CTqbbDoc *doc, QMessageBox::StandardButton press, const QString &png)
    {
        QtMessageBoxService boxes;
        MessageBoxService::install(&boxes);
        QString text;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            look.stop();
            text = box->text();
            QImage shot = frame->grab().toImage();
            QPainter painter(&shot);
            painter.drawPixmap(box->geometry().topLeft() - frame->geometry().topLeft(), box->grab());
            painter.end();
            shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(png + QStringLiteral(".png")));
            box->button(press)->click();
        });
        look.start();
        SaveWithKeys(doc);
        look.stop();
        MessageBoxService::install(&messages);
        EXPECT_FALSE(text.isEmpty()) << "no message box";
        return text;
    }
};

// A document whose operator gives every password it is asked for.
class PasswordGiven : public CTqbbDoc
{
public:
    bool RunPasswordDialog(const QString &, const QString &) override { return true; }
};

// Another workstation on report 5: a document on a connection of its own,
// none of the program's windows.
class OtherWorkstation
{
public:
    explicit OtherWorkstation(const TestDataSource &source)
    {
        EXPECT_TRUE(m_db.Open(source.source(), kYear));
        doc.SetAccount(&m_account);
        doc.m_bInDatabase = true;
        doc.nNo = 5;
        EXPECT_TRUE(doc.onOpenDocument(QString()));
    }
    void Type(int cell, const QString &text)
    {
        doc.SetEditState(CTqbbDoc::EditParentText);
        EXPECT_TRUE(doc.SetCellText(cell % 3, cell / 3, text));
    }

private:
    CDatabase m_db;
    ReportAccount m_account{&m_db, 2024, QStringLiteral("wxp"), QStringLiteral("102"), QStringLiteral("张三")};

public:
    PasswordGiven doc;
};

TEST_F(ReportSaveWindowsDb, AChildTablesSaveKeepsWhatItsParentsWindowSavedMeanwhile)
{
    CTqbbDoc *parent = Open(5);
    CTqbbDoc *child = Open(5, QStringLiteral("1"));
    ASSERT_TRUE(parent && child);
    Type(child, CTqbbDoc::EditChildText, 5, QStringLiteral("8"));
    Type(parent, CTqbbDoc::EditParentText, 0, QStringLiteral("新标题"));
    Save(parent);
    ASSERT_FALSE(parent->IsModified());
    Save(child);
    EXPECT_EQ(messages.count(), 0) << "nothing the parent's window saved is overwritten: "
                                   << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(child->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("新标题"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 5, QStringLiteral("1")), QStringLiteral("8"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 4, QStringLiteral("1")), QStringLiteral("7"));
    for (const CTqbbDoc *doc : {parent, child})
        EXPECT_EQ(Shown(doc, 0, 0), QStringLiteral("新标题"));
    SaveWindowPng(frame, QStringLiteral("ReportWindows-child-saved-after-its-parent"));

    // Both change the heading: the child's save names it with both texts,
    // and overwrites it only when the operator agrees (取消 saves nothing);
    // the parent's other change stays.
    Type(child, CTqbbDoc::EditParentText, 0, QStringLiteral("子表改"));
    Type(parent, CTqbbDoc::EditParentText, 0, QStringLiteral("母表改"));
    Type(parent, CTqbbDoc::EditParentText, 8, QStringLiteral("母"));
    Save(parent);
    messages.queueAnswer(IDCANCEL);
    Save(child);
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("该报表在本窗口修改以后已在本机的另一个窗口中保存过，覆盖吗？\n\n"
                                                           "本窗口的修改将覆盖另一个窗口保存的：\n"
                                                           "    单元格 A1：现为“母表改”，本窗口为“子表改”\n\n"
                                                           "是：覆盖；否：保留另一个窗口保存的，只存入本窗口的其他修改；"
                                                           "取消：不存盘。")));
    EXPECT_TRUE(child->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("母表改"));
    messages.clear();
    messages.queueAnswer(IDYES);
    Save(child);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(child->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("子表改"));
    EXPECT_EQ(Stored(0, 8), QStringLiteral("母"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 5, QStringLiteral("1")), QStringLiteral("8"));
    for (const CTqbbDoc *doc : {parent, child}) {
        EXPECT_EQ(Shown(doc, 0, 0), QStringLiteral("子表改"));
        EXPECT_EQ(Shown(doc, 0, 8), QStringLiteral("母"));
    }
}

// Two workstations change report 5 and save it: a save writes what its
// window changed over what the other saved meanwhile, and asks only for the
// cells both changed, naming them.
TEST_F(ReportSaveWindowsDb, ASaveKeepsWhatAnotherWorkstationSavedAndAsksOnlyForCellsBothChanged)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    OtherWorkstation other(source);
    Type(window, CTqbbDoc::EditParentText, 2, QStringLiteral("我的C1"));
    other.Type(1, QStringLiteral("他的B1"));
    ASSERT_TRUE(other.doc.DoFileSave());
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 1), QStringLiteral("他的B1"));
    EXPECT_EQ(Stored(0, 2), QStringLiteral("我的C1"));
    EXPECT_EQ(Shown(window, 0, 1), QStringLiteral("他的B1")) << "the window shows the report as stored";
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 4, QStringLiteral("1")), QStringLiteral("7"));

    // Both change A1; this window B2 too, the other C3. The question
    // shows A1 as stored beside this window's; 取消 saves nothing.
    other.Type(0, QStringLiteral("他改A1"));
    other.Type(8, QStringLiteral("他的C3"));
    ASSERT_TRUE(other.doc.DoFileSave());
    Type(window, CTqbbDoc::EditParentText, 0, QStringLiteral("我改A1"));
    Type(window, CTqbbDoc::EditParentText, 4, QStringLiteral("我的B2"));
    const QString question =
        SaveAnsweringTheBox(window, QMessageBox::Cancel, QStringLiteral("ReportWindows-overwrite-question"));
    EXPECT_EQ(question, QStringLiteral("该报表在打开以后已被其他工作站保存过，覆盖吗？\n\n"
                                       "本窗口的修改将覆盖其他工作站保存的：\n"
                                       "    单元格 A1：现为“他改A1”，本窗口为“我改A1”\n\n"
                                       "是：覆盖；否：保留其他工作站保存的，只存入本窗口的其他修改；取消：不存盘。"));
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("他改A1"));
    EXPECT_EQ(Stored(0, 4), QString());
    EXPECT_EQ(Shown(window, 0, 0), QStringLiteral("我改A1"));

    // 否: the other's A1 stays, this window's B2 goes in.
    messages.queueAnswer(IDNO);
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("他改A1"));
    EXPECT_EQ(Stored(0, 4), QStringLiteral("我的B2"));
    EXPECT_EQ(Stored(0, 8), QStringLiteral("他的C3"));
    EXPECT_EQ(Shown(window, 0, 0), QStringLiteral("他改A1"));

    // 是: this window's A1 goes over the other's.
    other.Type(0, QStringLiteral("他再改A1"));
    ASSERT_TRUE(other.doc.DoFileSave());
    Type(window, CTqbbDoc::EditParentText, 0, QStringLiteral("我改A1"));
    messages.clear();
    messages.queueAnswer(IDYES);
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("我改A1"));
    EXPECT_EQ(Stored(0, 4), QStringLiteral("我的B2"));
    EXPECT_EQ(Stored(0, 8), QStringLiteral("他的C3"));
    EXPECT_EQ(Stored(0, 1), QStringLiteral("他的B1"));
    EXPECT_EQ(Shown(window, 0, 8), QStringLiteral("他的C3"));
}

// Another workstation loads report 5 and its child table 1 from a report
// data file while this program has windows of both open: the tables the
// windows read are gone, another unit's in their place. Their saves write
// nothing into them and say so; each window keeps its change.
TEST_F(ReportSaveWindowsDb, WindowsWhoseTablesALoadReplacedWriteNothingAndSaySo)
{
    SqliteYearDatabase sender(QStringLiteral("wxp00022024"));
    CTqbbData image = GridImage(3, 3);
    image.sNa = QStringLiteral("月报");
    image.m_cellTexts.Set(1, QStringLiteral("载入B1"));
    const CTqbbDataStore sent(&sender.db);
    ASSERT_TRUE(sent.SaveToDb(image, 5, QString(), false));
    image.m_strTitle = QStringLiteral("一月");
    image.m_cellTexts = QStringList(9);
    image.m_cellTexts.Set(0, QStringLiteral("载入A1"));
    ASSERT_TRUE(StoreChildTable(sent, image, 5, QStringLiteral("1")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.bbdata"));
    ASSERT_TRUE(BbDataExchange(&sender.db, ExchangeContext())
                    .Export({{QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("月报")},
                             {QStringLiteral("5\\1"), QStringLiteral("5\\1"), QStringLiteral("月报")}},
                            QStringLiteral("东城供电所"), path));

    CTqbbDoc *parent = Open(5);
    CTqbbDoc *child = Open(5, QStringLiteral("1"));
    ASSERT_TRUE(parent && child);
    Type(parent, CTqbbDoc::EditParentText, 2, QStringLiteral("我的C1"));
    Type(child, CTqbbDoc::EditChildText, 8, QStringLiteral("9"));
    {
        CDatabase theirs;
        ASSERT_TRUE(theirs.Open(source.source(), kYear));
        BbDataExchange load(&theirs, ExchangeContext());
        ASSERT_TRUE(load.OpenFile(path));
        messages.queueAnswer(IDYESALL);
        ASSERT_TRUE(load.Load(load.BuildLoadPlan(load.FileRows(), load.FileUnitName())));
        ASSERT_EQ(Stored(0, 1), QStringLiteral("载入B1"));
    }
    messages.clear();
    const QString told = QStringLiteral("报表“%1”在打开以后已被载入的报表数据替换，本窗口的修改没有存盘。\n\n"
                                        "可用“文件→另存为”把本窗口的报表存为新报表。");
    EXPECT_EQ(SaveAnsweringTheBox(parent, QMessageBox::Ok, QStringLiteral("ReportWindows-not-saved-over-a-load")),
              told.arg(QStringLiteral("(5)月报")));
    Save(child);
    EXPECT_EQ(messages.texts(), QStringList(told.arg(QStringLiteral("(5)月报\\1"))));
    EXPECT_TRUE(parent->IsModified() && child->IsModified());
    EXPECT_EQ(Shown(parent, 0, 2), QStringLiteral("我的C1"));
    EXPECT_EQ(Stored(0, 1), QStringLiteral("载入B1"));
    EXPECT_EQ(Stored(0, 2), QString());
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 0, QStringLiteral("1")), QStringLiteral("载入A1"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 8, QStringLiteral("1")), QString());
}

// Report 5 gets a modify password; the other workstation saves B1 while
// this window's password box is up. The window shows the report as it was
// read, before that save, so its own save keeps B1 without a question.
TEST_F(ReportSaveWindowsDb, ASaveWhileThePasswordIsAskedStaysWhenTheWindowSaves)
{
    CTqbbData header;
    const CTqbbDataStore store(GetAppDatabase());
    ASSERT_TRUE(ReportRows(GetAppDatabase()).ReadBbInfo(header, 5));
    header.sWritePsd = QStringLiteral("pw5");
    ASSERT_TRUE(store.WriteReport(5, [&](const ReportRowWriter &rows) { return rows.WriteBbInfo(header, 5); }));
    OtherWorkstation other(source);
    int asked = 0;
    runner.Answer<CReportPasswordDlg>([&](CReportPasswordDlg &dialog) {
        ++asked;
        other.Type(1, QStringLiteral("他的B1"));
        EXPECT_TRUE(other.doc.DoFileSave());
        FindControlAs<CReportPasswordEdit>(&dialog, CReportPasswordDlg::IdPassword)->setText(QStringLiteral("pw5"));
        dialog.OnOK();
        return dialog.result();
    });
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    EXPECT_EQ(asked, 1);
    Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 1), QStringLiteral("他的B1"));
    EXPECT_EQ(Stored(0, 8), QStringLiteral("我的C3"));
    EXPECT_EQ(Shown(window, 0, 1), QStringLiteral("他的B1"));
    SaveWindowPng(frame, QStringLiteral("ReportWindows-saved-over-a-save-while-the-password-was-asked"));
}

// The window inserts a row at the top while the other workstation fills
// B2: saved, B2's text lies in B3, where that cell now is, and the report keeps
// its reporting number.
TEST_F(ReportSaveWindowsDb, AnotherWorkstationsCellsFollowTheRowsThisWindowInserted)
{
    const QString reportingNo = QStringLiteral("Select srptNo From bbInfo7 Where nNo=5 And sSubNo=''");
    ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Update bbInfo7 Set srptNo='12' Where nNo=5 And sSubNo=''")));
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    OtherWorkstation other(source);
    other.Type(4, QStringLiteral("他的B2"));
    ASSERT_TRUE(other.doc.DoFileSave());
    ASSERT_TRUE(InsertRows(window, 1));
    ASSERT_EQ(window->Image().nRowNum, 4);
    ASSERT_EQ(window->RowColChanges().value(0).nStartRow, 0);
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 7), QStringLiteral("他的B2"));
    EXPECT_EQ(Stored(0, 3), QStringLiteral("标题"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 7, QStringLiteral("1")), QStringLiteral("7")) << "the child table followed";
    EXPECT_EQ(Shown(window, 0, 7), QStringLiteral("他的B2"));
    EXPECT_EQ(ReadString(GetAppDatabase(), reportingNo), QStringLiteral("12")) << "the report keeps its reporting number";
}

// The count that tells whether report 5 is stored cannot be read (SQLite:
// another workstation holds the year database whole and the wait for it
// gives up; PostgreSQL: the server ended the session): the save ends with
// that message alone. No save dialog offers to store the report anew, and
// the window keeps its change for the save once the database answers.
TEST_F(ReportSaveWindowsDb, ASaveWhoseCountCannotBeReadEndsWithItsMessage)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditParentText, 4, QStringLiteral("改"));
    int saveDialogs = 0;
    runner.Answer<CBbSaveDlg>([&saveDialogs](CBbSaveDlg &dialog) {
        ++saveDialogs;
        return PressOkToEveryDialog(dialog);
    });
    {
        const UnreadableYear unreadable(source, GetAppDatabase()->engine());
        SaveWithKeys(window);
        EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()});
    }
    EndOfAction();
    EXPECT_EQ(saveDialogs, 0);
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(window->title(), QStringLiteral("(5)月报"));
    EXPECT_EQ(Stored(0, 4), QString());
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo Where nNo<>5")), 0)
        << "no copy under another number";

    messages.clear();
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(saveDialogs, 0);
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 4), QStringLiteral("改"));
}

// 另存为 chosen in the window of report 5 with C3 current, and the save
// dialog's name and reporting number typed at once, as the dialog opens:
// shown, but not yet given the keyboard by the windowing system, so that
// the keys and an input method's text still come to the report's window.
// They reach the dialog's fields (the first field takes them, Tab moves on
// as in the dialog), and no cell of the report.
TEST_F(ReportSaveWindowsDb, KeysTypedAsSaveAsOpensReachItsFieldsAndNoCell)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    Activate(window);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
        ASSERT_TRUE(Press(key));
    ASSERT_EQ(QPoint(window->Image().m_nCurCol, window->Image().m_nCurRow), QPoint(2, 2)) << "C3";
    const auto cells = [window] {
        QStringList texts;
        for (int cell = 0; cell < 9; ++cell)
            texts << Shown(window, CTqbbDoc::EditParentText, cell);
        return texts.join(u'|');
    };
    const QString before = cells();
    QString name;
    QString reportingNo;
    runner.Answer<CBbSaveDlg>([&](CBbSaveDlg &dialog) {
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_NE(QApplication::activeWindow(), &dialog) << "typed before the dialog has the keyboard";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QInputMethodEvent typed;
            typed.setCommitString(QStringLiteral("月报乙"));
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("02"));
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QImage shot = frame->grab().toImage();
            QPainter painter(&shot);
            painter.drawPixmap(dialog.geometry().topLeft() - frame->geometry().topLeft(), dialog.grab());
            painter.end();
            shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SaveAsTypedAsItOpens.png")));
            name = FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdName)->text();
            reportingNo = FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdReportingNo)->text();
            dialog.reject();
        });
        return dialog.exec();
    });
    ASSERT_TRUE(Choose(Cmd::FileSaveAs));
    // The name field shows the window's name, "月报", before the keys.
    EXPECT_TRUE(name.endsWith(QStringLiteral("月报乙"))) << name.toStdString();
    EXPECT_EQ(reportingNo, QStringLiteral("02"));
    EXPECT_EQ(cells(), before);
    EXPECT_FALSE(window->IsModified());
}

// What another workstation does to report 5 (3 x 3, A1 "标题") while this
// program's window on it holds a change of its own (C3), with reports 6
// (A1 "六") and 7 ("七"), and report 5 of last year (A1 "新A1", B2 "新B2").
struct TakenNumber
{
    const char *name;
    // Done on the other workstation's connection to the year.
    std::function<void(CDatabase &theirs, const TestDataSource &source)> act;
    // How the message goes on after "报表“(5)月报”在打开以后"; its advice
    // is to open the report where it went (movedTo), else "另存为".
    const char *fate;
    // The A1 and B2 that report 5 holds afterwards ("" when it is gone),
    // and where the window's report is then.
    const char *a1;
    const char *b2;
    int movedTo;
};

void PrintTo(const TakenNumber &taken, std::ostream *out)
{
    *out << taken.name;
}

// The other workstation's report tree: a report renumbered, deleted, or
// copied from last year and pasted.
void Renumber(CDatabase &theirs, int from, int to)
{
    CBbDirItem entry;
    ASSERT_TRUE(entry.ReadEntry(from, QString(), &theirs));
    CBbDirItem moved = entry;
    moved.nNo = to;
    ASSERT_TRUE(moved.Modify(entry, &theirs));
}

void PasteLastYears(CDatabase &theirs, int number)
{
    QStringList pasted;
    ASSERT_TRUE(BbTreePaste::Paste(false, {QString::number(number)}, kOtherYear, {}, &theirs, pasted));
    ASSERT_EQ(pasted, QStringList{QString::number(number)});
}

// SQL maintenance on the other workstation: the batch run and committed.
void RunBatch(CDatabase &theirs, const QString &sql)
{
    CSqlBatch batch(&theirs);
    int count = 0;
    ASSERT_TRUE(batch.Begin());
    ASSERT_TRUE(batch.Run(sql, count));
    ASSERT_TRUE(batch.Commit());
}

// A batch's statement over every table of report `number`'s rows.
QString OverEveryTable(const QString &statement, int number)
{
    QStringList statements;
    for (const char *table : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"})
        statements << statement.arg(QLatin1String(table)) + QStringLiteral(" Where nNo=%1").arg(number);
    statements << statement.arg(QStringLiteral("TQVAR")) + QStringLiteral(" Where nSoft=3 And nNo=%1").arg(number);
    return statements.join(u';');
}

const QString kSaveAsNew = QStringLiteral("可用“文件→另存为”把本窗口的报表存为新报表。");

// The advice of a save that wrote nothing because the report went to
// `table`.
QString OpenAt(const QString &table)
{
    return QStringLiteral("请关闭本窗口，打开%1后再修改。“文件→另存为”会把本窗口的报表另存为一张新报表，%1仍在。").arg(table);
}

// The other workstation's window on report 7 saved as report 5, whose
// number its save dialog gave.
void SaveSevenAsFive(CDatabase &theirs, const TestDataSource &)
{
    class SavedAsFive : public PasswordGiven
    {
    public:
        bool RunSaveDialog(int, CBbDirItem &parent, CBbDirItem &) override
        {
            parent.nNo = 5;
            return true;
        }
    };
    ReportAccount account{&theirs, 2024, QStringLiteral("wxp"), QStringLiteral("102"), QStringLiteral("张三")};
    SavedAsFive doc;
    doc.SetAccount(&account);
    doc.m_bInDatabase = true;
    doc.nNo = 7;
    ASSERT_TRUE(doc.onOpenDocument(QString()));
    ASSERT_TRUE(doc.DoSave(QString(), -1));
}

const TakenNumber kTakenNumbers[] = {
    {"DeletedAndLastYearsPasted",
     [](CDatabase &theirs, const TestDataSource &) {
         ASSERT_TRUE(CBbDirItem::Delete(5, QString(), &theirs));
         PasteLastYears(theirs, 5);
     },
     "已被删除", "新A1", "新B2", 0},
    {"RenumberedAndAnotherRenumberedIntoItsNumber",
     [](CDatabase &theirs, const TestDataSource &) {
         Renumber(theirs, 5, 8);
         Renumber(theirs, 6, 5);
     },
     "已被改为表号8", "六", "", 8},
    {"Renumbered", [](CDatabase &theirs, const TestDataSource &) { Renumber(theirs, 5, 8); }, "已被改为表号8", "", "", 8},
    {"Deleted", [](CDatabase &theirs, const TestDataSource &) { ASSERT_TRUE(CBbDirItem::Delete(5, QString(), &theirs)); },
     "已被删除", "", "", 0},
    {"ReplacedByAReportSavedUnderItsNumber", SaveSevenAsFive, "已被另一张报表替换（表号5）", "七", "", 0},
    // By SQL maintenance: report 6's rows moved to 5 once 5's went to 8.
    {"RenumberedBySqlMaintenance",
     [](CDatabase &theirs, const TestDataSource &) {
         RunBatch(theirs, OverEveryTable(QStringLiteral("Update %1 Set nNo=8"), 5) + u';'
                              + OverEveryTable(QStringLiteral("Update %1 Set nNo=5"), 6));
     },
     "已被移到表号8", "六", "", 8},
    {"StampsCleanedAwayAfterARenumbering",
     [](CDatabase &theirs, const TestDataSource &) {
         Renumber(theirs, 5, 8);
         Renumber(theirs, 6, 5);
         RunBatch(theirs, QStringLiteral("Delete From SysCsTab Where Cs In (9304,9305,9306)"));
     },
     "已被移到表号8", "六", "", 8},
    {"RowsDeletedBySqlMaintenance",
     [](CDatabase &theirs, const TestDataSource &) { RunBatch(theirs, OverEveryTable(QStringLiteral("Delete From %1"), 5)); },
     "已被删除", "", "", 0},
};

class ReportSaveTakenNumberDb : public ReportSaveWindowsDb, public testing::WithParamInterface<TakenNumber>
{
protected:
    void SetUp() override
    {
        ReportSaveWindowsDb::SetUp();
        const CTqbbDataStore store(GetAppDatabase());
        for (const auto &[number, text] : {std::pair{6, "六"}, std::pair{7, "七"}}) {
            CTqbbData image = GridImage(3, 3);
            image.sNa = QString::fromUtf8(text) + QStringLiteral("报");
            image.m_cellTexts.Set(0, QString::fromUtf8(text));
            ASSERT_TRUE(store.SaveToDb(image, number, QString(), false));
        }
        ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherYear, 2023));
        CDatabase lastYear;
        ASSERT_TRUE(lastYear.Open(source.source(), kOtherYear) && ReportTables::Create(&lastYear));
        CTqbbData image = GridImage(3, 3);
        image.sNa = QStringLiteral("去年月报");
        image.m_cellTexts.Set(0, QStringLiteral("新A1"));
        image.m_cellTexts.Set(4, QStringLiteral("新B2"));
        ASSERT_TRUE(CTqbbDataStore(&lastYear).SaveToDb(image, 5, QString(), false));
    }
    static QString StoredAt(int number, int cell)
    {
        CTqbbData read;
        if (!ReportRows(GetAppDatabase()).LoadFromDb(read, number, QString(), false))
            return QString();
        return CTqbbDoc::GetPartVisibleText(read.m_cellTexts.value(cell), 0);
    }
};

// The save writes nothing and says what became of the window's report;
// the window keeps its change, which "另存为" then stores as a new report.
TEST_P(ReportSaveTakenNumberDb, ASaveWritesNothingIntoTheReportThatTookItsNumberAndSaysWhatBecameOfItsOwn)
{
    const TakenNumber &taken = GetParam();
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    {
        CDatabase theirs;
        ASSERT_TRUE(theirs.Open(source.source(), kYear));
        taken.act(theirs, source);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    int saveDialogs = 0;
    runner.Answer<CBbSaveDlg>([&saveDialogs](CBbSaveDlg &dialog) {
        ++saveDialogs;
        FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdNumber)->setText(QStringLiteral("9"));
        FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdName)->setText(QStringLiteral("月报"));
        FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
        return dialog.result();
    });
    SaveWithKeys(window);
    const QString advice = taken.movedTo > 0 ? OpenAt(QStringLiteral("表号%1的报表").arg(taken.movedTo)) : kSaveAsNew;
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("报表“(5)月报”在打开以后%1，本窗口的修改没有存盘。\n\n%2")
                                                .arg(QString::fromUtf8(taken.fate), advice)));
    EXPECT_EQ(saveDialogs, 0);
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(Shown(window, 0, 8), QStringLiteral("我的C3"));
    EXPECT_EQ(window->title(), QStringLiteral("(5)月报"));
    EXPECT_EQ(StoredAt(5, 0), QString::fromUtf8(taken.a1));
    EXPECT_EQ(StoredAt(5, 4), QString::fromUtf8(taken.b2));
    EXPECT_EQ(StoredAt(5, 8), QString()) << "nothing of the window went into the report that has its number";
    if (taken.movedTo > 0) {
        EXPECT_EQ(StoredAt(taken.movedTo, 0), QStringLiteral("标题"));
        EXPECT_EQ(StoredAt(taken.movedTo, 8), QString()) << "nor into its own under its new number";
    }
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo Where nNo=9")), 0);
    SaveWindowPng(frame, QStringLiteral("ReportWindows-not-saved-%1").arg(QString::fromUtf8(taken.name)));

    messages.clear();
    EndOfAction();
    Activate(window);
    ASSERT_TRUE(Choose(Cmd::FileSaveAs));
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(StoredAt(9, 0), QStringLiteral("标题"));
    EXPECT_EQ(StoredAt(9, 8), QStringLiteral("我的C3"));
    EXPECT_EQ(StoredAt(5, 0), QString::fromUtf8(taken.a1));
}

INSTANTIATE_TEST_SUITE_P(, ReportSaveTakenNumberDb, testing::ValuesIn(kTakenNumbers),
                         [](const testing::TestParamInfo<TakenNumber> &info) { return std::string(info.param.name); });

// SQL maintenance on another workstation repairs the heading A1 while
// this window holds a change of its own: the save keeps the repair and
// shows it. When the window changed A1 too, the save asks first, naming
// it with both texts, and a No keeps the repair and saves the rest.
TEST_F(ReportSaveWindowsDb, ARepairBySqlMaintenanceStaysWhenTheWindowSaves)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    CDatabase theirs;
    ASSERT_TRUE(theirs.Open(source.source(), kYear));
    Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    RunBatch(theirs, QStringLiteral("Update bbInfo5 Set sValue=Replace(sValue,'标题','标题甲') Where nNo=5"));
    ASSERT_FALSE(HasFatalFailure());
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("标题甲"));
    EXPECT_EQ(Stored(0, 8), QStringLiteral("我的C3"));
    EXPECT_EQ(Shown(window, 0, 0), QStringLiteral("标题甲"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 4, QStringLiteral("1")), QStringLiteral("7"));

    Type(window, CTqbbDoc::EditParentText, 0, QStringLiteral("我的A1"));
    Type(window, CTqbbDoc::EditParentText, 4, QStringLiteral("我的B2"));
    RunBatch(theirs, QStringLiteral("Update bbInfo5 Set sValue='标题乙' Where nNo=5 And sValue='标题甲'"));
    ASSERT_FALSE(HasFatalFailure());
    const QString question = SaveAnsweringTheBox(window, QMessageBox::No, QStringLiteral("ReportWindows-overwrite-a-repair"));
    EXPECT_EQ(question, QStringLiteral("该报表在打开以后已被SQL语言数据维护或数据恢复改动过，覆盖吗？\n\n"
                                       "本窗口的修改将覆盖改动过的：\n"
                                       "    单元格 A1：现为“标题乙”，本窗口为“我的A1”\n\n"
                                       "是：覆盖；否：保留改动过的，只存入本窗口的其他修改；取消：不存盘。"));
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("标题乙"));
    EXPECT_EQ(Stored(0, 4), QStringLiteral("我的B2"));
    EXPECT_EQ(Shown(window, 0, 0), QStringLiteral("标题乙"));
}

// SQL maintenance on another workstation moves report 5's rows to 8 while
// this window saves a change: the save waits for the batch to end, then
// writes nothing (no row of its cell stands under 5 without its report)
// and says where the report went.
TEST_F(ReportSaveWindowsDb, ASaveWaitsForABatchThatMovesItsReportAway)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    CDatabase theirs;
    ASSERT_TRUE(theirs.Open(source.source(), kYear));
    CSqlBatch batch(&theirs);
    int count = 0;
    ASSERT_TRUE(batch.Begin());
    ASSERT_TRUE(batch.Run(OverEveryTable(QStringLiteral("Update %1 Set nNo=8"), 5), count));
    bool committed = false;
    std::thread other([&] { committed = source.awaitLockWaiter() && batch.Commit(); });
    SaveWithKeys(window);
    other.join();
    EXPECT_TRUE(committed);
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("报表“(5)月报”在打开以后已被移到表号8，本窗口的修改没有存盘。\n\n"
                                                           "%1")
                                                .arg(OpenAt(QStringLiteral("表号8的报表")))));
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo5 Where nNo=5")), 0);
    CTqbbData moved;
    ASSERT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(moved, 8, QString(), false));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(moved.m_cellTexts.value(0), 0), QStringLiteral("标题"));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(moved.m_cellTexts.value(8), 0), QString());
}

// A child table's window: another workstation's report tree deletes the
// child table, or gives it another sub-number. The save writes nothing
// (no child table comes back under the old sub-number) and says so.
struct ChildFate
{
    const char *name;
    const char *subNo;
    const char *fate;
};

void PrintTo(const ChildFate &fate, std::ostream *out)
{
    *out << fate.name;
}

class ReportSaveChildFateDb : public ReportSaveWindowsDb, public testing::WithParamInterface<ChildFate>
{
};

TEST_P(ReportSaveChildFateDb, AChildTablesWindowWritesNothingIntoATableThatWentElsewhere)
{
    const ChildFate &fate = GetParam();
    CTqbbDoc *window = Open(5, QStringLiteral("1"));
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditChildText, 5, QStringLiteral("8"));
    {
        CDatabase theirs;
        ASSERT_TRUE(theirs.Open(source.source(), kYear));
        if (*fate.subNo == 0) {
            ASSERT_TRUE(CBbDirItem::Delete(5, QStringLiteral("1"), &theirs));
        } else {
            CBbDirItem entry;
            ASSERT_TRUE(entry.ReadEntry(5, QStringLiteral("1"), &theirs));
            CBbDirItem moved = entry;
            moved.sSubNo = QString::fromUtf8(fate.subNo);
            ASSERT_TRUE(moved.Modify(entry, &theirs));
        }
    }
    SaveWithKeys(window);
    const QString advice =
        *fate.subNo == 0 ? kSaveAsNew : OpenAt(QStringLiteral("表号5的子表%1").arg(QString::fromUtf8(fate.subNo)));
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("报表“(5)月报\\1”在打开以后%1，本窗口的修改没有存盘。\n\n%2")
                                                .arg(QString::fromUtf8(fate.fate), advice)));
    EXPECT_TRUE(window->IsModified());
    const auto rows = [](const char *sub) {
        return ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo6 Where nNo=5 And sSubNo=?"),
                          {QString::fromUtf8(sub)}).value()
            + ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo7 Where nNo=5 And sSubNo=?"),
                         {QString::fromUtf8(sub)}).value();
    };
    EXPECT_EQ(rows("1"), 0) << "no child table 1 again";
    if (*fate.subNo != 0) {
        EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 4, QString::fromUtf8(fate.subNo)), QStringLiteral("7"));
        EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 5, QString::fromUtf8(fate.subNo)), QString());
    }
    SaveWindowPng(frame, QStringLiteral("ReportWindows-child-not-saved-%1").arg(QString::fromUtf8(fate.name)));
}

const ChildFate kChildFates[] = {{"Deleted", "", "已被删除"}, {"Renumbered", "2", "已被改为子表号2"}};

INSTANTIATE_TEST_SUITE_P(, ReportSaveChildFateDb, testing::ValuesIn(kChildFates),
                         [](const testing::TestParamInfo<ChildFate> &info) { return std::string(info.param.name); });

// Another workstation's tree deletes child table 5\1, then renumbers
// report 5 to 8: the child table's window writes nothing and says its
// table is gone, not that it went to 8.
TEST_F(ReportSaveWindowsDb, AChildTableDeletedBeforeItsReportMovedIsGone)
{
    CTqbbDoc *window = Open(5, QStringLiteral("1"));
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditChildText, 5, QStringLiteral("8"));
    {
        CDatabase theirs;
        ASSERT_TRUE(theirs.Open(source.source(), kYear));
        ASSERT_TRUE(CBbDirItem::Delete(5, QStringLiteral("1"), &theirs));
        Renumber(theirs, 5, 8);
        ASSERT_FALSE(HasFatalFailure());
    }
    SaveWithKeys(window);
    EXPECT_EQ(messages.texts(),
              QStringList(QStringLiteral("报表“(5)月报\\1”在打开以后已被删除（报表已改为表号8），本窗口的修改没有存盘。\n\n")
                          + kSaveAsNew));
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo6 Where nNo=8")), 0);
}

// Another workstation's tree renumbers report 5 to 16 and back to 5
// before this window saves: the report is the window's own, and its
// change goes in.
TEST_F(ReportSaveWindowsDb, AReportRenumberedAwayAndBackIsTheWindowsOwn)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    {
        CDatabase theirs;
        ASSERT_TRUE(theirs.Open(source.source(), kYear));
        Renumber(theirs, 5, 16);
        Renumber(theirs, 16, 5);
        ASSERT_FALSE(HasFatalFailure());
    }
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 8), QStringLiteral("我的C3"));
    EXPECT_EQ(Stored(0, 0), QStringLiteral("标题"));
}

// The year-end carry-over of "报表表样" brings last year's cell B2 into
// report 5 while this window holds a change of its own: the save keeps it.
TEST_F(ReportSaveTakenNumberDb, TheLayoutCarriedOverAtYearEndStaysWhenTheWindowSaves)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    {
        CDatabase theirs;
        CDatabase lastYear;
        ASSERT_TRUE(theirs.Open(source.source(), kYear) && lastYear.Open(source.source(), kOtherYear));
        ASSERT_EQ(CBbDataType::Current()->TransferItem(0, 0, &lastYear, &theirs, JobProgress::none()).state,
                  TransferOutcome::Carried);
        ASSERT_EQ(StoredAt(5, 4), QStringLiteral("新B2"));
    }
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(StoredAt(5, 4), QStringLiteral("新B2"));
    EXPECT_EQ(StoredAt(5, 8), QStringLiteral("我的C3"));
    EXPECT_EQ(StoredAt(5, 0), QStringLiteral("标题"));
    EXPECT_EQ(Shown(window, 0, 4), QStringLiteral("新B2"));
}

// A row deleted and saved on PostgreSQL, where the statement that takes
// away the deleted row's cells (and reads what they held, to meet what the
// window read) fails: its box alone tells it, nothing moved, and the
// window keeps its change for the next save, which moves the child
// table's values too. On SQLite that statement runs inside the save's own
// write transaction, which no other workstation can fail.
TEST_F(ReportSaveWindowsDb, AStatementOfTheRowsMovedThatFailsIsToldByItsBoxAlone)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "the statement runs inside the save's write transaction, which holds the file";
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    CTqbbData edited = window->Image();
    ReportCursor cursor;
    ASSERT_TRUE(ReportRowsColumns::DeleteRowsColumns(edited, cursor, 0, 0, 0, 1));
    ASSERT_TRUE(window->ChangeStructure(edited, {0, 0, 0, -1}));
    {
        const FailedRead read(source, GetAppDatabase()->engine(), kYear, QStringLiteral("Delete From bbInfo5"));
        SaveWithKeys(window);
        EXPECT_TRUE(read.Failed());
    }
    EndOfAction();
    ASSERT_EQ(messages.count(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.texts().value(0).startsWith(FailedRead::Notice()));
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("标题"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 4, QStringLiteral("1")), QStringLiteral("7"));

    messages.clear();
    SaveWithKeys(window);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(Stored(0, 0), QString());
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 1, QStringLiteral("1")), QStringLiteral("7"));
}

// The window's report deleted elsewhere, "另存为" gives it back its own
// number: it goes in there as a new report.
TEST_F(ReportSaveWindowsDb, ASaveAsIntoTheNumberOfTheWindowsDeletedReportStoresIt)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    {
        CDatabase theirs;
        ASSERT_TRUE(theirs.Open(source.source(), kYear));
        ASSERT_TRUE(CBbDirItem::Delete(5, QString(), &theirs));
    }
    runner.Answer<CBbSaveDlg>([](CBbSaveDlg &dialog) {
        FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdNumber)->setText(QStringLiteral("5"));
        FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdName)->setText(QStringLiteral("月报"));
        FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
        return dialog.result();
    });
    Activate(window);
    ASSERT_TRUE(Choose(Cmd::FileSaveAs));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("标题"));
    EXPECT_EQ(Stored(0, 8), QStringLiteral("我的C3"));
}

// The operator sees the message over the window, which stays open with
// its change.
TEST_F(ReportSaveWindowsDb, TheMessageOfAReportRenumberedElsewhereStandsOverTheWindow)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    {
        CDatabase theirs;
        ASSERT_TRUE(theirs.Open(source.source(), kYear));
        Renumber(theirs, 5, 8);
        ASSERT_FALSE(HasFatalFailure());
    }
    const QString text = SaveAnsweringTheBox(window, QMessageBox::Ok, QStringLiteral("ReportWindows-renumbered-elsewhere"));
    EXPECT_EQ(text, QStringLiteral("报表“(5)月报”在打开以后已被改为表号8，本窗口的修改没有存盘。\n\n")
                        + OpenAt(QStringLiteral("表号8的报表")));
    EXPECT_EQ(Windows(), 1);
    EXPECT_TRUE(window->IsModified());
}

// "另存为" under number 9, free when the save dialog looked; another
// workstation stores a report there before the save writes (as the dialog
// closes): the save writes nothing over it and says so, and the window
// stays on report 5 with its change, which the next "另存为" stores.
TEST_F(ReportSaveWindowsDb, ASaveAsIntoANumberAnotherWorkstationTookMeanwhileWritesNothingOverIt)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    CDatabase theirs;
    ASSERT_TRUE(theirs.Open(source.source(), kYear));
    QString number = QStringLiteral("9");
    runner.Answer<CBbSaveDlg>([&](CBbSaveDlg &dialog) {
        FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdNumber)->setText(number);
        FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdName)->setText(QStringLiteral("九报"));
        FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
        if (number == QLatin1String("9")) {
            CTqbbData image = GridImage(3, 3);
            image.sNa = QStringLiteral("他们的九");
            image.m_cellTexts.Set(0, QStringLiteral("他们的"));
            EXPECT_TRUE(CTqbbDataStore(&theirs).SaveToDb(image, 9, QString(), false));
        }
        return dialog.result();
    });
    Activate(window);
    ASSERT_TRUE(Choose(Cmd::FileSaveAs));
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("选定表号9以后，其他工作站在该表号下存入了报表，本窗口的报表"
                                                           "没有存盘。请再存一次，重新选定表号。")));
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(window->title(), QStringLiteral("(5)月报"));
    CTqbbData stored;
    ASSERT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(stored, 9, QString(), false));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(stored.m_cellTexts.value(0), 0), QStringLiteral("他们的"));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(stored.m_cellTexts.value(8), 0), QString());
    EXPECT_EQ(Stored(0, 8), QString());
    SaveWindowPng(frame, QStringLiteral("ReportWindows-save-as-refused"));

    messages.clear();
    number = QStringLiteral("10");
    EndOfAction();
    ASSERT_TRUE(Choose(Cmd::FileSaveAs));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(window->title(), QStringLiteral("(10)九报"));
    ASSERT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(stored, 10, QString(), false));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(stored.m_cellTexts.value(8), 0), QStringLiteral("我的C3"));
}

// Runs `move` once, as the connection is about to read the report stamps
// (the save dialog's look at the number it was given).
class AtTheStampRead : public FaultHook
{
public:
    AtTheStampRead(const SqlEngine *connection, std::function<void()> move)
        : m_connection(connection), m_move(std::move(move))
    {
        FaultHook::install(this);
    }
    ~AtTheStampRead() override { FaultHook::install(nullptr); }
    Answer reached(const char *) override { return TakeStep; }
    Answer reading(const void *connection, const QString &sql) override
    {
        if (connection == m_connection && m_move && sql.contains(QLatin1String("SysCsTab"), Qt::CaseInsensitive))
            std::exchange(m_move, nullptr)();
        return TakeStep;
    }

private:
    const SqlEngine *m_connection;
    std::function<void()> m_move;
};

// A window on report 5 with a change, "另存为" answered with number 9,
// and another workstation with its report 7, which its SQL maintenance
// moves to 9 while the window saves.
class ReportSaveAsNineDb : public ReportSaveWindowsDb
{
protected:
    void SetUp() override
    {
        ReportSaveWindowsDb::SetUp();
        window = Open(5);
        ASSERT_TRUE(window);
        Type(window, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
        ASSERT_TRUE(theirs.Open(source.source(), kYear));
        CTqbbData image = GridImage(3, 3);
        image.sNa = QStringLiteral("他们的七");
        image.m_cellTexts.Set(0, QStringLiteral("他们的"));
        ASSERT_TRUE(CTqbbDataStore(&theirs).SaveToDb(image, 7, QString(), false));
        runner.Answer<CBbSaveDlg>([&](CBbSaveDlg &dialog) {
            FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdNumber)->setText(QStringLiteral("9"));
            FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdName)->setText(QStringLiteral("九报"));
            FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
            return dialog.result();
        });
    }
    static QString MoveToNine() { return OverEveryTable(QStringLiteral("Update %1 Set nNo=9"), 7); }
    // The window's change is not saved, and 9 holds their report alone.
    void ExpectNineTheirs() const
    {
        EXPECT_TRUE(window->IsModified());
        EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo Where nNo=9")), 1);
        CTqbbData stored;
        ASSERT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(stored, 9, QString(), false));
        EXPECT_EQ(stored.sNa, QStringLiteral("他们的七"));
        EXPECT_EQ(CTqbbDoc::GetPartVisibleText(stored.m_cellTexts.value(0), 0), QStringLiteral("他们的"));
        EXPECT_EQ(CTqbbDoc::GetPartVisibleText(stored.m_cellTexts.value(8), 0), QString());
    }

    CTqbbDoc *window = nullptr;
    CDatabase theirs;
};

// The batch moves report 7 while the save dialog looks at the number. The
// dialog reads the number's stamp before it looks whether the number is
// free, so the report moved there is seen (and written over only when the
// operator says so), where a look first and a stamp read after the move
// would let the save write over it.
TEST_F(ReportSaveAsNineDb, AReportSqlMaintenanceMovesUnderTheChosenNumberIsNotWrittenOver)
{
    const AtTheStampRead move(GetAppDatabase()->engine(), [&] { RunBatch(theirs, MoveToNine()); });
    messages.queueAnswer(IDNO);
    Activate(window);
    ASSERT_TRUE(Choose(Cmd::FileSaveAs));
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("表号“9”的报表“他们的七”已存在，覆盖吗？")));
    EXPECT_EQ(window->title(), QStringLiteral("(5)月报"));
    ExpectNineTheirs();
}

// The batch has moved report 7 and not ended when the window saves: the
// number still looks free, and the moved rows are none that the save could
// lock. The save waits for the batch, then finds the number taken and
// writes nothing, where it went on and left two reports' rows under 9.
TEST_F(ReportSaveAsNineDb, ASaveAsANewReportWaitsForABatchThatMovesAReportUnderItsNumber)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "a batch holds the SQLite file from its first write, and a save's transaction waits for the file";
    CSqlBatch batch(&theirs);
    int count = 0;
    ASSERT_TRUE(batch.Begin());
    ASSERT_TRUE(batch.Run(MoveToNine(), count));
    bool committed = false;
    std::thread other([&] { committed = source.awaitLockWaiter() && batch.Commit(); });
    Activate(window);
    ASSERT_TRUE(Choose(Cmd::FileSaveAs));
    other.join();
    EXPECT_TRUE(committed);
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("选定表号9以后，其他工作站在该表号下存入了报表，本窗口的报表没有存盘。"
                                                           "请再存一次，重新选定表号。")));
    ExpectNineTheirs();
}

TEST_F(ReportSaveWindowsDb, ANewReportAsksToBeSavedOnlyOnceSomethingWasTypedIntoIt)
{
    CTqbbTree *tree = CBbDataType::Current()->Tree();
    ASSERT_TRUE(tree);
    frame->TemplateBox()->SelectModule(0);
    const auto makeNew = [&] {
        tree->setCurrentItem(tree->topLevelItem(0));
        ASSERT_TRUE(Choose(Cmd::FileNew));
        ASSERT_EQ(Windows(), 1);
    };
    makeNew();
    auto *view = frame->mdiArea()->subWindowList().first()->findChild<CTqbbView *>();
    ASSERT_TRUE(view);
    PressKey(view, Qt::Key_3, QStringLiteral("3"));
    messages.queueAnswer(IDCANCEL);
    ASSERT_TRUE(Choose(Cmd::FileClose));
    EXPECT_EQ(Windows(), 1) << "Cancel keeps it open";
    messages.queueAnswer(IDNO);
    ASSERT_TRUE(Choose(Cmd::FileClose));
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("新建报表存盘吗？")));

    // Untouched, it closes without a question (the No queued here would
    // answer one).
    messages.clear();
    makeNew();
    SaveWindowPng(frame, QStringLiteral("ReportWindows-new-report"));
    messages.queueAnswer(IDNO);
    ASSERT_TRUE(Choose(Cmd::FileClose));
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// A report file of 2 rows whose child table's data file holds 3.
class ReportFileWindows : public ReportFrameFixture
{
protected:
    void SetUp() override
    {
        ReportFrameFixture::SetUp();
        parent = dir.filePath(QStringLiteral("月报.KRZ"));
        data = dir.filePath(QStringLiteral("月报/1.KRD"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("月报")));
        ASSERT_TRUE(GridImage(2, 3).SaveFile(parent));
        CTqbbData values;
        values.nRowNum = 3;
        values.nColNum = 3;
        values.m_cellTexts = QStringList(9, QStringLiteral("1"));
        ASSERT_TRUE(values.SaveFile(data));
    }
    static int Rows(const QString &path)
    {
        CTqbbData image;
        return image.OpenFile(path) ? image.nRowNum : -1;
    }

    QTemporaryDir dir;
    QString parent;
    QString data;
    ScopedModalRunner runner;
};

TEST_F(ReportFileWindows, AChildThatCannotTakeTheNewRowsSaysTheReportWasNotSavedAndWhatToDo)
{
    CTqbbDoc *doc = CBbDataType::OpenReport(parent, false, -1, QString(), false);
    ASSERT_TRUE(doc);
    runner.Answer<CRowColumnOpDlg>([](CRowColumnOpDlg &dialog) {
        FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdRowCount)->setText(QStringLiteral("2"));
        FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdColumnCount)->setText(QStringLiteral("0"));
        FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
        return dialog.result();
    });
    ASSERT_TRUE(Choose(Cmd::InsertRowsColumns));
    ASSERT_EQ(doc->Image().nRowNum, 4);
    ASSERT_TRUE(Choose(Cmd::FileSave));
    EXPECT_EQ(messages.texts(),
              QStringList(data + QStringLiteral("\n\n该表和母表的栏、行数目不相等，修改失败！\n\n报表没有存盘。请用“编辑→撤消”"
                                                "撤回增加或删除的行、栏，或删除该子表的数据文件，然后再存盘。")));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Rows(parent), 2);
    SaveWindowPng(frame, QStringLiteral("ReportWindows-restructuring-refused"));

    // What the message names works: undone, the report saves.
    messages.clear();
    ASSERT_TRUE(Choose(Cmd::EditUndo));
    ASSERT_TRUE(Choose(Cmd::FileSave));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(doc->RowColChanges().isEmpty());
    EXPECT_EQ(Rows(parent), 2);
    EXPECT_EQ(Rows(data), 3);
}

// Another workstation restores the year from a backup made before this
// window saved its B1: the restored year lacks it. The window neither takes
// the restored report for the one it read nor writes into it: its next
// save is told, at every action, until the login, and keeps its change.
TEST_F(ReportSaveWindowsDb, AWindowWhoseYearARestoreReplacedIsToldAtItsNextActionAndWritesNothing)
{
    CTqbbDoc *window = Open(5);
    ASSERT_TRUE(window);
    // As another workstation reads it, the year's own connection refusing.
    const auto stored = [&](int cell) {
        CDatabase reader;
        EXPECT_TRUE(reader.Open(source.source(), kYear));
        CTqbbData read;
        EXPECT_TRUE(ReportRows(&reader).LoadFromDb(read, 5, QString(), false));
        return CTqbbDoc::GetPartVisibleText(read.m_cellTexts.value(cell), 0);
    };
    // Typing and Ctrl+S, an action of the operator's each.
    const auto typeAndSave = [&](int cell, const QString &text) {
        Type(window, CTqbbDoc::EditParentText, cell, text);
        EndOfAction();
        SaveWithKeys(window);
        EndOfAction();
    };
    QTemporaryDir media;
    const QString copy = media.filePath(QStringLiteral("copy.bak"));
    ASSERT_TRUE(CTqMDBBak(GetAppDatabase(), AppBackupContext()).SaveBackup(copy));
    typeAndSave(1, QStringLiteral("备份后"));
    ASSERT_EQ(stored(1), QStringLiteral("备份后"));
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    {
        CAppDatabase otherWorkstation;
        ASSERT_TRUE(OpenDatabaseByName(kYear, &otherWorkstation));
        ASSERT_TRUE(CTqMDBBak(&otherWorkstation, AppBackupContext()).LoadBackup(copy, 2));
    }
    ASSERT_EQ(stored(1), QString()) << "the restored year";

    const QString restored = QStringLiteral("本年度数据已恢复，刚才的操作没有完成。\n"
                                            "请关闭各窗口，再用“文件”→“操作环境注册”重新登录。");
    typeAndSave(2, QStringLiteral("恢复后"));
    EXPECT_EQ(messages.texts(), QStringList{restored});
    EXPECT_TRUE(window->IsModified()) << "the change is kept in the window";
    EXPECT_EQ(Shown(window, 0, 1), QStringLiteral("备份后")) << "the window's cell stays";
    typeAndSave(4, QStringLiteral("再试"));
    EXPECT_EQ(messages.texts(), QStringList({restored, restored})) << "and at the next action again";
    for (const int cell : {1, 2, 4})
        EXPECT_EQ(stored(cell), QString()) << "cell " << cell << ": nothing written into the restored year";
    EXPECT_EQ(stored(0), QStringLiteral("标题"));
}

} // namespace
