// A drop-down list that tells a choice made in its opened list (a click or
// Enter there, the list closing up with it) from one made in the closed
// box with the arrow keys, a typed letter or the wheel: QComboBox sends
// activated() for both, and only the first ends the choosing.
#pragma once

#include <QComboBox>

class CCloseUpComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    // While activated() is sent: whether the opened list closed up with
    // the choice.
    bool IsClosingUp() const { return !m_bInClosedBox; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_bInClosedBox = false;
};
