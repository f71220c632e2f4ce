// The template list's commands on stored variants (its menu, adding,
// deleting, pasting from this or another year database) and the
// document-structure files: written from a work database of their own and
// read back into an account set of the same program and year, on either
// engine; a damaged or foreign file is refused with nothing changed.
#include "FailedRead.h"
#include "FormDocFixture.h"
#include "FormModuleFixture.h"
#include "MenuChoice.h"
#include "TestText.h"
#include "UnreadableYear.h"
#include "WindowTextFit.h"

#include "db/CCsRecord.h"
#include "db/CTqDbRd.h"
#include "db/CTqMDBBak.h"
#include "forms/document/CTqDocTemplate.h"
#include "forms/templates/CStructureFileBox.h"
#include "forms/templates/CTqTemplateList.h"
#include "forms/templates/DeleteStoredForm.h"
#include "forms/templates/FormTemplWorkDb.h"
#include "forms/templates/StoredForm.h"
#include "res/CommandIds.h"
#include "shell/admin/AppBackupContext.h"
#include "core/FaultHook.h"
#include "toolkit/lists/ControlClipboardText.h"

#include <QAbstractItemView>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Row texts in the tests are built from these kinds: "241/3" is form 3 of the kind with variants,
// "240/0" the entry of the kind without. Changing a number here means changing the expected rows
// as well.
constexpr int kListModule = 12;
constexpr int kVariantKind = 241;
constexpr int kFixedKind = 240;

// Two templates: a kind that takes stored variants (a registered entry,
// form 0) and one that does not.
class VariantModule : public CFormDataType
{
public:
    void RegisterTemplates() override
    {
        m_nModuleNumber = kListModule;
        m_nMenuId = 322;
        m_strTabLabel = QStringLiteral("线路");
        // The last argument decides whether the kind takes stored variants: 1 for kind 241, 0 for
        // kind 240. Both templates make the same document class, so the option is what sets their
        // behaviour in the list apart.
        const auto add = [this](int kind, int option, const char *name) {
            auto *form = new CTqDocTemplate(
                this, 322, []() -> CTqDoc * { return new LineListDoc; }, {}, {}, kind, option);
            form->m_nModuleNumber = kListModule;
            form->AddEntry(0, u8(name), QString(), false, QStringLiteral("0001"), IconId::Report, 0);
            AddTemplate(form);
        };
        // The order of these calls is the order of the rows: 241 comes before 240 in the list,
        // whereas Stored() sorts by number. Tests select by row index and rely on it.
        add(kVariantKind, 1, "线路报告");
        add(kFixedKind, 0, "线路表");
    }
};

// A form of one column under (kind, number) with its page settings.
void StoreSample(CDatabase *db, int kind, int number, int open, const QString &title, int pageRow)
{
    // StoreAs gives the sample its kind, number and open flag, so one set of contents serves any
    // key, in the account set or in another year's database. Storing over a number already in use
    // replaces that form.
    StoredForm sample;
    // A tab in front of the title is the page-sum mark. It is part of the stored text, so "\t线路季报"
    // comes back from the table with its tab while the list shows the name alone.
    sample.form.SetStoredTitle(title);
    sample.form.nTopNum = 1;
    CFormColumn column;
    column.Set(101, 1010, 0, 0, QStringLiteral("线路名/MDBSTRING/LEFT/00/0/"));
    sample.form.m_columns = {column};
    CFormHeadNote note;
    note.Set(false, 0, 1010, true, false, QStringLiteral("说明"), title);
    sample.form.m_headNotes = {note};
    sample.pageSet.PageRow = pageRow;
    // A fatal assertion leaves this function but not its caller. The test is marked as failed and
    // goes on without the sample.
    ASSERT_TRUE(sample.StoreAs(db, kind, number, open));
}

// Fixture over a module with a seeded year. It adds readers for the list rows, the stored rows and
// the work databases, answers for the file boxes, and the two-form file that the import tests
// share. The base class supplies the frame, the list and the recorded messages.
class TemplateListDb : public FormModuleFixture<VariantModule>
{
protected:
    // The registered form, a listed variant whose title marks page sums,
    // and an unlisted one right after it.
    void SeedYear(CDatabase &db) override
    {
        // Form 0 is listed because its entry is registered, although its open flag is 0. Form 3 is
        // listed by its flag of 1, and form 4 is stored but hidden. The page rows 30, 40 and 50
        // tell which form a copy was taken from.
        StoreSample(&db, kVariantKind, 0, 0, QStringLiteral("线路报告"), 30);
        StoreSample(&db, kVariantKind, 3, 1, QStringLiteral("\t线路季报"), 40);
        StoreSample(&db, kVariantKind, 4, 0, QStringLiteral("线路草稿"), 50);
    }
    void SetUp() override
    {
        // The base set-up comes first, since the cast below needs the list it leaves behind.
        FormModuleFixture::SetUp();
        templates = qobject_cast<CTqTemplateList *>(list);
        ASSERT_TRUE(templates);
        // Tests select by these indexes: 0 is the registered entry, 1 the variant, 2 the fixed
        // kind. Nothing is stored under 240/0, which the export and paste tests use as the entry
        // without a stored form.
        ASSERT_EQ(Rows(), (QStringList{"241/0", "241/3", "240/0"}));
    }

    CDatabase *db() { return GetAppDatabase(); }
    QStringList Rows() const
    {
        QStringList rows;
        // Columns 1 and 2 hold kind and number. A row that is no entry has neither and so reads
        // "/".
        for (int row = 0; row < list->GetItemCount(); ++row)
            rows << list->GetItemText(row, 1) + u'/' + list->GetItemText(row, 2);
        return rows;
    }
    QList<int> Selected() const
    {
        QList<int> rows;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            if (list->IsItemSelected(row))
                rows << row;
        }
        return rows;
    }
    // TqFormList as "kind/number/open/title", ordered.
    QStringList Stored(CDatabase *from = nullptr)
    {
        // Three numbers and one text are read per row, matching the order of the columns in the
        // Select. The tab of the page-sum mark is written out as \t, so that a lost mark shows up
        // in a comparison and in its message.
        CTqDbRd rd(3, 0, 1, from ? from : db());
        rd.Open(QStringLiteral("Select nFlag,nForm,nOpen,sFna From TqFormList Order By nFlag,nForm"));
        QStringList rows;
        for (; !rd.IsEOF(); rd.MoveNext()) {
            rows << QStringLiteral("%1/%2/%3/%4")
                        .arg(rd.m_lValues[0])
                        .arg(rd.m_lValues[1])
                        .arg(rd.m_lValues[2])
                        .arg(QString(rd.m_strValues[0]).replace(u'\t', QStringLiteral("\\t")));
        }
        return rows;
    }
    QStringList WorkDatabases()
    {
        // Asks the engine under test for its databases. Letter case is ignored, so a work database
        // is still found where the engine folds names to lower case.
        QStringList found;
        for (const QString &name : db()->engine()->databases()) {
            if (name.startsWith(QStringLiteral("FormTemplMDB"), Qt::CaseInsensitive))
                found << name;
        }
        return found;
    }
    bool Enabled(int command) { return list->IsCommandEnabled(command); }
    // The file boxes answered with the path (empty: cancelled).
    void AnswerFileBoxes(const QString &path)
    {
        // The path is captured by value because the answer runs after this function has returned.
        // One call serves several boxes: the export test registers once and counts two boxes.
        // Registering again gives later boxes the new path, as the tests with several files need.
        runner.Answer<CStructureFileBox>([path, this](CStructureFileBox &box) {
            ++fileBoxes;
            EXPECT_EQ(box.defaultSuffix(), QStringLiteral("wxptempl"));
            EXPECT_EQ(box.nameFilters(), QStringList{u8("文档结构文件(*.wxptempl)")});
            if (path.isEmpty())
                return int(QDialog::Rejected);
            box.selectFile(path);
            return int(QDialog::Accepted);
        });
    }
    void PutKeys(const QString &identity, const QStringList &keys)
    {
        // Puts on the clipboard what a copy in another year's list would leave: the database name
        // as identity, and one "kind number" key per line. The format is the list's own, otherwise
        // the paste would not take the text as its own.
        ControlClipboardText clip;
        clip.identity = identity;
        clip.lines = keys;
        ASSERT_TRUE(clip.Put(templates->GetClipboardFormat(), nullptr));
    }

    // Every row of the tables a stored form takes, sorted: what an import
    // leaves whole or not at all.
    std::string FormTables()
    {
        QStringList lines;
        for (const char *table : {"TqFormList", "TqFormFormula", "TqFormTopWord", "TqFormHeadNote", "TQPAGESET",
                                  "TQFONT", "FIELDWIDTH"}) {
            // The tables go in a fixed order, and the rows of each are sorted as text because a
            // Select without an order may return them in any sequence. Equal contents therefore
            // give equal strings, whichever engine or insertion order made them.
            QStringList rows;
            auto result = db()->engine()->query(QStringLiteral("Select * From ") + QLatin1String(table));
            while (result && result->next()) {
                QStringList values;
                for (int i = 0; i < result->columnCount(); ++i)
                    values << result->text(i);
                rows << values.join(u'|');
            }
            rows.sort();
            lines << QLatin1String(table) + u':' + rows.join(u';');
        }
        return lines.join(u'\n').toStdString();
    }
    // A file of the registered form and the listed variant; then the
    // variant goes and the registered form gets another title, so that an
    // import replaces one form and adds the other.
    QString TwoFormFile()
    {
        const QString path = files.filePath(QStringLiteral("two.wxptempl"));
        AnswerFileBoxes(path);
        // The export has to run before ChangeTarget: it takes both forms as seeded, and the file
        // then differs from the database. Its own message is cleared so that the importing test
        // counts from zero.
        select({0, 1});
        EXPECT_TRUE(list->executeCommand(Cmd::ExportStructures));
        ChangeTarget();
        messages.clear();
        return path;
    }
    void ChangeTarget()
    {
        // A void function of its own, because fatal assertions cannot stand in TwoFormFile, which
        // returns a value. It can be repeated: after a complete import it retitles form 0 and
        // deletes form 3 again, which brings the tables back to their state before the import.
        StoredForm registered;
        ASSERT_EQ(registered.Load(db(), kVariantKind, 0), true);
        registered.form.SetStoredTitle(QStringLiteral("旧线路报告"));
        ASSERT_TRUE(registered.StoreAs(db(), kVariantKind, 0, 0));
        ASSERT_TRUE(DeleteStoredForm(kVariantKind, 3, db()));
        // The deletion above went straight to the database, so the list would still show 241/3 and
        // an import would take it for an existing entry.
        templates->RefillList();
    }

    CTqTemplateList *templates = nullptr;
    // A member, so that the registered answer outlives the helper that sets it and holds for each
    // command of the test.
    ScopedModalRunner runner;
    QTemporaryDir files;
    int fileBoxes = 0;
};

TEST_F(TemplateListDb, TheMenuOffersTheListsCommandsInPlaceOfCut)
{
    QList<int> commands;
    // A separator carries no command, and its empty data converts to 0. The zeros in the expected
    // list are therefore the separators, and their places are checked too.
    for (QAction *action : list->GetContextMenu()->actions())
        commands << action->data().toInt();
    EXPECT_EQ(commands, (QList<int>{Cmd::New, Cmd::Open, Cmd::Delete, 0, Cmd::AddFormVariant, Cmd::DocProperties,
                                    Cmd::ExportStructures, Cmd::ImportStructures, 0, Cmd::RenameModule,
                                    Cmd::TemplateBox, 0, Cmd::EditCopy, Cmd::EditPaste, Cmd::EditSelectAll,
                                    Cmd::InvertSelection, Cmd::EditFind, Cmd::EditRepeat, 0, Cmd::Help,
                                    Cmd::Calculator, 0, Cmd::FilePrint, Cmd::FilePageSetup, Cmd::FilePrintSetup, 0,
                                    Cmd::ViewLargeIcons, Cmd::ViewSmallIcons, Cmd::ViewList, Cmd::ViewDetails}));
    const struct
    {
        std::initializer_list<int> rows;
        bool add, remove, exportable;
    } cases[] = {
        {{0}, true, false, true}, {{1}, true, true, true}, {{2}, false, false, true}, {{0, 2}, false, true, true},
        {{}, false, false, false},
    };
    // Adding needs exactly one row, of a kind that takes variants. Delete is off for a registered
    // entry alone, yet on for rows 0 and 2 together, because the command sorts out the variants
    // itself. Export is on for row 2 although nothing is stored there; the command reports that
    // when it runs.
    for (const auto &c : cases) {
        select(c.rows);
        EXPECT_EQ(Enabled(Cmd::AddFormVariant), c.add) << Selected().size();
        EXPECT_EQ(Enabled(Cmd::Delete), c.remove) << Selected().size();
        EXPECT_EQ(Enabled(Cmd::ExportStructures), c.exportable) << Selected().size();
    }

    const QModelIndex first = list->CurrentView()->model()->index(0, 0);
    list->CurrentView()->model()->setData(first, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(list->GetCheck(0)) << "the operator holds the right: the tick stays";

    frame()->resize(900, 600);
    frame()->show();
    QCoreApplication::processEvents();
    SaveWindowPng(frame(), QStringLiteral("FormTemplateList"));
}

// The copy takes a number above every stored form of its kind: the
// unlisted 4 stays as it was.
TEST_F(TemplateListDb, AVariantCopiesTheTemplatesLastFormUnderAFreeNumber)
{
    // Row 0 is selected, yet the source is form 3, the last listed form of the template: the copy
    // has its title and its page row 40. The highest stored number is the hidden 4, so the copy
    // becomes 5 and is listed before 240/0.
    select({0});
    ASSERT_TRUE(list->executeCommand(Cmd::AddFormVariant));
    EXPECT_EQ(Rows(), (QStringList{"241/0", "241/3", "241/5", "240/0"}));
    EXPECT_EQ(Selected(), QList<int>{2});
    EXPECT_EQ(list->GetItemText(2, 0), u8("复件_线路季报"));
    EXPECT_TRUE(Stored().contains(u8("241/4/0/线路草稿")));
    EXPECT_TRUE(Stored().contains(u8("241/5/1/\\t复件_线路季报"))) << "the page-sum mark kept";
    CFormPageSet pages;
    pages.Load(db(), kVariantKind, QStringLiteral("5"));
    EXPECT_EQ(pages.PageRow, 40) << "with the page settings";

    // Row 2 is now the copy, form 5. Copying it puts the next one on row 3, and a title that
    // already starts with the prefix is taken over unchanged.
    select({2});
    ASSERT_TRUE(list->executeCommand(Cmd::AddFormVariant));
    EXPECT_EQ(list->GetItemText(3, 0), u8("复件_线路季报")) << "no second prefix";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// A title that leaves no room for the prefix: the copy's title is cut at
// its end, on a character, to what the stored title holds beside the
// page-sum mark.
TEST_F(TemplateListDb, ACopyOfALongTitleFitsItsColumn)
{
    // The prefix has 3 characters, so 3 + 98 = 101 is one more than the 100 that fit beside the
    // mark. The last character goes and 97 remain.
    const QString title = QString(98, u'长');
    // This replaces form 3 in the database without refilling the list. The copy still gets the
    // long title, so the command must read the stored form and not the row text.
    StoreSample(db(), kVariantKind, 3, 1, u'\t' + title, 40);
    select({0});
    ASSERT_TRUE(list->executeCommand(Cmd::AddFormVariant));
    EXPECT_TRUE(Stored().contains(QStringLiteral("241/5/1/\\t复件_") + QString(97, u'长')))
        << Stored().join(u'\n').toStdString();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(TemplateListDb, DeletingTakesOnlyStoredVariantsAndKeepsTheRestSelected)
{
    select({0, 1, 2});
    // One answer is queued, so the first Delete gets No and changes nothing. The second finds the
    // queue empty and gets the default answer, which lets the deletion through. Messages are not
    // cleared in between, hence index 1 for the second question.
    messages.queueAnswer(IDNO);
    ASSERT_TRUE(list->executeCommand(Cmd::Delete));
    EXPECT_EQ(Rows().size(), 3) << "answered No";
    ASSERT_TRUE(list->executeCommand(Cmd::Delete));
    EXPECT_EQ(messages.texts().value(1), u8("真的要删除文档模扳吗？"));
    EXPECT_EQ(Rows(), (QStringList{"241/0", "240/0"}));
    // The fixed entry was row 2 and moved up to row 1 when the variant went, so the selection
    // followed the entry and not the row number.
    EXPECT_EQ(Selected(), (QList<int>{0, 1})) << "the registered entries stay selected";
    EXPECT_FALSE(Stored().join(u',').contains(QStringLiteral("241/3/")));
    EXPECT_TRUE(Stored().join(u',').contains(QStringLiteral("241/0/"))) << "a registered form stays";
}

// A document closed while the year cannot be read: the notice alone, the
// stored variant stays listed and a last row, no entry, says that the
// variants could not be read. The next refill reads them again.
TEST_F(TemplateListDb, VariantsThatCannotBeReadAgainStayListedAndTheListSaysSo)
{
    select({2});
    ASSERT_TRUE(list->executeCommand(Cmd::Open));
    ASSERT_EQ(windows(), 1);
    messages.clear();
    {
        UnreadableYear unreadable(source, GetAppDatabase()->engine());
        ASSERT_TRUE(ChooseMenuItem(frame(), Cmd::FileClose));
        // A closed window is destroyed by a deferred delete, which would otherwise wait for the
        // event loop. Sending it inside the block makes the list's refill run while the year is
        // still unreadable.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
            << messages.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(windows(), 0);
    EXPECT_EQ(Rows(), (QStringList{"241/0", "241/3", "240/0", "/"}));
    EXPECT_EQ(list->GetItemText(3, 0), CTqTemplateList::kUnreadNote);
    // The note row can be selected like any other but stands for no form, so the commands that
    // need an entry have to be off for it.
    select({3});
    for (int command : {Cmd::New, Cmd::Open, Cmd::Delete})
        EXPECT_FALSE(list->IsCommandEnabled(command)) << command;
    EXPECT_TRUE(CutTexts(list).isEmpty()) << CutTexts(list).join(u'\n').toStdString();
    SaveWindowPng(frame(), QStringLiteral("TemplateListUnread"));

    EndOfAction();
    messages.clear();
    select({2});
    ASSERT_TRUE(list->executeCommand(Cmd::Open));
    ASSERT_TRUE(ChooseMenuItem(frame(), Cmd::FileClose));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Rows(), (QStringList{"241/0", "241/3", "240/0"}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(TemplateListDb, PastingComesFromThisOrAnotherYearOfTheDataSource)
{
    ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherYear, 2023));
    CAppDatabase other;
    ASSERT_TRUE(OpenDatabaseByName(kOtherYear, &other));
    // A sample is stored together with its page settings, so the tables for them are made in the
    // other year before the first StoreSample.
    CFormPageSet::CreatePageSetTable(&other);
    CFormPageSet::CreateFontTable(&other);
    StoreSample(&other, kVariantKind, 3, 1, QStringLiteral("去年季报"), 25);
    StoreSample(&other, kVariantKind, 4, 1, QStringLiteral("去年月报"), 25);
    StoreSample(&other, kVariantKind, 9, 1, QStringLiteral("去年年报"), 25);
    StoreSample(&other, kFixedKind, 0, 1, QStringLiteral("去年线路表"), 25);
    StoreSample(&other, kFixedKind, 2, 1, QStringLiteral("去年线路"), 25);
    StoreSample(&other, 999, 0, 1, QStringLiteral("别的"), 25);

    // The cases run in order against one database, and each builds on the rows before it. The
    // first paste finds 0, 3 and 4 stored and makes 5; "241 4" then meets the hidden 4 and gets 6,
    // while "241 9" keeps its free number. Malformed identities and keys must change nothing and
    // show no message.
    const struct
    {
        const char *what;
        QString identity;
        QString key;
        const char *message;
        const char *stored; // the row that appears, or none
    } cases[] = {
        {"copied in this list: a copy under a free number", QString(), "241 3", "", "241/5/1/\\t复件_线路季报"},
        {"another year, an entry's number: replaced", kOtherYear, "241 3", "该文档模扳已存在，覆盖吗？",
         "241/3/1/去年季报"},
        {"another year, a stored number not listed: a free one", kOtherYear, "241 4", "", "241/6/1/去年月报"},
        {"another year, a new number", kOtherYear, "241 9", "", "241/9/1/去年年报"},
        {"another year, a registered entry stays unlisted", kOtherYear, "240 0", "该文档模扳已存在，覆盖吗？",
         "240/0/0/去年线路表"},
        {"a kind without copies", kOtherYear, "240 2", "系统不能产生该种文档模扳的复件！", ""},
        {"a kind the module has not", kOtherYear, "999 0", "系统不能接受该种文档模扳！", ""},
        {"not stored in the source", kOtherYear, "241 77", "源文档模板尚未存盘，无法粘帖！", ""},
        {"a database the data source does not have", "wxp99992099", "241 3", "", ""},
        {"no plain database name", "wxp00012023;x", "241 3", "", ""},
        {"a key that is no pair of numbers", kOtherYear, "241 3 or 1=1", "", ""},
    };
    for (const auto &c : cases) {
        const QStringList before = Stored();
        messages.clear();
        // An empty identity means a real copy from this list; otherwise the clipboard is filled by
        // hand. Row 1 is still 241/3 here, because new variants are listed after it.
        if (c.identity.isEmpty()) {
            select({1});
            ASSERT_TRUE(list->executeCommand(Cmd::EditCopy));
        } else {
            PutKeys(c.identity, {c.key});
        }
        ASSERT_TRUE(list->executeCommand(Cmd::EditPaste)) << c.what;
        EXPECT_EQ(messages.texts().join(u'\n'), u8(c.message)) << c.what;
        // Taking each earlier row out once leaves the rows that are new or changed. A replaced
        // form shows up with its new title, and an untouched database leaves an empty list.
        QStringList added = Stored();
        for (const QString &row : before)
            added.removeOne(row);
        EXPECT_EQ(added, QString(c.stored).isEmpty() ? QStringList() : QStringList{u8(c.stored)}) << c.what;
        // The third field is the open flag. It is 0 for the registered 240/0 and for cases that
        // store nothing, so the selection is checked just for pasted forms that became listed
        // variants.
        const int listed = QString(c.stored).split(u'/').value(2).toInt();
        if (listed) {
            EXPECT_EQ(list->GetItemText(Selected().value(0, 0), 2), QString(c.stored).split(u'/').value(1)) << c.what;
        }
    }
    EXPECT_EQ(Rows().count(QStringLiteral("240/0")), 1) << "listed once";
}

// What the export writes: the selected stored forms, into a file of the
// path chosen, from a work database that goes again.
TEST_F(TemplateListDb, TheExportWritesTheSelectedStoredFormsAndDropsItsWorkDatabase)
{
    const QString path = files.filePath(u8("线路文档结构.wxptempl"));
    AnswerFileBoxes(path);
    // The entry of the fixed kind has no stored form. The file box still opens before the command
    // finds nothing to write, which is why two boxes are counted at the end.
    select({2});
    ASSERT_TRUE(list->executeCommand(Cmd::ExportStructures));
    EXPECT_EQ(messages.texts(), QStringList{u8("没有卸出文档结构！")}) << "nothing stored among the selected";
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(WorkDatabases(), QStringList());

    messages.clear();
    select({0, 1, 2});
    ASSERT_TRUE(list->executeCommand(Cmd::ExportStructures));
    EXPECT_EQ(messages.texts(), QStringList{u8("已成功地将文档结构卸出到文件：%1！").arg(path)});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(WorkDatabases(), QStringList()) << "the work database of the run went";
    CCsRecord remembered;
    // The export leaves its path in the local database under 9009/10. The import test finds its
    // own path under 9009/11, so the two boxes remember their files separately.
    ASSERT_EQ(CCsRecord(GetLocalDatabase()).Read(9009, 10, remembered), true);
    EXPECT_EQ(remembered.m_strCsVal, path);
    EXPECT_EQ(remembered.m_strCsNa, u8("文档结构文件"));
    EXPECT_EQ(fileBoxes, 2);
}

// A selected form that could not be read fails the export after its box:
// no file goes without it.
TEST_F(TemplateListDb, AFormThatCouldNotBeReadWritesNoExportFile)
{
    const QString path = files.filePath(u8("线路文档结构.wxptempl"));
    AnswerFileBoxes(path);
    select({0, 1});
    // The last list row the export reads is the second form's.
    const QString listRow = QStringLiteral("From TqFormList Where nFlag=");
    int rowReads = 0;
    {
        // A first run in which no read fails, used to count the reads of form rows. The count
        // picks out the last such read for the second run, so the test need not know how often the
        // export reads a form.
        const FailedRead counted(source, db()->engine(), kYear, 0);
        ASSERT_TRUE(list->executeCommand(Cmd::ExportStructures));
        for (const FailedRead::Read &read : counted.Made())
            rowReads += read.sql.contains(listRow, Qt::CaseInsensitive);
    }
    // The counting run wrote a complete file. It has to go, or the later check that no file exists
    // would find this one.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_GE(rowReads, 2);
    messages.clear();
    bool failed = false;
    {
        // Now the last matching read fails, when the other form has already been read. Failed() is
        // taken inside the block and asserted afterwards, so the test cannot pass on a run in
        // which the failure did not occur.
        const FailedRead read(source, db()->engine(), kYear, listRow, rowReads);
        ASSERT_TRUE(list->executeCommand(Cmd::ExportStructures));
        failed = read.Failed();
    }
    EndOfAction();
    ASSERT_TRUE(failed);
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(WorkDatabases(), QStringList());
}

// A file written from a work database on SQLite gives the engine under test
// the same form tables; a truncated file and one of another year are
// refused before anything changes.
TEST_F(TemplateListDb, AFileWrittenOnSqliteIsReadBackAndAForeignOneIsRefused)
{
    QTemporaryDir sqliteFolder;
    CDatabase sqlite;
    ASSERT_TRUE(sqlite.Open({SqlEngineKind::SqliteFolder, sqliteFolder.path(), {}, {}}, QStringLiteral("master")));
    ASSERT_TRUE(sqlite.engine()->createDatabase(QStringLiteral("FormTemplMDB_1")));
    ASSERT_TRUE(sqlite.engine()->useDatabase(QStringLiteral("FormTemplMDB_1")));
    // The forms are copied into existing tables, so the new SQLite database needs them before
    // ExportSelected runs.
    app.CreateSystemTables(&sqlite);
    select({0, 1});
    ASSERT_TRUE(templates->ExportSelected(db(), &sqlite));
    const QString good = files.filePath(QStringLiteral("good.wxptempl"));
    const QString otherYear = files.filePath(QStringLiteral("2023.wxptempl"));
    const QString truncated = files.filePath(QStringLiteral("cut.wxptempl"));
    {
        CTqMDBBak archive(&sqlite, AppBackupContext());
        archive.m_strDatabase = QStringLiteral("FormTemplMDB");
        ASSERT_TRUE(archive.SaveBackup(good));
        // The same archive is written again with another year. The two files hold the same forms,
        // so the refusal of the second can rest on its year alone.
        archive.m_nYear = 2023;
        ASSERT_TRUE(archive.SaveBackup(otherYear));
    }
    ASSERT_TRUE(QFile::copy(good, truncated));
    {
        QFile cut(truncated);
        ASSERT_TRUE(cut.resize(cut.size() / 2));
    }

    // Both forms are read before they are deleted, to be compared with what the import brings
    // back.
    StoredForm expected[2];
    ASSERT_EQ(expected[0].Load(db(), kVariantKind, 0), true);
    ASSERT_EQ(expected[1].Load(db(), kVariantKind, 3), true);
    ASSERT_TRUE(DeleteStoredForm(kVariantKind, 3, db()));
    ASSERT_TRUE(DeleteStoredForm(kVariantKind, 0, db()));
    templates->RefillList();
    const QStringList before = Stored();

    for (const QString &refused : {otherYear, truncated}) {
        messages.clear();
        AnswerFileBoxes(refused);
        ASSERT_TRUE(list->executeCommand(Cmd::ImportStructures));
        EXPECT_EQ(messages.count(), 1) << refused.toStdString() << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(Stored(), before) << refused.toStdString();
        EXPECT_EQ(WorkDatabases(), QStringList());
    }

    messages.clear();
    AnswerFileBoxes(good);
    ASSERT_TRUE(list->executeCommand(Cmd::ImportStructures));
    // One question for two forms: 241/0 is a registered entry, so it counts as existing even
    // though its stored form was deleted above. 241/3 left the list with the refill and goes in
    // unasked.
    EXPECT_EQ(messages.texts(), (QStringList{u8("线路报告\n\n　　已存在，覆盖吗？"),
                                             u8("已成功地从文件：%1中载入文档结构！").arg(good)}));
    for (const StoredForm &form : expected) {
        StoredForm read;
        ASSERT_EQ(read.Load(db(), form.form.nFlag, form.form.nForm), true) << form.form.nForm;
        EXPECT_TRUE(read.form.IsEqual(form.form)) << form.form.nForm;
        EXPECT_FALSE(read.pageSet != form.pageSet) << form.form.nForm;
    }
    EXPECT_EQ(Rows(), (QStringList{"241/0", "241/3", "240/0"}));
    EXPECT_EQ(WorkDatabases(), QStringList());
    CCsRecord remembered;
    ASSERT_EQ(CCsRecord(GetLocalDatabase()).Read(9009, 11, remembered), true);
    EXPECT_EQ(remembered.m_strCsVal, good);
}

// Refusing to replace an entry's form makes the imported one a new variant
// under a free number.
TEST_F(TemplateListDb, AnImportedFormKeptApartBecomesANewVariant)
{
    const QString path = files.filePath(QStringLiteral("forms.wxptempl"));
    AnswerFileBoxes(path);
    select({1});
    ASSERT_TRUE(list->executeCommand(Cmd::ExportStructures));
    messages.clear();
    // The export and the import share the file box answer, so the form meets itself on the way
    // back in. No to replacing it leaves 3 alone and stores the import as 5, one above the hidden
    // 4, with its title and page-sum mark unchanged.
    messages.queueAnswer(IDNO);
    ASSERT_TRUE(list->executeCommand(Cmd::ImportStructures));
    EXPECT_EQ(messages.texts().value(0), u8("线路季报\n\n　　已存在，覆盖吗？"));
    EXPECT_TRUE(Stored().contains(u8("241/5/1/\\t线路季报")));
    EXPECT_TRUE(Stored().contains(u8("241/4/0/线路草稿"))) << "the unlisted form kept";
    EXPECT_EQ(Rows(), (QStringList{"241/0", "241/3", "241/5", "240/0"}));
}

// A form whose store fails (here its page settings) takes the other forms
// of the file back with it, and the operator learns that nothing was
// loaded.
TEST_F(TemplateListDb, AnImportWhoseStoreFailsLoadsNothingAndSaysSo)
{
    const QString path = TwoFormFile();
    const std::string before = FormTables();
    // Page settings are filed under the form number as text, so the condition on '3' stops the
    // settings of form 3 and lets those of form 0 pass. SQLite raises the error in the trigger
    // body; PostgreSQL needs a function for it, which is created first.
    const QString trigger = TestDataSource::usesPostgres()
                                ? QStringLiteral("CREATE TRIGGER no_page_3 BEFORE INSERT ON TQPAGESET FOR EACH ROW "
                                                 "WHEN (NEW.sFieldMode = '3') EXECUTE FUNCTION forced_failure()")
                                : QStringLiteral("CREATE TRIGGER no_page_3 BEFORE INSERT ON TQPAGESET WHEN "
                                                 "NEW.sFieldMode = '3' BEGIN SELECT RAISE(ABORT, 'forced'); END");
    if (TestDataSource::usesPostgres()) {
        ASSERT_TRUE(ExecSql(db(), QStringLiteral("CREATE OR REPLACE FUNCTION forced_failure() RETURNS trigger AS $$ "
                                                 "BEGIN RAISE EXCEPTION 'forced failure'; END $$ LANGUAGE plpgsql")));
    }
    // The trigger comes after TwoFormFile because seeding the year stores page settings for form 3
    // as well and would fail on it.
    ASSERT_TRUE(ExecSql(db(), trigger));

    AnswerFileBoxes(path);
    ASSERT_TRUE(list->executeCommand(Cmd::ImportStructures));
    const QStringList shown = messages.texts();
    ASSERT_EQ(shown.size(), 3) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown[0], u8("线路报告\n\n　　已存在，覆盖吗？"));
    EXPECT_TRUE(shown[1].startsWith(u8("执行下列SQL语句时出错！"))) << shown[1].toStdString();
    EXPECT_EQ(shown[2], u8("文档结构没有载入，数据库没有改变！"));
    EXPECT_EQ(FormTables(), before);
    EXPECT_EQ(Rows(), (QStringList{"241/0", "240/0"}));
}

// A run killed at any statement of an import, or just before or after its
// commit, leaves the forms the database had or all of the file's.
TEST_F(TemplateListDb, AnImportKilledAtAnyPointLeavesTheOldFormsOrAllTheNew)
{
    // In the fast style the child is forked and runs the statement at once, with the current step
    // and the prepared work database at hand. The threadsafe style would start the whole test
    // again in each child.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString path = TwoFormFile();
    FormTemplWorkDb work;
    ASSERT_TRUE(work.Create());
    ASSERT_TRUE(CTqMDBBak(work.Database(), AppBackupContext()).LoadBackup(path, 3));
    const std::string before = FormTables();
    // One undisturbed import supplies the only other state allowed. ChangeTarget then restores the
    // first one, and the comparison below confirms that the loop starts from it.
    ASSERT_TRUE(templates->ImportStructures(work.Database(), db()));
    const std::string after = FormTables();
    ASSERT_NE(after, before);
    ChangeTarget();
    ASSERT_EQ(FormTables(), before);

    // Killed at the nth step of the engines; a run that ends before it
    // says so with its exit code.
    class KillAt : public FaultHook
    {
    public:
        explicit KillAt(int step) : m_left(step) {}
        Answer reached(const char *) override
        {
            // _exit runs no destructors and no exit handlers, so no open transaction is rolled
            // back in an orderly way and no connection is closed by the program. With m_left at 1
            // the first step reached already ends the process.
            if (--m_left == 0)
                _exit(0);
            return TakeStep;
        }

    private:
        int m_left;
    };
    constexpr int kFinished = 3;
    int killed = 0;
    // The loop has no upper bound: it stops at the first step number beyond the length of the run.
    // If an import takes 12 steps, runs 1 to 12 are killed, run 13 finishes with code 3, and
    // killed is 12.
    for (int step = 1;; ++step) {
        int status = 0;
        EXPECT_EXIT(
            {
                KillAt hook(step);
                FaultHook::install(&hook);
                CDatabase target;
                CDatabase file;
                const bool opened = target.Open(source.source(), kYear) && file.Open(source.source(), work.Name());
                const bool imported = opened && templates->ImportStructures(&file, &target);
                FaultHook::install(nullptr);
                _exit(imported ? kFinished : 1);
            },
            [&status](int exitStatus) {
                // The predicate runs in the parent and hands the raw status to the loop. Code 1,
                // an import that failed without being killed, is not accepted.
                status = exitStatus;
                return WIFEXITED(exitStatus)
                       && (WEXITSTATUS(exitStatus) == 0 || WEXITSTATUS(exitStatus) == kFinished);
            },
            "");
        const std::string left = FormTables();
        EXPECT_TRUE(left == before || left == after) << "killed at step " << step << ":\n" << left;
        // A kill after the commit leaves the new forms in place. They are taken back here, so that
        // the next run again has one form to replace and one to add.
        if (left == after)
            ChangeTarget();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            break;
        ++killed;
    }
    // Guards against an empty success: if the hook were not reached at all, the first run would
    // finish, the loop would end and no state after a kill would have been checked.
    EXPECT_GE(killed, 10);
    RecordProperty("kill_points", killed);
}

} // namespace
