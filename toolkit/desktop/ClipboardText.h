// Text on the system clipboard under a format of the caller's choice.
//
// A clipboard format is a MIME type: CF_TEXT for plain text, or a private
// type that a control uses for its own copy and paste. Texts under a
// private type are stored as UTF-8. Main (GUI) thread only; without a
// QGuiApplication the clipboard cannot be had and both calls fail.
#pragma once

#include <QString>

class QWidget;

inline const QString CF_TEXT = QStringLiteral("text/plain");

// Replaces the clipboard's contents by the text under `format`. `window` is
// the window asking (may be null).
bool CopyTextToClipboard(const QString &text, const QString &format, QWidget *window);

// Empties `out`, then reads the clipboard's text under `format` into it, up
// to a terminating zero if the data holds one. False when the clipboard
// holds nothing of that format.
bool PasteTextFromClipboard(QString &out, const QString &format, QWidget *window);
