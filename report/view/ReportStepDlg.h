// The base of the stepping report dialogs (calculation, audit): a choice
// to stop at a formula that cannot be evaluated, a step button
// "&N.下一个", a default button that reads "&B.开始" before the first
// cell, "&C.继续" after it and "&S.确认" when every region is done (then
// it closes the dialog), and "&X.取消". Subclasses place the buttons
// (ButtonRow) and run their job.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class QAbstractButton;
class QHBoxLayout;
class QPushButton;

class ReportStepDlg : public CTqDlg
{
    Q_OBJECT

public:
    // `stopOnError` is the subclass's choice button, which each click
    // toggles.
    ReportStepDlg(int dialogId, QAbstractButton *stopOnError, int stopId, int nextId, int startId,
                  QWidget *parent = nullptr);

    void OnStopOnError();
    virtual void OnNext() = 0;

protected:
    QAbstractButton *StopButton() const { return m_stopOnError; }
    // The default, step and cancel buttons, right-aligned.
    QHBoxLayout *ButtonRow();
    // Clears the stop choice.
    void ResetStopOnError();
    bool StopsOnError() const { return m_bStopOnError; }
    void UpdateStepButtons(bool done, bool atStart);

private:
    bool m_bStopOnError = false;
    QAbstractButton *m_stopOnError;
    QPushButton *m_next;
    QPushButton *m_start;
    QPushButton *m_cancel;
};
