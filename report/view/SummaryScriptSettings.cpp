/*
 * Converts the summary script and its options between the stored text and separate fields.
 */
#include "SummaryScriptSettings.h"

#include "util/TextUtil.h"

namespace {

constexpr QChar kEscape(27);
const QString kBlanks = QStringLiteral(" \r\n\t");

} // namespace

SummaryScriptSettings SummaryScriptSettings::FromStored(const QString &stored)
{
    SummaryScriptSettings settings;
    const qsizetype escape = stored.indexOf(kEscape);
    if (escape == 3) {
        // Each digit is kept to its range, so '9' as the scale gives 6. "131", ESC and a script
        // mean scale 1, 3 decimals and clearing.
        const auto digit = [&stored](int at, int highest) { return qBound(0, stored.at(at).unicode() - '0', highest); };
        settings.scale = digit(0, kMaxScale);
        settings.decimals = digit(1, kMaxDecimals);
        settings.clear = digit(2, 1) != 0;
    }
    settings.script = escape >= 0 ? stored.mid(escape + 1) : stored;
    return settings;
}

QString SummaryScriptSettings::WithPrefix() const
{
    if (scale == 0 && decimals == 2 && clear)
        return script;
    return QStringLiteral("%1%2%3").arg(scale).arg(decimals).arg(clear ? 1 : 0) + kEscape + script;
}

QString SummaryScriptSettings::ToStored(const QString &withPrefix, const QString &defaultScript)
{
    // The comparison includes any prefix, so the default script with other options is stored in
    // full and the options are not lost.
    const QString trimmed = TrimChars(withPrefix, kBlanks);
    if (trimmed.compare(TrimChars(defaultScript, kBlanks), Qt::CaseInsensitive) == 0)
        return QString();
    return trimmed;
}
