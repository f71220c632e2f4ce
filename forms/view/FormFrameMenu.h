// The menu of form windows: the template's own popups completed with the
// form's file and edit popups (menu 307), the main frame's view popup,
// whose tool bar and status bar items then address the active form
// window's own bars, the window popup and the help popup. A template whose
// menu is its module's settings menu adds no popup of its own: those
// commands work only while no document window is open. The main frame
// shows it while a form window is active.
//
// GUI thread only.
#pragma once

#include "res/MenuResource.h"

class FormFrameMenu
{
public:
    // The form's own menu resource: its file, edit and window popups.
    static constexpr int kFormMenuId = 307;

    // The completed popups for the template's menu resource.
    static QList<MenuItemResource> Popups(int templateMenuId);
};
