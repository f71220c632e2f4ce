// Qt's own texts in Chinese: the standard buttons of message boxes and
// button boxes ("确定", "取消", "是(&Y)", ...) and Qt's file, print, font and
// colour dialogs speak the program's language, whatever the machine's
// locale (the numbers, dates and sizes they format follow ProgramLocale).
// The translations come with Qt (Debian: qt6-translations-l10n); without
// them Qt's texts stay English. GUI thread only.
#pragma once

class QtTranslations
{
public:
    // Installs Qt's Chinese translations into the application once; false
    // when they are not on this machine.
    static bool install();
};
