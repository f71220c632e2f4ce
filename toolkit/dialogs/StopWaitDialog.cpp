/*
 * Builds a column of texts with a cancel button, to which the detail line and the bar are added
 * when first needed. The owner feeds it through the setters and polls IsStopped(), since stopping
 * sets a flag and closes nothing. Showing and hiding put the arrow cursor on and off the
 * application's cursor stack.
 */
#include "StopWaitDialog.h"

#include "WindowFit.h"

#include "core/MessageBox.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

StopWaitDialog::StopWaitDialog(const QString &text) : m_layout(new QVBoxLayout(this))
{
    setWindowTitle(MessageBoxService::defaultCaption());
    setWindowModality(Qt::ApplicationModal);
    WindowFit::KeepFitted(this);
    m_layout->addWidget(new QLabel(text, this));
    m_seconds = new QLabel(this);
    m_layout->addWidget(m_seconds);
    auto *buttons = new QDialogButtonBox(this);
    SetControlId(buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole), DlgId::Cancel);
    m_layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &StopWaitDialog::reject);
}

StopWaitDialog::~StopWaitDialog()
{
    // A box destroyed while visible is hidden by the base class, when this class's hideEvent() can
    // no longer run; the arrow would stay on the cursor stack.
    ArrowCursor(false);
}

void StopWaitDialog::SetSeconds(const QString &text)
{
    m_seconds->setText(text);
}

void StopWaitDialog::SetDetail(const QString &text)
{
    if (!m_detail && text.isEmpty())
        return;
    if (!m_detail) {
        m_detail = new QLabel(this);
        m_layout->insertWidget(1, m_detail);
    }
    m_detail->setText(text);
    m_detail->setVisible(!text.isEmpty());
}

void StopWaitDialog::SetProgress(int done, int steps)
{
    if (!m_bar && steps <= 0)
        return;
    if (!m_bar) {
        m_bar = new QProgressBar(this);
        m_bar->setTextVisible(false);
        // Placed by the seconds line's index, which is right with or without a detail line.
        m_layout->insertWidget(m_layout->indexOf(m_seconds), m_bar);
    }
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, hence at least 1.
    m_bar->setRange(0, qMax(steps, 1));
    m_bar->setValue(qMin(done, steps));
    m_bar->setVisible(steps > 0);
}

void StopWaitDialog::reject()
{
    // QDialog::reject() is not called, as it would hide the box.
    m_bStopped = true;
}

void StopWaitDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ArrowCursor(true);
}

void StopWaitDialog::hideEvent(QHideEvent *event)
{
    ArrowCursor(false);
    QDialog::hideEvent(event);
}

void StopWaitDialog::ArrowCursor(bool on)
{
    // Pushes and pops must pair: a second restore would take away the wait cursor beneath.
    if (on == m_bArrow)
        return;
    m_bArrow = on;
    if (on)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    else
        QApplication::restoreOverrideCursor();
}
