// A message as the running program shows it: in its own box
// (QtMessageBoxService, Qt's texts in Chinese), whose picture is saved beside the test binary and
// whose texts are measured (CutTexts), in the font the test process draws
// Chinese in. Whether the box broke a line of the text itself tells a line
// too long for it: Qt breaks it between any two Chinese characters.
#pragma once

#include "WindowTextFit.h"
#include "ui/QtMessageBoxService.h"
#include "ui/QtTranslations.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

struct MessageBoxPicture
{
    QStringList cut;
    // The box broke the text's lines where it saw fit.
    bool wrapped = false;
    // The lines of the text as the box shows them.
    QStringList lines;
};

// Whether the box broke a line of its text itself: a label that wraps is
// higher at its width than at any width.
inline bool BoxBrokeLines(const QMessageBox *box)
{
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    return label && label->wordWrap() && label->heightForWidth(label->width()) > label->heightForWidth(100000);
}

// Shows the text in an information box, saves its picture as "<name>.png"
// and closes it.
inline MessageBoxPicture ShowMessageBoxPicture(const QString &text, const QString &name)
{
    // Its buttons in Chinese, as in the program.
    QtTranslations::install();
    MessageBoxPicture seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        look.stop();
        seen.cut = CutTexts(box);
        seen.wrapped = BoxBrokeLines(box);
        seen.lines = box->text().split(u'\n');
        SaveWindowPng(box, name);
        box->button(QMessageBox::Ok)->click();
    });
    look.start(20);
    QtMessageBoxService boxes;
    boxes.show({text, MessageBoxService::defaultCaption(), MsgButtons::Ok, MsgIcon::Information, 0});
    return seen;
}
