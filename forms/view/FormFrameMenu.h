// The main frame's menu while form windows are open: the template's own
// popups completed with the form's file and edit popups (menu 307), the
// main frame's view popup, whose tool bar and status bar items then address
// the active form window's own bars, the window popup and the help popup.
// The main frame's own popups stay in the menu bar, hidden, and come back
// when the last form window has closed.
//
// The completed menu carries a mark, so completing it again (a second form
// window) changes nothing. GUI thread only.
#pragma once

class MdiMainFrame;

class FormFrameMenu
{
public:
    static void Merge(MdiMainFrame *main, int templateMenuId);
    static void Restore(MdiMainFrame *main);
    static bool IsMerged(const MdiMainFrame *main);
};
