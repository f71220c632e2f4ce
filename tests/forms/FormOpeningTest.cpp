// A form module opens the entry selected in its template list into a form
// document in its own child frame: the rules of New, Open and Properties,
// the opening sequence, the main frame's bars and its completed menu, and
// Ctrl+F4 closing the window as its close box does.
#include "PrintTestSupport.h"
#include "FormDocFixture.h"
#include "FormModuleFixture.h"
#include "KeyPress.h"
#include "StationReportDoc.h"
#include "WindowTextFit.h"
#include "YearDatabaseFixture.h"

#include "db/ConnectionSettings.h"
#include "forms/document/CTqDocTemplate.h"
#include "forms/templates/CFormDataType.h"
#include "forms/templates/CFormsBeingOpened.h"
#include "forms/view/CFormChildFrm.h"
#include "forms/view/CForthView.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqMainFrm.h"
#include "store/LocalParameterFile.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/printing/CFormPageSet.h"
#include "ui/DocumentMenu.h"
#include "ui/View.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Records the steps of its opening.
class RecordingDoc : public LineListDoc
{
public:
    // Logs "ask" and answers with acceptParams. The opening has to stop when this returns false,
    // which a test provokes by clearing the flag before OpenForm gets the document.
    bool AskOpenParams(bool withData) override
    {
        steps << QStringLiteral("ask");
        return acceptParams;
    }
    void LoadData() override { steps << QStringLiteral("data"); }
    void InitEmptyRows() override { steps << QStringLiteral("empty"); }
    void CalcAllRows() override { steps << QStringLiteral("calc"); }
    void FormatNumberColumns() override { steps << QStringLiteral("format"); }
    void RunPropertiesSheet() override { ++sheets; }
    // Read-only unless a test sets writable. The Ctrl+F4 test does so before it marks the document
    // modified, because it wants the question about saving.
    bool IsReadOnly() const override { return !writable; }

    bool acceptParams = true;
    bool writable = false;
    // The overridden steps append here in the order they are called, so comparing the whole list
    // checks both which steps ran and their sequence.
    QStringList steps;
    // Static because the document that Properties creates is already deleted when the test reads
    // the count. The value therefore also outlives a single test, which is why the Properties test
    // sets it to zero before it counts.
    static inline int sheets = 0;
};

// Set on the module and on each of its templates alike. The lookups of a module pass over
// templates that carry another module's number.
constexpr int kModule = 9;
constexpr int kMenuId = 322;
// The kind of the second template and also the first value of the seeded TqFormList rows. The two
// must agree for the stored forms to appear under that template.
constexpr int kStoredKind = 241;

// A module with two templates: the line list (entries 0 free, 1 needing
// data, 2 whose right nobody holds) and a second kind with one entry that
// also lists the stored forms of its kind.
class LineModule : public CFormDataType
{
public:
    // The order of registration fixes the row numbers that the tests select: rows 0 to 2 are the
    // line list, row 3 is the second kind's own entry, row 4 its stored form and row 5 the station
    // report. Putting a template or an entry in between shifts the later rows and makes select()
    // pick other forms.
    void RegisterTemplates() override
    {
        m_nModuleNumber = kModule;
        m_nMenuId = kMenuId;
        m_strTabLabel = QStringLiteral("线路");
        // The factory keeps a pointer to each document it makes in `last`, so a test can look into
        // a document that the opening sequence created by itself.
        auto *lines = new CTqDocTemplate(
            this, kMenuId, [this] { return last = new RecordingDoc; }, [](Document *doc) { return new View(doc); }, {},
            LineListDoc::kKind, 0);
        lines->m_nModuleNumber = kModule;
        lines->AddEntry(0, QStringLiteral("线路表"), QString(), false, QStringLiteral("0001"), IconId::Report, 0);
        // The one line list entry that needs data, so New must refuse it and Open must accept it.
        // It has a title that differs from its name, which lets a test see that the document's
        // caption comes from the name.
        lines->AddEntry(1, QStringLiteral("线路月报"), QStringLiteral("月报"), true, QStringLiteral("0001"), IconId::Report, 0);
        lines->AddEntry(2, QStringLiteral("线路年报"), QString(), false, QStringLiteral("0999"), IconId::Report, 0);
        AddTemplate(lines);
        auto *reports = new CTqDocTemplate(
            this, kMenuId, [this] { return last = new RecordingDoc; }, [](Document *doc) { return new View(doc); }, {},
            kStoredKind, 1);
        reports->m_nModuleNumber = kModule;
        reports->AddEntry(0, QStringLiteral("线路报告"), QString(), false, QStringLiteral("0001"), IconId::Report, 0);
        AddTemplate(reports);
        // The module names no view: its documents show in the grid view.
        auto *station = new CTqDocTemplate(
            this, kMenuId, [this]() -> CTqDoc * { return report = new StationReportDoc; }, DocTemplate::MakeView(),
            DocTemplate::MakeFrame(), StationReportDoc::kKind, 0);
        station->m_nModuleNumber = kModule;
        station->AddEntry(0, QStringLiteral("供电所月报"), QString(), true, QStringLiteral("0001"), IconId::Report, 0);
        AddTemplate(station);
    }

    // Both are QPointers, which turn null when the document is destroyed. Tests use this to prove
    // that a document is gone; each new opening overwrites the pointer of the kind it makes.
    QPointer<RecordingDoc> last;
    QPointer<StationReportDoc> report;
};

// The program started and logged in, the module's template list filled
// (one row per entry, in running order).
class FormOpeningDb : public FormModuleFixture<LineModule>
{
protected:
    // Two stored forms of the second kind, one of them not offered.
    void SeedYear(CDatabase &db) override
    {
        // The fourth value says whether the form is offered: form 7 with 1 reaches the list, form
        // 8 with 0 does not. The name of form 7 starts with a tab, and the exact comparison of the
        // list rows shows that the tab is dropped on the way.
        ExecSql(&db, QStringLiteral("Insert Into TqFormList Values (%1, 7, '\t线路季报', 1, 1)").arg(kStoredKind));
        ExecSql(&db, QStringLiteral("Insert Into TqFormList Values (%1, 8, '线路草稿', 0, 1)").arg(kStoredKind));
    }
    void SetUp() override
    {
        FormModuleFixture::SetUp();
        // Three line entries, one report entry, one offered stored form and one station report
        // make 6. A failed assertion in SetUp keeps the test body from running, so no test selects
        // rows in a list of the wrong length.
        ASSERT_EQ(list->GetItemCount(), 6) << "the template list fills itself at login";
    }
};

TEST_F(FormOpeningDb, NewOpenAndPropertiesActOnlyOnOneSelectedValidEntry)
{
    struct Case
    {
        // In a case, withData true stands for Open and false for New; `opens` tells whether a
        // document and its window must result.
        const char *what;
        std::initializer_list<int> rows;
        bool withData;
        bool opens;
    };
    const Case cases[] = {
        {"nothing selected", {}, true, false},
        {"two selected", {0, 1}, true, false},
        {"the operator lacks the right", {2}, true, false},
        {"New on an entry that needs data", {1}, false, false},
        {"Open on an entry that needs data", {1}, true, true},
        {"New on a free entry", {0}, false, true},
    };
    for (const Case &c : cases) {
        select(c.rows);
        // The windows opened by earlier cases stay open, so each case compares with the count
        // taken just before it and not with zero.
        const int before = windows();
        CTqDoc *doc = module->OpenSelected(c.withData, false);
        EXPECT_EQ(doc != nullptr, c.opens) << c.what;
        EXPECT_EQ(windows(), before + (c.opens ? 1 : 0)) << c.what;
        if (doc) {
            // The document must remember how it was opened and for which module.
            EXPECT_EQ(doc->m_bWithData, c.withData) << c.what;
            EXPECT_EQ(doc->m_nModuleNumber, kModule) << c.what;
        }
    }
    // Four of the six cases open nothing, but just one of them speaks. An empty or double
    // selection and New on an entry that needs data are turned down silently.
    ASSERT_EQ(messages.count(), 1) << "the entry whose right the operator lacks says why";
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("没有“0999”权限，不能打开“线路年报”。")))
        << messages.texts()[0].toStdString();
    // With two rows selected no properties sheet may run, and the message count stays at the 1
    // left by the loop above.
    select({0, 1});
    module->ShowSelectedProperties();
    EXPECT_EQ(RecordingDoc::sheets, 0) << "Properties with two selected";
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(FormOpeningDb, TheTemplateListShowsEveryEntryWithItsRightAndTheOfferedStoredForms)
{
    // Each row becomes "name/form number" followed by + for a checked row and - for an unchecked
    // one. Row 2 reads "线路年报/2-" because the operator does not hold right 0999.
    QStringList rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows << list->GetItemText(row, 0) + u'/' + list->GetItemText(row, 2) + (list->GetCheck(row) ? u'+' : u'-');
    EXPECT_EQ(rows.join(u' '), QStringLiteral("线路表/0+ 线路月报/1+ 线路年报/2- 线路报告/0+ 线路季报/7+ 供电所月报/0+"));

    // A refill reads the stored forms again instead of adding them twice.
    ExecSql(GetAppDatabase(), QStringLiteral("Update TqFormList Set nOpen=0 Where nForm=7"));
    module->RefreshModuleWindow();
    EXPECT_EQ(list->GetItemCount(), 5);
    QStringList keys;
    // Row 3 comes before the withdrawn form and so keeps its number. Its key is the kind, a blank
    // and the form number: "241 0".
    select({3});
    list->GetSelectedKeys(keys);
    EXPECT_EQ(keys, QStringList{QStringLiteral("241 0")});
}

TEST_F(FormOpeningDb, OpeningRunsTheStepsAndTheFirstFormTakesTheMainFrame)
{
    select({1});
    module->OpenDocument();
    ASSERT_TRUE(module->last);
    // Kept in a local because the second opening further down makes `last` point to another
    // document.
    RecordingDoc *doc = module->last;
    // Opening with data asks for the parameters first, then loads, calculates and formats. The New
    // further down stops at "empty" after the question, with no calculation or formatting.
    EXPECT_EQ(doc->steps, (QStringList{"ask", "data", "calc", "format"}));
    EXPECT_EQ(doc->m_entry.sName, QStringLiteral("线路月报"));
    EXPECT_EQ(doc->title(), QStringLiteral("线路月报"));
    EXPECT_EQ(doc->Rows().size(), 1) << "a document without rows gets a blank one";
    EXPECT_FALSE(doc->isModified()) << "opening is no edit";
    // The document must point at the parameters held by its template, not at a copy. The line list
    // was registered first, so its template is the front one.
    EXPECT_EQ(doc->m_pDocParams, &static_cast<CTqDocTemplate *>(app.DocTemplates().front().get())->m_docParams);
    // The text about forms being opened must be withdrawn once the opening is over.
    EXPECT_TRUE(CFormsBeingOpened::Text().isEmpty());
    EXPECT_FALSE(IsTemplateBoxVisible());
    // isHidden() reads the bar's own state, so the check does not depend on whether the main
    // window is on the screen; isVisible() would also be false inside a window that is not shown.
    EXPECT_TRUE(frame()->statusBar()->isHidden());
    EXPECT_TRUE(frame()->ToolBar()->isHidden());

    auto *child = qobject_cast<CFormChildFrm *>(frame()->mdiArea()->subWindowList().front());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->view()->document(), doc);
    EXPECT_EQ(child->m_nResourceId, kMenuId);
    EXPECT_EQ(child->OperatorPane()->text(), QStringLiteral("操作：101,管理员"));
    EXPECT_TRUE(DocumentMenu::IsMerged(frame()));
    QStringList shown;
    // A merged menu bar still holds the actions that the merge has hidden, so they are filtered
    // out before the titles are compared.
    for (QAction *action : frame()->menuBar()->actions()) {
        if (action->isVisible())
            shown << action->text();
    }
    EXPECT_EQ(shown, (QStringList{"文件(&F)", "编辑(&E)", "查看(&V)", "窗口(&W)", "帮助(&H)"}))
        << "the form's file and edit, the main frame's view, the form's window, help: not the module's "
           "settings, which work only without a document window";

    // A second form while one is open changes neither the bars nor the menu.
    const qsizetype items = frame()->menuBar()->actions().size();
    // The first form hid this bar. It is shown again by hand so that a second opening that wrongly
    // hid it would be noticed.
    frame()->ToolBar()->show();
    select({0});
    module->NewDocument();
    EXPECT_EQ(module->last->steps, (QStringList{"ask", "empty"}));
    EXPECT_FALSE(frame()->ToolBar()->isHidden()) << "only the first form hides the bars";
    EXPECT_EQ(frame()->menuBar()->actions().size(), items);
}

TEST_F(FormOpeningDb, TheViewItemsAddressTheFormFramesOwnBars)
{
    select({0});
    module->NewDocument();
    auto *child = qobject_cast<CFormChildFrm *>(frame()->mdiArea()->subWindowList().front());
    ASSERT_TRUE(child);
    // The view commands are sent to the main frame but must act on the active form window, so the
    // child is made active explicitly.
    frame()->mdiArea()->setActiveSubWindow(child);
    // The main tool bar's state is noted before the commands and compared at the end: toggling the
    // child's bars must leave it alone.
    const bool mainToolBarHidden = frame()->ToolBar()->isHidden();
    EXPECT_TRUE(frame()->runCommand(Cmd::ViewToolBar));
    EXPECT_TRUE(child->ToolBar()->isHidden());
    // The check mark has to follow the child's bar, which has just been hidden.
    EXPECT_FALSE(frame()->queryCommand(Cmd::ViewToolBar).checked);
    EXPECT_TRUE(frame()->runCommand(Cmd::ViewStatusBar));
    EXPECT_TRUE(child->StatusBar()->isHidden());
    EXPECT_EQ(frame()->ToolBar()->isHidden(), mainToolBarHidden);
}

TEST_F(FormOpeningDb, ClosingTheLastFormBringsBackTheMainFrame)
{
    // Counted before the opening, so that the end of the test can prove that the menu merge was
    // undone completely, with no item added, lost or left hidden.
    const qsizetype items = frame()->menuBar()->actions().size();
    select({0});
    QPointer<CTqDoc> doc = module->OpenSelected(false, false);
    ASSERT_TRUE(doc);
    // No event loop runs in a test, so objects released through deleteLater() would stay alive.
    // The DeferredDelete events are delivered by hand, in two rounds because the frame's
    // destruction in the first can post the document's for the second.
    frame()->mdiArea()->closeAllSubWindows();
    // The frame goes first, then the document with its last view.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(doc.isNull());
    EXPECT_FALSE(DocumentMenu::IsMerged(frame()));
    EXPECT_EQ(frame()->menuBar()->actions().size(), items);
    for (QAction *action : frame()->menuBar()->actions())
        EXPECT_TRUE(action->isVisible()) << action->text().toStdString();
    EXPECT_FALSE(frame()->statusBar()->isHidden());
    EXPECT_TRUE(IsTemplateBoxVisible());
}

// A changed form asks first; Cancel keeps its window.
TEST_F(FormOpeningDb, CtrlF4ClosesTheFormWindowAskingForItsChanges)
{
    select({0});
    ASSERT_TRUE(module->OpenSelected(false, false));
    QPointer<RecordingDoc> doc = module->last;
    // RecordingDoc is read-only by default; here it has to count as editable so that its modified
    // state leads to the question about saving.
    doc->writable = true;
    doc->setModified();
    // Both answers meet the same window: after Cancel it must still be there for the second
    // Ctrl+F4, and No then closes it without saving. The answer is queued before the key press
    // because the question comes up while the key is being handled.
    for (int answer : {IDCANCEL, IDNO}) {
        messages.queueAnswer(answer);
        ASSERT_TRUE(PressKeyInWindow(frame(), Qt::Key_F4, Qt::ControlModifier));
        for (int round = 0; round < 2; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (answer == IDCANCEL)
            SaveWindowPng(frame(), QStringLiteral("FormOpening-ctrl-f4-cancelled"));
        EXPECT_EQ(windows(), answer == IDCANCEL ? 1 : 0);
    }
    // One question per key press, hence the same text twice.
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("当前文档已发生了变化，存盘吗？")));
    EXPECT_TRUE(doc.isNull());
    EXPECT_FALSE(DocumentMenu::IsMerged(frame()));
}

TEST_F(FormOpeningDb, PropertiesOnlyShowTheSheetAndLeaveNothingOpen)
{
    // The counter is shared by the whole test program, so it starts from zero here.
    RecordingDoc::sheets = 0;
    select({1});
    module->ShowSelectedProperties();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(RecordingDoc::sheets, 1);
    // The sheet count of 1 proves that a document was made and asked for its sheet; the null
    // pointer proves that it was released afterwards.
    EXPECT_TRUE(module->last.isNull());
    EXPECT_EQ(windows(), 0);
    EXPECT_TRUE(IsTemplateBoxVisible());
    EXPECT_FALSE(DocumentMenu::IsMerged(frame()));
}

TEST_F(FormOpeningDb, RefusedParametersOrAFailedFrameLeaveNothingOpen)
{
    // This template and the two below are used directly and are not added to the module, so the
    // template list and its rows stay as they were.
    CTqDocTemplate refusing(
        module, kMenuId, [] {
            auto *doc = new RecordingDoc;
            doc->acceptParams = false;
            return doc;
        },
        [](Document *doc) { return new View(doc); }, {}, LineListDoc::kKind, 0);
    FormTemplEntry entry;
    entry.sName = QStringLiteral("线路表");
    EXPECT_FALSE(refusing.OpenForm(entry, true, true, false));
    // Declining the parameters is not an error, so no message appears.
    EXPECT_EQ(messages.count(), 0);

    // Declared before the template because its factory captures the pointer by reference. The
    // document is made first and the missing view is found later, so `made` has to be null again
    // when OpenForm returns.
    QPointer<RecordingDoc> made;
    CTqDocTemplate viewless(
        module, kMenuId, [&made] { return made = new RecordingDoc; }, [](Document *) { return nullptr; }, {},
        LineListDoc::kKind, 0);
    EXPECT_FALSE(viewless.OpenForm(entry, true, true, false));
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("建立空文档失败。")});

    // Here the document itself cannot be made. This adds the second message; the window count and
    // the status bar then show that none of the three failures touched the main frame.
    CTqDocTemplate docless(module, kMenuId, [] { return nullptr; }, {}, {}, LineListDoc::kKind, 0);
    EXPECT_FALSE(docless.OpenForm(entry, true, true, false));
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(windows(), 0);
    EXPECT_FALSE(frame()->statusBar()->isHidden());
}

TEST(FormModule, FindsEntriesOfItsOwnTemplatesByKeyAndRunningIndex)
{
    CTqApp app;
    auto *module = new CFormDataType;
    module->m_nModuleNumber = 4;
    // The templates get no factories for document, view or frame, since this test only searches
    // entries and opens nothing.
    const auto makeTemplate = [](int moduleNumber, int kind, QList<int> forms) {
        auto *t = new CTqDocTemplate(nullptr, 322, {}, {}, {}, kind, 0);
        t->m_nModuleNumber = moduleNumber;
        for (int form : forms)
            t->AddEntry(form, QStringLiteral("表%1").arg(form), QString(), false, QString(), IconId::Report, 0);
        return t;
    };
    // The module's running index skips the template of module 5. Index 0 and 1 are forms 0 and 3
    // of kind 240, 2 and 3 are forms 0 and 7 of kind 241, and 4 is form 9 in the second template
    // of kind 241.
    app.AddModule(module, makeTemplate(4, 240, {0, 3}));
    app.AddDocTemplate(makeTemplate(5, 241, {0}));
    app.AddDocTemplate(makeTemplate(4, 241, {0, 7}));
    app.AddDocTemplate(makeTemplate(4, 241, {9}));

    EXPECT_EQ(module->FindTemplate(241), app.DocTemplates()[2].get()) << "another module's template is skipped";
    EXPECT_EQ(module->FindTemplate(242), nullptr);
    FormTemplEntry entry;
    // FindTemplate(241) gives the first template of the kind, which lacks form 9. The search by
    // key must therefore go on to later templates of the same kind.
    EXPECT_EQ(module->FindEntryByKey(entry, 241, 9), app.DocTemplates()[3].get());
    EXPECT_EQ(entry.sName, QStringLiteral("表9"));
    EXPECT_EQ(entry.sTitle, QStringLiteral("表9")) << "an empty title takes the name";
    EXPECT_TRUE(entry.bValid);
    // Form 7 exists, but under kind 241: kind and form number have to match together.
    EXPECT_EQ(module->FindEntryByKey(entry, 240, 7), nullptr);

    struct Case
    {
        int index;
        int kind;
        int form;
    };
    // Checks both directions: the index leads to kind and form, and these lead back to the same
    // index.
    for (const Case &c : {Case{0, 240, 0}, Case{1, 240, 3}, Case{2, 241, 0}, Case{3, 241, 7}, Case{4, 241, 9}}) {
        int kind = 0;
        ASSERT_TRUE(module->GetEntryAt(c.index, kind, entry)) << c.index;
        EXPECT_EQ(kind, c.kind) << c.index;
        EXPECT_EQ(entry.nForm, c.form) << c.index;
        EXPECT_EQ(module->IndexOfEntry(c.kind, c.form), c.index);
    }
    int kind = 0;
    // Five entries have the indexes 0 to 4, so 5 is the first one out of range.
    EXPECT_EQ(module->GetEntryAt(5, kind, entry), nullptr);
    EXPECT_EQ(module->GetEntryAt(-1, kind, entry), nullptr);
    EXPECT_EQ(module->IndexOfEntry(241, 3), -1);
}

// A report form opened through its template shows in the grid view of its
// frame, with the frame's tool bar; printed, every page carries the title,
// the column heads, the notes and its page number, and the pages together
// every row.
TEST_F(FormOpeningDb, AReportFormShowsInTheGridViewAndPrintsEveryRow)
{
    select({5});
    module->OpenDocument();
    ASSERT_TRUE(module->report);
    StationReportDoc *doc = module->report;
    ASSERT_EQ(doc->Rows().size(), StationReportDoc::kRows);
    auto *child = qobject_cast<CFormChildFrm *>(frame()->mdiArea()->subWindowList().front());
    ASSERT_TRUE(child);
    auto *view = qobject_cast<CForthView *>(child->view());
    ASSERT_TRUE(view) << "the template's default view";
    EXPECT_EQ(view->RowCount(), StationReportDoc::kRows);
    EXPECT_EQ(view->FormHeadRowCount(), 3);
    EXPECT_FALSE(view->IsEditMode()) << "a read-only form";
    QStringList buttons;
    QAction *pageSetup = nullptr;
    for (QAction *action : child->ToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        buttons << action->text();
        EXPECT_FALSE(action->toolTip().isEmpty()) << action->text().toStdString();
        EXPECT_EQ(action->statusTip(), action->toolTip()) << action->text().toStdString();
        // The button is recognised by its tool tip, and the pointer test below needs its action.
        if (action->toolTip() == QStringLiteral("打印页面设置"))
            pageSetup = action;
    }
    EXPECT_TRUE(buttons.contains(QStringLiteral("打印")) && buttons.contains(QStringLiteral("复制")));
    // The pointer on a button names it in the frame's own status bar.
    ASSERT_NE(pageSetup, nullptr);
    // No real pointer moves in the test. Qt answers an enter event on a widget that has a status
    // tip with a status tip event passed up through the parents, and the child frame must show it
    // in its own bar.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(child->ToolBar()->widgetForAction(pageSetup), &enter);
    EXPECT_EQ(child->StatusBar()->currentMessage(), QStringLiteral("打印页面设置"));

    // The frame gets a size and is shown, and pending events are processed, so that the layout is
    // real before heights are measured and the picture is taken.
    frame()->resize(1100, 760);
    frame()->show();
    QCoreApplication::processEvents();
    view->ScrollToRow(120);
    ASSERT_TRUE(view->SetCurrentCell(125, 2, 0, QStringLiteral("TEXT"), 0, 0, true));
    QCoreApplication::processEvents();
    EXPECT_GT(view->height(), child->height() * 3 / 4) << "the view takes the frame's height";
    const QImage shot = frame()->grab().toImage();
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/FormGridView.png")));

    // Must exist before the print command runs and stay alive until the last read of the file.
    ScopedPdfOutput pdf;
    ASSERT_TRUE(frame()->runCommand(Cmd::FilePrint));
    ASSERT_TRUE(pdf.exists()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    // The checks so far need no outside tools; those below read the PDF's text and are skipped
    // without them.
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    const int pages = PdfPageCount(pdf.file());
    EXPECT_EQ(pdf.dialogs, 1);
    EXPECT_GT(pages, 2);
    const int perPage = view->GetRowsPerPage(true);
    // A whole-number division rounded up: 100 rows at 40 a page would give 99 / 40 + 1 = 3 pages,
    // and 80 rows 79 / 40 + 1 = 2, with no empty page at the end.
    EXPECT_EQ(pages, (StationReportDoc::kRows - 1) / perPage + 1);
    const QString all = PdfText(pdf.file());
    // The whole text is searched, because a row may stand on any page; a row lost at a page break
    // would be missing here.
    for (int row = 0; row < StationReportDoc::kRows; ++row)
        EXPECT_TRUE(all.contains(StationReportDoc::LineName(row))) << "row " << row;
    EXPECT_TRUE(all.contains(QStringLiteral("0.52"))) << "the computed price";
    for (int page = 1; page <= pages; ++page) {
        // Reads one page at a time, so that a title or column head printed on the first page alone
        // would fail on page 2.
        const QString text = PdfText(pdf.file(), page, page);
        EXPECT_TRUE(text.contains(QStringLiteral("供电所电量电费月报表"))) << "page " << page;
        for (const QString &word : StationReportDoc::HeadWords())
            EXPECT_TRUE(text.contains(word)) << "page " << page << ": " << word.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("城东供电所"))) << "page " << page;
        // The text tool joins the page number to its words.
        EXPECT_TRUE(QString(text).remove(u' ').contains(QStringLiteral("第%1页").arg(page))) << "page " << page;
    }
    // Page 2 exists, since more than two pages were required above, and it shows the repeated head
    // in the middle of the form.
    SavePagePng(pdf.file(), QStringLiteral("FormGridPrint"), 2);
}

} // namespace
