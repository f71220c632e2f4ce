/*
 * Carries a job's calls into the dialog's label and bar, and repaints them at once, so that
 * progress shows while the job keeps the event loop from running. start() chooses between counting
 * and striding for the step() calls that follow.
 */
#include "DialogProgress.h"

#include <QLabel>
#include <QProgressBar>

DialogProgress::DialogProgress(QLabel *text, QProgressBar *bar, int stride)
    : m_text(text), m_bar(bar), m_nStride(stride), m_nMinimum(bar->minimum()), m_nMaximum(bar->maximum())
{
}

void DialogProgress::start(int steps)
{
    m_bCounting = steps > 0;
    if (m_bCounting)
        m_bar->setRange(0, steps);
    else
        m_bar->setRange(m_nMinimum, m_nMaximum);
    m_bar->setValue(m_bar->minimum());
    m_bar->repaint();
}

void DialogProgress::setText(const QString &text)
{
    m_text->setText(text);
    m_text->repaint();
}

bool DialogProgress::step()
{
    const int next = m_bar->value() + (m_bCounting ? 1 : m_nStride);
    // With a range of 0 to 100 and a stride of 30 the bar goes 0, 30, 60, 90, then back to 0; a
    // counting bar stays full on surplus steps.
    if (next <= m_bar->maximum())
        m_bar->setValue(next);
    else if (!m_bCounting)
        m_bar->setValue(m_bar->minimum());
    m_bar->repaint();
    return true;
}
