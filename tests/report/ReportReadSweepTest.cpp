// The report commands that write, swept over their reads as the operator
// gives them: each command runs once for every read it makes, that read
// failing as a workstation meets it (SQLite: another workstation holds the
// year's file and the wait gives up; PostgreSQL: the server cancels the
// statement). Every run stores exactly what the command stores, or nothing
// after one message (ReadSweep); the reports' stamps are part of what is
// stored, so a run that stores nothing leaves them too. The fixture is
// small: one report with two child tables, and last year's report of the
// same number with one. The standard interface's export writes files, not
// the year: a run that could not read stores none of them.
#include "StoredChildTable.h"
#include "ExchangeContext.h"
#include "GridImage.h"
#include "ReadSweep.h"
#include "ReportDeskFixture.h"

#include "db/SqlHelpers.h"
#include "report/model/BbDataExchange.h"
#include "report/model/BbStdInterface.h"
#include "report/model/BbTreePaste.h"
#include "report/model/CTqbbDataStore.h"
#include "report/module/CBbSaveDlg.h"
#include "report/module/CReportExchangeDlg.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "res/CommandIds.h"
#include "text/Gbk.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>

namespace {

class ReportReadSweepDb;

// A writing command of the report module: what it needs besides the
// fixture, what the operator did just before it, and how he gives it.
struct SweptReportCommand
{
    const char *name;
    std::function<void(ReportReadSweepDb &)> prepare;
    std::function<void(ReportReadSweepDb &)> before;
    std::function<void(ReportReadSweepDb &)> run;
    // It writes the files of the standard interface's export, not the
    // year.
    bool exports = false;
};

// Report 5 "月报" (3 x 3, A1 "标题", a variable) with child tables 1 "一月"
// (7 in B2) and 2 "二月" (8 in B2); last year's report 5 "去年月报" (A1
// "新A1") with child table 1 (9 in B2).
class ReportReadSweepDb : public ReportDeskFixture, public testing::WithParamInterface<SweptReportCommand>
{
protected:
    void SetUp() override
    {
        ReportDeskFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        StoreReport(GetAppDatabase(), QStringLiteral("月报"), QStringLiteral("标题"),
                    {{QStringLiteral("1"), QStringLiteral("一月"), QStringLiteral("7")},
                     {QStringLiteral("2"), QStringLiteral("二月"), QStringLiteral("8")}});
        ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherYear, 2023));
        ASSERT_TRUE(lastYear.Open(source.source(), kOtherYear) && ReportTables::Create(&lastYear));
        StoreReport(&lastYear, QStringLiteral("去年月报"), QStringLiteral("新A1"),
                    {{QStringLiteral("1"), QStringLiteral("一月"), QStringLiteral("9")}});
        if (GetParam().prepare)
            GetParam().prepare(*this);
        messages.clear();
    }

    struct Child
    {
        QString subNo;
        QString title;
        QString b2;
    };
    static void StoreReport(CDatabase *db, const QString &name, const QString &a1, const QList<Child> &children)
    {
        CTqbbData image = GridImage(3, 3);
        image.sNa = name;
        image.m_cellTexts.Set(0, a1);
        image.Variables().Add(CReportVar(QStringLiteral("#a"), QStringLiteral("1"), CReportVar::TypeNumber, QString()));
        const CTqbbDataStore store(db);
        ASSERT_TRUE(store.SaveToDb(image, 5, QString(), false));
        for (const Child &child : children) {
            image.m_strTitle = child.title;
            image.m_cellTexts = QStringList(9);
            image.m_cellTexts.Set(4, child.b2);
            ASSERT_TRUE(StoreChildTable(store, image, 5, child.subNo));
        }
    }

public:
    // The report tree shown with the item of the path selected, read again
    // as the operator's refresh reads it.
    void selectInTree(const QStringList &path)
    {
        CTqbbTree *tree = ReportTree();
        ASSERT_TRUE(tree);
        tree->RememberPath(path);
        tree->FillTree();
        ASSERT_TRUE(tree->SelectPath(true));
    }
    // A key where the focus is: the tree, or the window opened last.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { ASSERT_TRUE(Press(key, modifiers)); }
    // The report tree's copy of last year's report 5.
    void copyLastYears() { ASSERT_TRUE(BbTreePaste::Copy({QStringLiteral("5")}, &lastYear, nullptr)); }
    // Answers the dialog of a change in the tree with the number or
    // sub-number given.
    void typeInSaveDialog(int field, const QString &text)
    {
        runner.Answer<CBbSaveDlg>([field, text](CBbSaveDlg &dialog) {
            FindControlAs<QLineEdit>(&dialog, field)->setText(text);
            dialog.OnOK();
            return dialog.result();
        });
    }
    // A window on report 5 as the tree opens it, C3 typed into it; the
    // window of the run before goes unasked.
    void openAndType()
    {
        qDeleteAll(frame->mdiArea()->subWindowList());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CTqbbDoc *doc = CBbDataType::OpenReport(QString(), true, 5, QString(), false);
        ASSERT_TRUE(doc);
        doc->SetEditState(CTqbbDoc::EditParentText);
        ASSERT_TRUE(doc->SetCellText(2, 2, QStringLiteral("我的C3")));
    }
    // Last year's report 5 or its child table 1, written into a report
    // data file for the same reporting number. A load stores each table it
    // replaces on its own (the operator agrees to each): one table a file
    // keeps the sweep's whole or nothing.
    void exportLastYears(const QString &key)
    {
        ASSERT_TRUE(BbDataExchange(&lastYear, ExchangeContext())
                        .Export({{key, key, QStringLiteral("去年月报")}}, QStringLiteral("西城供电所"), dataFile()));
    }
    // 载入报表 from the tree: the file opened, and what it lists loaded
    // (each replacement agreed); the dialog closed.
    void loadTheFile()
    {
        runner.Answer<CReportExchangeDlg>([this](CReportExchangeDlg &dialog) {
            FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdFile)->setText(dataFile());
            dialog.OnOK();
            if (dialog.List()->GetItemCount() > 0)
                dialog.OnOK();
            dialog.OnCancel();
            return dialog.result();
        });
        ASSERT_TRUE(ReportTree()->executeCommand(Cmd::LoadReports));
    }
    QString dataFile() const { return files.filePath(QStringLiteral("西城.bbdata")); }
    // A standard-interface format section and data file of one report of
    // 2 x 2 with two month tables.
    void writeStandardInterface()
    {
        QFile data(files.filePath(QStringLiteral("报表1.txt")));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(Gbk::encode(QStringLiteral("2024\t1\t1\t1\t2\t一月\r\n2024\t1\t2\t2\t1\t7\r\n"
                                              "2024\t2\t1\t1\t2\t二月\r\n2024\t2\t2\t2\t1\t8\r\n")));
    }
    void importStandardInterface()
    {
        BbStdInterface::Import(GetAppDatabase(), 2024,
                               QStringLiteral("[报表]\n报表数=1\n报表名=电量表,报表1.txt\n字段数=6\n"
                                              "字段=会计年度,0,2\n字段=会计期间,1,2\n字段=行号,2,2\n字段=列号,3,2\n"
                                              "字段=类型,4,2\n字段=值,5,2\n"),
                               files.path());
    }

    // The administrator, who exports the standard interface into a folder
    // of its own.
    void becomeAdministrator()
    {
        app.m_accountDb.SetLoginDefaults(kYear, QStringLiteral("101"));
        app.m_accountDb.LoadRights();
        runner.Answer<CFolderBrowseDlg>([this](CFolderBrowseDlg &dialog) {
            FindControlAs<QLineEdit>(&dialog, CFolderBrowseDlg::IdFolder)->setText(exported.path());
            dialog.OnOK();
            return dialog.result();
        });
    }
    // 导出标准接口数据 from the system menu.
    void exportStandardInterface() { ASSERT_TRUE(app.executeCommand(Cmd::ExportStdInterface)); }
    // The files of the export's folder, each with its text.
    ReadSweep::Outside exportedFiles()
    {
        return {[this] {
                    QStringList texts;
                    for (const QString &name : QDir(exported.path()).entryList(QDir::Files | QDir::Hidden))
                        texts << name + u':' + Gbk::decode(ReadAll(exported.filePath(name)));
                    return texts.join(u'\n');
                },
                [this] {
                    for (const QString &name : QDir(exported.path()).entryList(QDir::Files | QDir::Hidden))
                        QFile::remove(exported.filePath(name));
                }};
    }
    static QByteArray ReadAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CDatabase lastYear;
    QTemporaryDir files;
    QTemporaryDir exported;
};

void PrintTo(const SweptReportCommand &command, std::ostream *os)
{
    *os << command.name;
}

const QStringList kReportTables{"bbInfo",  "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4",
                                "bbInfo5", "bbInfo6", "bbInfo7", "TQVAR",   "SysCsTab"};

const SweptReportCommand kCommands[] = {
    {"PasteFromLastYear", [](ReportReadSweepDb &t) { t.copyLastYears(); },
     [](ReportReadSweepDb &t) { t.selectInTree({QStringLiteral("5")}); },
     [](ReportReadSweepDb &t) { t.pressKey(Qt::Key_V, Qt::ControlModifier); }},
    {"CopyInTheSameYear", nullptr, [](ReportReadSweepDb &t) { t.selectInTree({QStringLiteral("5")}); },
     [](ReportReadSweepDb &t) {
         t.pressKey(Qt::Key_C, Qt::ControlModifier);
         t.pressKey(Qt::Key_V, Qt::ControlModifier);
     }},
    {"Delete", nullptr, [](ReportReadSweepDb &t) { t.selectInTree({QStringLiteral("5")}); },
     [](ReportReadSweepDb &t) { t.pressKey(Qt::Key_Delete); }},
    {"ChildTableDelete", nullptr,
     [](ReportReadSweepDb &t) {
         t.selectInTree({QStringLiteral("5"), QStringLiteral("2")});
     },
     [](ReportReadSweepDb &t) { t.pressKey(Qt::Key_Delete); }},
    {"Renumber", [](ReportReadSweepDb &t) { t.typeInSaveDialog(CBbSaveDlg::IdNumber, QStringLiteral("8")); },
     [](ReportReadSweepDb &t) { t.selectInTree({QStringLiteral("5")}); },
     [](ReportReadSweepDb &t) { t.pressKey(Qt::Key_M, Qt::ControlModifier); }},
    {"ChildTableRenumber", [](ReportReadSweepDb &t) { t.typeInSaveDialog(CBbSaveDlg::IdSubNo, QStringLiteral("3")); },
     [](ReportReadSweepDb &t) {
         t.selectInTree({QStringLiteral("5"), QStringLiteral("2")});
     },
     [](ReportReadSweepDb &t) { t.pressKey(Qt::Key_M, Qt::ControlModifier); }},
    {"WindowSave", nullptr, [](ReportReadSweepDb &t) { t.openAndType(); },
     [](ReportReadSweepDb &t) { t.pressKey(Qt::Key_S, Qt::ControlModifier); }},
    {"DataFileLoad", [](ReportReadSweepDb &t) { t.exportLastYears(QStringLiteral("5")); },
     [](ReportReadSweepDb &t) { t.selectInTree({QStringLiteral("5")}); },
     [](ReportReadSweepDb &t) { t.loadTheFile(); }},
    {"ChildTableDataFileLoad", [](ReportReadSweepDb &t) { t.exportLastYears(QStringLiteral("5\\1")); },
     [](ReportReadSweepDb &t) { t.selectInTree({QStringLiteral("5")}); },
     [](ReportReadSweepDb &t) { t.loadTheFile(); }},
    {"StandardInterfaceImport", [](ReportReadSweepDb &t) { t.writeStandardInterface(); }, nullptr,
     [](ReportReadSweepDb &t) { t.importStandardInterface(); }},
    {"StandardInterfaceExport", [](ReportReadSweepDb &t) { t.becomeAdministrator(); }, nullptr,
     [](ReportReadSweepDb &t) { t.exportStandardInterface(); }, true},
};

TEST_P(ReportReadSweepDb, StoresWholeOrNothingAfterOneMessage)
{
    ReadSweep sweep(source, kYear, messages);
    ReadSweep::Record(sweep.Sweep(kReportTables, [this] { GetParam().run(*this); },
                                  GetParam().exports ? exportedFiles() : ReadSweep::Outside(), [this] {
        if (GetParam().before)
            GetParam().before(*this);
    }));
}

INSTANTIATE_TEST_SUITE_P(Commands, ReportReadSweepDb, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<SweptReportCommand> &info) { return info.param.name; });

} // namespace
