// The format commands of the report view on the cells they change:
// alignment codes and the merged ranges they make and take apart, table
// lines by preset and what the dialog opens with, the bold toggle over
// whole and mixed selections, the format bar's boxes and indicators; and a
// picture of a report formatted through them.
#include "ReportWindowFixture.h"
#include "SampleReport.h"
#include "ScopedModalRunner.h"

#include "report/view/CCellNumberFormatDlg.h"
#include "report/view/CTableLineDlg.h"
#include "report/view/CTqbbFormatBar.h"
#include "report/view/ReportTableLines.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CColorPopupDlg.h"
#include "toolkit/dialogs/CFontSetDlg.h"
#include "ui/ControlIds.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QUndoStack>

namespace {

using Pair = CTqbbData::Pair;

class ReportFormatCommandsTest : public ReportWindowFixture
{
protected:
    // Plain cells: no merged ranges, thin black lines, left and centred.
    static CTqbbData PlainReport()
    {
        CTqbbData image = SampleReport(10, 6);
        for (int i = 0; i < image.m_aligns.size(); ++i) {
            image.m_aligns[i] = {0, 0};
            image.m_spanStarts[i] = image.m_spanEnds[i] = {0, 0};
        }
        for (Pair &style : image.m_lineStyles)
            style = {1, 1};
        return image;
    }
    void Select(const CTqbbData::Rect &range)
    {
        View()->SetCurrentCell(range.left, range.top, false, CTqbbView::RedrawFormer);
        if (range.left == range.right && range.top == range.bottom)
            return;
        ReportCursor cursor = doc->Cursor();
        cursor.mode = ReportCursor::Ranges;
        cursor.anchor = range;
        doc->SetCursor(cursor);
    }
    Pair Align(int column, int row) const { return doc->Image().m_aligns.at(doc->Image().CellIndex(row, column)); }
    Pair Span(int column, int row, bool end) const
    {
        const CTqbbData &image = doc->Image();
        return (end ? image.m_spanEnds : image.m_spanStarts).at(image.CellIndex(row, column));
    }
    Pair Style(int column, int row) const { return doc->Image().m_lineStyles.at(doc->Image().VertexIndex(row, column)); }
};

TEST_F(ReportFormatCommandsTest, AlignmentMergesAndTakesApartRanges)
{
    Open(PlainReport());
    // One cell cannot be merged: the plain forms of the codes.
    Select({1, 1, 1, 1});
    View()->RunCommand(Cmd::AlignAcrossCentre);
    View()->RunCommand(Cmd::AlignRowsCentre);
    EXPECT_EQ(Align(1, 1), (Pair{2, 0}));

    Select({1, 1, 3, 1});
    View()->RunCommand(Cmd::AlignAcrossCentre);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(Align(c, 1), (Pair{6, 0}));
        EXPECT_EQ(Span(c, 1, false), (Pair{1, 0}));
        EXPECT_EQ(Span(c, 1, true), (Pair{3, 0}));
    }
    EXPECT_TRUE(View()->QueryCommand(Cmd::AlignAcrossCentre).checked);
    // Left for one cell inside takes the whole range apart.
    View()->CollapseSelection();
    Select({2, 1, 2, 1});
    View()->RunCommand(Cmd::AlignLeft);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(Align(c, 1), (Pair{0, 0}));
        EXPECT_EQ(Span(c, 1, true), (Pair{0, 0}));
    }
    // A range merged down, then taken apart by a vertical code of one cell.
    Select({4, 2, 4, 5});
    View()->RunCommand(Cmd::AlignRowsCentre);
    EXPECT_EQ(Span(4, 5, false), (Pair{0, 2}));
    EXPECT_EQ(Span(4, 5, true), (Pair{0, 5}));
    View()->CollapseSelection();
    Select({4, 3, 4, 3});
    View()->RunCommand(Cmd::AlignRowsTop);
    EXPECT_EQ(Align(4, 2), (Pair{0, 0})) << "the other cells of the range are free again";
    EXPECT_EQ(Span(4, 2, true), (Pair{0, 0}));
    EXPECT_EQ(Align(4, 3), (Pair{0, 2}));
}

TEST_F(ReportFormatCommandsTest, LinePresetsAndTheDialogsOpeningState)
{
    Open(PlainReport());
    CTqbbData image = doc->Image();
    for (Pair &colour : image.m_lineColors)
        colour = {0x0000FF, 0x0000FF};
    doc->LoadImage(image);
    Select({1, 2, 3, 4});
    // Without a frame and a grid: the inner colour black, the frame's stays.
    View()->RunCommand(Cmd::LinesNoFrame);
    EXPECT_EQ(Style(1, 2), (Pair{0, 0}));
    EXPECT_EQ(Style(2, 3), (Pair{0, 0}));
    EXPECT_EQ(Style(4, 3).first, 0) << "the right side";
    EXPECT_EQ(doc->Image().m_lineColors.at(doc->Image().VertexIndex(3, 2)), (Pair{0, 0}));
    EXPECT_EQ(doc->Image().m_lineColors.at(doc->Image().VertexIndex(2, 1)), (Pair{0x0000FF, 0x0000FF}));
    EXPECT_EQ(Style(1, 1), (Pair{1, 1})) << "outside the block";
    const int steps = doc->undoStack()->count();
    View()->RunCommand(Cmd::LinesNoFrame);
    EXPECT_EQ(doc->undoStack()->count(), steps) << "lines that match record nothing";

    // One cell: the grid opens in its keep state, the sides from its lines.
    View()->CollapseSelection();
    Select({1, 6, 1, 6});
    ScopedModalRunner runner;
    int gridStyle = -2;
    bool topThin = false;
    runner.Answer<CTableLineDlg>([&](CTableLineDlg &dialog) {
        topThin = FindControlAs<QRadioButton>(&dialog, CTableLineDlg::IdStyleThin)->isChecked();
        dialog.SelectSide(CTableLineDlg::Grid);
        gridStyle = FindControlAs<QRadioButton>(&dialog, CTableLineDlg::IdStyleKeep)->isChecked() ? CTableLineDlg::kKeep
                                                                                                 : -1;
        return int(QDialog::Rejected);
    });
    View()->RunCommand(Cmd::TableLines);
    EXPECT_TRUE(topThin);
    EXPECT_EQ(gridStyle, CTableLineDlg::kKeep);
}

TEST_F(ReportFormatCommandsTest, EachLineButtonAppliesItsPreset)
{
    constexpr int kLeft = -1; // the frame's style, or the grid's, left as it was
    const struct
    {
        int command;
        int frame;
        int inner;
        bool frameBlack;
        bool innerBlack;
    } presets[] = {
        {Cmd::LinesFrameThickGridThin, 2, 1, true, true}, {Cmd::LinesFrameThickNoGrid, 2, 0, true, true},
        {Cmd::LinesAllThin, 1, 1, true, true},            {Cmd::LinesFrameThick, 2, kLeft, true, false},
        {Cmd::LinesFrameThin, 1, kLeft, true, false},     {Cmd::LinesGridThick, kLeft, 2, false, true},
        {Cmd::LinesGridThin, kLeft, 1, false, true},      {Cmd::LinesNoGrid, kLeft, 0, false, true},
        {Cmd::LinesNoFrame, 0, 0, false, true},
    };
    for (const auto &p : presets) {
        SCOPED_TRACE(p.command);
        CTqbbData image = PlainReport();
        for (Pair &style : image.m_lineStyles)
            style = {3, 3};
        for (Pair &colour : image.m_lineColors)
            colour = {0xFF, 0xFF};
        Open(image);
        Select({1, 2, 3, 4});
        View()->RunCommand(p.command);
        const CTqbbData &now = doc->Image();
        const Pair left = now.m_lineStyles.at(now.VertexIndex(3, 1));
        const Pair inner = now.m_lineStyles.at(now.VertexIndex(3, 2));
        EXPECT_EQ(left.first, p.frame == kLeft ? 3 : p.frame);
        EXPECT_EQ(inner.first, p.inner == kLeft ? 3 : p.inner);
        EXPECT_EQ(inner.second, p.inner == kLeft ? 3 : p.inner);
        EXPECT_EQ(now.m_lineColors.at(now.VertexIndex(3, 1)).first, p.frameBlack ? 0 : 0xFF);
        EXPECT_EQ(now.m_lineColors.at(now.VertexIndex(3, 2)).first, p.innerBlack ? 0 : 0xFF);
        EXPECT_EQ(now.m_lineStyles.at(now.VertexIndex(3, 0)).first, 3) << "outside the block";
        Close();
    }
}

TEST_F(ReportFormatCommandsTest, BoldTogglesOffOnlyWhereAllIsBold)
{
    CTqbbData image = PlainReport();
    image.m_cellTexts.Set(image.CellIndex(2, 0), kSampleEsc + QStringLiteral("G全粗"));
    image.m_cellTexts.Set(image.CellIndex(3, 0),
                          kSampleEsc + QStringLiteral("G半") + kSampleEsc + QStringLiteral("H细"));
    Open(image);
    View()->SetCurrentCell(0, 2, false, CTqbbView::RedrawFormer);
    EXPECT_TRUE(View()->QueryCommand(Cmd::Bold).checked);
    Select({0, 2, 0, 2});
    ReportCursor cursor = doc->Cursor();
    cursor.mode = ReportCursor::Characters;
    cursor.charFrom = 0;
    cursor.charTo = 4;
    doc->SetCursor(cursor);
    View()->RunCommand(Cmd::Bold);
    EXPECT_FALSE(doc->GetCellShowText(0, 2, true, false).contains(QStringLiteral("\x1bG"))) << "made regular";
    EXPECT_FALSE(doc->m_bBold);

    // Characters of which only some are bold all become bold.
    View()->SetCurrentCell(0, 3, false, CTqbbView::RedrawFormer);
    cursor = doc->Cursor();
    cursor.mode = ReportCursor::Characters;
    cursor.charFrom = 0;
    cursor.charTo = 4;
    doc->SetCursor(cursor);
    View()->UpdateFormatBar();
    EXPECT_FALSE(doc->m_bBold) << "mixed";
    View()->RunCommand(Cmd::Bold);
    EXPECT_TRUE(doc->m_bBold);
    EXPECT_FALSE(doc->GetCellShowText(0, 3, true, false).contains(QStringLiteral("\x1bH")));
}

TEST_F(ReportFormatCommandsTest, FormatBarBoxesApplyAChoiceAndShowTheCaret)
{
    Open(PlainReport());
    CTqbbFormatBar *bar = frame->FormatBar();
    ASSERT_EQ(bar->ZoomBox()->count(), 8);
    EXPECT_EQ(bar->ZoomBox()->itemText(0), QStringLiteral(" 25%"));
    EXPECT_EQ(bar->ZoomBox()->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(bar->FontSizeBox()->count(), 16);
    // The zoom: a choice in the list, then the same one again.
    Q_EMIT bar->ZoomBox()->activated(5);
    EXPECT_EQ(doc->Image().nScrFact, 150);
    EXPECT_EQ(View()->GetHeadingSize(), QSize(45, 30));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->undoStack()->count(), 0);
    doc->TakeSavedImage();
    Q_EMIT bar->ZoomBox()->activated(5);
    EXPECT_FALSE(doc->IsModified());
    // A read-only report zooms too.
    doc->m_bReadOnly = true;
    Q_EMIT bar->ZoomBox()->activated(3);
    EXPECT_EQ(doc->Image().nScrFact, 100);
    doc->m_bReadOnly = false;

    // A size for two cells: the size box then shows it.
    Select({1, 2, 2, 2});
    Q_EMIT bar->FontSizeBox()->textActivated(QStringLiteral("20"));
    EXPECT_TRUE(doc->GetCellShowText(2, 2, true, false).contains(QStringLiteral("\x1bP20")));
    View()->CollapseSelection();
    View()->SetCurrentCell(2, 2, false, CTqbbView::RedrawFormer);
    EXPECT_EQ(bar->FontSizeBox()->currentText(), QStringLiteral("20"));
    // A height not in the list shows none.
    doc->SetCellText(3, 2, kSampleEsc + QStringLiteral("P15") + kSampleFs + QStringLiteral("x"));
    View()->SetCurrentCell(3, 2, false, CTqbbView::RedrawFormer);
    EXPECT_EQ(bar->FontSizeBox()->currentIndex(), -1);
}

// The face boxes of the format bar and the font dialog show the face at the
// caret, also one this machine lacks, from a list with each family once.
TEST_F(ReportFormatCommandsTest, TheFaceBoxesShowTheCellsFace)
{
    Open(PlainReport());
    QComboBox *faces = frame->FormatBar()->FontNameBox();
    QStringList listed;
    for (int i = 0; i < faces->count(); ++i)
        listed.append(faces->itemText(i));
    EXPECT_EQ(listed.size(), QSet<QString>(listed.begin(), listed.end()).size()) << "each family once";
    for (const QString &face : std::as_const(listed))
        EXPECT_FALSE(face.endsWith(u']')) << face.toStdString() << ": a foundry's name";
    ASSERT_TRUE(listed.contains(QStringLiteral("宋体"))) << "the default face of cell text";
    // The narrow box opens a list wide enough for the longest name.
    faces->showPopup();
    EXPECT_GE(faces->view()->viewport()->width(), faces->view()->sizeHintForColumn(0)) << "names cut in the list";
    faces->hidePopup();
    View()->SetCurrentCell(1, 3, false, CTqbbView::RedrawFormer);
    EXPECT_EQ(faces->currentText(), QStringLiteral("宋体"));

    // A face chosen for two cells shows for each of them.
    const QString chosen = listed.value(listed.indexOf(QStringLiteral("宋体")) == 0 ? 1 : 0);
    Select({1, 2, 2, 2});
    Q_EMIT faces->textActivated(chosen);
    View()->CollapseSelection();
    View()->SetCurrentCell(2, 2, false, CTqbbView::RedrawFormer);
    EXPECT_EQ(faces->currentText(), chosen);
    // A face this machine lacks, from a report written elsewhere.
    const QString elsewhere = QStringLiteral("楷体_GB2312");
    doc->SetCellText(3, 2, kSampleEsc + QStringLiteral("O") + elsewhere + kSampleFs + QStringLiteral("x"));
    View()->SetCurrentCell(3, 2, false, CTqbbView::RedrawFormer);
    EXPECT_EQ(faces->currentText(), elsewhere);
    // Two faces in a selection: none shown.
    Select({2, 2, 3, 2});
    View()->UpdateFormatBar();
    EXPECT_TRUE(faces->currentText().isEmpty());
    View()->CollapseSelection();

    ScopedModalRunner runner;
    QString shown;
    runner.Answer<CFontSetDlg>([&shown](CFontSetDlg &dialog) {
        shown = FindControlAs<QComboBox>(&dialog, CFontSetDlg::IdFaces)->currentText();
        return int(QDialog::Rejected);
    });
    for (const auto &[column, face] : {std::pair{2, chosen}, std::pair{3, elsewhere}, std::pair{1, QStringLiteral("宋体")}}) {
        View()->SetCurrentCell(column, column == 1 ? 3 : 2, false, CTqbbView::RedrawFormer);
        shown.clear();
        ASSERT_TRUE(frame->RunCommand(Cmd::FontDialog));
        EXPECT_EQ(shown, face);
    }
}

// A face name longer than the narrow box shows its start.
TEST_F(ReportFormatCommandsTest, ALongFaceShowsItsStart)
{
    Open(PlainReport());
    QComboBox *faces = frame->FormatBar()->FontNameBox();
    QLineEdit *edit = faces->lineEdit();
    // The shortest name too long for the box.
    QString longest;
    for (int i = 0; i < faces->count(); ++i) {
        const QString face = faces->itemText(i);
        if (edit->fontMetrics().horizontalAdvance(face) > edit->width()
            && (longest.isEmpty() || face.size() < longest.size()))
            longest = face;
    }
    ASSERT_FALSE(longest.isEmpty()) << "no name too long for the box";
    // Where the text begins as the box shows it now.
    const auto firstShown = [edit] {
        edit->grab();
        return edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 1, edit->height() / 2));
    };

    doc->SetCellText(3, 2, kSampleEsc + QStringLiteral("O") + longest + kSampleFs + QStringLiteral("x"));
    View()->SetCurrentCell(3, 2, false, CTqbbView::RedrawFormer);
    ASSERT_EQ(faces->currentText(), longest);
    EXPECT_EQ(firstShown(), 0);
    SaveShot(frame->FormatBar(), QStringLiteral("FormatBarLongFace.png"));
}

TEST_F(ReportFormatCommandsTest, AFormattedReportAsDrawn)
{
    Open(PlainReport());
    Select({0, 0, 5, 0});
    View()->RunCommand(Cmd::AlignAcrossCentre);
    View()->CollapseSelection();
    Select({0, 1, 5, 1});
    View()->RunCommand(Cmd::Bold);
    View()->RunCommand(Cmd::AlignCentre);
    View()->CollapseSelection();
    Select({5, 2, 5, 8});
    View()->RunCommand(Cmd::AlignRowsCentre);
    View()->CollapseSelection();
    Select({0, 1, 5, 9});
    View()->RunCommand(Cmd::LinesFrameThickGridThin);
    View()->CollapseSelection();
    // A green background for the names by the dialog.
    Select({0, 2, 0, 8});
    ScopedModalRunner runner;
    runner.Answer<CColorPopupDlg>([](CColorPopupDlg &popup) {
        const QPoint at = popup.SwatchRect(10).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, popup.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&popup, &press);
        return popup.result();
    });
    runner.Answer<CTableLineDlg>([](CTableLineDlg &dialog) {
        dialog.OnBackgroundColour();
        FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
        return dialog.result();
    });
    View()->RunCommand(Cmd::TableLines);
    View()->CollapseSelection();
    Select({3, 2, 3, 8});
    View()->RunCommand(Cmd::Italic);
    View()->CollapseSelection();
    // Two decimals for the integers of column C.
    Select({2, 2, 2, 8});
    runner.Answer<CCellNumberFormatDlg>([](CCellNumberFormatDlg &dialog) {
        for (int i = 0; i < 2; ++i) {
            dialog.OnMostSpin(-1);
            dialog.OnLeastSpin(-1);
        }
        FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
        return dialog.result();
    });
    View()->RunCommand(Cmd::NumberFormat);
    View()->CollapseSelection();
    View()->SetCurrentCell(3, 4, false, CTqbbView::RedrawFormer);
    frame->UpdateBars();
    const QImage shot = SaveShot(frame, QStringLiteral("ReportFormatted.png"));
    EXPECT_FALSE(shot.isNull());
    EXPECT_EQ(doc->undoStack()->count(), 8);
    EXPECT_EQ(doc->GetCellShowText(2, 2, false, true), QStringLiteral("96.00"));
    const QRgb green = ToQColor(CColorPopupDlg::Colors().at(10)).rgb();
    EXPECT_EQ(shot.pixel(View()->mapTo(frame, QPoint(40, 118))), green) << "the names' background";
}

} // namespace
