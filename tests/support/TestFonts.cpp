/*
 * Selects the process's Chinese font by wrapping fontconfig's configuration in one that rejects
 * the Noto files, then checks which family Qt really picks. Choose() acts only through the
 * FONTCONFIG_FILE variable, so it must run before fontconfig loads its configuration;
 * WrongFamily() can tell the result only afterwards.
 */
#include "TestFonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryFile>

namespace {

const QString kWenQuanYi = QStringLiteral("WenQuanYi Micro Hei");
// Its name in a Chinese locale.
const QString kWenQuanYiChinese = QStringLiteral("文泉驿微米黑");
const QString kNoto = QStringLiteral("Noto Sans CJK");

} // namespace

bool TestFonts::Noto()
{
    return qgetenv("TQ_TEST_CJK_FONT") == "noto";
}

void TestFonts::Choose(QTemporaryFile &configuration)
{
    if (Noto())
        return;
    // The configuration fontconfig would read, with the files of Noto Sans
    // CJK and of its serif sibling rejected.
    const QByteArray machine = qgetenv("FONTCONFIG_FILE");
    // A bare "fonts.conf" is looked up by fontconfig in its own configuration folder.
    const QString included = machine.isEmpty() ? QStringLiteral("fonts.conf") : QFile::decodeName(machine);
    // The path is escaped because a character such as & would break the XML.
    const QString text = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                        "<fontconfig>\n"
                                        "  <include>%1</include>\n"
                                        "  <selectfont><rejectfont>\n"
                                        "    <glob>*/NotoSansCJK*</glob>\n"
                                        "    <glob>*/NotoSerifCJK*</glob>\n"
                                        "  </rejectfont></selectfont>\n"
                                        "</fontconfig>\n")
                             .arg(included.toHtmlEscaped());
    // The variable is set only once the text is flushed, since fontconfig opens the file by name.
    if (configuration.open() && configuration.write(text.toUtf8()) > 0 && configuration.flush())
        qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration.fileName()));
}

QString TestFonts::WrongFamily(const QFont &font)
{
    // As the locale names it.
    const QString family = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese).familyName();
    // Noto names carry a regional ending, as in "Noto Sans CJK SC", so the beginning is enough;
    // WenQuanYi must match one of its two names exactly.
    if (Noto() ? family.startsWith(kNoto) : family == kWenQuanYi || family == kWenQuanYiChinese)
        return QString();
    return QStringLiteral("Chinese is drawn in \"%1\", not in \"%2\" (scripts/setup.sh installs %3)")
        .arg(family, Noto() ? kNoto : kWenQuanYi,
             Noto() ? QStringLiteral("fonts-noto-cjk") : QStringLiteral("fonts-wqy-microhei"));
}
