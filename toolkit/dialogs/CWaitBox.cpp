#include "CWaitBox.h"

#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace {

// The box of 187 x 46 dialog units.
constexpr int kWidth = 280;
constexpr int kHeight = 75;

class WaitPicture : public QWidget
{
public:
    WaitPicture() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        SetControlId(this, Idd::WaitBox);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(kWidth, kHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
        QFont big = font();
        big.setPointSize(big.pointSize() + 4);
        painter.setFont(big);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("请稍候..."));
    }
};

} // namespace

CWaitBox::CWaitBox() : m_window(new WaitPicture)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_window->move(screen->geometry().center() - m_window->rect().center());
    m_window->show();
    m_window->repaint();
}

CWaitBox::~CWaitBox()
{
    delete m_window;
    QApplication::restoreOverrideCursor();
}

void CWaitBox::Show()
{
    m_window->show();
    m_window->repaint();
}

void CWaitBox::Hide()
{
    m_window->hide();
}
