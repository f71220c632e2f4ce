/*
 * Holds the buttons and the stop choice that stepping dialogs share. The constructor wires the
 * start button to OnOK, the step button to the subclass's OnNext and the choice button to
 * OnStopOnError. The subclass reports its progress through UpdateStepButtons.
 */
#include "ReportStepDlg.h"

#include "res/CommandIds.h"
#include "ui/ControlIds.h"

#include <QHBoxLayout>
#include <QPushButton>

ReportStepDlg::ReportStepDlg(int dialogId, QAbstractButton *stopOnError, int stopId, int nextId, int startId,
                             QWidget *parent)
    : CTqDlg(dialogId, parent), m_stopOnError(stopOnError),
      m_next(new QPushButton(QStringLiteral("&N.下一个"), this)),
      m_start(new QPushButton(QStringLiteral("&B.开始"), this)),
      m_cancel(new QPushButton(QStringLiteral("&X.取消"), this))
{
    // The subclass creates this button, but the dialog becomes its parent and deletes it.
    m_stopOnError->setParent(this);
    SetControlId(m_stopOnError, stopId);
    SetControlId(m_next, nextId);
    SetControlId(m_start, startId);
    SetControlId(m_cancel, DlgId::Cancel);
    m_bEnterMovesFocus = false;
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, &CTqDlg::OnOK);
    connect(m_next, &QPushButton::clicked, this, &ReportStepDlg::OnNext);
    connect(m_stopOnError, &QAbstractButton::clicked, this, &ReportStepDlg::OnStopOnError);
}

QHBoxLayout *ReportStepDlg::ButtonRow()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    return buttons;
}

void ReportStepDlg::ResetStopOnError()
{
    m_bStopOnError = false;
    m_stopOnError->setChecked(false);
}

// The flag is what StopsOnError returns, and the button is set to follow it. setChecked does not
// emit clicked, so the slot is not entered again.
void ReportStepDlg::OnStopOnError()
{
    m_bStopOnError = !m_bStopOnError;
    m_stopOnError->setChecked(m_bStopOnError);
}

// Only the caption of the start button changes: its click goes to OnOK in every state. When done
// is true, atStart has no effect.
void ReportStepDlg::UpdateStepButtons(bool done, bool atStart)
{
    if (done) {
        m_start->setText(QStringLiteral("&S.确认"));
        m_next->setEnabled(false);
    } else {
        m_next->setEnabled(true);
        m_start->setText(atStart ? QStringLiteral("&B.开始") : QStringLiteral("&C.继续"));
    }
}
