// Tool bars as data: the buttons of a bar in order, each a command with
// the text it shows (the program has no button pictures), or a separator.
#pragma once

#include <QList>
#include <QString>

struct ToolButtonResource
{
    int command = 0; // 0: a separator
    QString text;
};

// The buttons of the tool bar of that number; null when there is none.
const QList<ToolButtonResource> *FindToolBarResource(int id);
