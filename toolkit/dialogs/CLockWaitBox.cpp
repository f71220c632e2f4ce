#include "CLockWaitBox.h"

#include "WindowFit.h"

#include "core/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CLockWaitBox::CLockWaitBox(std::chrono::milliseconds delay) : m_delay(delay) {}

CLockWaitBox::~CLockWaitBox()
{
    over();
}

bool CLockWaitBox::waiting(std::chrono::milliseconds waited)
{
    if (m_stopped || waited >= kLongestWait)
        return false;
    if (waited < m_delay)
        return true;
    if (!m_box)
        Present();
    m_waited->setText(QStringLiteral("已等待 %1 秒").arg(waited.count() / 1000));
    // The box takes its input; the windows under it take none.
    QCoreApplication::processEvents();
    return !m_stopped;
}

void CLockWaitBox::over()
{
    m_stopped = false;
    if (!m_box)
        return;
    m_box.reset();
    m_waited = nullptr;
    QApplication::restoreOverrideCursor();
}

void CLockWaitBox::Present()
{
    m_box = std::make_unique<QDialog>();
    m_box->setWindowTitle(MessageBoxService::defaultCaption());
    m_box->setWindowModality(Qt::ApplicationModal);
    WindowFit::KeepFitted(m_box.get());
    auto *layout = new QVBoxLayout(m_box.get());
    layout->addWidget(new QLabel(QStringLiteral("数据库正被其他工作站使用，正在等待……"), m_box.get()));
    m_waited = new QLabel(m_box.get());
    layout->addWidget(m_waited);
    auto *buttons = new QDialogButtonBox(m_box.get());
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_box.get(), &QDialog::reject);
    // Esc and the box's close button stop the wait as "取消" does.
    QObject::connect(m_box.get(), &QDialog::rejected, m_box.get(), [this] { m_stopped = true; });
    // The operation under the box may have the wait cursor on; the button
    // takes the pointer.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_box->show();
}
