/*
 * Draws a picture behind a dialog and derives matching solid colours for some of its controls.
 * Paint() does the drawing for whatever painter it is given. ApplyControlColors() calls it on an
 * off-screen canvas of the dialog's size and samples that canvas under each control, so the
 * colours depend on the dialog's size, the mode and the controls' state at the time of the call.
 */
#include "CTqDlgBackground.h"

#include "CDibImage.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "ui/ControlIds.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Marks the widgets coloured here, so that restoring leaves the palettes of all others alone.
const char *const kColouredProperty = "tqPictureColoured";

// The line edit within a spin box or combo box is part of that control and keeps its colours; only
// the direct parent is looked at.
bool isInsideCompoundControl(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent);
}

// Controls that take a solid colour instead of showing the picture.
bool needsSolidColour(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return (edit->isReadOnly() || !edit->isEnabled()) && !isInsideCompoundControl(edit);
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return edit->isReadOnly() || !edit->isEnabled();
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->isReadOnly() || !edit->isEnabled();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return ControlId(label) != 0 || label->frameShape() != QFrame::NoFrame
               || (label->alignment() & Qt::AlignRight);
    return false;
}

void setSolidColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    // Edits fill their field with Base and labels theirs with Window, so both roles get the
    // colour. The rest of the palette, such as the text colour, is kept.
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->setProperty(kColouredProperty, true);
}

void restoreOwnColours(QWidget *widget)
{
    if (!widget->property(kColouredProperty).toBool())
        return;
    // A default palette sets no role of its own, so the widget inherits its colours again.
    widget->setPalette(QPalette());
    widget->setAutoFillBackground(false);
    widget->setProperty(kColouredProperty, false);
}

} // namespace

void CTqDlgBackground::Paint(QPainter &painter, const CDibImage &picture, int mode, const QRect &client)
{
    const int width = picture.Width();
    const int height = picture.Height();
    // A width or height of zero would also keep the tiling loops below from ever advancing.
    if (!picture.IsLoaded() || width <= 0 || height <= 0)
        return;
    if (mode == CTqDlg::Stretched) {
        picture.DrawStretched(&painter, client.left(), client.top(), client.width(), client.height());
    } else if (mode == CTqDlg::Centred) {
        // A picture larger than the client area starts outside it: 140 wide in 100 gives an offset
        // of -20, which cuts both sides equally.
        picture.Draw(&painter, client.left() + (client.width() - width) / 2,
                     client.top() + (client.height() - height) / 2);
    } else {
        for (int y = client.top(); y < client.top() + client.height(); y += height) {
            for (int x = client.left(); x < client.left() + client.width(); x += width)
                picture.Draw(&painter, x, y);
        }
    }
}

void CTqDlgBackground::ApplyControlColors(QWidget *dialog, const CDibImage &picture, int mode)
{
    QImage canvas;
    if (picture.IsLoaded() && !dialog->size().isEmpty()) {
        canvas = QImage(dialog->size(), QImage::Format_RGB32);
        canvas.fill(dialog->palette().color(QPalette::Window));
        // The painter ends with this block, before the canvas is sampled below.
        QPainter painter(&canvas);
        Paint(painter, picture, mode, canvas.rect());
    }
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        // Controls that no longer qualify, such as an edit that was enabled since, get their own
        // colours back on the next call.
        if (!needsSolidColour(child) || canvas.isNull()) {
            restoreOwnColours(child);
        } else {
            const QPoint corner = child->mapTo(dialog, QPoint(1, 1));
            // A control whose corner lies outside the canvas has no pixel to sample and stays as
            // it is.
            if (canvas.rect().contains(corner))
                setSolidColour(child, canvas.pixelColor(corner));
        }
    }
}
