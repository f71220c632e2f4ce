/*
 * Draws the splash window by hand, without child widgets: the constructor fixes size and position,
 * and paintEvent fills the window, frames it and writes the name.
 */
#include "CSplashDlg.h"

#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr QSize kSize(360, 160);

} // namespace

CSplashDlg::CSplashDlg() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    SetControlId(this, Idd::Splash);
    resize(kSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void CSplashDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().windowText().color());
    // drawRect with a one-pixel pen reaches one pixel past the given width and height, so the 360
    // by 160 window is framed with 359 by 159.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setPointSize(18);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Vorlan"));
}
