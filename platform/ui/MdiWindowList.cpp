/*
 * Throws the popup's window items away and makes them anew whenever it is about to show. A marking
 * property on each item and on the separator tells them from the popup's other entries, which
 * stay. The connection belongs to the popup and does nothing once the MDI area has gone.
 */
#include "MdiWindowList.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

constexpr char kListMark[] = "tqWindowList";
// Windows numbered with a mnemonic.
constexpr int kNumbered = 9;

void RemoveList(QMenu *popup)
{
    for (QAction *action : popup->actions()) {
        if (action->property(kListMark).toBool()) {
            popup->removeAction(action);
            action->deleteLater();
        }
    }
}

QString ItemText(int number, const QString &title)
{
    // A lone & would turn into a mnemonic, so it is doubled: "R&D" gives "&3 R&&D" as third window
    // and "R&&D" as tenth.
    QString shown = title;
    shown.replace(u'&', QStringLiteral("&&"));
    return number <= kNumbered ? QStringLiteral("&%1 %2").arg(number).arg(shown) : shown;
}

void FillList(QMenu *popup, QMdiArea *area)
{
    RemoveList(popup);
    QMdiSubWindow *current = area->currentSubWindow();
    int number = 0;
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isHidden())
            continue;
        // Hidden windows take no number, and with no window shown not even the separator is added.
        if (number == 0)
            popup->addSeparator()->setProperty(kListMark, true);
        QAction *item = popup->addAction(ItemText(++number, window->windowTitle()));
        item->setProperty(kListMark, true);
        item->setCheckable(true);
        item->setChecked(window == current);
        // The window may close before the item is chosen; the pointer is then null.
        QPointer<QMdiSubWindow> chosen = window;
        QObject::connect(item, &QAction::triggered, area, [area, chosen] {
            if (!chosen)
                return;
            if (chosen->isMinimized())
                chosen->showNormal();
            area->setActiveSubWindow(chosen);
        });
    }
}

} // namespace

void MdiWindowList::attach(QMenu *popup, QMdiArea *area)
{
    QPointer<QMdiArea> guarded = area;
    QObject::connect(popup, &QMenu::aboutToShow, popup, [popup, guarded] {
        if (guarded)
            FillList(popup, guarded);
    });
}
