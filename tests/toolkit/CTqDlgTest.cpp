// The dialog base: Enter, the data check before OK, the right-button menu,
// the calculator, and the background picture beside the program.
#include "BmpBuilder.h"
#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "OddFiles.h"
#include "ScopedProgramFolder.h"
#include "WindowTextFit.h"
#include "res/CommandIds.h"
#include "store/ProgramFolder.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "toolkit/pictures/CBmpFileDialog.h"
#include "ui/TitleBar.h"
#include "toolkit/pictures/CDib.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"
#include "ui/QtMessageBoxService.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// This id is part of the picture name "_Dlg700.bmp" that the tests write out, so the two must
// change together.
constexpr int kDialogId = 700;
// An id that is put into the menu by the dialog's own hook; the menu test expects it after the
// three standard commands.
constexpr int kExtraCommand = 44444;
// The colours carry an opaque alpha byte because QImage::pixel() returns it too. BmpBuilder takes
// the same colour without it: 0xFF0000 in the file is read back as 0xFFFF0000.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;

// A dialog with three fields, two labels and two buttons. Qt's tab order follows the order of
// creation, so Enter is expected to go from first to second, readOnly and then ok; the labels take
// no focus and are passed over.
class FieldsDlg : public CTqDlg
{
public:
    explicit FieldsDlg(int id = kDialogId, bool enterMovesFocus = true) : CTqDlg(id)
    {
        // With false, Enter in a field runs OK at once instead of moving on.
        m_bEnterMovesFocus = enterMovesFocus;
        auto *layout = new QVBoxLayout(this);
        first = addEdit(layout, 1001);
        second = addEdit(layout, 1002);
        readOnly = addEdit(layout, 1003);
        readOnly->setReadOnly(true);
        readOnly->setText(QStringLiteral("只读"));
        plainLabel = new QLabel(QStringLiteral("名称："), this);
        layout->addWidget(plainLabel);
        idLabel = new QLabel(QStringLiteral("合计"), this);
        // Of the two labels this one alone gets a control id. The test of the picture colour rests
        // on that difference: a label with an id is filled, one without shows the picture.
        SetControlId(idLabel, 1004);
        layout->addWidget(idLabel);
        // Neither button is connected to anything here: the tests rely on the base class to act on
        // their clicks.
        ok = addButton(layout, QStringLiteral("确定"), 1);
        cancel = addButton(layout, QStringLiteral("取消"), 2);
    }

    // The answer CheckData() gives; a test sets it to false to keep the dialog open.
    bool allow = true;
    // Counts the calls of CheckData(), so that a test can tell a check that passed from one that
    // was not run.
    int checks = 0;
    // The one command that IsCommandEnabled() refuses. The value 0 matches none of the menu's
    // commands, so by default they are all enabled.
    int refusedCommand = 0;

    QLineEdit *first;
    QLineEdit *second;
    QLineEdit *readOnly;
    QLabel *plainLabel;
    QLabel *idLabel;
    QPushButton *ok;
    QPushButton *cancel;

protected:
    bool CheckData() override
    {
        ++checks;
        return allow;
    }
    // The id goes into the action's data, from where the menu test reads it back through
    // MenuBuilder::commandOf().
    void OnPrepareContextMenu(QMenu *popup) override
    {
        popup->addAction(QStringLiteral("额外"))->setData(kExtraCommand);
    }
    bool IsCommandEnabled(int commandId) override { return commandId != refusedCommand; }

private:
    // The dialog is the parent and so owns the field; the pointer returned is for the tests and
    // must not be deleted by them.
    QLineEdit *addEdit(QVBoxLayout *layout, int id)
    {
        auto *edit = new QLineEdit(this);
        SetControlId(edit, id);
        layout->addWidget(edit);
        return edit;
    }
    QPushButton *addButton(QVBoxLayout *layout, const QString &text, int id)
    {
        auto *button = new QPushButton(text, this);
        SetControlId(button, id);
        layout->addWidget(button);
        return button;
    }
};

class CTqDlgTest : public testing::Test
{
protected:
    // Joins the program folder, the program's internal name and the suffix. The dialog looks for
    // its pictures under the same names, so a file saved here is found by it.
    QString pictureFile(const QString &suffix) const
    {
        return folder.filePath(ProgramFolder::internalName() + suffix);
    }

    // Shows the dialog as the active window with the focus on `field`.
    static void showWithFocus(FieldsDlg &dlg, QWidget *field)
    {
        dlg.show();
        // Qt reports a focus widget only within the active window, so the dialog is activated
        // before the field gets the focus.
        QApplication::setActiveWindow(&dlg);
        field->setFocus();
        // A failed ASSERT leaves this helper but not the test that called it, and it needs a
        // function returning void.
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    // Set up anew for each test, so that a picture saved by one is not found by the next.
    ScopedProgramFolder folder;
    MessageRecorder messages;
};

TEST_F(CTqDlgTest, EnterMovesToTheNextFieldAndClosesFromTheOkButton)
{
    FieldsDlg dlg;
    showWithFocus(dlg, dlg.first);
    PressKey(dlg.first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.second);
    // The keypad's Enter is a key code of its own in Qt and must move the focus just as Return
    // does.
    PressKey(dlg.second, Qt::Key_Enter, {}, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), dlg.readOnly);
    // A read-only field passes Enter on like the others; from here the next stop is the OK button.
    PressKey(dlg.readOnly, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), dlg.ok);
    // Three presses of Enter have moved the focus and none of them has run the data check.
    EXPECT_EQ(dlg.checks, 0);

    PressKey(dlg.ok, Qt::Key_Return);
    EXPECT_EQ(dlg.checks, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(CTqDlgTest, EnterRunsOkAtOnceWhenTheDialogSwitchesMovingOff)
{
    // Enter is pressed in the first field and yet the dialog is accepted, with one check and no
    // walk through the other fields.
    FieldsDlg dlg(kDialogId, false);
    showWithFocus(dlg, dlg.first);
    PressKey(dlg.first, Qt::Key_Return);
    EXPECT_EQ(dlg.checks, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(CTqDlgTest, OkClosesOnlyWhenTheDataCheckAllows)
{
    FieldsDlg dlg;
    dlg.show();
    dlg.allow = false;
    dlg.ok->click();
    EXPECT_EQ(dlg.checks, 1);
    EXPECT_TRUE(dlg.isVisible());
    // The dialog is still open from the refused click, so the count goes from 1 to 2 if accept()
    // asks again instead of closing directly.
    dlg.accept();
    EXPECT_EQ(dlg.checks, 2) << "accept() goes through the check too";
    EXPECT_TRUE(dlg.isVisible());

    dlg.allow = true;
    dlg.ok->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(CTqDlgTest, CancelAndEscapeCloseWithoutTheDataCheck)
{
    FieldsDlg byButton;
    byButton.show();
    byButton.cancel->click();
    EXPECT_FALSE(byButton.isVisible());

    FieldsDlg byKey;
    showWithFocus(byKey, byKey.first);
    PressKey(byKey.first, Qt::Key_Escape);
    EXPECT_FALSE(byKey.isVisible());
    EXPECT_EQ(byKey.result(), QDialog::Rejected);
    // Two dialogs are used because the first is closed by then; the sum is 0 only if neither of
    // them ran the check.
    EXPECT_EQ(byButton.checks + byKey.checks, 0);
}

// A resizable window gets the window manager's sizing handle, an empty band
// under the buttons.
TEST_F(CTqDlgTest, ADialogCannotBeResizedFitsItsTitleAndGrowsWithItsTexts)
{
    FieldsDlg dlg;
    dlg.setWindowTitle(QStringLiteral("一个标题很长的对话框，长过它的所有控件"));
    dlg.show();
    QCoreApplication::processEvents();
    // Equal minimum and maximum sizes are how a widget is held at one size in Qt.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "fixed size";
    EXPECT_GE(dlg.width(), TitleBar::Width(dlg.windowTitle()));
    EXPECT_EQ(dlg.height(), dlg.layout()->totalSizeHint().height()) << "no band under the buttons";

    // Taken before the label grows, for comparison. Sixty wide characters need more room than the
    // long title, so the fixed size has to be worked out again and not just kept.
    const int width = dlg.width();
    dlg.plainLabel->setText(QString(60, QChar(0x540D)));
    QCoreApplication::processEvents();
    EXPECT_GT(dlg.width(), width);
    EXPECT_GE(dlg.plainLabel->width(), dlg.plainLabel->fontMetrics().horizontalAdvance(dlg.plainLabel->text()));
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
}

// A title is measured in bold only where it may not fit: whatever is said to
// fit surely does, in titles of wide and narrow letters and of Chinese.
TEST_F(CTqDlgTest, ATitleSaidToFitWithoutTheBoldFaceFitsInBold)
{
    // Narrow, wide, mixed and Chinese letters, since an estimate that holds for one kind of letter
    // may be wrong for another.
    const QString titles[] = {
        QStringLiteral("打开Vorlan数据文件"), QStringLiteral("iiiiiiiilllllllljjjjjjjj"),
        QStringLiteral("WWWWMMMMWWWWMMMM"), QStringLiteral("一个标题很长的对话框，长过它的所有控件"),
        QStringLiteral("1234567890.,;:!|"),
    };
    for (const QString &title : titles) {
        // The true width bounds the estimate from both sides. If it were 100, a room of 99 must be
        // refused and one of 200 accepted; between 100 and 199 either answer would do, as the
        // caller can still measure.
        const int needed = TitleBar::Width(title);
        EXPECT_FALSE(TitleBar::SurelyFits(title, needed - 1)) << title.toStdString() << ": too narrow for bold";
        EXPECT_TRUE(TitleBar::SurelyFits(title, 2 * needed)) << title.toStdString() << ": room enough";
    }
}

TEST_F(CTqDlgTest, RightButtonMenuOffersHelpCalculatorAndPictureInsideTheDialogOnly)
{
    FieldsDlg dlg;
    // With this size the inside of the dialog runs from (0, 0) to (299, 199), which the points
    // below are chosen by.
    dlg.resize(300, 200);
    // The refused command must still be in the menu, but greyed: the enabled flags below have
    // false in its place.
    dlg.refusedCommand = Cmd::ChangeBackground;
    // BuildContextMenu() hands the menu over to the caller, so it is held here to be deleted at
    // the end of the test.
    std::unique_ptr<QMenu> menu(dlg.BuildContextMenu(dlg.mapToGlobal(QPoint(10, 10))));
    ASSERT_NE(menu, nullptr);
    QList<int> commands;
    QStringList texts;
    QList<bool> enabled;
    for (const QAction *action : menu->actions()) {
        commands.append(MenuBuilder::commandOf(action));
        texts.append(action->text());
        enabled.append(action->isEnabled());
    }
    EXPECT_EQ(commands, (QList<int>{Cmd::Help, Cmd::Calculator, Cmd::ChangeBackground, kExtraCommand}));
    // The last text belongs to the item added by the test's own hook and is left out. What follows
    // the tab is the shortcut that a menu shows at the right.
    EXPECT_EQ(texts.mid(0, 3), (QStringList{QStringLiteral("帮助(&H)\tF1"), QStringLiteral("计算器\tF12"),
                                            QStringLiteral("改变背景图案...")}));
    EXPECT_EQ(enabled, (QList<bool>{true, true, false, true}));

    EXPECT_EQ(dlg.BuildContextMenu(dlg.mapToGlobal(QPoint(-5, 10))), nullptr) << "on the frame or caption";
    // The row 200 is the first one below the dialog's inside, so this checks the lower edge
    // exactly.
    EXPECT_EQ(dlg.BuildContextMenu(dlg.mapToGlobal(QPoint(10, 200))), nullptr);

    EXPECT_TRUE(dlg.executeCommand(Cmd::Help)) << "help is the dialog's own command";
    EXPECT_EQ(messages.count(), 0) << "and has nothing to show";
}

TEST_F(CTqDlgTest, CalculatorOpensWithoutSendingFromTheCommandAndFromF12)
{
    FieldsDlg dlg;
    int opened = 0;
    // Called for each dialog that would be shown, in place of a user. The value returned becomes
    // the answer, so that no modal loop waits for input.
    ScopedDialogAnswer answer([&opened](CTqDlg &shown) {
        auto *calculator = dynamic_cast<CCalculatorDlg *>(&shown);
        EXPECT_NE(calculator, nullptr);
        // EXPECT_NE reports a wrong dialog but goes on, so the null pointer has to be turned away
        // before it is used.
        if (!calculator)
            return int(QDialog::Rejected);
        ++opened;
        EXPECT_FALSE(FindControl(calculator, CCalculatorDlg::IdSend)->isEnabled());
        EXPECT_EQ(FindControlAs<QPlainTextEdit>(calculator, CCalculatorDlg::IdExpression)->toPlainText(), QString());
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(dlg.executeCommand(Cmd::Calculator));

    const QList<QShortcut *> shortcuts = dlg.findChildren<QShortcut *>();
    // With exactly one shortcut in the dialog, first() below can be no other than F12.
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts.first()->key(), QKeySequence(Qt::Key_F12));
    // The signal is sent directly, which spares the test from depending on the active window and
    // on the delivery of keys.
    emit shortcuts.first()->activated();
    EXPECT_EQ(opened, 2);
}

TEST_F(CTqDlgTest, DialogTakesItsOwnPictureElseTheGeneralOne)
{
    // The dialog's own picture is red and the general one green, so the colour tells which file
    // was read. The id 700 finds its own file; 701 has none and falls back to the general one.
    ASSERT_TRUE(BmpBuilder(4, 4, 24).fill(0xFF0000).save(pictureFile(QStringLiteral("_Dlg700.bmp"))));
    ASSERT_TRUE(BmpBuilder(4, 4, 24).fill(0x00FF00).save(pictureFile(QStringLiteral("_Dlg.bmp"))));
    struct Case
    {
        int id;
        QRgb colour;
    };
    for (const Case c : {Case{700, kRed}, Case{701, kGreen}}) {
        FieldsDlg dlg(c.id);
        EXPECT_FALSE(dlg.Background().IsLoaded()) << "pictures are read when the dialog initialises";
        dlg.InitDialog();
        ASSERT_TRUE(dlg.Background().IsLoaded());
        EXPECT_EQ(dlg.Background().Image().pixel(0, 0), c.colour);
        EXPECT_EQ(dlg.BackgroundMode(), CTqDlg::Stretched);
    }

    // Without the general file the id 701 has nothing left to fall back to. Here show() takes the
    // place of InitDialog() and must get by without a picture.
    QFile::remove(pictureFile(QStringLiteral("_Dlg.bmp")));
    FieldsDlg without(701);
    without.show();
    EXPECT_FALSE(without.Background().IsLoaded());
}

TEST_F(CTqDlgTest, ChosenPictureIsCopiedBesideTheProgramUnderTheDialogId)
{
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("花.bmp"));
    ASSERT_TRUE(BmpBuilder(3, 3, 24).fill(0x00FF00).save(chosen));
    const QString target = pictureFile(QStringLiteral("_Dlg700.bmp"));
    ASSERT_TRUE(BmpBuilder(3, 3, 24).fill(0xFF0000).save(target));
    // Built from the bytes of a good picture with a size one byte over the limit, so that the size
    // is the one thing to refuse it for.
    const QString huge = OddFiles::sparse(elsewhere.path(), QStringLiteral("huge.bmp"), CDib::kMaxFileBytes + 1,
                                          BmpBuilder(3, 3, 24).fill(0x00FF00).bytes());

    // Both strings are captured by reference: the loop sets the answer before it runs the command,
    // and the runner leaves in `offered` what the box had selected when it opened.
    QString answer;
    QString offered;
    ScopedModalRunner runner;
    runner.Answer<CBmpFileDialog>([&](CBmpFileDialog &box) {
        // value(0) gives an empty string when nothing is selected, where first() would not be
        // allowed.
        offered = box.selectedFiles().value(0);
        if (answer.isEmpty())
            return int(QDialog::Rejected);
        box.selectFile(answer);
        return int(QDialog::Accepted);
    });
    FieldsDlg dlg;
    dlg.InitDialog();
    // The test starts from a red picture, so kRed in a case below means that nothing has changed.
    ASSERT_EQ(dlg.Background().Image().pixel(0, 0), kRed);

    struct Case
    {
        const char *name;
        QString answer;
        QRgb colourAfter;
        QStringList messages;
    };
    // The order matters, as the cases share one dialog and one target file. The first four must
    // leave the red picture in place; the successful one comes last because it turns both green.
    // Choosing the target itself is no error and brings no message.
    const Case cases[] = {
        {"cancelled", QString(), kRed, {}},
        {"the target itself", target, kRed, {}},
        {"a file that cannot be copied", elsewhere.filePath(QStringLiteral("gone.bmp")), kRed,
         {QStringLiteral("拷贝文件失败！")}},
        {"a file too large for a picture", huge, kRed,
         {QStringLiteral("文件“%1”超过256兆字节，不能读取！").arg(huge)}},
        {"another picture", chosen, kGreen, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The messages of the case before are dropped, so that the comparison below sees those of
        // this case alone.
        messages.clear();
        answer = c.answer;
        EXPECT_TRUE(dlg.executeCommand(Cmd::ChangeBackground));
        EXPECT_EQ(offered, target);
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(dlg.Background().Image().pixel(0, 0), c.colourAfter);
    }
    EXPECT_EQ(messages.count(), 0);
    // The file on disk is compared byte by byte: the chosen picture must be copied as it is and
    // not written out anew.
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), BmpBuilder(3, 3, 24).fill(0x00FF00).bytes());
    EXPECT_EQ(dlg.BackgroundMode(), CTqDlg::Stretched);
}

// Bitmaps with run-length compressed rows, as converters write 8-bit and
// 4-bit pictures, become the dialog's picture; a file that cannot be read
// leaves the old picture and its file as they were and says why.
TEST_F(CTqDlgTest, CompressedPicturesAreTakenAndAnUnreadableOneKeepsTheOld)
{
    // The indexes 0 to 3 stand for red, green, blue and white; the expected pixels below follow
    // from them. The lengths 12 and 8 are given with the compressed bytes because these contain
    // zeros, at which a plain C string would end.
    const QList<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    // 4 x 2, the bottom row first. RLE8: four of colour 1, end of line; the
    // top row as four indexes written out, end of the picture.
    const QByteArray rle8 = BmpBuilder(4, 2, 8)
                                .colours(colours, 4)
                                .compressed(QByteArray("\x04\x01\x00\x00\x00\x04\x00\x01\x02\x03\x00\x01", 12))
                                .bytes();
    // RLE4: colours 1 and 2 in turn, end of line; four of colour 3, end.
    const QByteArray rle4 =
        BmpBuilder(4, 2, 4).colours(colours, 4).compressed(QByteArray("\x04\x12\x00\x00\x04\x33\x00\x01", 8)).bytes();
    QTemporaryDir elsewhere;
    // Returns the full path. The file is closed when the lambda ends, so its bytes are on disk
    // before the dialog reads them. EXPECT is used since ASSERT cannot stand in a function that
    // returns a value.
    auto write = [&elsewhere](const QString &name, const QByteArray &bytes) {
        QFile file(elsewhere.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    };
    const QString target = pictureFile(QStringLiteral("_Dlg700.bmp"));
    ASSERT_TRUE(BmpBuilder(3, 3, 24).fill(0xFF0000).save(target));
    QString answer;
    ScopedModalRunner runner;
    runner.Answer<CBmpFileDialog>([&answer](CBmpFileDialog &box) {
        box.selectFile(answer);
        return int(QDialog::Accepted);
    });
    FieldsDlg dlg;
    dlg.setFixedSize(240, 200);
    dlg.InitDialog();

    // The two headers of the bitmap take 14 + 40 = 54 bytes. Six more bytes reach into the second
    // of the four-byte colour entries, so the file ends inside its colour table.
    const QString cut = write(QStringLiteral("cut.bmp"), rle8.left(54 + 6));
    // The cases run in this order on one dialog. The cut file comes after RLE4 and expects that
    // picture's pixels again, as a refused file must leave the last good one on show.
    const struct
    {
        const char *name;
        QString file;
        QList<QRgb> topThenBottom; // the picture's pixels afterwards, left to right
        QStringList messages;
    } cases[] = {
        {"RLE8",
         write(QStringLiteral("rle8.bmp"), rle8),
         {kRed, kGreen, 0xFF0000FF, 0xFFFFFFFF, kGreen, kGreen, kGreen, kGreen},
         {}},
        {"RLE4", write(QStringLiteral("rle4.bmp"), rle4),
         {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, kGreen, 0xFF0000FF, kGreen, 0xFF0000FF}, {}},
        {"cut in its colour table", cut,
         {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, kGreen, 0xFF0000FF, kGreen, 0xFF0000FF},
         {QStringLiteral("“%1”不能作为背景图案：文件不完整！\n原来的背景图案未改变。").arg(cut)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QFile before(target);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // The target's bytes before the command, to be compared with those after it. The file is
        // closed again first, because the command may have to replace it.
        const QByteArray old = before.readAll();
        before.close();
        answer = c.file;
        EXPECT_TRUE(dlg.executeCommand(Cmd::ChangeBackground));
        EXPECT_EQ(messages.texts(), c.messages);
        ASSERT_TRUE(dlg.Background().IsLoaded());
        const QImage &shown = dlg.Background().Image();
        QList<QRgb> pixels;
        // Row 0 of a QImage is the top one, although the file holds the bottom row first; the
        // lists of the cases are in the image's order.
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x)
                pixels << shown.pixel(x, y);
        }
        EXPECT_EQ(pixels, c.topThenBottom);
        QFile after(target);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        // The bytes are the same exactly when a message was expected. A picture that is taken
        // differs from the one before it, so an unchanged file would show up here.
        EXPECT_EQ(after.readAll() == old, !c.messages.isEmpty()) << "only a readable file replaces the picture";
        if (c.messages.isEmpty())
            SaveWindowPng(&dlg, QStringLiteral("CTqDlgBackground-") + QLatin1String(c.name));
    }
}

TEST_F(CTqDlgTest, FailedCopyShowsTheStopIcon)
{
    ScopedModalRunner runner;
    runner.Answer<CBmpFileDialog>([](CBmpFileDialog &box) {
        // The folder does not exist, so the copy fails whatever the program folder holds.
        box.selectFile(QStringLiteral("/nonexistent/x.bmp"));
        return int(QDialog::Accepted);
    });
    FieldsDlg dlg;
    dlg.executeCommand(Cmd::ChangeBackground);
    // Stops the test here unless there is one message, because first() needs a list that is not
    // empty.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests().first().icon, MsgIcon::Stop);
    EXPECT_EQ(messages.requests().first().buttons, MsgButtons::Ok);
}

TEST_F(CTqDlgTest, PictureIsTiledStretchedOrCentred)
{
    QTemporaryDir dir;
    const QString tile = dir.filePath(QStringLiteral("tile.bmp"));
    // 10 x 10 red with a green top-left pixel.
    ASSERT_TRUE(BmpBuilder(10, 10, 24).fill(0xFF0000).pixel(0, 0, 0x00FF00).save(tile));
    // A plain CTqDlg without controls, so that nothing covers the picture at the points looked at.
    CTqDlg dlg(kDialogId);
    // Chosen for easy sums with a picture of 10 x 10: four by three tiles, or each pixel stretched
    // to a block of 4 x 3.
    dlg.setFixedSize(40, 30);
    // The colour that must show around a centred picture, which does not fill the dialog.
    const QRgb window = dlg.palette().color(QPalette::Window).rgb();
    struct Case
    {
        int mode;
        QList<QPoint> green;
        QList<QPoint> red;
        QList<QPoint> plain;
    };
    // The green pixel marks where a copy begins. Tiled, it returns every 10 pixels. Stretched, it
    // covers x 0 to 3 and y 0 to 2, so (3, 2) is still green. Centred, the picture begins at (40 -
    // 10) / 2 = 15 and (30 - 10) / 2 = 10 and ends at (24, 19). The unknown mode 7 is painted as
    // tiles.
    const Case cases[] = {
        {CTqDlg::Tiled, {{0, 0}, {10, 0}, {30, 20}}, {{5, 5}, {39, 29}}, {}},
        {CTqDlg::Stretched, {{0, 0}, {3, 2}}, {{5, 5}, {39, 29}}, {}},
        {CTqDlg::Centred, {{15, 10}}, {{16, 11}, {24, 19}}, {{0, 0}, {14, 10}, {25, 20}}},
        {7, {{0, 0}, {20, 10}}, {{5, 5}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // The same dialog loads the picture again for each mode, so a later mode must leave
        // nothing of the earlier one.
        ASSERT_TRUE(dlg.LoadBackground(tile, c.mode));
        const QImage shot = dlg.grab().toImage();
        for (const QPoint &p : c.green)
            EXPECT_EQ(shot.pixel(p), kGreen) << p.x() << "," << p.y();
        for (const QPoint &p : c.red)
            EXPECT_EQ(shot.pixel(p), kRed) << p.x() << "," << p.y();
        for (const QPoint &p : c.plain)
            EXPECT_EQ(shot.pixel(p), window) << p.x() << "," << p.y();
    }
    EXPECT_FALSE(dlg.LoadBackground(dir.filePath(QStringLiteral("missing.bmp")), CTqDlg::Tiled));
}

TEST_F(CTqDlgTest, ControlsThatCannotBeSeeThroughTakeThePictureColour)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("blue.bmp"));
    // One colour throughout, so the colour the controls must take does not depend on which pixels
    // it is taken from.
    ASSERT_TRUE(BmpBuilder(8, 8, 24).fill(0x2040C0).save(file));
    FieldsDlg dlg;
    dlg.resize(300, 300);
    // Read before the picture is loaded, to show afterwards that a writable field has not changed.
    const QColor editBase = dlg.first->palette().color(QPalette::Base);
    ASSERT_TRUE(dlg.LoadBackground(file, CTqDlg::Tiled));

    const QColor picture(0x20, 0x40, 0xC0);
    EXPECT_EQ(dlg.readOnly->palette().color(QPalette::Base), picture);
    // A label paints no background of its own unless this flag is set; the palette colour checked
    // next would not show without it.
    EXPECT_TRUE(dlg.idLabel->autoFillBackground());
    EXPECT_EQ(dlg.idLabel->palette().color(QPalette::Window), picture);
    EXPECT_FALSE(dlg.plainLabel->autoFillBackground()) << "labels without an id show the picture";
    EXPECT_EQ(dlg.first->palette().color(QPalette::Base), editBase) << "writable fields keep their colour";

    const QString damaged = dir.filePath(QStringLiteral("damaged.bmp"));
    QFile bad(damaged);
    // The file has the two letters a bitmap begins with and then ends, so it exists and opens but
    // cannot be read as a picture.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly) && bad.write("BM") == 2);
    bad.close();
    // A failed LoadBackground() drops the picture shown before, unlike the command that changes
    // it, which keeps the old one. The controls must then give up the picture's colour as well.
    EXPECT_FALSE(dlg.LoadBackground(damaged, CTqDlg::Tiled));
    EXPECT_FALSE(dlg.Background().IsLoaded());
    EXPECT_NE(dlg.readOnly->palette().color(QPalette::Base), picture) << "without a picture the colours come back";
    EXPECT_FALSE(dlg.idLabel->autoFillBackground());
}

TEST_F(CTqDlgTest, ScreenshotOfADialogWithItsPicture)
{
    // A gradient that stays within one byte for each colour: red runs from 0x80 to 0x80 + 126 =
    // 0xFE, green from 0xA0 to 0xA0 + 47 = 0xCF, and blue is fixed at 0xE0.
    BmpBuilder picture(64, 48, 24);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x)
            picture.pixel(x, y, quint32((0x80 + x * 2) << 16 | (0xA0 + y) << 8 | 0xE0));
    }
    // Saved before the dialog is shown, because the picture is read when the dialog initialises.
    ASSERT_TRUE(picture.save(pictureFile(QStringLiteral("_Dlg700.bmp"))));
    FieldsDlg dlg;
    dlg.setWindowTitle(QStringLiteral("背景图案"));
    dlg.first->setText(QStringLiteral("电费"));
    dlg.setFixedSize(360, 260);
    dlg.show();
    ASSERT_TRUE(dlg.Background().IsLoaded());

    const QImage shot = dlg.grab().toImage();
    // The screenshot is left beside the test program, where it can be looked at after the run.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CTqDlgBackground.png"));
    ASSERT_TRUE(shot.save(path));
    EXPECT_NE(shot.pixel(2, 2), dlg.palette().color(QPalette::Window).rgb()) << "the picture is painted";
}

} // namespace
namespace {

// A window manager may leave no window active when a modal one closes just
// after another (a message box, then the dialog under it): the window each
// stood over is made active again, so that the next keys reach it.
TEST(ModalReturn, TheWindowUnderAClosedModalIsActiveAgain)
{
    // Declared before the dialog that later becomes its child. That child is then destroyed first,
    // so this parent does not try to delete an object on the stack.
    QDialog below;
    below.setWindowModality(Qt::ApplicationModal);
    below.show();
    below.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&below));
    // Closes the modal window on top as the window manager would leave it.
    const auto closeTopLosingTheFocus = [] {
        // The timer is set before the modal window opens and fires inside that window's own event
        // loop. It has to be called first for that reason: the modal call does not return until
        // the window is closed.
        QTimer::singleShot(0, [] {
            auto *top = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(top, nullptr);
            // Takes the active window away before the modal one closes, so that Qt has no active
            // window to go by when the loop ends.
            QApplication::setActiveWindow(nullptr);
            top->done(QDialog::Accepted);
        });
    };

    FieldsDlg over;
    // The window flags are passed on because setParent() with a parent alone clears them, and the
    // dialog would become a plain child inside the other window.
    over.setParent(&below, over.windowFlags());
    closeTopLosingTheFocus();
    over.DoModal();
    // The window may become active again a little later through the event loop, so the condition
    // is polled for up to 500 ms.
    EXPECT_TRUE(QTest::qWaitFor([&below] { return QApplication::activeWindow() == &below; }, 500)) << "after a dialog";

    QtMessageBoxService boxes;
    // The timer fires once, so it is set again for the message box.
    closeTopLosingTheFocus();
    boxes.show({QStringLiteral("成功！"), QStringLiteral("标题"), MsgButtons::Ok, MsgIcon::Information, 0});
    EXPECT_TRUE(QTest::qWaitFor([&below] { return QApplication::activeWindow() == &below; }, 500))
        << "after a message box";
}

} // namespace
