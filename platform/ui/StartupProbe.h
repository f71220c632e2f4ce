// A measuring aid for the start-up benchmark (bench/startup.sh): when the
// environment variable TQ_EXIT_AT_FIRST_DIALOG is set, the program ends as
// soon as its first dialog has been painted, so that a script can time the
// way from the start of the process to the first dialog. Without the
// variable it does nothing. GUI thread only.
#pragma once

class StartupProbe
{
public:
    // Watches the application for the first painted dialog when the
    // variable is set; call once, after the QApplication is made.
    static void installIfRequested();
};
