// The main frame's menu while document windows are open: the popups of a
// kind of document window take the place of the frame's own, which leave
// the menu bar and come back with Restore. The menu knows which
// kind it shows (an owner id): merging the same kind again changes
// nothing, another kind replaces it. The popup with the cascade command
// lists the open windows at its foot.
//
// GUI thread only.
#pragma once

#include "res/MenuResource.h"

#include <QList>

class MdiMainFrame;

class DocumentMenu
{
public:
    static void Merge(MdiMainFrame *main, const QList<MenuItemResource> &popups, int owner);
    static void Restore(MdiMainFrame *main);
    static bool IsMerged(const MdiMainFrame *main);
    // The owner of the merged popups; 0 when the frame shows its own.
    static int Owner(const MdiMainFrame *main);
};
