// The small progress window of a paste in the hierarchical list dialog
// (IDD 801): a bar with the percentage done, drawn only when the work
// steps on. It sits centred over the main window, near its bottom, and
// has the size of its bar (WindowFit). GUI thread only.
#pragma once

#include "toolkit/desktop/ColorUtil.h"

#include <QDialog>

class QFrame;
class QPainter;

class CProgressDlg : public QDialog
{
    Q_OBJECT

public:
    enum ControlId { IdBar = 1000 };

    explicit CProgressDlg(QWidget *parent = nullptr);

    // Keeps the range (at least 1) and places the window; false when it
    // cannot be made.
    bool Create(int range, QWidget *parent);
    // Draws the bar at the position, then steps the position on, never
    // beyond the range.
    virtual void StepIt();
    virtual void DrawBar(QPainter &painter);
    // Back to the first position, shown at once.
    virtual void Show();
    virtual void Hide();

    int Position() const { return m_nPos; }
    int Range() const { return m_nRange; }
    // "%d％" of position * 100 / range.
    static QString PercentText(int position, int range);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFrame *m_bar;
    int m_nRange = 100;
    int m_nPos = 1;
    COLORREF m_barColor = TqRgb(0, 0, 128);
    // The position the bar shows; 0 before the first step.
    int m_nDrawnPos = 0;
};
