// The summary script of a report as its image stores it, with the two
// options of the summary: the scale index (sums divided by 10 to its power,
// 0 to 6), the decimals of the sums (0 to 6) and whether the target is
// cleared first. The stored text is the script alone while the options are
// their defaults (0, 2, cleared), else three digits (scale, decimals, clear
// flag), the byte ESC and the script; an empty stored text stands for the
// default script, and the default script (letter case and surrounding
// blanks aside) is stored empty. A plain value.
#pragma once

#include <QString>

struct SummaryScriptSettings
{
    static constexpr int kMaxScale = 6;
    static constexpr int kMaxDecimals = 6;

    int scale = 0;
    int decimals = 2;
    bool clear = true;
    // Without the options' prefix.
    QString script;

    // Reads a stored text: three digits in front of the first ESC are the
    // options (each kept to its range); an ESC anywhere leaves the text
    // after it as the script.
    static SummaryScriptSettings FromStored(const QString &stored);
    // The script with the options' prefix unless they are the defaults.
    QString WithPrefix() const;
    // What the image keeps of a prefixed script: blanks, line breaks and
    // tabs trimmed from both ends, empty for the default script.
    static QString ToStored(const QString &withPrefix, const QString &defaultScript);
};
