// Tool bars as data: the buttons of a bar in order, each a command with the
// short text it shows, the prompt that names it in full (its tool tip and
// status-bar text) and the freedesktop name of its icon ("" for a command
// that no icon theme pictures: the button shows its text), or a separator.
#pragma once

#include <QList>
#include <QString>

struct ToolButtonResource
{
    int command = 0; // 0: a separator
    QString text;
    QString prompt;
    QString icon;
};

// The buttons of the tool bar of that number; null when there is none.
const QList<ToolButtonResource> *FindToolBarResource(int id);
