/*
 * Writes and reads clipboard text, using Qt's text calls for CF_TEXT and raw UTF-8 bytes for other
 * formats.
 */
#include "ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard *systemClipboard()
{
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

// Qt's clipboard needs no owner window: `window` only names the caller.
bool CopyTextToClipboard(const QString &text, const QString &format, QWidget *window)
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return false;
    auto *data = new QMimeData;
    if (format == CF_TEXT)
        data->setText(text);
    else
        data->setData(format, text.toUtf8());
    // The clipboard takes ownership of the data object, so it is not deleted here.
    clipboard->setMimeData(data);
    return true;
}

bool PasteTextFromClipboard(QString &out, const QString &format, QWidget *window)
{
    out.clear();
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return false;
    const QMimeData *data = clipboard->mimeData();
    if (!data || !data->hasFormat(format))
        return false;
    const QString text = format == CF_TEXT ? data->text() : QString::fromUtf8(data->data(format));
    // A text such as "ab", a zero and "cd" comes back as "ab"; without a zero the whole text is
    // returned.
    const qsizetype end = text.indexOf(QChar(0));
    out = end < 0 ? text : text.left(end);
    return true;
}
