#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt 6 asks the file types of its file dialogs ("Folder", "Drive",
// "Unknown", ...) under a context that its catalogues do not have yet;
// they hold the same texts under the file dialog's.
class QtBaseTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        const QString text = QTranslator::translate(context, source, disambiguation, n);
        if (!text.isEmpty() || qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return text;
        return QTranslator::translate("QFileDialog", source, disambiguation, n);
    }
};

} // namespace

bool QtTranslations::install()
{
    // Lives to the end of the program, as the application keeps using it.
    static QTranslator *const translator = [] {
        auto *loaded = new QtBaseTranslator;
        if (loaded->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(loaded))
            return static_cast<QTranslator *>(loaded);
        delete loaded;
        return static_cast<QTranslator *>(nullptr);
    }();
    return translator != nullptr;
}
