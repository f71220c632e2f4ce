// What an update rule says of one command: enabled, checked, and
// optionally a new text. Menus, tool bars and context menus ask the same
// rules through the command router.
#pragma once

#include <QString>

struct CommandState
{
    explicit CommandState(int commandId) : id(commandId) {}

    int id;
    bool enabled = true;
    bool checked = false;
    bool checkable = false;
    QString text; // empty: keep the item's own text

    void enable(bool on) { enabled = on; }
    void check(bool on)
    {
        checkable = true;
        checked = on;
    }
    void setText(const QString &newText) { text = newText; }
};
