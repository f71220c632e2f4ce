// The box of a wait that the operator may stop: a framed window with the
// program's name in its title, what is waited for, the seconds so far and
// "取消". 取消, Esc and the close button stop the wait: IsStopped() answers
// true from then on, and the box stays until its owner takes it away. While
// it shows it is modal for the whole program, with the arrow cursor over it
// (the work under it has the wait cursor on), and it has the size its texts
// need. The lock wait (CLockWaitBox) and a wait box whose job can be
// stopped (CWaitBox::OfferStop) show it. GUI thread only.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QVBoxLayout;

class StopWaitDialog final : public QDialog
{
public:
    explicit StopWaitDialog(const QString &text);
    ~StopWaitDialog() override;

    // The seconds line, such as "已等待 3 秒".
    void SetSeconds(const QString &text);
    // A line of the job under what is waited for; none while empty.
    void SetDetail(const QString &text);
    // A bar of the job's steps; none while it counts none.
    void SetProgress(int done, int steps);

    bool IsStopped() const { return m_bStopped; }
    // Stops the wait; the box stays.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void ArrowCursor(bool on);

    QVBoxLayout *m_layout;
    QLabel *m_seconds = nullptr;
    QLabel *m_detail = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_bStopped = false;
    bool m_bArrow = false;
};
