// The dialogs of the report view's format commands driven through their
// controls: the row and column dialogs' checks, spins and keep states, the
// numeric format dialog's limits and preview, the alignment dialog's
// opening states, the table-line dialog's sides, colours and preview.
// Each shows its texts whole, and its picture is saved beside the test
// program.
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "WindowTextFit.h"

#include "report/view/CCellAlignDlg.h"
#include "core/MessageBox.h"
#include "report/view/CCellNumberFormatDlg.h"
#include "report/view/CRowColumnOpDlg.h"
#include "report/view/CRowColumnSizeDlg.h"
#include "report/view/CTableLineDlg.h"
#include "report/view/ReportTableLines.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CColorPopupDlg.h"
#include "ui/ControlIds.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Typing is simulated with setText, which bypasses what a real keystroke goes through, so these
// tests rely on the dialogs reading their fields when OK or a spin is used. The id must belong to
// a QLineEdit, since the result is dereferenced at once.
void SetField(QWidget *dialog, int id, const QString &text)
{
    FindControlAs<QLineEdit>(dialog, id)->setText(text);
}

QString Field(QWidget *dialog, int id)
{
    return FindControlAs<QLineEdit>(dialog, id)->text();
}

// The dialog is never run modally: the click calls its OK handler before returning. A refused
// check leaves result() at Rejected, where a new QDialog starts, so the same dialog can be
// corrected and pressed again, as the size test does.
bool PressOk(CTqDlg &dialog)
{
    FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
    return dialog.result() == QDialog::Accepted;
}

// Called before OK is pressed, so the saved picture shows the state the preceding steps left.
// Comparing with an empty list means a single cut text is enough to fail.
void ExpectWhole(CTqDlg &dialog, const QString &png)
{
    EXPECT_EQ(CutTexts(&dialog), QStringList());
    SaveWindowPng(&dialog, png);
}

TEST(ReportFormatDialogsTest, RowColumnOperationChecksItsValues)
{
    // The cases probe both sides of each limit in a table of 10 rows and 5 columns. Inserting may
    // start one past the end, at row 11 or column F, but not at 12 or G. 890 new rows make exactly
    // 900 and pass, 891 do not. Deleting from row 3 leaves 10 - 3 + 1 = 8 rows to take, and from
    // column B 5 - 2 + 1 = 4 columns. All 10 rows from row 1 are within that count and still
    // refused.
    const struct
    {
        int mode;
        const char *startRow, *startColumn, *rows, *columns;
        const char *message; // "" accepted
    } cases[] = {
        {CRowColumnOpDlg::Insert, "11", "F", "2", "1", ""}, // appends rows and columns
        {CRowColumnOpDlg::Insert, "0", "A", "1", "0", "开始行不合理！"},
        {CRowColumnOpDlg::Insert, "12", "A", "1", "0", "开始行不合理！"},
        {CRowColumnOpDlg::Insert, "3", "G", "1", "0", "开始栏不合理！"},
        {CRowColumnOpDlg::Insert, "3", "B", "891", "0", "企图增加的行数太多！"},
        {CRowColumnOpDlg::Insert, "3", "B", "890", "56", "企图增加的栏数太多！"},
        {CRowColumnOpDlg::Delete, "3", "B", "9", "0", "企图删除的行数太多！"},
        {CRowColumnOpDlg::Delete, "3", "B", "8", "5", "企图删除的栏数太多！"},
        {CRowColumnOpDlg::Delete, "1", "A", "10", "0", "企图删除的行数太多！"}, // every row
        {CRowColumnOpDlg::Delete, "3", "B", "8", "4", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.startRow << " " << c.startColumn << " " << c.rows << " " << c.columns);
        // A new recorder and dialog for each case keep a message or an edited field from leaking
        // into the next one.
        MessageRecorder messages;
        // Row and column counts come first, then the current row and column, both counted from 0.
        CRowColumnOpDlg dialog(c.mode, 10, 5, 2, 1);
        dialog.InitDialog();
        SetField(&dialog, CRowColumnOpDlg::IdStartRow, QString::fromUtf8(c.startRow));
        SetField(&dialog, CRowColumnOpDlg::IdStartColumn, QString::fromUtf8(c.startColumn));
        SetField(&dialog, CRowColumnOpDlg::IdRowCount, QString::fromUtf8(c.rows));
        SetField(&dialog, CRowColumnOpDlg::IdColumnCount, QString::fromUtf8(c.columns));
        // A case with a message must be refused with exactly that one message; an accepted case
        // must show none.
        EXPECT_EQ(PressOk(dialog), !*c.message);
        EXPECT_EQ(messages.texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    }
}

TEST(ReportFormatDialogsTest, RowColumnOperationOpensOnTheCurrentCellAndSpinsWithinLimits)
{
    // The current cell (9, 1) counts from 0 while the fields count from 1 and use letters, hence
    // "10" and "B".
    CRowColumnOpDlg dialog(CRowColumnOpDlg::Insert, 10, 5, 9, 1);
    dialog.InitDialog();
    EXPECT_EQ(Field(&dialog, CRowColumnOpDlg::IdStartRow), QStringLiteral("10"));
    EXPECT_EQ(Field(&dialog, CRowColumnOpDlg::IdStartColumn), QStringLiteral("B"));
    EXPECT_EQ(FindControlAs<QLabel>(&dialog, CRowColumnOpDlg::IdRowWhere)->text(), QStringLiteral("行处开始增加"));
    // The last row: up beeps; the row count stops at 900 - R.
    EXPECT_FALSE(dialog.OnSpin(CRowColumnOpDlg::IdStartRowSpin, -1));
    // A delta of -1 raises the value and 1 lowers it. OnSpin returns whether the step was taken,
    // so at a limit it gives false.
    EXPECT_TRUE(dialog.OnSpin(CRowColumnOpDlg::IdStartRowSpin, 1));
    EXPECT_EQ(Field(&dialog, CRowColumnOpDlg::IdStartRow), QStringLiteral("9"));
    // The row count opens at its lower end, so it cannot be lowered.
    EXPECT_FALSE(dialog.OnSpin(CRowColumnOpDlg::IdRowCountSpin, 1));
    // With 10 rows the ceiling is 900 - 10 = 890: one step up from 889 reaches it and the next is
    // refused.
    SetField(&dialog, CRowColumnOpDlg::IdRowCount, QStringLiteral("889"));
    EXPECT_TRUE(dialog.OnSpin(CRowColumnOpDlg::IdRowCountSpin, -1));
    EXPECT_FALSE(dialog.OnSpin(CRowColumnOpDlg::IdRowCountSpin, -1));
    EXPECT_TRUE(dialog.OnSpin(CRowColumnOpDlg::IdStartColumnSpin, -1));
    EXPECT_EQ(Field(&dialog, CRowColumnOpDlg::IdStartColumn), QStringLiteral("C"));
    ExpectWhole(dialog, QStringLiteral("CRowColumnOpDlg"));

    // The same labels serve both modes, so their wording has to follow the mode.
    CRowColumnOpDlg deleting(CRowColumnOpDlg::Delete, 10, 5, 0, 0);
    deleting.InitDialog();
    EXPECT_EQ(FindControlAs<QLabel>(&deleting, CRowColumnOpDlg::IdColumnWhere)->text(), QStringLiteral("栏处开始删除"));
}

TEST(ReportFormatDialogsTest, RowColumnSizeKeepsTheSideThatDiffers)
{
    // Sizes are in tenths of a millimetre, while the fields show millimetres: 300 reads "30.0".
    const QList<qint32> widths{300, 300, 250};
    const QList<qint32> heights{80, 90, 80, 80};
    MessageRecorder messages;
    // One column whose rows differ in height.
    CRowColumnSizeDlg dialog({1, 0, 1, 2}, 300, 80, true, false, widths, heights);
    dialog.InitDialog();
    // The range is left, top, right, bottom from 0: column B, rows 1 to 3, with heights 80, 90 and
    // 80. The two flags tell whether width and height are uniform; the false one opens its side on
    // keep, with the height field disabled and the start row empty.
    EXPECT_TRUE(FindControlAs<QCheckBox>(&dialog, CRowColumnSizeDlg::IdKeepHeight)->isChecked());
    EXPECT_FALSE(FindControlAs<QLineEdit>(&dialog, CRowColumnSizeDlg::IdHeight)->isEnabled());
    EXPECT_EQ(Field(&dialog, CRowColumnSizeDlg::IdHeight), QStringLiteral("8.0"));
    EXPECT_EQ(Field(&dialog, CRowColumnSizeDlg::IdStartRow), QString());
    EXPECT_EQ(Field(&dialog, CRowColumnSizeDlg::IdStartColumn), QStringLiteral("B"));
    EXPECT_EQ(Field(&dialog, CRowColumnSizeDlg::IdWidth), QStringLiteral("30.0"));
    // The totals cover the whole table, not the range: 300 + 300 + 250 = 850 tenths of a
    // millimetre, or 8.5 cm.
    EXPECT_EQ(FindControlAs<QLabel>(&dialog, CRowColumnSizeDlg::IdTotalWidth)->text(), QStringLiteral("8.5厘米"));
    EXPECT_EQ(FindControlAs<QLabel>(&dialog, CRowColumnSizeDlg::IdTotalRows)->text(), QStringLiteral("4 行"));
    ExpectWhole(dialog, QStringLiteral("CRowColumnSizeDlg"));
    // There are only three columns, so D is one too far; the refusal leaves the dialog usable for
    // the corrected entry.
    SetField(&dialog, CRowColumnSizeDlg::IdEndColumn, QStringLiteral("D"));
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("开始栏或终止栏不合理！")});
    SetField(&dialog, CRowColumnSizeDlg::IdEndColumn, QStringLiteral("C"));
    SetField(&dialog, CRowColumnSizeDlg::IdWidth, QStringLiteral("25.5"));
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_TRUE(dialog.SetsWidth());
    EXPECT_FALSE(dialog.SetsHeight());
    // 25.5 mm comes back as 255 tenths, and end column C as index 2.
    EXPECT_EQ(dialog.Width(), 255);
    EXPECT_EQ(dialog.Range().right, 2);

    // Only the height set: 200.0 mm is the most.
    const struct
    {
        const char *height;
        bool accepted;
    } heightCases[] = {{"200.0", true}, {"200.1", false}, {"-1", false}};
    for (const auto &c : heightCases) {
        // This recorder takes the messages of its own round although the outer one is still alive.
        MessageRecorder recorder;
        CRowColumnSizeDlg rows({0, 1, 2, 2}, 300, 80, false, true, widths, heights);
        rows.InitDialog();
        EXPECT_TRUE(FindControlAs<QCheckBox>(&rows, CRowColumnSizeDlg::IdKeepWidth)->isChecked());
        SetField(&rows, CRowColumnSizeDlg::IdHeight, QString::fromUtf8(c.height));
        EXPECT_EQ(PressOk(rows), c.accepted) << c.height;
        EXPECT_EQ(recorder.texts(), c.accepted ? QStringList() : QStringList{QStringLiteral("行高不合理！")});
    }
    // Clearing a keep state fills the side from the range.
    CRowColumnSizeDlg both({0, 1, 2, 2}, 300, 80, false, false, widths, heights);
    both.InitDialog();
    // click() rather than setChecked(), so the clicked signal is sent as well. The box was
    // checked, so this clears it, and the rows appear from the range: top index 1 becomes "2".
    FindControlAs<QCheckBox>(&both, CRowColumnSizeDlg::IdKeepHeight)->click();
    EXPECT_EQ(Field(&both, CRowColumnSizeDlg::IdStartRow), QStringLiteral("2"));
    EXPECT_EQ(Field(&both, CRowColumnSizeDlg::IdHeight), QStringLiteral("8.0"));
    // The end row opens at 3, from bottom index 2, and one step up brings it to 4.
    EXPECT_TRUE(both.OnSpin(CRowColumnSizeDlg::IdEndRowSpin, -1));
    EXPECT_EQ(Field(&both, CRowColumnSizeDlg::IdEndRow), QStringLiteral("4"));
    EXPECT_FALSE(both.OnSpin(CRowColumnSizeDlg::IdEndRowSpin, -1)) << "row 4 is the last";
}

TEST(ReportFormatDialogsTest, NumberFormatSpinsStayInOrderAndPreviewSamples)
{
    const QString program = QStringLiteral("Vorlan用电营业管理报表");
    // The default caption is shared by the whole program, so it is set only around the constructor
    // and cleared again for later tests. The title checked below therefore has to be taken during
    // construction.
    MessageBoxService::setDefaultCaption(program);
    CCellNumberFormatDlg dialog(1, 3, true);
    MessageBoxService::setDefaultCaption(QString());
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), program) << "titled as every other window of the program";
    EXPECT_EQ(Field(&dialog, CCellNumberFormatDlg::IdLeast), QStringLiteral("1 位小数"));
    EXPECT_EQ(Field(&dialog, CCellNumberFormatDlg::IdMost), QStringLiteral("3 位小数"));
    // The samples run from no decimals to one more than the most allowed: five lines for a most of
    // 3, two for a most of 0. The first shows padding to the least (123.0), the last cutting to
    // the most (123.123).
    EXPECT_EQ(CCellNumberFormatDlg::PreviewLines(1, 3, false),
              (QStringList{QStringLiteral("123 --> 123.0"), QStringLiteral("123.1-->123.1"),
                           QStringLiteral("123.12-->123.12"), QStringLiteral("123.123-->123.123"),
                           QStringLiteral("123.1234-->123.123")}));
    EXPECT_EQ(CCellNumberFormatDlg::PreviewLines(0, 0, false),
              (QStringList{QStringLiteral("123 --> 123"), QStringLiteral("123.1 --> 123")}));
    EXPECT_EQ(CCellNumberFormatDlg::PreviewLines(0, 0, true), QStringList{QStringLiteral("Vorlan软件公司")});
    // The least cannot pass the most, the most stays within least .. 6.
    EXPECT_TRUE(dialog.OnLeastSpin(-1));
    EXPECT_TRUE(dialog.OnLeastSpin(-1));
    // Two steps took the least from 1 to 3, where the most stands, so the third is refused.
    EXPECT_FALSE(dialog.OnLeastSpin(-1));
    // Lowering the most to 2 would put it below the least.
    EXPECT_FALSE(dialog.OnMostSpin(1));
    // Three steps take the most from 3 to 6, its upper limit.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(dialog.OnMostSpin(-1));
    EXPECT_FALSE(dialog.OnMostSpin(-1));
    ExpectWhole(dialog, QStringLiteral("CCellNumberFormatDlg"));
    FindControlAs<QRadioButton>(&dialog, CCellNumberFormatDlg::IdText)->click();
    EXPECT_TRUE(PressOk(dialog));
    // Choosing text replaces the counts left by the spins, 3 and 6, with -1 as the least.
    EXPECT_EQ(dialog.GetDecimals(), (std::pair{-1, 0}));

    // Cells that differ: keep, the spins off.
    CCellNumberFormatDlg mixed(2, 2, false);
    mixed.InitDialog();
    EXPECT_TRUE(FindControlAs<QCheckBox>(&mixed, CCellNumberFormatDlg::IdKeep)->isChecked());
    EXPECT_FALSE(FindControl(&mixed, CCellNumberFormatDlg::IdLeastSpin)->isEnabled());
    // OK needs no choice here; the answer is keep rather than the 2 and 2 passed in.
    EXPECT_TRUE(PressOk(mixed));
    EXPECT_TRUE(mixed.Keep());
}

TEST(ReportFormatDialogsTest, AlignmentOpensOnTheUniformAxes)
{
    // Collects the ids of the checked radios. Sorting is needed because findChildren follows the
    // order of the child widgets, not of their ids.
    const auto checked = [](CCellAlignDlg &dialog) {
        QList<int> ids;
        for (QRadioButton *radio : dialog.findChildren<QRadioButton *>()) {
            if (radio->isChecked())
                ids << ControlId(radio);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    CCellAlignDlg neither(6, 4, false, false, false);
    neither.InitDialog();
    // With neither axis uniform no radio is preselected, so an axis the user leaves alone is not
    // reported as set.
    EXPECT_EQ(checked(neither), QList<int>());
    FindControlAs<QRadioButton>(&neither, 1050)->click();
    EXPECT_TRUE(PressOk(neither));
    EXPECT_FALSE(neither.SetsHorizontal());
    EXPECT_TRUE(neither.SetsVertical());
    EXPECT_EQ(neither.Vertical(), 1);

    CCellAlignDlg both(6, 4, true, true, false);
    both.InitDialog();
    EXPECT_EQ(checked(both), (QList<int>{1047, 1052}));
    ExpectWhole(both, QStringLiteral("CCellAlignDlg"));

    CCellAlignDlg regions(1, 2, true, true, true);
    regions.InitDialog();
    // The last flag disables these five choices, including 1047 and 1052, on which the dialog
    // before opened.
    for (int id : {1045, 1046, 1047, 1048, 1052})
        EXPECT_FALSE(FindControl(&regions, id)->isEnabled()) << id;
    EXPECT_TRUE(FindControl(&regions, 1044)->isEnabled());
}

TEST(ReportFormatDialogsTest, TableLinesShowTheBlockAndGiveWhatWasSet)
{
    // Each line holds style, styleSet, colour and colourSet. A false flag marks a value not common
    // to the block: the top is uniform, the left and inner lines are not.
    ReportTableLines::Setting read;
    read.lines[ReportTableLines::Setting::Top] = {2, true, 0xFF, true};
    read.lines[ReportTableLines::Setting::Left] = {1, false, 0, false};
    read.lines[ReportTableLines::Setting::Inner] = {1, false, 0xC0C0C0, false};
    read.background = 0x00FFFF;
    CTableLineDlg dialog(read);
    dialog.InitDialog();
    EXPECT_TRUE(FindControlAs<QRadioButton>(&dialog, CTableLineDlg::IdTop)->isChecked());
    EXPECT_TRUE(FindControlAs<QRadioButton>(&dialog, CTableLineDlg::IdStyleThick)->isChecked());
    // The style radios are shared by all sides, so picking a side reloads them from that side's
    // entry. The thin style and line colour chosen next go to the inner lines.
    FindControlAs<QRadioButton>(&dialog, CTableLineDlg::IdGrid)->click();
    EXPECT_TRUE(FindControlAs<QRadioButton>(&dialog, CTableLineDlg::IdStyleKeep)->isChecked()) << "no inner line";
    FindControlAs<QRadioButton>(&dialog, CTableLineDlg::IdStyleThin)->click();
    // A colour from the popup for the grid; the background popup cancelled.
    ScopedModalRunner runner;
    // The answer must be queued before the click, because the click opens the popup modally and
    // does not return until it closes.
    runner.Answer<CColorPopupDlg>([](CColorPopupDlg &popup) {
        const QPoint at = popup.SwatchRect(1).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, popup.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the press at once, so the popup has already taken the swatch and set
        // its result when it is read on the next line.
        QCoreApplication::sendEvent(&popup, &press);
        return popup.result();
    });
    FindControlAs<QAbstractButton>(&dialog, CTableLineDlg::IdLineColour)->click();
    // The cast gives the lambda the int result that the previous answer returns through result().
    runner.Answer<CColorPopupDlg>([](CColorPopupDlg &) { return int(QDialog::Rejected); });
    FindControlAs<QAbstractButton>(&dialog, CTableLineDlg::IdBackground)->click();
    ExpectWhole(dialog, QStringLiteral("CTableLineDlg"));
    EXPECT_TRUE(PressOk(dialog));
    const ReportTableLines::Setting got = dialog.GetLineValues();
    using S = ReportTableLines::Setting;
    // The top was never edited, so its thick style must come back as read, despite the changes
    // made to the inner lines.
    EXPECT_EQ(got.lines[S::Top].style, 2);
    EXPECT_TRUE(got.lines[S::Top].styleSet);
    EXPECT_FALSE(got.lines[S::Left].styleSet) << "a side that differs stays as it is";
    EXPECT_TRUE(got.lines[S::Inner].styleSet);
    EXPECT_EQ(got.lines[S::Inner].style, 1);
    EXPECT_TRUE(got.lines[S::Inner].colourSet);
    // The popup was pressed on swatch 1, so the colour must be entry 1 of its palette.
    EXPECT_EQ(got.lines[S::Inner].colour, CColorPopupDlg::Colors().at(1));
    // Cancelling the popup keeps the background that was read, and it still counts as set.
    EXPECT_TRUE(got.backgroundSet);
    EXPECT_EQ(got.background, 0x00FFFFu);
}

} // namespace
