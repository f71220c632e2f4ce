#include "QtMessageBoxService.h"

#include "MessageLines.h"
#include "ModalReturn.h"
#include "TitleBar.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace {

QMessageBox::StandardButtons qtButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesAllNoAll:
        return QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(int answer)
{
    switch (answer) {
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    case IDYESALL:
        return QMessageBox::YesToAll;
    case IDNOALL:
        return QMessageBox::NoToAll;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDOK:
        return QMessageBox::Ok;
    default:
        return QMessageBox::NoButton;
    }
}

int answerOf(int qtAnswer)
{
    switch (qtAnswer) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::YesToAll:
        return IDYESALL;
    case QMessageBox::NoToAll:
        return IDNOALL;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

// A box is made as wide as its title needs: the box of a short message is
// narrower than the program's name, which the window manager would cut.
void makeRoomForTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = TitleBar::Width(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The narrowest width at which the label breaks none of the lines of its
// text itself, as its own layout finds it.
int NaturalWidth(QLabel &label)
{
    const bool wraps = label.wordWrap();
    label.setWordWrap(true);
    int narrow = 0;
    int wide = 100000;
    const int height = label.heightForWidth(wide);
    while (wide - narrow > 1) {
        const int middle = (narrow + wide) / 2;
        (label.heightForWidth(middle) > height ? narrow : wide) = middle;
    }
    label.setWordWrap(wraps);
    return wide;
}

// A box keeps the lines of its text whole: Qt makes a box at most half the
// screen wide (and 500 pixels) and breaks a longer line between any two
// Chinese characters, or at a slash of a path, for a Chinese reader in the
// middle of a word. The box grows to its widest line instead, as far as Qt
// lets a box grow before it breaks lines anywhere (the whole of a small
// screen, else 480 pixels less, at most 1000), less what the icon and the
// margins take; a line wider than that is broken where a reader would
// break it (MessageLines).
void keepLinesWhole(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QScreen *screen = box.screen();
    if (!label || !screen)
        return;
    constexpr int kIconAndMargins = 120;
    const int screenWidth = screen->availableGeometry().width();
    const int boxWidth = screenWidth <= 1024 ? screenWidth : qMin(screenWidth - 480, 1000);
    const int room = boxWidth - kIconAndMargins;
    // The label lays its text out as a document, which takes a little more
    // than the text's advance: a character more is left.
    const int lineRoom = room - label->fontMetrics().horizontalAdvance(QChar(0x4E2D));
    const QString lines = MessageLines::Break(box.text(), label->font(), lineRoom);
    if (lines != box.text())
        box.setText(lines);
    label->setMinimumWidth(qMin(NaturalWidth(*label), room));
}

// The window a box stands over: the active one, else the top modal dialog
// (while a wait box has just gone no window may be active yet). A box
// without a parent would leave no window active when it closes, and the
// keys pressed next would reach none.
QWidget *ownerWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return QApplication::activeModalWidget();
}

} // namespace

int QtMessageBoxService::show(const MessageRequest &request)
{
    QMessageBox box(qtIcon(request.icon), request.caption, request.text, qtButtons(request.buttons),
                    ownerWindow());
    if (request.defaultAnswer)
        box.setDefaultButton(qtButton(request.defaultAnswer));
    makeRoomForTitle(box);
    keepLinesWhole(box);
    const ModalReturn back(&box);
    return answerOf(box.exec());
}
