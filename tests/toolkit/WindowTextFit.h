// Whether a window shows its texts whole: every visible label, button,
// check box, radio button, group box title, tab, filled-in edit field and
// combo box of it is measured with the control's own font metrics against
// the room the control gives its text, and the window's title against the
// window's width (less what a title bar takes for the icon and buttons).
// A label that shows its mnemonic mark ("&K.口令") counts as cut too: it
// needs the field it names as its buddy. CutColumnTexts measures the
// texts of a list's column against the column's width. Both fail when the
// program draws Chinese in another font than the test process is to
// (TestFonts): the suites that call them run under each font.
// Also saves a picture of the window beside the test binary, to be looked
// at as a user would.
#pragma once

#include "TestFonts.h"
#include "ui/TitleBar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QTreeView>
#include <QWidget>

// The text as drawn: mnemonic marks taken out, "&&" standing for "&".
inline QString ShownText(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The width of the widest line of the text in the font metrics.
inline int WidestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

namespace WindowTextFitDetail {

inline QString Describe(const QWidget *widget, const QString &text, int needed, int room)
{
    return QStringLiteral("%1 \"%2\": needs %3, has %4")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text)
        .arg(needed)
        .arg(room);
}

inline void CheckLabel(const QLabel *label, QStringList &cut)
{
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return;
    QString text = label->text();
    if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    if (label->buddy())
        text = ShownText(text);
    else if (ShownText(text) != text && text.count(u'&') != 2 * text.count(QStringLiteral("&&")))
        cut << Describe(label, text, 0, 0) + QStringLiteral(" (shows its mnemonic mark: no buddy)");
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            cut << Describe(label, text, needed, label->height()) + QStringLiteral(" (height)");
        return;
    }
    const int needed = WidestLine(label->fontMetrics(), text);
    if (needed > room.width())
        cut << Describe(label, text, needed, room.width());
    const int lines = int(text.count(u'\n')) + 1;
    if (lines > 1 && lines * label->fontMetrics().height() > room.height())
        cut << Describe(label, text, lines * label->fontMetrics().height(), room.height()) + QStringLiteral(" (height)");
}

inline void CheckButton(QAbstractButton *button, QStringList &cut)
{
    if (button->text().isEmpty())
        return;
    const QString text = ShownText(button->text());
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int extra = 0;
    if (qobject_cast<QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton *>(button))
        return;
    if (!button->icon().isNull())
        extra = button->iconSize().width() + 4;
    const int room = button->style()->subElementRect(contents, &option, button).width();
    const int needed = WidestLine(button->fontMetrics(), text) + extra;
    if (needed > room)
        cut << Describe(button, text, needed, room);
}

inline void CheckGroupBox(QGroupBox *box, QStringList &cut)
{
    if (box->title().isEmpty())
        return;
    const QString text = ShownText(box->title());
    const int needed = box->fontMetrics().horizontalAdvance(text) + 2 * box->fontMetrics().averageCharWidth();
    if (needed > box->width())
        cut << Describe(box, text, needed, box->width());
}

inline void CheckLineEdit(QLineEdit *edit, QStringList &cut)
{
    if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps two pixels of its own on either side of the text.
    const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - margins.left()
                     - margins.right() - 4;
    const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
    if (needed > room)
        cut << Describe(edit, edit->text(), needed, room);
}

inline void CheckComboBox(QComboBox *combo, QStringList &cut)
{
    if (combo->currentText().isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = combo->currentText();
    const int room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
    if (needed > room)
        cut << Describe(combo, combo->currentText(), needed, room);
}

inline void CheckTabs(QTabBar *bar, QStringList &cut)
{
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = ShownText(bar->tabText(i));
        const int needed = bar->fontMetrics().horizontalAdvance(text);
        const int room = bar->tabRect(i).width();
        if (needed > room)
            cut << Describe(bar, text, needed, room);
    }
}

} // namespace WindowTextFitDetail

// Descriptions of the texts of the window that do not fit; empty when all
// fit. The window is laid out (shown) first.
inline QStringList CutTexts(QWidget *window)
{
    using namespace WindowTextFitDetail;
    if (!window->isVisible())
        window->show();
    QCoreApplication::processEvents();
    QStringList cut;
    if (const QString wrong = TestFonts::WrongFamily(QApplication::font()); !wrong.isEmpty())
        cut << wrong;
    if (window->isWindow() && !window->windowTitle().isEmpty()) {
        const int needed = TitleBar::Width(window->windowTitle());
        if (needed > window->width())
            cut << Describe(window, window->windowTitle(), needed, window->width()) + QStringLiteral(" (title)");
    }
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(window) || child->window() != window)
            continue;
        if (auto *label = qobject_cast<QLabel *>(child))
            CheckLabel(label, cut);
        else if (auto *button = qobject_cast<QAbstractButton *>(child))
            CheckButton(button, cut);
        else if (auto *box = qobject_cast<QGroupBox *>(child))
            CheckGroupBox(box, cut);
        else if (auto *edit = qobject_cast<QLineEdit *>(child); edit && !qobject_cast<QComboBox *>(edit->parent()))
            CheckLineEdit(edit, cut);
        else if (auto *combo = qobject_cast<QComboBox *>(child))
            CheckComboBox(combo, cut);
        else if (auto *tabs = qobject_cast<QTabBar *>(child))
            CheckTabs(tabs, cut);
    }
    return cut;
}

// The texts of one column of a list that its width cuts, each with the
// width it needs and has; empty when all fit. The item's own margins are
// those the style gives a focused item.
inline QStringList CutColumnTexts(const QAbstractItemView *view, int column)
{
    QStringList cut;
    if (const QString wrong = TestFonts::WrongFamily(QApplication::font()); !wrong.isEmpty())
        cut << wrong;
    const auto *tree = qobject_cast<const QTreeView *>(view);
    if (!tree || !view->model())
        return cut;
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int room = tree->columnWidth(column) - margins;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QString text = view->model()->index(row, column).data().toString();
        const int needed = view->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            cut << QStringLiteral("row %1 \"%2\": needs %3, has %4").arg(row).arg(text).arg(needed).arg(room);
    }
    return cut;
}

// Saves the window as "<name>.png" beside the test binary, "<name>-noto.png"
// when the process draws Chinese in Noto Sans CJK; its path.
inline QString SaveWindowPng(QWidget *window, const QString &name)
{
    const QString file = name + (TestFonts::Noto() ? QStringLiteral("-noto.png") : QStringLiteral(".png"));
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(file);
    window->grab().save(path);
    return path;
}
