// The save-as-text wizard on an open list, on both engines: the columns
// ticked, the text previewed and written (TAB between cells, CR LF after
// every row, an empty number as 0, GBK unless UTF-8 is chosen) and read
// back cell for cell, the choice remembered per form, and the names and
// folders refused with a message.
#include "DiskFaults.h"
#include "FormModuleFixture.h"
#include "PropertiesDoc.h"
#include "WindowTextFit.h"
#include "core/AtomicFile.h"

#include "db/CCsRecord.h"
#include "forms/properties/CSaveAsTextPage1.h"
#include "forms/properties/CSaveAsTextPage2.h"
#include "forms/properties/CSaveAsTextPage3.h"
#include "forms/properties/CSaveAsTextSheet.h"
#include "forms/properties/CTextColumnList.h"
#include "res/CommandIds.h"
#include "text/Gbk.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <optional>

namespace {

// Each test starts with one open document, module->last. RunWizard drives the modal wizard, Finish
// walks it from the first step to the end, and ReadBack and Remembered look at the two things a
// save leaves: the file and the stored choice.
class SaveAsTextDb : public FormModuleFixture<PropertiesModule>
{
protected:
    void SetUp() override
    {
        FormModuleFixture<PropertiesModule>::SetUp();
        select({0});
        module->OpenDocument();
        // A fatal failure in SetUp keeps the test body from running, so the tests use module->last
        // without a null check of their own.
        ASSERT_TRUE(module->last);
    }
    // Runs the wizard from the document's command: `steps` drives it.
    void RunWizard(const std::function<void(CSaveAsTextSheet &)> &steps)
    {
        ScopedModalRunner runner;
        // The handler is registered before the command is executed, because the command runs the
        // wizard modally and does not return until it ends. The handler gives back the wizard's
        // own result, so a refused save is not reported as an accepted one.
        runner.Answer<CSaveAsTextSheet>([&](CSaveAsTextSheet &wizard) {
            steps(wizard);
            return wizard.result();
        });
        // The command must report true for a refused save as well: the cases where the wizard
        // stays open pass through this same line.
        EXPECT_TRUE(module->last->executeCommand(Cmd::SaveAsText));
    }
    static void Finish(CSaveAsTextSheet &wizard, const QString &file, int encoding)
    {
        // The wizard must stand on its first step with Next allowed, since two calls have to reach
        // step 2, counted from 0. If they do not, the assertion leaves this function alone and the
        // caller goes on without OnOK having been called.
        wizard.OnNext();
        wizard.OnNext();
        ASSERT_EQ(wizard.CurrentStep(), 2);
        FindControlAs<QLineEdit>(&wizard, CSaveAsTextPage3::IdFileName)->setText(file);
        // The encoding serves directly as the index in the combo box, so the Gbk and Utf8
        // constants of the page must match the order of its entries.
        FindControlAs<QComboBox>(&wizard, CSaveAsTextPage3::IdEncoding)->setCurrentIndex(encoding);
        wizard.OnOK();
    }
    // The file's rows and cells; every row must end with CR LF.
    static QList<QStringList> ReadBack(const QString &path, int encoding)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString text = encoding == CSaveAsTextPage3::Utf8 ? QString::fromUtf8(bytes) : Gbk::decode(bytes);
        // An empty file fails here, so the test of the empty list reads its bytes directly instead
        // of calling this function.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QList<QStringList> rows;
        // The split leaves an empty piece after the last CR LF, which SkipEmptyParts drops. It
        // would drop a blank line between two rows as well, so callers compare the number of rows
        // too.
        for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // With the pairs split away, a CR or LF still in a line is half a line end or a break
            // that came along from a cell.
            EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
            rows.append(line.split(u'\t'));
        }
        return rows;
    }
    // The value comes back with the blanks around its indexes, so callers trim it before
    // comparing. An empty value means that no choice is stored for this kind of form.
    QString Remembered()
    {
        return CCsRecord(GetAppDatabase()).GetValueByName(CSaveAsTextPage1::kChoiceGroup, PropertiesDoc::kKind,
                                                          QStringLiteral("0"));
    }

    // The folder goes with the fixture object, and gtest makes a new one for every test, so no
    // test finds another's files.
    QTemporaryDir dir;
};

TEST_F(SaveAsTextDb, AFormIsWrittenAndReadBackCellForCell)
{
    const QString path = dir.filePath(u8("用户清单.txt"));
    RunWizard([&](CSaveAsTextSheet &wizard) {
        EXPECT_FALSE(wizard.Button(CSaveAsTextSheet::IdNext)->isEnabled()) << "nothing ticked the first time";
        for (int row = 0; row < 3; ++row)
            wizard.Page1()->Grid()->SetCheck(row, true);
        EXPECT_TRUE(wizard.Button(CSaveAsTextSheet::IdNext)->isEnabled());
        wizard.OnNext();
        EXPECT_TRUE(wizard.Page2()->Preview()->toPlainText().startsWith(u8("城东张三\t3\t")));
        // Back to the first step, because Finish counts its two steps from there.
        wizard.OnBack();
        Finish(wizard, path, CSaveAsTextPage3::Gbk);
    });
    EXPECT_EQ(messages.texts(), QStringList{u8("保存完毕！")});
    const QList<QStringList> rows = ReadBack(path, CSaveAsTextPage3::Gbk);
    const QList<QStringList> &cells = module->last->Rows();
    ASSERT_EQ(rows.size(), cells.size());
    for (int r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 3) << r;
        for (int c = 0; c < 3; ++c) {
            // The first of the three columns holds text, where an empty cell would stay empty. In
            // the two after it an empty cell is expected as 0.
            const QString expected = cells[r][c].isEmpty() && c > 0 ? QStringLiteral("0") : cells[r][c];
            EXPECT_EQ(rows[r][c], expected) << r << "," << c;
        }
    }
    EXPECT_EQ(rows[1][1], QStringLiteral("0")) << "an empty count";
    // The indexes count from 0 and are parted by single blanks: three ticked rows of the wizard's
    // grid give 0 1 2.
    EXPECT_EQ(Remembered().trimmed(), QStringLiteral("0 1 2"));

    // The next save starts with those ticks; only the third column ticked
    // gives lines without a TAB, in UTF-8 when chosen, over the old file.
    messages.clear();
    RunWizard([&](CSaveAsTextSheet &wizard) {
        // Next is enabled before this run has ticked anything, which shows that the remembered
        // ticks were taken over. Clearing 0 and 1 then leaves index 2 alone.
        EXPECT_TRUE(wizard.Button(CSaveAsTextSheet::IdNext)->isEnabled());
        wizard.Page1()->Grid()->SetCheck(0, false);
        wizard.Page1()->Grid()->SetCheck(1, false);
        Finish(wizard, path, CSaveAsTextPage3::Utf8);
    });
    const QList<QStringList> third = ReadBack(path, CSaveAsTextPage3::Utf8);
    // Three rows again, not six: the second save replaces the old file instead of adding to it.
    ASSERT_EQ(third.size(), 3);
    EXPECT_EQ(third[2], QStringList{QStringLiteral("0")}) << "an empty amount";
    EXPECT_EQ(third[0], QStringList{cells[0][2]});
    EXPECT_EQ(Remembered().trimmed(), QStringLiteral("2"));
}

// An empty list keeps one blank row for typing: it is no data, and the
// text written is empty.
class SaveAsTextEmptyDb : public SaveAsTextDb
{
protected:
    void SetUp() override
    {
        // The row count has to be set before the base SetUp, which opens the document.
        PropertiesDoc::s_nRows = 0;
        SaveAsTextDb::SetUp();
    }
    void TearDown() override
    {
        SaveAsTextDb::TearDown();
        // The count is static and outlives this fixture, so it goes back to 3 for the tests after
        // it, which expect three rows.
        PropertiesDoc::s_nRows = 3;
    }
};

// With columns remembered, Next waits for a tick all the same.
TEST_F(SaveAsTextEmptyDb, AnEmptyListWritesNoLine)
{
    ASSERT_EQ(module->last->Rows().size(), 1) << "the blank row for typing";
    // Stored before the wizard opens, so that it starts with two ticks and the disabled Next below
    // cannot be put down to a missing tick.
    ASSERT_TRUE(CSaveAsTextPage1::StoreChoice(*module->last, {0, 1}));
    const QString path = dir.filePath(QStringLiteral("empty.txt"));
    RunWizard([&](CSaveAsTextSheet &wizard) {
        EXPECT_EQ(wizard.Page1()->Grid()->Ticked(), QList<int>({0, 1}));
        EXPECT_FALSE(wizard.Button(CSaveAsTextSheet::IdNext)->isEnabled()) << "no data";
        for (int row = 0; row < 3; ++row)
            wizard.Page1()->Grid()->SetCheck(row, true);
        EXPECT_TRUE(wizard.Button(CSaveAsTextSheet::IdNext)->isEnabled()) << "a tick";
        Finish(wizard, path, CSaveAsTextPage3::Gbk);
    });
    EXPECT_EQ(messages.texts(), QStringList{u8("保存完毕！")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must exist with no bytes at all, not even the CR LF of a blank row.
    EXPECT_EQ(file.readAll(), QByteArray());
}

// A text that GBK cannot hold whole is offered in UTF-8.
TEST_F(SaveAsTextDb, ATextBeyondGbkMayGoInUtf8)
{
    // GBK has no code for the emoji, while the two characters before it would fit.
    ASSERT_TRUE(module->last->SetCell(0, 0, QStringLiteral("TEXT"), u8("张三😀")));
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    // The answer is queued ahead, since the question comes up inside OnOK, while the wizard is
    // still running.
    messages.queueAnswer(IDYES);
    RunWizard([&](CSaveAsTextSheet &wizard) {
        wizard.Page1()->Grid()->SetCheck(0, true);
        Finish(wizard, path, CSaveAsTextPage3::Gbk);
    });
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.requests()[0].buttons, MsgButtons::YesNo);
    // Read as UTF-8 although Finish chose GBK: the Yes changed the encoding of the file. value(0)
    // gives an empty list if nothing was read, so the check fails without an index out of range.
    EXPECT_EQ(ReadBack(path, CSaveAsTextPage3::Utf8).value(0), QStringList{u8("张三😀")});
}

TEST_F(SaveAsTextDb, ANameOrFolderThatCannotBeWrittenKeepsTheWizardOpen)
{
    const struct
    {
        const char *what;
        QString file;
        const char *message;
        bool fullDisk;
    } cases[] = {
        {"a hidden name", QStringLiteral(".list.txt"), nullptr, false},
        {"a folder that is not there", dir.filePath(QStringLiteral("none/list.txt")), "无法写入", false},
        {"a full disk", dir.filePath(QStringLiteral("kept.txt")), "无法写入", true},
    };
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    // The full-disk case aims at this existing file, whose content must survive the failed write.
    ASSERT_TRUE(AtomicFile::replace(kept, "kept"));
    for (const auto &c : cases) {
        messages.clear();
        bool open = false;
        RunWizard([&](CSaveAsTextSheet &wizard) {
            wizard.Page1()->Grid()->SetCheck(0, true);
            // The optional lets one lambda serve all cases: the limit starts at emplace and ends
            // with the lambda, so it covers Finish but not the checks that follow.
            std::optional<FileSizeLimit> full;
            if (c.fullDisk)
                full.emplace(2);
            Finish(wizard, c.file, CSaveAsTextPage3::Gbk);
            // Noted inside the handler, because the wizard is out of reach once RunWizard has
            // returned.
            open = wizard.result() != QDialog::Accepted;
        });
        EXPECT_TRUE(open) << c.what;
        ASSERT_EQ(messages.count(), 1) << c.what;
        EXPECT_EQ(messages.requests()[0].icon, MsgIcon::Stop) << c.what;
        if (c.message) {
            EXPECT_TRUE(messages.texts()[0].contains(u8(c.message))) << c.what;
        }
        // The cases share one database, so a choice stored by an earlier refused save would show
        // up here too.
        EXPECT_TRUE(Remembered().isEmpty()) << c.what;
    }
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

// The first column named as long as a head of the network table: the
// grid's columns show their cells whole, number, check box and all.
TEST_F(SaveAsTextDb, TheStepsShowTheirTextsWhole)
{
    CFormColumn &first = module->last->m_form.m_columns[module->last->m_shownColumns[0]];
    QString name, valueType, alignment, formula;
    int kind = 0, scale = 0, total = 0;
    // The descriptor is taken apart and put together again so that nothing but the name changes.
    // This comes before the wizard is built, which takes its texts from the document.
    first.ParseDescriptor(name, valueType, alignment, kind, formula, scale, total);
    first.SetDescriptor(u8("变电站、变压器或\\供电线路终点地址"), valueType, alignment, kind, formula, scale, total);
    // Built directly instead of through the command, so InitDialog is called by hand and the steps
    // can be looked at without a modal loop.
    CSaveAsTextSheet wizard(module->last, nullptr);
    wizard.InitDialog();
    wizard.Page1()->Grid()->SetCheck(1, true);
    auto *grid = qobject_cast<QTreeView *>(wizard.Page1()->Grid()->CurrentView());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(CutColumnTexts(grid, 1), QStringList());
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        // The cast is needed because sizeHintForColumn is public in QAbstractItemView but
        // protected in QTreeView. The call is virtual, so the tree's own measure is still the one
        // compared.
        EXPECT_LE(static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(column), grid->columnWidth(column))
            << column;
    }
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(CutTexts(&wizard), QStringList()) << step;
        EXPECT_EQ(wizard.Button(CSaveAsTextSheet::IdNext)->isEnabled(), step < 2) << step;
        EXPECT_EQ(wizard.Button(CSaveAsTextSheet::IdFinish)->isEnabled(), step == 2) << step;
        SaveWindowPng(&wizard, QStringLiteral("FormSaveAsTextStep%1").arg(step + 1));
        wizard.OnNext();
    }
}

} // namespace

// The remembered value holds each index between blanks, so 1 is not found
// inside 10.
TEST(CTextColumnList, ARememberedIndexIsFoundOnlyWhole)
{
    PropertiesDoc doc;
    CFormStruct &form = doc.m_form;
    // Eleven columns, so that index 10 exists and holds the digits of both 0 and 1.
    for (int i = 0; i < 11; ++i) {
        CFormColumn column;
        column.Set(CFormColumn::kChosen, 1010, 0, 0, QStringLiteral("c%1/NUMBER").arg(i));
        form.m_columns.append(column);
        doc.m_shownColumns.append(i);
    }
    CTextColumnList grid(nullptr);
    // No blank follows the 10, so an index at the very end of the value must be found as well. A
    // search for bare digits would tick 0, 1 and 10.
    grid.Fill(doc, QStringLiteral(" 1 10"));
    EXPECT_EQ(grid.Ticked(), (QList<int>{1, 10}));
}
