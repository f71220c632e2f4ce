// The program's locale: Chinese (China) whatever the machine's, so that
// what Qt formats itself (the sizes, dates and file types of its file
// dialogs among them) reads Chinese as the program's own texts do. Qt
// reads the machine's locale once, from the environment, so install() runs
// before the application object is made. Main thread only.
#pragma once

class ProgramLocale
{
public:
    static void install();
};
