// An icon push button in the program's own look: the icon fills the button
// and moves one pixel right and down while the button is held down. A
// raised button shows a two-line 3-D frame, sunken while held down. A flat
// button (the default) shows no frame at rest, a raised frame while the
// mouse is over it and a sunken one while held down.
//
// Qt tracks the mouse: a button gets its leave event before the next one
// gets its enter event, so no two flat buttons show the hover frame at once.
// GUI thread only.
#pragma once

#include <QPushButton>

class CTqButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CTqButton(QWidget *parent = nullptr);

    // The icon and the size it is made for.
    virtual void SetIcon(const QIcon &icon, int cx, int cy);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void drawFrame(QPainter &painter, const QRect &rect) const;

    bool m_hovered = false;
};
