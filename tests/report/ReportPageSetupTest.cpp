// The page setup dialog of a report: a landscape sheet shown and stored in
// its own order, lengths read in millimetres or centimetres, the checks of
// OK with their messages and focus, and the settings reaching the report;
// the page order drawn beside its choices, marks inverted by Ctrl and an
// arrow, and a length left that no longer fits. In the program's frame a
// wrong margin typed into a new report's page setup is named by OK.
#include "DialogDriver.h"
#include "GridImage.h"
#include "ReportDeskFixture.h"
#include "ReportWindowFixture.h"
#include "ScopedModalRunner.h"
#include "WindowTextFit.h"

#include "report/view/CReportPageSetupDlg.h"
#include "res/CommandIds.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>

namespace {

template <class T>
T *PageControl(CTqDlg &dialog, int id)
{
    return FindControlAs<T>(&dialog, id);
}

} // namespace

class ReportPageSetupTest : public ReportWindowFixture
{
protected:
    // The dialogs are modal, so a test hands its steps to the runner before it gives the command.
    // The steps then run inside that command, and the report is checked once it returns.
    ScopedModalRunner runner;
};

TEST_F(ReportPageSetupTest, ALandscapeSheetIsShownAsItLiesInTheTray)
{
    CTqbbData image = GridImage(6, 4);
    // Lengths are stored in tenths of a millimetre, so this is a sheet 297 mm by 210 mm. With
    // bIsRowFirst at 2 the dialog shows it as landscape.
    image.sizePaper = QSize(2970, 2100);
    image.bIsRowFirst = 2;
    Open(image);
    QList<double> shown;
    runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
        using D = CReportPageSetupDlg;
        // The values are kept for a check after the command. The dialog shows the short side as
        // the width, 210.0, and the long one as the length, 297.0, the reverse of the stored
        // order.
        shown = {PageControl<QDoubleSpinBox>(dialog, D::IdWidth)->value(),
                 PageControl<QDoubleSpinBox>(dialog, D::IdLength)->value()};
        EXPECT_TRUE(PageControl<QRadioButton>(dialog, D::IdLandscape)->isChecked());
        EXPECT_EQ(PageControl<QComboBox>(dialog, D::IdScale)->currentText(), QStringLiteral("100％"));
        SaveShot(&dialog, QStringLiteral("report-page-setup.png"));
        EXPECT_TRUE(CutTexts(&dialog).isEmpty()) << CutTexts(&dialog).join(u'\n').toStdString();
        // OK is given with nothing changed, so the sides must be swapped back on the way out: the
        // report is expected to keep 2970 by 2100.
        dialog.OnOK();
        return dialog.result();
    });
    ASSERT_TRUE(frame->RunCommand(Cmd::FilePageSetup));
    EXPECT_EQ(shown, QList<double>({210.0, 297.0}));
    EXPECT_EQ(doc->Image().sizePaper, QSize(2970, 2100));
    EXPECT_EQ(doc->Image().bIsRowFirst, 2);
    EXPECT_TRUE(doc->IsModified()) << "a setting, though no undo step";
}

TEST_F(ReportPageSetupTest, TheSettingsReachTheReport)
{
    Open(GridImage(6, 4));
    runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
        using D = CReportPageSetupDlg;
        auto *dlg = static_cast<CReportPageSetupDlg *>(&dialog);
        PageControl<QRadioButton>(dialog, D::IdCentimetres)->click();
        // The change of unit converts what is shown: 210.0 mm becomes 21.0 cm.
        EXPECT_DOUBLE_EQ(PageControl<QDoubleSpinBox>(dialog, D::IdWidth)->value(), 21.0);
        PageControl<QDoubleSpinBox>(dialog, D::IdWidth)->setValue(21.5);
        PageControl<QRadioButton>(dialog, D::IdMillimetres)->click();
        // Only two tenths and a half beyond a round figure matter here: 10.55 mm is stored as 105,
        // so what lies below a tenth of a millimetre is dropped and not rounded up.
        PageControl<QDoubleSpinBox>(dialog, D::IdLeft)->setValue(10.55);
        // LengthValue is in tenths of a millimetre whatever unit is shown: 21.5 cm gives 2150,
        // even after the switch back to millimetres.
        EXPECT_EQ(dlg->LengthValue(D::Width), 2150);
        PageControl<QSpinBox>(dialog, D::IdFixedTop)->setValue(1);
        // The list items count from 0 and their index is what the report stores: item 3 here
        // becomes row break 3, and item 1 below column break 1.
        PageControl<QListWidget>(dialog, D::IdRowBreaks)->item(3)->setSelected(true);
        PageControl<QListWidget>(dialog, D::IdColumnBreaks)->item(1)->setSelected(true);
        // Item 8 of the scale list is 50 per cent, as nLpFact shows afterwards.
        PageControl<QComboBox>(dialog, D::IdScale)->setCurrentIndex(8);
        PageControl<QRadioButton>(dialog, D::IdColumnsFirst)->click();
        PageControl<QRadioButton>(dialog, D::IdLandscape)->click();
        dialog.OnOK();
        return dialog.result();
    });
    View()->OnFilePageSetup();
    const CTqbbData &image = doc->Image();
    // The width set above, 21.5 cm, comes second, since a landscape sheet is stored with its long
    // side first.
    EXPECT_EQ(image.sizePaper, QSize(2970, 2150)) << "landscape: the page as it lies";
    EXPECT_EQ(image.rectBound, (CTqbbData::Rect{105, 250, 200, 200}));
    EXPECT_EQ(image.rectStatic, (CTqbbData::Rect{1, 1, 1, 1}));
    EXPECT_EQ(image.m_rowBreaks, QList<qint32>({3}));
    EXPECT_EQ(image.m_colBreaks, QList<qint32>({1}));
    EXPECT_EQ(image.nLpFact, 50);
    // Landscape with the columns first is stored as 3, where the landscape sheet of the test above
    // had 2.
    EXPECT_EQ(image.bIsRowFirst, 3);
}

TEST_F(ReportPageSetupTest, OkNamesTheFirstFaultAndStaysOpen)
{
    using D = CReportPageSetupDlg;
    // Each entry makes one fault in a report of 6 rows and 4 columns, with 2 rows fixed at the
    // top. Seven fixed rows are more than there are. Five at the bottom would fit alone, but 2 + 5
    // = 7 exceeds 6, so the message about contradicting numbers comes instead. A right margin of
    // 200 mm leaves too little of a 210 mm sheet for the left one.
    const struct
    {
        std::function<void(CTqDlg &)> set;
        const char *message;
        int focus;
    } cases[] = {
        {[](CTqDlg &d) { PageControl<QDoubleSpinBox>(d, D::IdWidth)->setValue(0); }, "纸张宽度不合理！", D::IdWidth},
        {[](CTqDlg &d) { PageControl<QDoubleSpinBox>(d, D::IdLength)->setValue(0); }, "纸张长度不合理！", D::IdLength},
        // A wrong number reaches the check, which names it.
        {[](CTqDlg &d) { PageControl<QDoubleSpinBox>(d, D::IdBottom)->setValue(-1); }, "页面下边距不合理！",
         D::IdBottom},
        {[](CTqDlg &d) { PageControl<QDoubleSpinBox>(d, D::IdLeft)->setValue(-0.1); }, "页面左边距不合理！",
         D::IdLeft},
        {[](CTqDlg &d) { PageControl<QDoubleSpinBox>(d, D::IdRight)->setValue(-3); }, "页面右边距不合理！",
         D::IdRight},
        {[](CTqDlg &d) { PageControl<QDoubleSpinBox>(d, D::IdRight)->setValue(200); },
         "纸张宽、页面左边距、右边距三个数字互相矛盾！", D::IdWidth},
        {[](CTqDlg &d) { PageControl<QSpinBox>(d, D::IdFixedTop)->setValue(-1); }, "上边固定行数不合理！",
         D::IdFixedTop},
        {[](CTqDlg &d) { PageControl<QSpinBox>(d, D::IdFixedTop)->setValue(7); }, "上边固定行数不合理！",
         D::IdFixedTop},
        {[](CTqDlg &d) { PageControl<QSpinBox>(d, D::IdFixedBottom)->setValue(9); }, "下边固定行数不合理！",
         D::IdFixedBottom},
        {[](CTqDlg &d) { PageControl<QSpinBox>(d, D::IdFixedBottom)->setValue(5); },
         "上边固定行数、下边固定行数、总行数三个数字互相矛盾！", D::IdFixedTop},
        {[](CTqDlg &d) { PageControl<QSpinBox>(d, D::IdFixedLeft)->setValue(-2); }, "左边固定栏数不合理！",
         D::IdFixedLeft},
        {[](CTqDlg &d) { PageControl<QSpinBox>(d, D::IdFixedRight)->setValue(5); }, "右边固定栏数不合理！",
         D::IdFixedRight},
        {[](CTqDlg &d) {
             // Items 3 and 4 are neighbours and both lie outside the fixed rows, so the only thing
             // wrong is that the breaks follow each other.
             PageControl<QListWidget>(d, D::IdRowBreaks)->item(3)->setSelected(true);
             PageControl<QListWidget>(d, D::IdRowBreaks)->item(4)->setSelected(true);
         },
         "行分页线不能连续！", D::IdRowBreaks},
        {[](CTqDlg &d) { PageControl<QListWidget>(d, D::IdRowBreaks)->item(1)->setSelected(true); },
         "上边固定参照行不能选为行分页线！", D::IdRowBreaks},
        {[](CTqDlg &d) { PageControl<QListWidget>(d, D::IdColumnBreaks)->item(3)->setSelected(true); },
         "右边固定参照栏不能选为栏分页线！", D::IdColumnBreaks},
    };
    // Opened once for all cases. A refused OK must leave the report as it was, so each case starts
    // from the same settings.
    Open(GridImage(6, 4));
    for (const auto &c : cases) {
        messages.clear();
        int focus = 0;
        runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
            // Focus is given only inside a shown, active window, so without these two calls the
            // focus check would have nothing to find.
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            c.set(dialog);
            dialog.OnOK();
            QWidget *focused = QApplication::focusWidget();
            // The focus may rest on an inner widget that has no control id, so the search climbs
            // to the nearest parent that has one. If there is none, 0 is reported, which no case
            // expects.
            while (focused && ControlId(focused) == 0)
                focused = focused->parentWidget();
            focus = focused ? ControlId(focused) : 0;
            return dialog.result();
        });
        // A copy taken before the dialog opens, to show that the refused settings did not reach
        // the report.
        const CTqbbData before = doc->Image();
        View()->OnFilePageSetup();
        // The list must hold exactly this one message: OK stops at the first fault and does not go
        // on to name others.
        EXPECT_EQ(messages.texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(focus, c.focus) << c.message;
        EXPECT_EQ(doc->Image().rectBound, before.rectBound);
        EXPECT_EQ(doc->Image().sizePaper, before.sizePaper);
    }
}

TEST_F(ReportPageSetupTest, ArrowsStopWhereTheSheetLeavesNoRoom)
{
    using D = CReportPageSetupDlg;
    CTqbbData image = GridImage(6, 4);
    image.sizePaper = QSize(300, 200);
    // The order is left, top, right, bottom. On a sheet 20 mm long, the 9 mm top and 10 mm bottom
    // margins leave 1 mm free.
    image.rectBound = {100, 90, 100, 100};
    Open(image);
    runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
        auto *top = PageControl<QDoubleSpinBox>(dialog, D::IdTop);
        // Ten steps of 0.1 mm use up the free millimetre and the other five are refused, so the
        // value stays at 10.0.
        for (int i = 0; i < 15; ++i)
            top->stepBy(1);
        EXPECT_DOUBLE_EQ(top->value(), 10.0) << "top and bottom margin fill the sheet's 20 mm";
        auto *length = PageControl<QDoubleSpinBox>(dialog, D::IdLength);
        length->stepBy(-1);
        EXPECT_DOUBLE_EQ(length->value(), 20.0) << "the sheet cannot shrink below its margins";
        // A longer sheet is still allowed, and the extra 0.1 mm makes room again.
        length->stepBy(1);
        EXPECT_DOUBLE_EQ(length->value(), 20.1);
        top->stepBy(-1);
        EXPECT_DOUBLE_EQ(top->value(), 9.9);
        // The arrows of the fixed rows stop, with a beep, where the rows
        // at the top meet those at the bottom (6 rows, 2 and 1 fixed), and
        // at 0; the columns (4, 1 and 1 fixed) likewise.
        auto &setup = static_cast<D &>(dialog);
        auto *fixedTop = PageControl<QSpinBox>(dialog, D::IdFixedTop);
        auto *fixedBottom = PageControl<QSpinBox>(dialog, D::IdFixedBottom);
        auto *fixedRight = PageControl<QSpinBox>(dialog, D::IdFixedRight);
        // From 2, three steps reach 5, where 5 + 1 makes all 6 rows; the last two steps change
        // nothing.
        for (int i = 0; i < 5; ++i)
            fixedTop->stepBy(1);
        EXPECT_EQ(fixedTop->value(), 5);
        // AllowsFixedStep gives the verdict on a step without taking it, so the limit can be
        // checked apart from the arrows.
        EXPECT_FALSE(setup.AllowsFixedStep(D::FixedTop, 1));
        fixedBottom->stepBy(1);
        EXPECT_EQ(fixedBottom->value(), 1);
        EXPECT_FALSE(setup.AllowsFixedStep(D::FixedBottom, 1));
        // The first step goes from 1 to 0 and the second is refused there.
        fixedBottom->stepBy(-1);
        fixedBottom->stepBy(-1);
        EXPECT_EQ(fixedBottom->value(), 0);
        EXPECT_FALSE(setup.AllowsFixedStep(D::FixedBottom, -1));
        // With 1 of the 4 columns fixed at the left, the right side can grow from 1 to 3; the last
        // two of these steps are refused.
        for (int i = 0; i < 4; ++i)
            fixedRight->stepBy(1);
        EXPECT_EQ(fixedRight->value(), 3);
        EXPECT_TRUE(setup.AllowsFixedStep(D::FixedRight, -1));
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame->RunCommand(Cmd::FilePageSetup));
}

TEST_F(ReportPageSetupTest, OrderPictureMarkKeysAndALengthLeftThatNoLongerFits)
{
    using D = CReportPageSetupDlg;
    Open(GridImage(6, 4));
    // The checks stand inside the handler and would be skipped silently if no dialog opened. This
    // flag, tested after the command, rules that out.
    bool asked = false;
    runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
        asked = true;
        auto &setup = static_cast<D &>(dialog);
        // The picture beside the order shows the one chosen.
        auto *picture = PageControl<QWidget>(dialog, D::IdOrderPicture);
        const QImage rowsFirst = picture->grab().toImage();
        PageControl<QRadioButton>(dialog, D::IdColumnsFirst)->click();
        const QImage columnsFirst = picture->grab().toImage();
        EXPECT_NE(rowsFirst, columnsFirst);
        SaveShot(&dialog, QStringLiteral("report-page-setup-order.png"));
        PageControl<QRadioButton>(dialog, D::IdRowsFirst)->click();
        EXPECT_EQ(picture->grab().toImage(), rowsFirst);

        // Ctrl with an arrow inverts the mark at the caret, then moves it;
        // a plain arrow only moves.
        auto *rows = PageControl<QListWidget>(dialog, D::IdRowBreaks);
        // NoUpdate moves the caret to row 2 without marking it, so a mark found later comes from
        // the keys alone.
        rows->setCurrentRow(2, QItemSelectionModel::NoUpdate);
        PressKey(rows, Qt::Key_Down, {}, Qt::ControlModifier);
        EXPECT_TRUE(rows->item(2)->isSelected());
        EXPECT_EQ(rows->currentRow(), 3);
        PressKey(rows, Qt::Key_Down);
        EXPECT_FALSE(rows->item(3)->isSelected());
        // The caret is at 4 after the plain Down. This marks row 4 and moves to 3; the next two
        // presses mark row 3 and then clear row 2, which Ctrl and Down had marked.
        PressKey(rows, Qt::Key_Up, {}, Qt::ControlModifier);
        EXPECT_TRUE(rows->item(4)->isSelected());
        PressKey(rows, Qt::Key_Up, {}, Qt::ControlModifier);
        PressKey(rows, Qt::Key_Up, {}, Qt::ControlModifier);
        EXPECT_FALSE(rows->item(2)->isSelected()) << "inverted back";
        EXPECT_TRUE(rows->item(4)->isSelected());

        // Leaving a margin that no longer fits the sheet's 210 mm beeps.
        PageControl<QDoubleSpinBox>(dialog, D::IdLeft)->setValue(150);
        // setValue is not held back as the arrows are, so the margins can reach 150 + 100 = 250 mm
        // on a 210 mm sheet. The check on leaving a field has to catch it.
        PageControl<QDoubleSpinBox>(dialog, D::IdRight)->setValue(100);
        EXPECT_FALSE(setup.OnLeaveLength(D::Left));
        // The width is refused along with the left margin, since both belong to the same sum. The
        // top margin is measured against the length and passes.
        EXPECT_FALSE(setup.OnLeaveLength(D::Width));
        EXPECT_TRUE(setup.OnLeaveLength(D::Top)) << "the length fits";
        // 150 + 60 is exactly 210, so a sheet with no width left between its margins still passes
        // this check.
        PageControl<QDoubleSpinBox>(dialog, D::IdRight)->setValue(60);
        EXPECT_TRUE(setup.OnLeaveLength(D::Right)) << "just fits";
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame->RunCommand(Cmd::FilePageSetup));
    EXPECT_TRUE(asked);
}

class ReportPageSetupDeskDb : public ReportDeskFixture
{
};

// "-5" typed into the top margin of a new report: OK names the margin and
// keeps the dialog open with the focus on it; a sound value then passes.
TEST_F(ReportPageSetupDeskDb, AWrongMarginTypedIsNamedAndTheDialogStaysOpen)
{
    using D = CReportPageSetupDlg;
    CTqbbTree *tree = ReportTree();
    ASSERT_TRUE(tree);
    // Ctrl and N is pressed with the first top-level item of the tree current, and the report that
    // becomes active is the new one.
    tree->setCurrentItem(tree->topLevelItem(0));
    Press(Qt::Key_N, Qt::ControlModifier);
    CTqbbDoc *report = ActiveReport();
    ASSERT_TRUE(report);
    QStringList said;
    int focus = 0;
    bool open = false;
    runner.Answer<D>([&](D &dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        auto *top = PageControl<QDoubleSpinBox>(dialog, D::IdTop);
        auto *ok = PageControl<QPushButton>(dialog, DlgId::Ok);
        // Ctrl and A selects the old text first, so that the typed text replaces it and is not
        // added to it. The keys go through the real field, unlike setValue in the tests above.
        const auto type = [top](const QString &text) {
            top->setFocus();
            PressKey(top, Qt::Key_A, {}, Qt::ControlModifier);
            TypeText(top, text);
        };
        type(QStringLiteral("-5"));
        ok->click();
        // Messages, visibility and focus are noted between the two clicks on OK, because the
        // second one is meant to close the dialog and would hide the state after the refusal.
        said = messages.texts();
        open = dialog.isVisible();
        QWidget *focused = QApplication::focusWidget();
        while (focused && ControlId(focused) == 0)
            focused = focused->parentWidget();
        focus = focused ? ControlId(focused) : 0;
        SaveWindowPng(&dialog, QStringLiteral("report-page-setup-wrong-margin"));
        type(QStringLiteral("10"));
        ok->click();
        return dialog.result();
    });
    ASSERT_TRUE(ChooseMenuItem(Cmd::FilePageSetup));
    EXPECT_EQ(said, QStringList{QStringLiteral("页面上边距不合理！")});
    EXPECT_TRUE(open);
    EXPECT_EQ(focus, D::IdTop);
    // The 10 mm typed at the second attempt arrive as 100 tenths, so the dialog refused once still
    // passes its settings on.
    EXPECT_EQ(report->Image().rectBound.top, 100);
}
