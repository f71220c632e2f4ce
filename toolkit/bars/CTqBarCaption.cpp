/*
 * Draws and lays out the strip with one box layout whose direction is switched between horizontal
 * and vertical. The layout's final stretch has no widget; its rectangle is where paintEvent draws
 * the gripper, so the gripper follows the buttons without any arithmetic.
 */
#include "CTqBarCaption.h"

#include "CTqButton.h"
#include "res/CommandIds.h"
#include "ui/ControlIds.h"

#include <QBoxLayout>
#include <QPainter>
#include <qdrawutil.h>

namespace {

// Room for a 12 pixel button and the 3 pixel margin on either side: 3 + 12 + 3 = 18.
constexpr int kThickness = 18;
constexpr int kButtonSize = 12;
constexpr int kGripperGap = 4; // between the two lines of the gripper

} // namespace

CTqBarCaption::CTqBarCaption(QWidget *parent, bool withButtons)
    : QWidget(parent), m_layout(new QBoxLayout(QBoxLayout::RightToLeft, this))
{
    m_layout->setContentsMargins(3, 3, 3, 3);
    m_layout->setSpacing(2);
    if (withButtons) {
        m_hide = makeButton(Cmd::HideBar, QStringLiteral("Hide Docked Window"));
        m_minimize = makeButton(Cmd::MinimizeBar, QStringLiteral("Minimize Docked Window"));
        m_layout->addWidget(m_hide);
        m_layout->addWidget(m_minimize);
    }
    // Must stay the last item, because gripperRect takes the last one as the gripper's place.
    m_layout->addStretch(1);
}

CTqButton *CTqBarCaption::makeButton(int id, const QString &tip)
{
    auto *button = new CTqButton(this);
    SetControlId(button, id);
    button->setFlat(false);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setToolTip(tip);
    return button;
}

void CTqBarCaption::SetVertical(bool vertical)
{
    m_vertical = vertical;
    // The hide button was added first, so it lands at the right end in one direction and at the
    // top in the other.
    m_layout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft);
    update();
}

QSize CTqBarCaption::sizeHint() const
{
    return {kThickness, kThickness};
}

QRect CTqBarCaption::gripperRect() const
{
    QLayoutItem *stretch = m_layout->itemAt(m_layout->count() - 1);
    return stretch->geometry();
}

void CTqBarCaption::paintEvent(QPaintEvent *)
{
    const QRect area = gripperRect();
    if (area.isEmpty())
        return;
    QPainter painter(this);
    const QPoint centre = area.center();
    for (int offset : {-kGripperGap / 2, kGripperGap / 2}) {
        if (m_vertical) {
            const int x = centre.x() + offset;
            qDrawShadeLine(&painter, x, area.top(), x, area.bottom(), palette(), false, 1, 0);
        } else {
            const int y = centre.y() + offset;
            qDrawShadeLine(&painter, area.left(), y, area.right(), y, palette(), false, 1, 0);
        }
    }
}
