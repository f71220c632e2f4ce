// The progress of a job that a dialog runs, shown in the dialog's own
// controls: a status text and a bar. A job that counts its steps fills the
// bar from empty to full; one that does not moves it on by a stride, round
// and round the range the dialog gave the bar, so that the operator sees
// the job is alive. Offers no way to stop a job.
//
// The dialog owns both controls; they outlive this object. GUI thread only.
#pragma once

#include "core/JobProgress.h"

class QLabel;
class QProgressBar;

class DialogProgress final : public JobProgress
{
public:
    DialogProgress(QLabel *text, QProgressBar *bar, int stride);

    void start(int steps) override;
    void setText(const QString &text) override;
    // Always true.
    bool step() override;

private:
    QLabel *m_text;
    QProgressBar *m_bar;
    int m_nStride;
    // The bar's range as the dialog gave it, for jobs that do not count.
    int m_nMinimum;
    int m_nMaximum;
    bool m_bCounting = false;
};
