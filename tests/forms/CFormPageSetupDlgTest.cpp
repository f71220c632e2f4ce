// The form page setup dialog: values typed in millimetres and their
// checks, the page as it lies, the spins that keep a printing area, the
// colours and fonts of the areas and their list, and the defaults.
#include "MessageRecorder.h"
#include "TestText.h"
#include "forms/view/CFormPageSetupDlg.h"
#include "forms/view/CPageFontList.h"
#include "toolkit/printing/CFormPageSet.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The dialog with its colour and font choosers answered by the test.
class AnsweredSetupDlg : public CFormPageSetupDlg
{
public:
    // InitDialog runs in the constructor, so the tests can read and type into the edits without
    // exec() and its modal loop; OnOK then leaves its outcome in result(). The set is handed over
    // by pointer and the tests read the settings back from it, so it is declared before the dialog
    // and outlives it.
    explicit AnsweredSetupDlg(CFormPageSet *set) : CFormPageSetupDlg(set, 240, 16) { InitDialog(); }

    bool ChooseColor(COLORREF &color) override
    {
        color = chosenColor;
        return true;
    }
    // The answer is written into the font passed in: weight, height and underline change, the
    // other fields stay as the dialog filled them. Returning true stands for a chooser closed with
    // OK.
    bool ChooseFont(LOGFONT &font, COLORREF &color) override
    {
        font.lfWeight = 700;
        font.lfHeight = -12;
        font.lfUnderline = 1;
        color = chosenColor;
        return true;
    }
    // QLineEdit::setText is not held back by a validator, so a text such as "20,5" reaches the
    // edit and it is left to OnOK to refuse it.
    void Type(Value value, const QString &text) { Edit(value)->setText(text); }
    bool Landscape() const { return FindControlAs<QRadioButton>(this, IdLandscape)->isChecked(); }
    // The wanted button is checked rather than the other one cleared, because a checked radio
    // button of an exclusive group cannot be unchecked by itself.
    void ChooseLandscape(bool on)
    {
        FindControlAs<QRadioButton>(this, on ? IdLandscape : IdPortrait)->setChecked(true);
    }

    COLORREF chosenColor = TqRgb(0, 0, 255);
};

TEST(CFormPageSetupDlg, AValueIsDigitsAndOnePointInMillimetres)
{
    // The value column is what the out parameter holds afterwards, also on refusal: 0 for an empty
    // text, -1 for a text with a wrong character. A comma, a sign, an exponent and a leading blank
    // are refused, while "0." with nothing after its point passes as 0.
    const struct
    {
        const char *text;
        bool ok;
        double value;
    } cases[] = {{"20.5", true, 20.5}, {"297", true, 297}, {"", false, 0},        {"20,5", false, -1},
                 {"-1", false, -1},    {"1e3", false, -1}, {" 20", false, -1}, {"0.", true, 0}};
    for (const auto &c : cases) {
        // 99 is none of the expected results, so a parse that returned without writing the value
        // would show up in the refused cases too.
        double value = 99;
        EXPECT_EQ(CFormPageSetupDlg::ParsePageValue(QString::fromLatin1(c.text), value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(CFormPageSetupDlg, OkChecksEachValueInTurnAndKeepsAPrintingArea)
{
    // The limits are met from both sides: 210 - 80 - 80 leaves 50 mm and passes, 210 - 81 - 80
    // leaves 49 and does not; 297 - 290 - 0 leaves 7 mm, less than the 10 needed down the page. A
    // top margin of 297 leaves no area either, yet the message expected is that of the top margin
    // itself: a single value is judged before the area that remains.
    const struct
    {
        const char *what;
        const char *width, *length, *spacing, *top, *bottom, *left, *right;
        const char *message; // null: accepted
    } cases[] = {
        {"margins that leave 50 mm", "210", "297", "2.5", "20", "20", "80", "80", nullptr},
        {"one more millimetre on the left", "210", "297", "2.5", "20", "20", "81", "80",
         "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。"},
        {"less than 10 mm down the page", "210", "297", "2.5", "290", "0", "20", "20",
         "所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。"},
        {"a width with a comma", "20,5", "297", "2.5", "20", "20", "20", "20", "无效的页面宽度，\r\r输入另一个数。"},
        {"a length beyond 999", "210", "1000", "2.5", "20", "20", "20", "20", "无效的页面长度，\r\r输入另一个数。"},
        {"no spacing", "210", "297", "0", "20", "20", "20", "20", "打印行间距无效，\r\r输入另一个数。"},
        {"a top margin as long as the page", "210", "297", "2.5", "297", "0", "20", "20",
         "无效的页头长度，\r\r输入另一个数。"},
        {"a negative right margin", "210", "297", "2.5", "20", "20", "20", "-5", "无效的页右边距，\r\r输入另一个数。"},
    };
    for (const auto &c : cases) {
        // Recorder, settings and dialog are new for each case, so a message or an accepted value
        // of one case cannot be counted in the next.
        MessageRecorder messages;
        CFormPageSet set;
        AnsweredSetupDlg dlg(&set);
        // The texts stand in the order of the Value enumerators, because the loop casts its index
        // to Value. A new enumerator needs its text at the same place here.
        const char *texts[] = {c.width, c.length, c.spacing, c.top, c.bottom, c.left, c.right};
        for (int i = 0; i < CFormPageSetupDlg::ValueCount; ++i)
            dlg.Type(CFormPageSetupDlg::Value(i), QString::fromUtf8(texts[i]));
        dlg.OnOK();
        if (!c.message) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.what;
            EXPECT_EQ(messages.count(), 0) << c.what;
            // Settings are kept in tenths of a millimetre: 80 mm becomes 800 and a spacing of 2.5
            // becomes 25.
            EXPECT_EQ(set.PageLeft, 800) << c.what;
            EXPECT_EQ(set.PageRow, 25) << c.what;
            continue;
        }
        EXPECT_NE(dlg.result(), QDialog::Accepted) << c.what;
        // ASSERT guards the requests()[0] below, which would read past an empty list if no message
        // had come.
        ASSERT_EQ(messages.count(), 1) << c.what;
        EXPECT_EQ(messages.requests()[0].text, u8(c.message)) << c.what;
        EXPECT_EQ(messages.requests()[0].caption, u8("Vorlan软件-页面设置")) << c.what;
        EXPECT_EQ(messages.requests()[0].icon, MsgIcon::Stop) << c.what;
        EXPECT_EQ(set.PageWidth, 2100) << c.what << ": the settings untouched";
    }
}

TEST(CFormPageSetupDlg, ValuesAreKeptInTenthsAndTheLandscapePageAsItLies)
{
    MessageRecorder messages;
    CFormPageSet set;
    {
        // The block ends the first dialog before the settings are read and a second dialog is
        // opened on them.
        AnsweredSetupDlg dlg(&set);
        EXPECT_EQ(dlg.Edit(CFormPageSetupDlg::Width)->text(), "210.0");
        EXPECT_FALSE(dlg.Landscape());
        // Choosing the orientation swaps the two edits at once, before OK: 210.0 by 297.0 turns
        // into 297.0 by 210.0.
        dlg.ChooseLandscape(true);
        EXPECT_EQ(dlg.Edit(CFormPageSetupDlg::Width)->text(), "297.0") << "the page turns with its orientation";
        EXPECT_EQ(dlg.Edit(CFormPageSetupDlg::Length)->text(), "210.0");
        dlg.Type(CFormPageSetupDlg::Spacing, "20.5");
        dlg.OnOK();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    // The turned page is stored turned, 2970 wide and 2100 long, instead of as a portrait sheet
    // with a mark. A reader of the settings must not swap the two again.
    EXPECT_EQ(set.PageWidth, 2970);
    EXPECT_EQ(set.PageLength, 2100);
    EXPECT_EQ(set.PageCopies, 0);
    EXPECT_EQ(set.PageRow, 205);
    // A second dialog on the same settings comes up landscape and shows 297.0 by 210.0 unchanged;
    // swapping while loading would turn the page back.
    AnsweredSetupDlg again(&set);
    EXPECT_TRUE(again.Landscape());
    EXPECT_EQ(again.Edit(CFormPageSetupDlg::Width)->text(), "297.0");
    EXPECT_EQ(again.Edit(CFormPageSetupDlg::Length)->text(), "210.0");
    EXPECT_EQ(messages.count(), 0);
}

TEST(CFormPageSetupDlg, SpinsStepATenthAndStopWhereNoPrintingAreaIsLeft)
{
    CFormPageSet set;
    AnsweredSetupDlg dlg(&set);
    // A step is 0.1 mm against the sign of the argument: -1 takes 210.0 to 210.1 and 1 takes it
    // back. The return value tells whether the step was made.
    EXPECT_TRUE(dlg.OnSpin(CFormPageSetupDlg::Width, -1));
    EXPECT_EQ(dlg.Edit(CFormPageSetupDlg::Width)->text(), "210.1") << "a negative step increases";
    EXPECT_TRUE(dlg.OnSpin(CFormPageSetupDlg::Width, 1));
    EXPECT_EQ(dlg.Edit(CFormPageSetupDlg::Width)->text(), "210.0");
    dlg.Type(CFormPageSetupDlg::Left, "0.0");
    EXPECT_FALSE(dlg.OnSpin(CFormPageSetupDlg::Left, 1)) << "no margin below 0";
    EXPECT_EQ(dlg.Edit(CFormPageSetupDlg::Left)->text(), "0.0");
    // The margins add up to 40 mm on a page 30 mm wide. Both steps tried below, a narrower page
    // and a wider left margin, would make it worse and are refused.
    dlg.Type(CFormPageSetupDlg::Width, "30.0");
    dlg.Type(CFormPageSetupDlg::Left, "20.0");
    dlg.Type(CFormPageSetupDlg::Right, "20.0");
    // The dialog is not shown and so gains no focus of its own; the width edit is sent the focus
    // event by hand before its spin is used.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(dlg.Edit(CFormPageSetupDlg::Width), &focus);
    EXPECT_FALSE(dlg.OnSpin(CFormPageSetupDlg::Width, 1)) << "the margins already pass the width";
    EXPECT_FALSE(dlg.OnSpin(CFormPageSetupDlg::Left, -1));
}

TEST(CFormPageSetupDlg, TheFontListShowsEachAreaAndItsEditedFont)
{
    CFormPageSet set;
    AnsweredSetupDlg dlg(&set);
    CPageFontList *list = dlg.FontList();
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ((QStringList{list->GetItemText(0, 0), list->GetItemText(1, 0), list->GetItemText(2, 0),
                           list->GetItemText(3, 0)}),
              (QStringList{u8("标题"), u8("页头"), u8("正文"), u8("页脚")}));
    // The title's stored height is negative, -29, while the list shows it without the sign.
    EXPECT_EQ(list->GetItemText(0, 3), "29");
    EXPECT_EQ(list->GetItemText(0, 2), u8("常规"));

    // Row 2 is the body, and the selected row decides which font OnModify edits. The new font and
    // colour are in the settings right after the call, with no OnOK in between.
    list->SetItemSelected(2, true);
    list->OnModify();
    EXPECT_EQ(set.m_fonts[CFormPageSet::BodyFont].lfHeight, -12) << "the sign of the height kept";
    EXPECT_EQ(set.TextColor, TqRgb(0, 0, 255));
    const QStringList row = {list->GetItemText(2, 2), list->GetItemText(2, 3), list->GetItemText(2, 4),
                             list->GetItemText(2, 5), list->GetItemText(2, 6)};
    EXPECT_EQ(row, (QStringList{u8("粗体"), "12", u8("×"), u8("√"), u8("蓝色")}));
    // The row shows its new texts and is still selected, so a second edit would go to the same
    // area.
    EXPECT_TRUE(list->IsItemSelected(2));
    EXPECT_FALSE(list->CanDoCommand(43007)) << "no delete";
    EXPECT_FALSE(list->CanDoCommand(57634)) << "no copy";

    // An unshown dialog has not been given its size yet, so it is set from the size hint before
    // the picture is taken. The test checks that the file is written, not what it looks like.
    dlg.resize(dlg.sizeHint());
    EXPECT_TRUE(dlg.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/CFormPageSetupDlg.png")));
    EXPECT_EQ(CPageFontList::ColorName(TqRgb(128, 0, 128)), u8("紫色"));
    // A colour outside the named ones gets the common name for custom colours instead of an empty
    // text.
    EXPECT_EQ(CPageFontList::ColorName(TqRgb(1, 2, 3)), u8("自定义色"));
}

TEST(CFormPageSetupDlg, LineColoursAndTheDefaults)
{
    CFormPageSet set;
    // Width and title height are moved off their defaults before the dialog loads them; otherwise
    // OnDefaults would have nothing to put back.
    set.PageWidth = 1000;
    set.m_fonts[CFormPageSet::TitleFont].lfHeight = -40;
    AnsweredSetupDlg dlg(&set);
    dlg.chosenColor = TqRgb(255, 0, 0);
    dlg.OnColorButton(CFormPageSetupDlg::IdFormLine);
    EXPECT_EQ(set.FormLine, TqRgb(255, 0, 0));
    // A second colour tells the two fields apart: a button that wrote the other one's field would
    // leave OutBox without the green.
    dlg.chosenColor = TqRgb(0, 128, 0);
    dlg.OnColorButton(CFormPageSetupDlg::IdOutBox);
    EXPECT_EQ(set.OutBox, TqRgb(0, 128, 0));
    EXPECT_TRUE(FindControl(&dlg, CFormPageSetupDlg::IdDefaults)->isEnabled()) << "the buttons come back";

    // The defaults go into the settings and into the controls together, so both are read: 2100 and
    // "210.0", -29 and "29".
    dlg.OnDefaults();
    EXPECT_EQ(set.PageWidth, 2100);
    EXPECT_EQ(set.m_fonts[CFormPageSet::TitleFont].lfHeight, -29);
    EXPECT_EQ(dlg.Edit(CFormPageSetupDlg::Width)->text(), "210.0");
    EXPECT_EQ(dlg.FontList()->GetItemText(0, 3), "29");
    EXPECT_TRUE(FindControl(&dlg, CFormPageSetupDlg::IdCopy)->isHidden());
}

} // namespace
