// Cards: the boxes drawn (lines of a text, overlay printing), the settings
// kept in the local parameter file (only what differs from the defaults,
// the paper upright), the page setup's checks, a card without extent
// refused, and a row of an open list shown as a card, saved as a picture
// and printed to a PDF file.
#include "FormModuleFixture.h"
#include "PrintTestSupport.h"
#include "PropertiesDoc.h"
#include "WindowTextFit.h"

#include "db/CTqDbRd.h"
#include "forms/card/CCardPageSetupDlg.h"
#include "forms/card/CTqCardDoc.h"
#include "forms/card/CTqCardView.h"
#include "forms/card/CardPrintSettings.h"
#include "forms/view/CFormChildFrm.h"
#include "forms/view/CForthView.h"
#include "res/CommandIds.h"
#include "store/LocalParameterFile.h"
#include "ui/PrintPainter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>

namespace {

// The local parameter file of a fresh program folder.
class CardSettingsFile : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LocalParameterFile::ensure(LocalParameterFile::path(), nullptr));
        ASSERT_TRUE(local.Open(LocalParameterFile::path()));
    }
    // Lists the CsNA values stored under Cs 9003 for one card. A query that fails to open gives an
    // empty list, the same as a card with nothing stored.
    QStringList StoredKeys(int card)
    {
        QStringList keys;
        CTqDbRd rd(0, 0, 1, &local);
        if (rd.Open(QStringLiteral("Select RTrim(CsNA) From SysCsTab Where Cs=9003 And CsN=%1").arg(card))) {
            for (; !rd.IsEOF(); rd.MoveNext())
                keys << rd.m_strValues[0];
        }
        // Sorted as text, not as numbers: "100" comes before "60", and expected lists have to be
        // written in that order.
        keys.sort();
        return keys;
    }

    // Members are destroyed from the last to the first, so the database object goes before the
    // folder its file lies in.
    ScopedProgramFolder folder;
    CDaoDatabase local;
    MessageRecorder messages;
};

class CardWindowDb : public FormModuleFixture<PropertiesModule>
{
protected:
    // Opens the first list row's document and, from its form view, the card of the current row. It
    // gives null when a window or view is not of the expected kind, because ASSERT_TRUE can't be
    // used in a function that returns a value; the caller has to assert the result.
    CTqCardView *OpenCard()
    {
        select({0});
        module->OpenDocument();
        auto *child = qobject_cast<CFormChildFrm *>(frame()->mdiArea()->subWindowList().value(0));
        auto *form = child ? dynamic_cast<CForthView *>(child->view()) : nullptr;
        if (!form)
            return nullptr;
        std::unique_ptr<QMenu> menu(form->BuildContextMenu());
        const QList<QAction *> items = menu ? menu->actions() : QList<QAction *>();
        EXPECT_TRUE(std::any_of(items.cbegin(), items.cend(),
                                [](const QAction *a) { return a->data().toInt() == Cmd::ShowCard && a->isEnabled(); }));
        form->executeCommand(Cmd::ShowCard);
        // The card is expected to be the active window. If none opened, the form's window is still
        // there and the cast to CTqCardView gives null.
        auto *card = qobject_cast<CFormChildFrm *>(frame()->mdiArea()->activeSubWindow());
        return card ? dynamic_cast<CTqCardView *>(card->view()) : nullptr;
    }
};

CCardField Box(const char *text, int left, int top, int right, int bottom)
{
    CCardField field;
    field.text = u8(text);
    field.left = left;
    field.top = top;
    field.right = right;
    field.bottom = bottom;
    return field;
}

TEST(CCardField, ATextOfThreeLinesTakesAThirdOfTheBoxEach)
{
    RecordingDevice page(96, QSize(800, 800));
    QPainter painter(&page);
    PrintPainter dc(&painter);
    dc.SetPrinting(false);
    LOGFONT font = CardPrintSettings().bodyFont;
    // Backslashes part the text into lines. The box's own corners can stay zero because the
    // rectangle to fill is passed in: 0 to 300 down, with both corner points counted 301, so about
    // 100.3 for each of the three lines.
    Box("户名\\张三\\李四", 0, 0, 0, 0).Draw(&dc, QRect(QPoint(100, 0), QPoint(300, 300)), font, 0, false, 1);
    painter.end();
    const RecordingDevice::Text *lines[] = {page.find(u8("户名")), page.find(u8("张三")), page.find(u8("李四"))};
    for (const auto *line : lines)
        ASSERT_TRUE(line);
    const double step = lines[1]->baseline.y() - lines[0]->baseline.y();
    EXPECT_NEAR(step, 100, 1.5);
    EXPECT_NEAR(lines[2]->baseline.y() - lines[1]->baseline.y(), step, 1.5);
    // Equal steps alone would also pass with the whole text shifted, so the first baseline has to
    // lie inside the first third.
    EXPECT_GT(lines[0]->baseline.y(), 0);
    EXPECT_LT(lines[0]->baseline.y(), 100);
    EXPECT_EQ(page.lines().size(), 2) << "the left and top borders";
}

// In overlay printing no border is drawn, and only boxes marked for it
// show their text.
TEST(CCardField, OverlayPrintingDrawsOnlyTheMarkedTexts)
{
    for (int print : {0, 1}) {
        RecordingDevice page;
        QPainter painter(&page);
        PrintPainter dc(&painter);
        dc.SetPrinting(true);
        CCardField field = Box("张三", 0, 0, 0, 0);
        field.print = print;
        // Double borders are asked for so that finding no lines means something: the overlay flag
        // has to suppress them in both passes.
        field.rightBorder = field.bottomBorder = CCardField::Double;
        field.Draw(&dc, QRect(0, 0, 600, 200), CardPrintSettings().bodyFont, 0, true, 3);
        painter.end();
        EXPECT_TRUE(page.lines().isEmpty()) << print;
        EXPECT_EQ(page.find(u8("张三")) != nullptr, print == 1) << print;
    }
}

// A card without boxes, or with boxes of no width, has nothing to scale:
// it is neither drawn nor printed.
TEST(CCardLayout, ACardWithoutExtentIsRefused)
{
    MessageRecorder messages;
    CCardLayout empty;
    empty.title = CCardField::TitleBand(u8("卡片"), 30);
    EXPECT_FALSE(empty.ComputeScreenScale());
    CCardLayout flat;
    flat.title = empty.title;
    // Both boxes run from 10 to 10 across but together from 0 to 80 down: one dimension without
    // extent is enough for a refusal.
    flat.fields << Box("a", 10, 0, 10, 40) << Box("b", 10, 40, 10, 80);
    EXPECT_FALSE(flat.ComputeScreenScale());
    CPrintInfo info;
    EXPECT_FALSE(flat.PreparePrinter(&info));
    EXPECT_EQ(messages.texts(), QStringList{u8("卡片上没有可打印的内容！")});
    // A box from 0 to 100 gives the card a width; its height stays 80, from the lower edge of box
    // b.
    flat.fields << Box("c", 0, 0, 100, 20);
    EXPECT_TRUE(flat.ComputeScreenScale());
    // Each axis has its own scale: 770 / 100 = 7.7 across, and 450 / 110, about 4.09, down, where
    // the title band's 30 adds to the boxes' 80.
    EXPECT_DOUBLE_EQ(flat.screenScaleX, (790 - 20) / 100.0);
    EXPECT_DOUBLE_EQ(flat.screenScaleY, (470 - 20) / (30 + 80.0));
}

TEST_F(CardSettingsFile, OnlyWhatDiffersFromTheDefaultsIsStored)
{
    CardPrintSettings settings;
    settings.cardNumber = 2450;
    settings.cardWidth = 600;
    settings.cardHeight = 400;
    ASSERT_TRUE(settings.Save(&local));
    EXPECT_EQ(StoredKeys(2450), (QStringList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("113"),
                                             QStringLiteral("200"), QStringLiteral("60"), QStringLiteral("61")}));

    // A landscape A4 card is stored upright and loads turned.
    settings.landscape = 1;
    // Turned paper has its sides swapped: A4, 210 x 297 mm, is 2970 x 2100 here, in tenths of a
    // millimetre.
    settings.paperWidth = 2970;
    settings.paperHeight = 2100;
    // An apostrophe ends an SQL string literal unless it is escaped, so this title shows that such
    // text comes back whole.
    settings.title = u8("用户卡片 O'Neil");
    settings.bodyFont.lfWeight = 700;
    ASSERT_TRUE(settings.Save(&local));
    // Key 30 must be absent: swapped upright the paper is 2100 x 2970 again, which counts as no
    // difference from the defaults.
    EXPECT_FALSE(StoredKeys(2450).contains(QStringLiteral("30")));
    CardPrintSettings loaded;
    loaded.cardNumber = 2450;
    loaded.Load(&local);
    EXPECT_EQ(loaded.paperWidth, 2970);
    EXPECT_EQ(loaded.paperHeight, 2100);
    EXPECT_EQ(loaded.title, settings.title);
    EXPECT_EQ(loaded.bodyFont, settings.bodyFont);
    EXPECT_EQ(loaded.titleFont, settings.titleFont);
    EXPECT_EQ(loaded.cardWidth, 600);

    // The title field takes no quote: the dialog shows a title without.
    settings.title = u8("用户卡片");
    ASSERT_TRUE(settings.Save(&local));
    CCardPageSetupDlg dialog;
    // The card number and the database have to be set before InitDialog, which fills the controls
    // from that card's stored settings.
    dialog.Settings().cardNumber = 2450;
    dialog.SetDatabase(&local);
    dialog.InitDialog();
    // The paper box names the size upright even for a turned card; the direction shows in the
    // radio button.
    EXPECT_EQ(FindControlAs<QComboBox>(&dialog, CCardPageSetupDlg::IdPaper)->currentText(), u8("2100 x 2970 A4纸"));
    EXPECT_TRUE(FindControlAs<QRadioButton>(&dialog, CCardPageSetupDlg::IdLandscape)->isChecked());
    EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, CCardPageSetupDlg::IdTitle)->text(), u8("用户卡片"));
    EXPECT_EQ(CutTexts(&dialog), QStringList());
    SaveWindowPng(&dialog, QStringLiteral("CardPageSetupDlg"));
}

TEST_F(CardSettingsFile, ConfirmChecksThePaperTheMarginsAndTheSize)
{
    // The order of the rows matters, as they share one card number: "1000" gives no height, and
    // the 1500 expected is the one the row before it stored. A leading zero makes the width
    // invalid, and a left margin of 1901 leaves just 199 of 2100.
    const struct
    {
        const char *paper;
        const char *left;
        const char *cardWidth;
        const char *message; // null: stored
        int width, height;
    } cases[] = {
        {"2970 x 4200 A3纸", "200", "600", nullptr, 2970, 4200},
        {"1000*1500", "200", "600", nullptr, 1000, 1500},
        {"1000", "200", "600", nullptr, 1000, 1500},
        {"A4纸", "200", "600", "未录入有效的纸张宽度！", 0, 0},
        {"0800 x 900", "200", "600", "未录入有效的纸张宽度！", 0, 0},
        {"400 x 2970", "200", "600", "纸张太小！", 0, 0},
        {"2100 x 2970", "1901", "600", "纸张宽度无法与纸边距匹配！", 0, 0},
        {"2100 x 2970", "200", "49", "屏幕尺寸太小！", 0, 0},
    };
    for (const auto &c : cases) {
        messages.clear();
        CCardPageSetupDlg dialog;
        dialog.Settings().cardNumber = 2460;
        dialog.Settings().cardWidth = 600;
        dialog.Settings().cardHeight = 400;
        dialog.SetDatabase(&local);
        dialog.InitDialog();
        // The controls are set after InitDialog, which would otherwise overwrite them with the
        // stored values.
        FindControlAs<QComboBox>(&dialog, CCardPageSetupDlg::IdPaper)->setEditText(u8(c.paper));
        FindControlAs<QLineEdit>(&dialog, CCardPageSetupDlg::IdLeft)->setText(QString::fromLatin1(c.left));
        FindControlAs<QLineEdit>(&dialog, CCardPageSetupDlg::IdCardWidth)->setText(QString::fromLatin1(c.cardWidth));
        // Called directly, without exec: a new QDialog's result is Rejected, and it stays so when
        // a check refuses the input.
        dialog.OnOK();
        if (c.message) {
            EXPECT_NE(dialog.result(), QDialog::Accepted) << c.paper;
            EXPECT_EQ(messages.texts(), QStringList{u8(c.message)}) << c.paper;
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.paper;
        CardPrintSettings stored;
        stored.cardNumber = 2460;
        stored.Load(&local);
        EXPECT_EQ(stored.paperWidth, c.width) << c.paper;
        EXPECT_EQ(stored.paperHeight, c.height) << c.paper;
    }
}

// The current row of the list opens as a card: its title the entry's
// name, a box per column name and value; it shows on screen and prints
// on one page, and margins too small for the printer are told and printed
// all the same.
TEST_F(CardWindowDb, ARowOfTheListOpensAsACardThatPrints)
{
    CTqCardView *view = OpenCard();
    ASSERT_TRUE(view) << messages.texts().join(u'\n').toStdString();
    CCardLayout *layout = view->Layout();
    ASSERT_EQ(layout->fields.size(), 6);
    EXPECT_EQ(layout->title.text, u8("用户清单"));
    // The card's settings are kept under ten times the form kind: a kind of 245 would use card
    // number 2450.
    EXPECT_EQ(layout->cardNumber, PropertiesDoc::kKind * 10);
    CommandState copy(Cmd::EditCopy);
    // True means that the view handles the command; whether it may be used is told apart from
    // that, in the enabled flag.
    ASSERT_TRUE(view->updateCommand(copy));
    EXPECT_FALSE(copy.enabled);
    CommandState text(Cmd::SaveAsText);
    ASSERT_TRUE(view->CardDoc()->updateCommand(text));
    EXPECT_FALSE(text.enabled);
    frame()->resize(1000, 720);
    frame()->show();
    QCoreApplication::processEvents();
    SaveWindowPng(frame(), QStringLiteral("FormCardView"));

    // QMargins takes left, top, right, bottom, so both left and top are too small here, yet a
    // single message, about the top one, is expected.
    layout->page = QMargins(-10, -10, 200, 200);
    ScopedPdfOutput pdf;
    messages.clear();
    ASSERT_TRUE(frame()->runCommand(Cmd::FilePrint));
    EXPECT_EQ(messages.texts(), QStringList{u8("上边纸边距太小！")});
    ASSERT_TRUE(pdf.exists());
    // The skip leaves the test at once, so without the tools the preview and the overlay print
    // below are not run either; the checks above still count.
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(PdfPageCount(pdf.file()), 1);
    ASSERT_TRUE(frame()->runCommand(Cmd::FilePrintPreview));
    EXPECT_EQ(pdf.previews, 1);
    // Text extracted from a PDF may have spaces between characters that were printed as one word,
    // so they are removed before the search.
    const QString printed = PdfText(pdf.file()).remove(u' ');
    for (const char *word : {"用户清单", "户名", "城东张三", "户数", "金额", "10.5"})
        EXPECT_TRUE(printed.contains(u8(word))) << word;
    SavePagePng(pdf.file(), QStringLiteral("FormCardPrint"));

    // Overlay print: the boxes' texts without the title band.
    messages.clear();
    ASSERT_TRUE(frame()->runCommand(Cmd::OverlayPrint));
    const QString overlay = PdfText(pdf.file()).remove(u' ');
    EXPECT_TRUE(overlay.contains(u8("城东张三")));
    EXPECT_FALSE(overlay.contains(u8("用户清单")));
    // Overlay mode lasts for the one command; if it stayed on, the next ordinary print would lack
    // its borders and title.
    EXPECT_FALSE(view->IsOverlay());
}

} // namespace
