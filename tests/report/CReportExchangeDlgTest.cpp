// The report-data exchange dialog driven as an operator would: tables
// chosen in the tree join the export list, reporting numbers are edited
// in place, OK writes the file and the dialog stays; in load mode the
// chosen file fills the list, the tree previews the load and OK stores it;
// closing drops the exchange's work database. Pictures of both modes are
// saved beside the test binary.
#include "StoredChildTable.h"
#include "ExchangeContext.h"
#include "GridImage.h"
#include "KeyPress.h"
#include "MessageBoxPicture.h"
#include "ReportDeskFixture.h"
#include "ReportTablesFixture.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "TestImage.h"
#include "WindowTextFit.h"
#include "db/SqlHelpers.h"
#include "report/model/CTqbbDataStore.h"
#include "report/module/CReportExchangeDlg.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/lists/CFileListModel.h"
#include "toolkit/lists/CListItemModel.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"
#include "ui/QtTranslations.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <unistd.h>

namespace {

// Walks the item and its children depth first and puts one more space before the text at each
// level, so that comparing plain string lists checks order and depth together: the root stands
// bare, report 5 as " (5)报表5", its child table with two spaces.
QStringList TreeTexts(QTreeWidgetItem *item, const QString &indent = QString())
{
    QStringList texts{indent + item->text(0)};
    for (int i = 0; i < item->childCount(); ++i)
        texts += TreeTexts(item->child(i), indent + u' ');
    return texts;
}

// Separators become "-", so the grouping of a menu is compared along with its entries.
QStringList MenuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Joins reporting number, key and name with bars. A row without a reporting number starts with the
// bar, as in "|5|报表5".
QStringList ListTexts(CReportExchangeList *list)
{
    QStringList rows;
    for (const BbExchangeRow &row : list->Rows())
        rows << row.reportingNo + u'|' + row.key + u'|' + row.name;
    return rows;
}

} // namespace

class CReportExchangeDlgDb : public ReportTablesFixture
{
protected:
    // Gives the year reports 10 and 5, and report 5 the child tables 10, 2 and 2\1. The base's
    // SetUp comes first, as the store works on its db.
    void SetUp() override
    {
        ReportTablesFixture::SetUp();
        const CTqbbDataStore store(&db);
        // 10 is saved before 5, so the ascending order expected of the tree cannot come from the
        // order of saving.
        for (int number : {10, 5}) {
            CTqbbData image = MakeImage(2, 2);
            image.sNa = QStringLiteral("报表%1").arg(number);
            ASSERT_TRUE(store.SaveToDb(image, number, QString(), false));
        }
        CTqbbData child = MakeImage(2, 2);
        // Child table 10 likewise comes before 2, and as text "10" would sort before "2" as well;
        // the tree has to compare numbers. 2 is stored before its own child 2\1.
        for (const QString &sub : {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("2\\1")}) {
            child.m_strTitle = QStringLiteral("子表") + sub;
            ASSERT_TRUE(StoreChildTable(store, child, 5, sub));
        }
        // This name is what the export dialog offers as the unit until another one has been kept.
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Update SYSTAB Set NA='东城供电所'")));
    }

    // Chooses the tree item of the path and gives the tree a command.
    static void TreeCommand(CReportExchangeDlg &dialog, const QStringList &path, int command)
    {
        // A failed ASSERT leaves this helper, not the calling test, which goes on to its next
        // line.
        ASSERT_TRUE(dialog.Tree()->SelectPath(path));
        ASSERT_TRUE(dialog.Tree()->executeCommand(command));
    }

    // Edits the number through the list's own cell editor, as an operator does, so the trimming
    // and the check for illegal characters are run as well. EndEdit(true) takes the text.
    static void EditReportingNumber(CReportExchangeDlg &dialog, int row, const QString &text)
    {
        dialog.List()->SelectRow(row);
        QLineEdit *editor = dialog.List()->BeginEdit();
        ASSERT_TRUE(editor);
        editor->setText(text);
        dialog.List()->EndEdit(true);
    }

    // Removed with its contents when the test ends.
    QTemporaryDir folder;
};

TEST_F(CReportExchangeDlgDb, ExportTakesTheChosenTablesWithTheirReportingNumbers)
{
    CReportExchangeDlg dialog(CReportExchangeDlg::ExportMode, &db, ExchangeContext());
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("导出报表"));
    EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdUnit)->text(), QStringLiteral("东城供电所"));
    EXPECT_EQ(TreeTexts(dialog.Tree()->topLevelItem(0)),
              (QStringList{QStringLiteral("我的报表"), QStringLiteral(" (5)报表5"), QStringLiteral("  (2)子表2"),
                           QStringLiteral("   (1)子表2\\1"), QStringLiteral("  (10)子表10"),
                           QStringLiteral(" (10)报表10")}))
        << "reports and child tables in the order of their numbers";
    EXPECT_EQ(MenuTexts(dialog.Tree()->GetContextMenu()),
              (QStringList{QStringLiteral("此表导出(&o)\tCtrl+O"), QStringLiteral("-"), QStringLiteral("刷新"),
                           QStringLiteral("-"), QStringLiteral("帮助(&H)\tF1"), QStringLiteral("计算器(&B)\tF12")}));
    EXPECT_TRUE(MenuTexts(dialog.List()->GetContextMenu()).contains(QStringLiteral("编辑上报表号(&M)\tCtrl+M")));

    dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0));
    EXPECT_FALSE(dialog.Tree()->IsCommandEnabled(Cmd::Open)) << "the root is no table";
    // Three commands give two rows: Modify adds a table as Open does, and the second Open of 5\2
    // finds it listed and moves the selection back to its row 0.
    TreeCommand(dialog, {QStringLiteral("5"), QStringLiteral("2")}, Cmd::Open);
    TreeCommand(dialog, {QStringLiteral("5")}, Cmd::Modify);
    TreeCommand(dialog, {QStringLiteral("5"), QStringLiteral("2")}, Cmd::Open);
    EXPECT_EQ(ListTexts(dialog.List()), (QStringList{QStringLiteral("|5\\2|子表2"), QStringLiteral("|5|报表5")}))
        << "a table is listed once, a child table under its own name";
    EXPECT_EQ(dialog.List()->GetSelectedItem(), 0) << "the list follows the tree";
    dialog.List()->SelectRow(1);
    // The path runs from the report number downwards and leaves out the root.
    QStringList shown;
    dialog.Tree()->GetItemPath(shown, nullptr);
    EXPECT_EQ(shown, QStringList{QStringLiteral("5")}) << "the tree follows the list";

    // The blanks around the number are trimmed; in the source "\\" is one backslash, so the number
    // kept is 7\3.
    EditReportingNumber(dialog, 0, QStringLiteral(" 7\\3 "));
    // Two backslashes in a row leave an empty part between them, which draws the box about illegal
    // characters. The next edit gives the row a valid number.
    EditReportingNumber(dialog, 1, QStringLiteral("7\\\\3"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("上报表号中有非法字符！")});
    EditReportingNumber(dialog, 1, QStringLiteral("7"));
    EXPECT_EQ(ListTexts(dialog.List()), (QStringList{QStringLiteral("7\\3|5\\2|子表2"), QStringLiteral("7|5|报表5")}));

    messages.clear();
    // Two tables are chosen but the file field is empty, so OK stops at the missing file.
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("未指定备份件！")});
    // Written under the extension that the load's file dialog shows.
    const QString path = folder.filePath(QStringLiteral("东城.txt.bbdata"));
    // The name typed ends in .txt; the export adds .bbdata to it instead of replacing the ending,
    // and writes the full name back into the field.
    FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdFile)->setText(folder.filePath(QStringLiteral("东城.txt")));
    messages.clear();
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(path)});
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdFile)->text(), path);
    EXPECT_FALSE(dialog.result() == QDialog::Accepted) << "the dialog stays open";
    // The export also stores the reporting numbers typed in the list with the tables of the year,
    // here 7\3 with child table 5\2.
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select srptNo From bbInfo7 Where nNo=5 And sSubNo='2'")),
              QStringLiteral("7\\3"));
    EXPECT_TRUE(CutTexts(&dialog).isEmpty()) << CutTexts(&dialog).join(u'\n').toStdString();
    SaveWindowPng(&dialog, QStringLiteral("CReportExchangeDlg-export"));

    // Row 0 is deleted twice because the second row moves up. With the list empty, OK complains
    // about the tables although the file field is still filled.
    dialog.List()->SelectRow(0);
    ASSERT_TRUE(dialog.List()->executeCommand(Cmd::Delete));
    dialog.List()->SelectRow(0);
    ASSERT_TRUE(dialog.List()->executeCommand(Cmd::Delete));
    messages.clear();
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("未选择源报表！")});
}

TEST_F(CReportExchangeDlgDb, LoadOpensTheChosenFilePreviewsAndStoresIt)
{
    QString path = folder.filePath(QStringLiteral("上报.bbdata"));
    {
        BbDataExchange exporter(&db, ExchangeContext());
        // Each row holds reporting number, key and name. The three numbers meet three cases in the
        // same year's database: 8 is a new report, 5\7 a new child table of the existing report 5,
        // and 6\1 a child table of a report 6 that does not exist.
        ASSERT_TRUE(exporter.Export({{QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("报表10")},
                                     {QStringLiteral("5\\7"), QStringLiteral("5\\2"), QStringLiteral("报表5")},
                                     {QStringLiteral("6\\1"), QStringLiteral("5\\10"), QStringLiteral("报表5")}},
                                    QStringLiteral("西城供电所"), path));
    }
    CReportExchangeDlg dialog(CReportExchangeDlg::LoadMode, &db, ExchangeContext());
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("载入报表"));
    EXPECT_EQ(MenuTexts(dialog.Tree()->GetContextMenu()),
              (QStringList{QStringLiteral("刷新"), QStringLiteral("-"), QStringLiteral("帮助(&H)\tF1"),
                           QStringLiteral("计算器(&B)\tF12")}));
    messages.clear();
    // With no file opened and none typed, OK has nothing to work on.
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("未指定备份件！")});
    // A typed path is opened at OK as a chosen one is; the tables are
    // chosen next.
    FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdFile)->setText(path);
    messages.clear();
    // This first OK opens the typed file and fills the list; storing takes a further OK, which is
    // why report 8 is still absent below.
    dialog.OnOK();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("已成功打开报表数据文件：\n\t%1，\n请选择要载入的报表！").arg(path)});
    EXPECT_EQ(dialog.List()->GetItemCount(), 3);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=8")), 0) << "nothing loaded yet";

    // Answers the modal file dialog that the click on Browse opens further down; the answer has to
    // be registered before the click, which blocks until the dialog is closed.
    ScopedModalRunner runner;
    {
        // A second file beside the exported one, large enough for a size of several digits; the
        // file dialog must show both in full.
        QFile other(folder.filePath(QStringLiteral("东城.bbdata")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly) && other.write(QByteArray(12600, 'x')) == 12600);
    }
    runner.Answer<QFileDialog>([&](QFileDialog &files) {
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptOpen);
        // The sizes and the dates of the files whole, and the places, in
        // Chinese.
        QtTranslations::install();
        files.show();
        auto *view = files.findChild<QTreeView *>(QStringLiteral("treeView"));
        // Qt's file model reads a folder in the background, so the rows are waited for before the
        // column texts are measured.
        EXPECT_TRUE(view && QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }));
        QCoreApplication::processEvents();
        for (const int column : {CFileListModel::SizeColumn, CFileListModel::DateColumn})
            EXPECT_EQ(CutColumnTexts(view, column), QStringList{}) << column;
        // A place whose size hint is wider than the viewport would be shown cut off.
        const auto *places = files.findChild<QListView *>(QStringLiteral("sidebar"));
        for (int row = 0; places && row < places->model()->rowCount(); ++row) {
            const QModelIndex place = places->model()->index(row, 0);
            EXPECT_LE(places->sizeHintForIndex(place).width(), places->viewport()->width())
                << place.data().toString().toStdString();
        }
        SaveWindowPng(&files, QStringLiteral("CReportExchangeDlg-load-file"));
        files.selectFile(path);
        return int(QDialog::Accepted);
    });
    messages.clear();
    // A file picked through Browse is opened at once, without OK, and gives the same box as the
    // typed one. The unit field then shows the name stored in the file.
    FindControlAs<QPushButton>(&dialog, CReportExchangeDlg::IdBrowse)->click();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("已成功打开报表数据文件：\n\t%1，\n请选择要载入的报表！").arg(path)});
    EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdUnit)->text(), QStringLiteral("西城供电所"));
    // The rows come as 5\10, 5\2, 10 and not in the order in which they were exported.
    EXPECT_EQ(ListTexts(dialog.List()),
              (QStringList{QStringLiteral("6\\1|5\\10|报表5"), QStringLiteral("5\\7|5\\2|报表5"),
                           QStringLiteral("8|10|报表10")}))
        << "the file's own directory rows";
    // The preview holds what the load would store and the reports above it: report 10 and the
    // child tables that report 5 already has are left out. A loaded child table goes under the
    // name of the exporting unit, while report 8 keeps its own name.
    EXPECT_EQ(TreeTexts(dialog.Tree()->topLevelItem(0)),
              (QStringList{QStringLiteral("我的报表"), QStringLiteral(" (5)报表5"), QStringLiteral("  (7)西城供电所"),
                           QStringLiteral(" (8)报表10")}))
        << "report 6 is not there: its row is not loaded";
    EXPECT_TRUE(dialog.Tree()->topLevelItem(0)->child(0)->isExpanded()) << "a preview shows every level";
    // Reads the picture number from the model of the current view, so it tells what the operator
    // sees in the row.
    auto rowImage = [&](int row) {
        return dialog.List()->CurrentView()->model()->index(row, 0).data(CListItemModel::ImageRole).toInt();
    };
    // Row 0 aims at 6\1 and has no report 6 to go under; row 1 aims at 5\7 and report 5 exists.
    EXPECT_EQ(rowImage(0), int(CReportExchangeList::UnloadableImage));
    EXPECT_EQ(rowImage(1), int(CReportExchangeList::LoadableImage));
    EXPECT_TRUE(CutTexts(&dialog).isEmpty()) << CutTexts(&dialog).join(u'\n').toStdString();
    SaveWindowPng(&dialog, QStringLiteral("CReportExchangeDlg-load"));

    // Report 10 exists in this year, so 10\4 makes the row loadable; the preview is rebuilt at
    // once and moves to the new target.
    EditReportingNumber(dialog, 0, QStringLiteral("10\\4"));
    EXPECT_EQ(rowImage(0), int(CReportExchangeList::LoadableImage));
    EXPECT_TRUE(TreeTexts(dialog.Tree()->topLevelItem(0)).contains(QStringLiteral("  (4)西城供电所")));
    QStringList shown;
    dialog.Tree()->GetItemPath(shown, nullptr);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("10"), QStringLiteral("4")})) << "the edited row's target is shown";

    messages.clear();
    // The file is already open, so this OK stores the rows.
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("数据载入完毕！")});
    // What is stored matches the preview: child table 10\4 is named after the unit, report 8 after
    // the exported report.
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select sNa From bbInfo7 Where nNo=10 And sSubNo='4'")),
              QStringLiteral("西城供电所"));
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select sNa From bbInfo Where nNo=8")), QStringLiteral("报表10"));
    // Closing the dialog must drop its work database; the loop looks through the server's
    // databases for a name that starts with the work database's prefix.
    dialog.OnCancel();
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    for (const QString &name : source.connect()->databases())
        EXPECT_FALSE(name.startsWith(QStringLiteral("bbdatamdb"), Qt::CaseInsensitive)) << name.toStdString();
}

// The unit name of the last export and the last file of each mode are
// kept in the local parameter file and offered the next time.
TEST_F(CReportExchangeDlgDb, TheLastFileAndUnitNameAreOfferedAgain)
{
    // Declared before the application and the dialogs, so that the folder outlives them all.
    ScopedProgramFolder programFolder;
    CTqApp app;
    // Without the local database open there is no place to keep the unit name and the file names
    // between dialogs.
    ASSERT_TRUE(app.OpenLocalDatabase());
    const QString path = folder.filePath(QStringLiteral("记住.bbdata"));
    QString offered;
    ScopedModalRunner runner;
    // This one answer serves the four clicks on Browse below: it notes the file name that the
    // dialog offers, then chooses the same path. What changes from click to click is the offer.
    runner.Answer<QFileDialog>([&](QFileDialog &files) {
        offered = files.selectedFiles().value(0);
        files.selectFile(path);
        return int(QDialog::Accepted);
    });
    {
        // The block destroys the first dialog before the next is made, so what the next one offers
        // was stored and not just held in memory.
        CReportExchangeDlg dialog(CReportExchangeDlg::ExportMode, &db, ExchangeContext());
        dialog.InitDialog();
        FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdUnit)->setText(QStringLiteral("南城供电所"));
        FindControlAs<QPushButton>(&dialog, CReportExchangeDlg::IdBrowse)->click();
        EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdFile)->text(), path);
        // With no earlier file the offered name is made of the unit name in the field and a fixed
        // ending.
        EXPECT_TRUE(offered.endsWith(QStringLiteral("/南城供电所报表数据.bbdata"))) << offered.toStdString();
        TreeCommand(dialog, {QStringLiteral("5")}, Cmd::Open);
        // Report 5 has no reporting number here, so OK asks before it writes; the queued Yes lets
        // the export go on.
        messages.queueAnswer(IDYES);
        dialog.OnOK();
        ASSERT_TRUE(QFileInfo(path).isFile());
    }
    CReportExchangeDlg again(CReportExchangeDlg::ExportMode, &db, ExchangeContext());
    again.InitDialog();
    // The kept name now goes before the one in SYSTAB that the first dialog would have offered.
    EXPECT_EQ(FindControlAs<QLineEdit>(&again, CReportExchangeDlg::IdUnit)->text(), QStringLiteral("南城供电所"));
    FindControlAs<QPushButton>(&again, CReportExchangeDlg::IdBrowse)->click();
    EXPECT_EQ(offered, path);

    CReportExchangeDlg load(CReportExchangeDlg::LoadMode, &db, ExchangeContext());
    load.InitDialog();
    // Each mode keeps its own last file: the export's path is not offered to the load. The click
    // itself chooses that path, so from here on it is the load's last file too.
    FindControlAs<QPushButton>(&load, CReportExchangeDlg::IdBrowse)->click();
    EXPECT_TRUE(offered.endsWith(QStringLiteral("/报表数据.bbdata"))) << "nothing loaded before";
    // With the field emptied, the path offered next can come only from what was kept.
    FindControlAs<QLineEdit>(&load, CReportExchangeDlg::IdFile)->clear();
    FindControlAs<QPushButton>(&load, CReportExchangeDlg::IdBrowse)->click();
    EXPECT_EQ(offered, path);
    load.OnCancel();
}

// A table exported without a reporting number cannot be loaded at the
// receiving unit. The export asks before it writes (否 by default, which
// selects the row to number); the load's list says why each marked row
// cannot be loaded, and "没有可载入的报表！" says what to do about it.
TEST_F(CReportExchangeDlgDb, ATableWithoutAReportingNumberIsToldOfAtExportAndAtLoad)
{
    const QString path = folder.filePath(QStringLiteral("无表号.bbdata"));
    CReportExchangeDlg exporting(CReportExchangeDlg::ExportMode, &db, ExchangeContext());
    exporting.InitDialog();
    // The child table becomes row 0 and stays without a number; report 5 becomes row 1 and gets 7.
    TreeCommand(exporting, {QStringLiteral("5"), QStringLiteral("2")}, Cmd::Open);
    TreeCommand(exporting, {QStringLiteral("5")}, Cmd::Open);
    EditReportingNumber(exporting, 1, QStringLiteral("7"));
    FindControlAs<QLineEdit>(&exporting, CReportExchangeDlg::IdFile)->setText(path);
    messages.clear();
    // No answer is queued, so the question gets its default, No: nothing is written and the row
    // that lacks a number is selected.
    exporting.OnOK();
    const QString question = QStringLiteral("下列报表没有上报表号，导出后在别处不能载入：\n\t5\\2 子表2\n"
                                            "要输入上报表号，请选“否”，在列表中选中该表，按Ctrl+M（或双击）输入。\n"
                                            "仍要导出吗？");
    EXPECT_EQ(messages.texts(), QStringList{question});
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing written before the answer";
    EXPECT_EQ(exporting.List()->GetSelectedItem(), 0) << "the row to number";
    // clear() empties the record of boxes but leaves the queued answer, so Yes still reaches the
    // second question.
    messages.queueAnswer(IDYES);
    messages.clear();
    exporting.OnOK();
    // The question and then the report of success.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("已成功地将报表卸出到文件"))) << "went on";

    CReportExchangeDlg load(CReportExchangeDlg::LoadMode, &db, ExchangeContext());
    load.InitDialog();
    FindControlAs<QLineEdit>(&load, CReportExchangeDlg::IdFile)->setText(path);
    ASSERT_TRUE(load.OpenExchangeFile(path));
    // Joins reporting number, key and note. An empty note after the last bar means that nothing
    // stands in the way of loading the row.
    const auto row = [&](int index) {
        const CReportExchangeList *list = load.List();
        return QStringList{list->GetItemText(index, CReportExchangeList::ReportingNoColumn),
                           list->GetItemText(index, CReportExchangeList::KeyColumn),
                           list->GetItemText(index, CReportExchangeList::NoteColumn)}
            .join(u'|');
    };
    // In the file the report comes before its child table, so the row without a number is now row
    // 1.
    ASSERT_EQ(load.List()->GetItemCount(), 2);
    EXPECT_EQ(row(0), QStringLiteral("7|5|"));
    EXPECT_EQ(row(1), QStringLiteral("|5\\2|无上报表号，请输入"));
    EXPECT_EQ(load.List()->CurrentView()->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("无上报表号，请输入"));
    EXPECT_TRUE(CutTexts(&load).isEmpty()) << CutTexts(&load).join(u'\n').toStdString();
    EXPECT_TRUE(CutColumnTexts(load.List()->CurrentView(), CReportExchangeList::NoteColumn).isEmpty());
    SaveWindowPng(&load, QStringLiteral("CReportExchangeDlg-load-unnumbered"));

    // Takes away the one loadable row. The child table moves up to row 0, and OK finds nothing to
    // load.
    load.List()->SelectRow(0);
    ASSERT_TRUE(load.List()->executeCommand(Cmd::Delete));
    messages.clear();
    load.OnOK();
    const QString nothing = QStringLiteral("没有可载入的报表！\n标有✕的表不能载入，其“说明”一栏写明了原因："
                                           "请选中该表，按Ctrl+M（或双击）输入上报表号，再按“S.载入”。");
    EXPECT_EQ(messages.texts(), QStringList{nothing});

    // Three numbers typed in turn for child table 5\2. 7 lacks the part after the backslash that a
    // child table needs; 9\1 has that form but this year has no report 9; 5\3 names an existing
    // report and clears the note.
    const struct
    {
        const char *typed;
        const char *note;
    } numbers[] = {
        {"7", "子表的上报表号应为“报表号\\子表号”"},
        {"9\\1", "本年度没有报表9，请改上报表号"},
        {"5\\3", ""},
    };
    for (const auto &number : numbers) {
        EditReportingNumber(load, 0, QString::fromUtf8(number.typed));
        EXPECT_EQ(row(0), QStringLiteral("%1|5\\2|%2").arg(QString::fromUtf8(number.typed), QString::fromUtf8(number.note)));
        EXPECT_TRUE(CutColumnTexts(load.List()->CurrentView(), CReportExchangeList::NoteColumn).isEmpty())
            << number.note;
    }
    messages.clear();
    // The last number typed, 5\3, is still in the row, so the same OK that found nothing before
    // now loads it.
    load.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("数据载入完毕！")});
    load.OnCancel();

    // The first element spells out std::pair because the type of the list is deduced from it; the
    // bare braces of the second then convert to that type.
    for (const auto &[text, name] : {std::pair{question, "ExportWithoutReportingNumber"}, {nothing, "NothingToLoad"}}) {
        const MessageBoxPicture box = ShowMessageBoxPicture(text, QString::fromLatin1(name));
        EXPECT_EQ(box.cut, QStringList{}) << name;
        EXPECT_FALSE(box.wrapped) << name;
    }
}

// The program as the operator meets it, report 5 "月报" (reporting number
// 7) in its year; the exchange's dialog is opened from the report tree.
class ReportExchangeFromTheTreeDb : public ReportDeskFixture
{
protected:
    // The base's SetUp has to come first, as the store needs the application's database. The
    // reporting number 7 is set so that an export of report 5 asks no question and shows one box
    // alone.
    void SetUp() override
    {
        ReportDeskFixture::SetUp();
        CTqbbData image = GridImage(2, 2);
        image.sNa = QStringLiteral("月报");
        image.srptNo = QStringLiteral("7");
        ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(image, 5, QString(), false));
    }

    // 导出报表 (report 5 chosen in the dialog's tree) or 载入报表 from the
    // report tree, `typed` into "K.备份件" and OK pressed, the dialog then
    // closed; what was said.
    QStringList Exchange(int command, const QString &typed)
    {
        // Dropping the earlier boxes makes the returned list hold the texts of this one exchange.
        messages.clear();
        // Registered before the command is run, because the command opens the dialog modally and
        // comes back when this answer has closed it.
        runner.Answer<CReportExchangeDlg>([&](CReportExchangeDlg &dialog) {
            if (command == Cmd::ExportReports) {
                EXPECT_TRUE(dialog.Tree()->SelectPath({QStringLiteral("5")}));
                EXPECT_TRUE(dialog.Tree()->executeCommand(Cmd::Open));
            }
            FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdFile)->setText(typed);
            dialog.OnOK();
            // OK leaves the dialog open, whether it worked or not, so it is closed by hand to let
            // the command return.
            dialog.OnCancel();
            return dialog.result();
        });
        EXPECT_TRUE(ReportTree()->executeCommand(command));
        return messages.texts();
    }

    QTemporaryDir files;
};

// A file typed into "K.备份件" that cannot be opened: the box names it
// whole (a name typed alone with the folder it was looked for in), says
// why and what to do, and shows each of its lines whole.
TEST_F(ReportExchangeFromTheTreeDb, ATypedFileThatCannotBeOpenedIsNamedWithWhyAndWhatToDo)
{
    const QString there = files.path();
    {
        // A plain file that one of the cases below uses as if it were a folder.
        QFile file(files.filePath(QStringLiteral("一个文件")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // What is typed, the full path the box must name, and the reason with its advice.
    struct Case
    {
        QString typed;
        QString whole;
        QString why;
    };
    // A missing file by its full path; a bare name, looked for in the current directory; a path
    // where two folders are missing, of which the first, 报表, is named and not 二月; and a path that
    // leads through a plain file.
    QList<Case> cases = {
        {files.filePath(QStringLiteral("西城.bbdata")), files.filePath(QStringLiteral("西城.bbdata")),
         QStringLiteral("文件不存在。\n请检查文件夹和文件名是否正确。")},
        {QStringLiteral("西城.bbdata"), QDir::current().absoluteFilePath(QStringLiteral("西城.bbdata")),
         QStringLiteral("文件不存在。\n请检查文件夹和文件名是否正确。")},
        {files.filePath(QStringLiteral("报表/二月/西城.bbdata")), files.filePath(QStringLiteral("报表/二月/西城.bbdata")),
         QStringLiteral("文件夹“%1/报表”不存在。\n请检查路径是否正确，可移动盘或共享文件夹是否已接上。").arg(there)},
        {files.filePath(QStringLiteral("一个文件/西城.bbdata")), files.filePath(QStringLiteral("一个文件/西城.bbdata")),
         QStringLiteral("路径中的“%1/一个文件”是文件，不是文件夹。\n请检查路径是否正确。").arg(there)},
    };
    // The superuser reads any file.
    if (::geteuid() != 0) {
        const QString locked = files.filePath(QStringLiteral("锁着.bbdata"));
        QFile file(locked);
        // Write permission alone is left, so the file exists but cannot be read.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::WriteOwner));
        cases.append({locked, locked,
                      QStringLiteral("本机用户“%1”没有读取这个文件（或它所在文件夹）的权限。\n"
                                     "请让本机的管理员给这个用户读取它的权限。")
                          .arg(qEnvironmentVariable("USER"))});
    }
    // Keeps the expected texts for the pictures drawn after the loop.
    QStringList told;
    for (const Case &c : std::as_const(cases)) {
        told << QStringLiteral("无法打开报表数据文件：\n%1\n%2也可以按“B”选择要载入的报表数据文件。").arg(c.whole, c.why);
        // The list must match as a whole: one box for each try and nothing after it.
        EXPECT_EQ(Exchange(Cmd::LoadReports, c.typed), QStringList{told.last()});
        EXPECT_EQ(messages.requests().value(0).icon, MsgIcon::Stop);
    }
    // Draws the boxes of the first three cases and looks for the path as a line of its own,
    // neither cut nor wrapped.
    for (int i = 0; i < 3; ++i) {
        const MessageBoxPicture box = ShowMessageBoxPicture(told[i], QStringLiteral("LoadUnopenedFile%1").arg(i));
        EXPECT_EQ(box.cut, QStringList{});
        EXPECT_FALSE(box.wrapped);
        EXPECT_TRUE(box.lines.contains(cases[i].whole)) << box.lines.join(u'|').toStdString();
    }
}

// A file's path of 60 characters stands whole on its line in the boxes of
// an export and of a load, in either Chinese font.
TEST_F(ReportExchangeFromTheTreeDb, APathOfSixtyCharactersStandsWholeInTheBoxesOfAnExportAndALoad)
{
    QString path = files.path() + QStringLiteral("/报表数据/二〇二六年/城东营业所/");
    const QString name = QStringLiteral("rep7.bbdata");
    ASSERT_LE(path.size() + name.size(), 60) << "the temporary folder's path is too long for the test";
    // Pads the file name with x up to 60 characters. With a temporary folder of 22 characters the
    // folders take 22 + 18 = 40 and the name 11, which leaves 9 to fill. A longer temporary folder
    // would make the count negative, hence the check above.
    path += QString(60 - path.size() - name.size(), u'x') + name;
    ASSERT_EQ(path.size(), 60);
    // The year and office folders do not exist yet and are created before the export writes into
    // them.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString exported = QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(path);
    const QString opened = QStringLiteral("已成功打开报表数据文件：\n\t%1，\n请选择要载入的报表！").arg(path);
    // The order matters: the load opens the file that this export has just written.
    EXPECT_EQ(Exchange(Cmd::ExportReports, path), QStringList{exported});
    EXPECT_EQ(Exchange(Cmd::LoadReports, path), QStringList{opened});
    // The full-width mark after the path is part of the line looked for, so it must not slip to
    // the next line either.
    const struct
    {
        QString text;
        QString line;
        const char *png;
    } boxes[] = {
        {exported, u'\t' + path + QStringLiteral("！"), "ExportedToASixtyCharacterPath"},
        {opened, u'\t' + path + QStringLiteral("，"), "OpenedASixtyCharacterPath"},
    };
    for (const auto &b : boxes) {
        const MessageBoxPicture box = ShowMessageBoxPicture(b.text, QString::fromLatin1(b.png));
        EXPECT_EQ(box.cut, QStringList{}) << b.png;
        EXPECT_FALSE(box.wrapped) << b.png;
        EXPECT_TRUE(box.lines.contains(b.line)) << box.lines.join(u'|').toStdString();
    }
}

// A reporting number typed after Ctrl+M is taken by Return, which ends the
// editing there (it neither opens the cell again nor presses a button),
// and by "S.导出" clicked or keyed while the cell is still being edited:
// the export reads the list as the operator sees it, and asks about no
// missing number.
TEST_F(CReportExchangeDlgDb, ReturnAndTheExportTakeTheReportingNumberBeingTyped)
{
    CReportExchangeDlg dialog(CReportExchangeDlg::ExportMode, &db, ExchangeContext());
    dialog.InitDialog();
    // Shown because the keys, the focus and the mouse click below need a visible window.
    dialog.show();
    TreeCommand(dialog, {QStringLiteral("5"), QStringLiteral("2")}, Cmd::Open);
    TreeCommand(dialog, {QStringLiteral("5")}, Cmd::Open);
    const QString path = folder.filePath(QStringLiteral("上报.bbdata"));
    FindControlAs<QLineEdit>(&dialog, CReportExchangeDlg::IdFile)->setText(path);
    CReportExchangeList *list = dialog.List();
    // Opens the cell with Ctrl+M from the focused list and types the number, but leaves the editor
    // open; how the text is taken is up to the caller. A failed ASSERT leaves the lambda alone.
    const auto typeNumber = [&](int row, const QString &number) {
        list->SelectRow(row);
        list->CurrentView()->setFocus();
        ASSERT_TRUE(PressKeyInWindow(&dialog, Qt::Key_M, Qt::ControlModifier));
        ASSERT_TRUE(list->Editor());
        // Were the focus elsewhere, the next Return would go to another control and the test would
        // prove nothing about the cell.
        ASSERT_EQ(dialog.focusWidget(), list->Editor());
        QTest::keyClicks(list->Editor(), number);
    };

    typeNumber(0, QStringLiteral("7\\3"));
    ASSERT_TRUE(PressKeyInWindow(&dialog, Qt::Key_Return));
    EXPECT_EQ(list->Editor(), nullptr) << "the cell is no longer edited";
    // The focus returns to the list, so the operator can go on to the next row by keyboard.
    EXPECT_EQ(dialog.focusWidget(), list->CurrentView());
    EXPECT_EQ(list->GetItemText(0, CReportExchangeList::ReportingNoColumn), QStringLiteral("7\\3"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(path)) << "Return pressed no button";

    // "S.导出" keyed (Alt+S) and clicked with the second and third number
    // still in their cells.
    typeNumber(1, QStringLiteral("7"));
    SaveWindowPng(&dialog, QStringLiteral("CReportExchangeDlg-typing"));
    ASSERT_TRUE(PressKeyInWindow(&dialog, Qt::Key_S, Qt::AltModifier));
    // Runs the event loop until the export's box is recorded, as the button may act after the key
    // press has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.count() > 0; }));
    // Adds row 2 after the first export, so the second one has a number of its own to take from an
    // open cell.
    TreeCommand(dialog, {QStringLiteral("5"), QStringLiteral("10")}, Cmd::Open);
    typeNumber(2, QStringLiteral("8\\10"));
    QTest::mouseClick(FindControlAs<QPushButton>(&dialog, DlgId::Ok), Qt::LeftButton);
    const QString done = QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(path);
    // Two equal boxes, one for each export. The second writes to the file that the first has made,
    // and that brings no further box either.
    EXPECT_EQ(messages.texts().join(u'|').toStdString(), QStringList({done, done}).join(u'|').toStdString())
        << "no question about a missing number";
    EXPECT_EQ(list->Editor(), nullptr);
    // Each number is in the list whether it was taken by Return, by the key or by the click.
    EXPECT_EQ(ListTexts(list), (QStringList{QStringLiteral("7\\3|5\\2|子表2"), QStringLiteral("7|5|报表5"),
                                            QStringLiteral("8\\10|5\\10|子表10")}));
    // An empty sSubNo is the row of the report itself. The numbers taken from the open cells have
    // reached the database, not just the list.
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select srptNo From bbInfo7 Where nNo=5 And sSubNo=''")),
              QStringLiteral("7"));
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select srptNo From bbInfo7 Where nNo=5 And sSubNo='10'")),
              QStringLiteral("8\\10"));
}
