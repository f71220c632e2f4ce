/*
 * Turns the repeated calls of one database wait into a box: waiting() answers true silently up to
 * the delay, then creates the box and refreshes it, and false ends the wait, while over() drops
 * the box for the next one.
 */
#include "CLockWaitBox.h"

#include <QCoreApplication>

CLockWaitBox::CLockWaitBox(std::chrono::milliseconds delay) : m_delay(delay) {}

CLockWaitBox::~CLockWaitBox()
{
    over();
}

bool CLockWaitBox::waiting(std::chrono::milliseconds waited)
{
    if ((m_box && m_box->IsStopped()) || waited >= kLongestWait)
        return false;
    if (waited < m_delay)
        return true;
    if (!m_box)
        Present();
    m_box->SetSeconds(QStringLiteral("已等待 %1 秒").arg(waited.count() / 1000));
    // The box takes its input; the windows under it take none.
    QCoreApplication::processEvents();
    return !m_box->IsStopped();
}

void CLockWaitBox::over()
{
    m_box.reset();
}

void CLockWaitBox::Present()
{
    m_box = std::make_unique<StopWaitDialog>(QStringLiteral("数据库正被其他工作站使用，正在等待……"));
    m_box->show();
}
