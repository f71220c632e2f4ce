// The caption strip of a docked CTqBar: a gripper and, when the bar has
// them, the hide button (43020) and the minimise button (43021), 12 x 12
// pixels each.
//
// Across the top of a bar docked left or right the buttons sit at the right
// end, the minimise button left of the hide button; down the left edge of a
// bar docked at the top or bottom the hide button comes first and the
// minimise button below it. The gripper fills the rest. The strip takes no
// mouse presses, so they reach the bar: dragging the strip moves the bar,
// a double click floats it. GUI thread only.
#pragma once

#include <QWidget>

class CTqButton;
class QBoxLayout;

class CTqBarCaption : public QWidget
{
    Q_OBJECT

public:
    CTqBarCaption(QWidget *parent, bool withButtons);

    // Lays the strip down the left edge (true) or across the top (false).
    void SetVertical(bool vertical);

    // Null when the strip has no buttons.
    CTqButton *HideButton() const { return m_hide; }
    CTqButton *MinimizeButton() const { return m_minimize; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CTqButton *makeButton(int id, const QString &tip);
    QRect gripperRect() const;

    QBoxLayout *m_layout;
    CTqButton *m_hide = nullptr;
    CTqButton *m_minimize = nullptr;
    bool m_vertical = false;
};
