#include "ProgramLocale.h"

#include <QtGlobal>

void ProgramLocale::install()
{
    // LC_ALL before the categories and LANG, LANGUAGE before the languages
    // a user may list there. Where the machine has the locale the C library
    // takes it too; it writes numbers as the C locale does.
    qputenv("LC_ALL", "zh_CN.UTF-8");
    qputenv("LANGUAGE", "zh_CN");
}
