/*
 * Appends one action per button resource to a tool bar, or a separator where the command is 0,
 * leaving what the bar already holds.
 */
#include "ToolBarBuilder.h"

#include <QIcon>
#include <QToolBar>

void ToolBarBuilder::fill(QToolBar *bar, const QList<ToolButtonResource> &buttons, const Run &run)
{
    for (const ToolButtonResource &button : buttons) {
        if (button.command == 0) {
            bar->addSeparator();
            continue;
        }
        const int command = button.command;
        // `run` is copied into each connection, so the caller's may go.
        QAction *action = bar->addAction(button.text, bar, [run, command] { run(command); });
        if (!button.icon.isEmpty()) {
            const QIcon icon = QIcon::fromTheme(button.icon);
            if (!icon.isNull())
                action->setIcon(icon);
        }
        action->setToolTip(button.prompt);
        action->setStatusTip(button.prompt);
        action->setData(command);
    }
}
