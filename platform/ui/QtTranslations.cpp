#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool QtTranslations::install()
{
    // Lives to the end of the program, as the application keeps using it.
    static QTranslator *const translator = [] {
        auto *loaded = new QTranslator;
        if (loaded->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(loaded))
            return loaded;
        delete loaded;
        return static_cast<QTranslator *>(nullptr);
    }();
    return translator != nullptr;
}
