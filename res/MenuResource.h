// Menus as data: a menu resource is a list of popups, each a list of items
// (a command with its text, a separator, or a nested popup). Texts keep
// their "&" mnemonics and "\t" accelerator hints.
#pragma once

#include <QList>
#include <QString>

struct MenuItemResource
{
    int command = 0; // 0 with an empty popup list: a separator
    QString text;
    QList<MenuItemResource> popup;

    bool isSeparator() const { return command == 0 && popup.isEmpty() && text.isEmpty(); }
    bool isPopup() const { return !popup.isEmpty(); }
};

struct MenuResource
{
    int id = 0;
    QList<MenuItemResource> popups; // each a popup item with its text
};

// The menu resource of that number; null when there is none.
const MenuResource *FindMenuResource(int id);
