/*
 * Fills a tool bar with three combo boxes and five groups of command buttons, and watches the
 * boxes' lists close. Each button keeps its command id as the action's data, from which the window
 * can find its rule, and passes the same id to the callback given to the constructor. What a
 * command does or what a box contains is not decided here.
 */
#include "CTqbbFormatBar.h"

#include "res/CommandIds.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

namespace {

// Both texts are UTF-8 and must be read with fromUtf8. The prompt serves as tool tip and as status
// tip.
struct Button
{
    int command;
    const char *text;
    const char *prompt;
};

// The buttons after the three boxes, in groups.
const Button kStyles[] = {{Cmd::Bold, "粗", "字体加粗"}, {Cmd::Italic, "斜", "斜体字"}, {Cmd::Underline, "线", "加下划线"}};
const Button kAligns[] = {{Cmd::AlignLeft, "左", "居左"}, {Cmd::AlignCentre, "中", "居中"},
                          {Cmd::AlignRight, "右", "居右"}, {Cmd::AlignSpread, "散", "分散居中"}};
const Button kAcross[] = {{Cmd::AlignAcrossLeft, "跨左", "跨栏居左"}, {Cmd::AlignAcrossCentre, "跨中", "跨栏居中"},
                          {Cmd::AlignAcrossRight, "跨右", "跨栏居右"},
                          {Cmd::AlignAcrossSpread, "跨散", "跨栏分散居中"}};
const Button kRows[] = {{Cmd::AlignRowsTop, "行上", "跨行靠上"}, {Cmd::AlignVertCentre, "垂中", "垂直居中"},
                        {Cmd::AlignRowsBottom, "行下", "跨行靠下"}, {Cmd::AlignRowsCentre, "行中", "跨行居中"}};
const Button kLines[] = {{Cmd::LinesFrameThickGridThin, "框粗网细", "框粗网细"},
                         {Cmd::LinesFrameThickNoGrid, "框粗网无", "框粗网无"},
                         {Cmd::LinesAllThin, "框网皆细", "框网皆细"}};

} // namespace

CTqbbFormatBar::CTqbbFormatBar(const std::function<void(int)> &run, QWidget *parent) : QToolBar(parent)
{
    SetControlId(this, Cmd::FormatBar);
    setWindowTitle(QStringLiteral("格式"));
    m_fontName = AddBox(IdFontName, 110, true);
    addSeparator();
    m_fontSize = AddBox(IdFontSize, 47, true);
    addSeparator();
    m_zoom = AddBox(IdZoom, 66, false);
    const auto addGroup = [&](const auto &buttons, bool checkable) {
        addSeparator();
        for (const Button &button : buttons) {
            QAction *action = addAction(QString::fromUtf8(button.text));
            action->setToolTip(QString::fromUtf8(button.prompt));
            action->setStatusTip(action->toolTip());
            action->setData(button.command);
            action->setCheckable(checkable);
            // The callback and the id are captured by value, because the connection outlives both
            // the constructor's parameter and the loop.
            const int command = button.command;
            connect(action, &QAction::triggered, this, [run, command] { run(command); });
        }
    };
    addGroup(kStyles, true);
    addGroup(kAligns, true);
    addGroup(kAcross, true);
    addGroup(kRows, true);
    // The presets start out not checkable, unlike the groups before them.
    addGroup(kLines, false);
    // The boxes keep a font of their own whatever the bar's style.
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    for (QComboBox *box : {m_fontName, m_fontSize, m_zoom})
        box->setFont(font);
    // A face typed into the box joins the list at its sorted place instead of at the end.
    m_fontName->setInsertPolicy(QComboBox::InsertAlphabetically);
}

// Makes a box of fixed pixel width and puts it on the bar; the order of the calls is the order on
// screen.
QComboBox *CTqbbFormatBar::AddBox(int id, int width, bool editable)
{
    auto *box = new QComboBox(this);
    SetControlId(box, id);
    box->setEditable(editable);
    box->setFixedWidth(width);
    box->setMaxVisibleItems(12);
    addWidget(box);
    // The list is a window of its own around the box's view; it hides
    // however it closes.
    box->view()->parentWidget()->installEventFilter(this);
    return box;
}

// The filter sits on the three list windows, so a Hide event means that one of them closed; the
// signal does not say which. The event is passed on and the list hides as usual.
bool CTqbbFormatBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide)
        Q_EMIT ListClosed();
    return QToolBar::eventFilter(watched, event);
}
