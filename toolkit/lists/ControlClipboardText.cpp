/*
 * Turns a control's identity and lines into clipboard text and back. ToText() and Parse() mirror
 * each other, so a change to the layout has to be made in both; Put() and Take() move that text
 * under a private format.
 */
#include "ControlClipboardText.h"

#include "text/Gbk.h"
#include "toolkit/desktop/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString kCopyHead = QStringLiteral("复制");
const QString kCutHead = QStringLiteral("剪切");

} // namespace

QString ControlClipboardText::Format(int number)
{
    return QStringLiteral("application/x-tq-clipboard-%1").arg(number);
}

bool ControlClipboardText::IsAvailable(const QString &format)
{
    if (!qGuiApp)
        return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(format);
}

QString ControlClipboardText::ToText() const
{
    QString text = (cut ? kCutHead : kCopyHead) + identity + u'\n';
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

std::optional<ControlClipboardText> ControlClipboardText::Parse(const QString &text)
{
    ControlClipboardText parsed;
    if (text.startsWith(kCutHead))
        parsed.cut = true;
    else if (!text.startsWith(kCopyHead))
        return std::nullopt;
    // Both heads are two characters long, so one length cuts off either.
    const QString rest = text.mid(kCopyHead.size());
    const qsizetype end = rest.indexOf(u'\n');
    if (end < 0 || Gbk::byteWidth(rest.left(end)) < 2)
        return std::nullopt;
    parsed.identity = rest.left(end);
    // Lines a and b, each ended by a line feed, split into a, b and an empty piece, which is then
    // dropped.
    QStringList pieces = rest.mid(end + 1).split(u'\n');
    pieces.removeLast(); // after the last line feed: empty, or a piece without its end
    parsed.lines = pieces;
    return parsed;
}

bool ControlClipboardText::Put(const QString &format, QWidget *owner) const
{
    return CopyTextToClipboard(ToText(), format, owner);
}

std::optional<ControlClipboardText> ControlClipboardText::Take(const QString &format, QWidget *owner)
{
    QString text;
    if (!PasteTextFromClipboard(text, format, owner))
        return std::nullopt;
    std::optional<ControlClipboardText> parsed = Parse(text);
    // Text that does not parse stays on the clipboard; only a recognised cut empties it.
    if (parsed && parsed->cut)
        QGuiApplication::clipboard()->clear();
    return parsed;
}
