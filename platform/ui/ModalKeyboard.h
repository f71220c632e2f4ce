// The keys typed while a modal window opens go to it. Until the windowing
// system has given the new window the keyboard, what is typed still
// reaches the window under it: the text of an input method goes to that
// window's field with the focus, and so do keys a program or a test hands
// to the widget the application names as focused. A report or a list
// under a dialog would take them as typed into it. While a modal window
// stands, every key and input-method text that comes to a window it
// blocks goes instead to the modal window's field with the focus, or to
// its first field that takes the focus, which then has it. Keys that the
// windowing system sends to a blocked window Qt itself drops before any
// widget sees them. Installed once by the application. GUI thread only.
#pragma once

class ModalKeyboard
{
public:
    static void install();
};
