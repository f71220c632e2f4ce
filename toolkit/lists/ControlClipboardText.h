// The clipboard text with which lists and trees copy, cut and paste their
// keys or item paths: "复制" or "剪切", the identity of the source control
// and a line feed, then one line per key, each ended by a line feed.
//
// The text travels under the control's private clipboard format (a MIME
// type), so that plain text from elsewhere is never taken for keys. Reading
// a cut text empties the clipboard, so a cut is pasted once. GUI thread only.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

struct ControlClipboardText
{
    bool cut = false;
    QString identity;
    QStringList lines;

    // The private clipboard format of that number.
    static QString Format(int number);
    // True when the clipboard holds data of the format.
    static bool IsAvailable(const QString &format);

    QString ToText() const;
    // The parts of a text; none when it does not begin with "复制" or "剪切"
    // or its identity is shorter than two GBK bytes. A last piece without
    // its line feed is left out.
    static std::optional<ControlClipboardText> Parse(const QString &text);

    // Puts the text on the clipboard under the format.
    bool Put(const QString &format, QWidget *owner) const;
    // Reads and parses the clipboard's text of the format; after a cut text
    // the clipboard is emptied.
    static std::optional<ControlClipboardText> Take(const QString &format, QWidget *owner);
};
