// The Chinese font a test process draws in. The set-up gives every machine
// WenQuanYi Micro Hei; many also carry Noto Sans CJK, which fontconfig then
// prefers for Chinese. A window must show its texts whole in either.
//
// TQ_TEST_CJK_FONT chooses for the process: "noto" keeps the machine's font
// configuration, which must draw Chinese in Noto Sans CJK; anything else
// (or nothing) takes that configuration with Noto Sans CJK rejected, as on
// a machine with WenQuanYi alone. CTest runs every test with WenQuanYi and
// the suites that measure texts once more with Noto Sans CJK
// (cmake/ListTestShards.cmake).
#pragma once

#include <QString>

class QFont;
class QTemporaryFile;

class TestFonts
{
public:
    // Points fontconfig at the configuration of the chosen font, written
    // into `configuration`, which must live as long as the process; before
    // the application object.
    static void Choose(QTemporaryFile &configuration);
    // Whether the process is to draw Chinese in Noto Sans CJK.
    static bool Noto();
    // Empty when the font draws Chinese in the family of the process's
    // choice; else what it draws in instead, and what to install.
    static QString WrongFamily(const QFont &font);
};
