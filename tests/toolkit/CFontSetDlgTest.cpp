// The font dialog with its font-change codes and unchanged states, and the
// colour popup: its swatches, highlight, placement and answers.
#include "DialogDriver.h"
#include "ScopedProgramFolder.h"
#include "toolkit/dialogs/CColorPopupDlg.h"
#include "toolkit/dialogs/CFontSetDlg.h"
#include "ui/ControlIds.h"
#include "util/DefaultLogFont.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each letter becomes a pair, the escape character and then the letter, so codes("OP") gives four
// characters and an empty string gives none. The same form serves for the codes to keep and for
// the codes expected back.
QString codes(const char *letters)
{
    QString text;
    for (const char *c = letters; *c; ++c)
        text += QString(CFontSetDlg::kEscape) + QLatin1Char(*c);
    return text;
}

// Height 12 and weight 700 are the values the tests later compare with; the remaining fields come
// from DefaultLogFont.
LOGFONT boldFont()
{
    LOGFONT font;
    DefaultLogFont(&font);
    font.lfHeight = 12;
    font.lfWeight = 700;
    font.lfUnderline = 1;
    return font;
}

// Answers the colour popup: a swatch index, "保持原状" (-1) or cancel
// (nullopt); the popup seen is kept.
class PopupAnswer
{
public:
    explicit PopupAnswer(std::optional<int> swatch)
    {
        // The handler runs only when the dialog under test opens its popup. It captures this and
        // writes to highlight, so the PopupAnswer must stay in place and alive until then; the
        // swatch is captured by value.
        m_runner.Answer<CColorPopupDlg>([this, swatch](CColorPopupDlg &popup) {
            highlight = popup.HighlightIndex();
            if (!swatch)
                return int(QDialog::Rejected);
            if (*swatch < 0) {
                FindControlAs<QPushButton>(&popup, CColorPopupDlg::IdKeep)->click();
            } else {
                const QPoint at = popup.SwatchRect(*swatch).center();
                // The press goes straight to the popup in its own coordinates, at the centre of
                // the swatch, so no real pointer is involved. The result returned below is the one
                // the popup set in answering the press or the click.
                QMouseEvent press(QEvent::MouseButtonPress, at, popup.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(&popup, &press);
            }
            return popup.result();
        });
    }

    // Starts at -2, which is neither a swatch index nor the -1 of a popup without highlight, so a
    // popup that never opened can't pass for either.
    int highlight = -2;

private:
    ScopedModalRunner m_runner;
};

class FontSetDlgTest : public testing::Test
{
protected:
    // Runs the dialog on the font, lets `act` work on it and confirms;
    // returns the codes reported, the font and the colour after.
    QString Run(const QString &keep, const std::function<void(CFontSetDlg &)> &act)
    {
        // Must be in place before DoModal, which hands the dialog to this answer. OnOK comes after
        // act, so whatever act changed is part of what gets confirmed.
        ScopedDialogAnswer answer([&](CTqDlg &dialog) {
            auto &dlg = static_cast<CFontSetDlg &>(dialog);
            act(dlg);
            dlg.OnOK();
            return dlg.result();
        });
        CFontSetDlg dlg(font, colour, keep);
        // This word equals no string made by codes(), so a dialog that did not accept fails the
        // caller's comparison. The font and colour are then left alone.
        if (dlg.DoModal() != QDialog::Accepted)
            return QStringLiteral("cancelled");
        QString changed;
        // Writes into the fixture's own font and colour, so a second Run in the same test starts
        // from what the first one left.
        dlg.GetResult(&font, &colour, &changed);
        return changed;
    }

    ScopedProgramFolder folder;
    LOGFONT font = boldFont();
    // Navy is in the popup's palette as swatch 12, which the popup test relies on for its
    // highlight.
    COLORREF colour = TqRgb(0, 0, 128);
};

TEST_F(FontSetDlgTest, ReportsTheTabPropertiesThatAreNotKeptInTheirOrder)
{
    // Nothing is kept here, yet face, size and colour stay out of the result because they were not
    // chosen. G goes with bold being on and D with the underline just switched off.
    EXPECT_EQ(Run(QString(), [](CFontSetDlg &dlg) {
                  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("字体"));
                  EXPECT_EQ(dlg.PropertyState(CFontSetDlg::Bold), CFontSetDlg::On);
                  EXPECT_TRUE(FindControlAs<QRadioButton>(&dlg, CFontSetDlg::IdOn)->isChecked());
                  dlg.SetCurrentTab(CFontSetDlg::Underline);
                  EXPECT_TRUE(FindControlAs<QRadioButton>(&dlg, CFontSetDlg::IdOn)->isChecked());
                  FindControlAs<QRadioButton>(&dlg, CFontSetDlg::IdOff)->click();
                  EXPECT_EQ(dlg.PreviewFont().lfUnderline, 0);
              }),
              codes("GBDF"));
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfUnderline, 0);
}

TEST_F(FontSetDlgTest, KeptPropertiesAreNeitherShownNorReported)
{
    // Keeping G leaves bold without a state, and keeping O, P and Q does the same for face, size
    // and colour. The underline was not touched and is still on, so C is reported where the test
    // above got D.
    EXPECT_EQ(Run(codes("GOPQ"), [](CFontSetDlg &dlg) {
                  EXPECT_EQ(dlg.PropertyState(CFontSetDlg::Bold), CFontSetDlg::Keep);
                  EXPECT_TRUE(FindControlAs<QRadioButton>(&dlg, CFontSetDlg::IdKeep)->isChecked());
                  EXPECT_EQ(FindControlAs<QComboBox>(&dlg, CFontSetDlg::IdSizes)->currentIndex(), -1);
                  EXPECT_FALSE(dlg.IsColorSet());
                  EXPECT_EQ(dlg.SampleColor(), TqRgb(255, 255, 255));
                  EXPECT_EQ(dlg.SampleText(), QStringLiteral("保持原状"));
                  EXPECT_EQ(dlg.PreviewColor(), TqRgb(0, 0, 128)) << "the caller's colour";
              }),
              codes("BCF"));
    // A weight of 600 reads as not bold while 700 reads as bold, so the limit lies above 600. Only
    // the state is checked in this run; its codes are ignored.
    font.lfWeight = 600;
    Run(QString(), [](CFontSetDlg &dlg) { EXPECT_EQ(dlg.PropertyState(CFontSetDlg::Bold), CFontSetDlg::Off); });
}

TEST_F(FontSetDlgTest, OnlyAConfirmedFaceOrSizeIsReported)
{
    EXPECT_EQ(Run(codes("GACE"), [](CFontSetDlg &dlg) {
                  auto *sizes = FindControlAs<QComboBox>(&dlg, CFontSetDlg::IdSizes);
                  EXPECT_EQ(sizes->count(), 16);
                  EXPECT_EQ(sizes->currentText(), QStringLiteral("12"));
                  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by
                  // the user. The preview follows the new index, but no code is reported and the
                  // font keeps height 12.
                  sizes->setCurrentIndex(sizes->findText(QStringLiteral("36")));
                  EXPECT_EQ(dlg.PreviewFont().lfHeight, 36) << "shown in the preview";
              }),
              QString());
    EXPECT_EQ(font.lfHeight, 12);

    EXPECT_EQ(Run(codes("GACE"), [](CFontSetDlg &dlg) {
                  auto *faces = FindControlAs<QComboBox>(&dlg, CFontSetDlg::IdFaces);
                  // A failing ASSERT leaves only this lambda; Run still confirms the dialog
                  // afterwards.
                  ASSERT_GT(faces->count(), 0);
                  faces->setCurrentIndex(0);
                  // Emitted by hand to stand for the user's choice, which is what makes the face
                  // count as confirmed; the size below needs the same.
                  emit faces->activated(0);
                  auto *sizes = FindControlAs<QComboBox>(&dlg, CFontSetDlg::IdSizes);
                  sizes->setCurrentIndex(sizes->findText(QStringLiteral("72")));
                  emit sizes->activated(sizes->currentIndex());
              }),
              codes("OP"));
    EXPECT_EQ(font.lfHeight, 72);
    EXPECT_FALSE(font.lfFaceName.isEmpty());
}

TEST_F(FontSetDlgTest, TheColourComesFromThePopup)
{
    {
        // Each block has its own answer, so one popup handler is gone before the next is
        // installed. The colour carries over: the second block starts with the red of swatch 5.
        PopupAnswer answer(5);
        EXPECT_EQ(Run(codes("GACE"), [&](CFontSetDlg &dlg) {
                      dlg.OnColorButton();
                      EXPECT_EQ(answer.highlight, 12) << "navy is swatch 12";
                  }),
                  codes("Q"));
        EXPECT_EQ(colour, TqRgb(255, 0, 0));
    }
    {
        PopupAnswer answer(-1);
        EXPECT_EQ(Run(codes("GACE"), [](CFontSetDlg &dlg) {
                      dlg.OnColorButton();
                      EXPECT_FALSE(dlg.IsColorSet());
                      EXPECT_EQ(dlg.SampleText(), QStringLiteral("保持原状"));
                  }),
                  QString());
    }
    {
        PopupAnswer answer(std::nullopt);
        // Q is kept, so the popup opens with no current colour and highlights nothing. Cancelling
        // it must leave the colour unset and unreported.
        EXPECT_EQ(Run(codes("GACEQ"), [&](CFontSetDlg &dlg) {
                      dlg.OnColorButton();
                      EXPECT_EQ(answer.highlight, -1) << "no current colour";
                      EXPECT_FALSE(dlg.IsColorSet());
                  }),
                  QString());
    }
}

TEST(CColorPopupDlg, HighlightsTheCurrentColourAndOpensAboveNearTheBottom)
{
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    CColorPopupDlg below(TqRgb(0, 255, 255), 40, 100, 20);
    EXPECT_EQ(below.HighlightIndex(), 11);
    below.Place();
    EXPECT_EQ(below.pos(), QPoint(40, 100));

    // Only 10 pixels remain below this position, so the popup moves up by its own height and 25
    // more. On a screen 768 high with a popup 200 high, its top would be 768 - 10 - 200 - 25 =
    // 533.
    CColorPopupDlg above(TqRgb(1, 2, 3), 40, screenHeight - 10, 20);
    EXPECT_EQ(above.HighlightIndex(), -1);
    above.Place();
    EXPECT_EQ(above.pos().y(), screenHeight - 10 - above.height() - 25);
}

TEST(CColorPopupDlg, SwatchesStandInTwoColumnsOfEight)
{
    CColorPopupDlg popup(COLORREF(-1), 0, 0, 10);
    // Swatches i and i + 8 share a row, so 0 to 7 run down the left column and 8 to 15 down the
    // right. SwatchAt must invert SwatchRect at each centre of the left column.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(popup.SwatchRect(i).top(), popup.SwatchRect(i + 8).top());
        EXPECT_LT(popup.SwatchRect(i).right(), popup.SwatchRect(i + 8).left());
        if (i > 0) {
            EXPECT_GT(popup.SwatchRect(i).top(), popup.SwatchRect(i - 1).bottom());
        }
        EXPECT_EQ(popup.SwatchAt(popup.SwatchRect(i).center()), i);
    }
    // The corner lies outside the swatches, and a point that hits none gives -1. Names and colours
    // are parallel lists, compared at their last index.
    EXPECT_EQ(popup.SwatchAt(QPoint(0, 0)), -1);
    EXPECT_EQ(CColorPopupDlg::ColorNames()[15], QStringLiteral("粉红"));
    EXPECT_EQ(CColorPopupDlg::Colors()[15], TqRgb(255, 0, 255));
}

} // namespace
