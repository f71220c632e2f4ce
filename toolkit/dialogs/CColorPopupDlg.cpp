/*
 * Shows a fixed palette as a small popup and lets one press pick a colour. SwatchRect is the
 * single source of the layout: paintEvent draws from it and SwatchAt tests the mouse against it,
 * so picture and hit areas stay together. An index from 0 to 15 links Colors, ColorNames, the
 * rectangles and m_nHighlight. Moving the mouse shifts the highlight, and a left press on a swatch
 * stores the result and ends the modal run that DoModal starts after Place.
 */
#include "CColorPopupDlg.h"

#include "toolkit/ModalRunner.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kRows = 8;
constexpr QSize kClientSize(180, 190);
constexpr int kButtonHeight = 24;

} // namespace

const std::array<COLORREF, CColorPopupDlg::kColorCount> &CColorPopupDlg::Colors()
{
    // The order is shared with ColorNames: entry i here is captioned with name i, and entries 8 to
    // 15 form the right column, so both lists must change together.
    static const std::array<COLORREF, kColorCount> colors = {
        TqRgb(0, 0, 0),     TqRgb(255, 255, 255), TqRgb(128, 128, 128), TqRgb(192, 192, 192),
        TqRgb(128, 0, 0),   TqRgb(255, 0, 0),     TqRgb(128, 128, 0),   TqRgb(255, 255, 0),
        TqRgb(0, 128, 0),   TqRgb(0, 255, 0),     TqRgb(0, 128, 128),   TqRgb(0, 255, 255),
        TqRgb(0, 0, 128),   TqRgb(0, 0, 255),     TqRgb(128, 0, 128),   TqRgb(255, 0, 255)};
    return colors;
}

const QStringList &CColorPopupDlg::ColorNames()
{
    static const QStringList names = {
        QStringLiteral("黑色"), QStringLiteral("白色"), QStringLiteral("深灰"), QStringLiteral("灰色"),
        QStringLiteral("深红"), QStringLiteral("红色"), QStringLiteral("深黄"), QStringLiteral("黄色"),
        QStringLiteral("绿色"), QStringLiteral("鲜绿"), QStringLiteral("青色"), QStringLiteral("蓝绿"),
        QStringLiteral("深蓝"), QStringLiteral("蓝色"), QStringLiteral("紫色"), QStringLiteral("粉红")};
    return names;
}

CColorPopupDlg::CColorPopupDlg(COLORREF current, int x, int y, int controlHeight, QWidget *parent)
    : QDialog(parent, Qt::Popup), m_x(x), m_y(y), m_nControlHeight(controlHeight), m_result(current)
{
    const auto &colors = Colors();
    for (int i = 0; i < kColorCount; ++i) {
        if (colors[i] == current) {
            m_nHighlight = i;
            break;
        }
    }
    // Without tracking, Qt reports moves only while a button is held, and the highlight would not
    // follow the pointer.
    setMouseTracking(true);
    BuildControls();
}

void CColorPopupDlg::BuildControls()
{
    setFixedSize(kClientSize);
    QFont small = font();
    small.setFamilies({QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    small.setPointSize(8);
    setFont(small);
    const int half = kClientSize.width() / 2;
    auto *keep = new QPushButton(QStringLiteral("保持原状"), this);
    SetControlId(keep, IdKeep);
    keep->setGeometry(4, 4, half - 6, kButtonHeight);
    connect(keep, &QPushButton::clicked, this, &CColorPopupDlg::OnKeep);
    auto *cancel = new QPushButton(QStringLiteral("取消选择"), this);
    SetControlId(cancel, DlgId::Cancel);
    cancel->setGeometry(half + 2, 4, half - 6, kButtonHeight);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_frame = new QFrame(this);
    m_frame->setFrameShape(QFrame::Box);
    SetControlId(m_frame, IdSwatches);
    m_frame->setGeometry(4, kButtonHeight + 8, kClientSize.width() - 8, kClientSize.height() - kButtonHeight - 12);
    // The frame covers the swatch area; letting mouse events through brings them to the dialog's
    // own handlers, in dialog coordinates.
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
}

int CColorPopupDlg::DoModal()
{
    Place();
    return ModalRunner::current()->Run(*this);
}

void CColorPopupDlg::Place()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    int y = m_y;
    // m_y is the lower edge of the control, so the popup must clear the control's height plus a
    // quarter. With y 1000, popup height 190, control height 24 and a screen of 1080, 1190 is too
    // low and y becomes 1000 - 190 - 30 = 780.
    if (y + height() > screenHeight)
        y = y - height() - 5 * m_nControlHeight / 4;
    move(m_x, y);
}

QRect CColorPopupDlg::SwatchRect(int index) const
{
    // The frame (4, 32, 172 x 154) shrinks to an area at (6, 36) of 168 x 146, giving rows of 18
    // and quarters of 42. Index 9 is row 1 of the right column: left 93, right 133, top 56, and
    // after the one-pixel inset (94, 57) with size 38 x 16. The second and fourth quarters are
    // left for the captions.
    const QRect area = m_frame->geometry().adjusted(2, 4, -2, -4);
    const int rowHeight = area.height() / kRows;
    const int quarter = area.width() / 4;
    const int row = index % kRows;
    const int top = area.top() + 2 + row * rowHeight;
    const int left = index < kRows ? area.left() + 4 : area.left() + 2 * quarter + 3;
    const int right = index < kRows ? area.left() + quarter + 3 : area.left() + 3 * quarter + 1;
    return QRect(left, top, right - left, rowHeight).adjusted(1, 1, -1, -1);
}

int CColorPopupDlg::SwatchAt(const QPoint &point) const
{
    for (int i = 0; i < kColorCount; ++i) {
        if (SwatchRect(i).contains(point))
            return i;
    }
    return -1;
}

void CColorPopupDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    const QColor inactive = palette().color(QPalette::Inactive, QPalette::Window).darker(120);
    // The gap between the columns less 8 pixels: 94 - 49 - 8 = 37. Captions start 6 pixels after a
    // swatch, so they end before the border of the next column.
    const int captionWidth = SwatchRect(kRows).left() - SwatchRect(0).right() - 8;
    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < kColorCount; ++i) {
        const QRect swatch = SwatchRect(i);
        painter.fillRect(swatch.adjusted(-2, -2, 2, 2), i == m_nHighlight ? QColor(Qt::black) : inactive);
        painter.fillRect(swatch, ToQColor(Colors()[i]));
        const QRect caption(swatch.right() + 6, swatch.top() - 2, captionWidth, swatch.height() + 4);
        painter.drawText(caption, Qt::AlignVCenter, ColorNames()[i]);
    }
}

void CColorPopupDlg::mouseMoveEvent(QMouseEvent *event)
{
    // Over a caption or a gap the answer is -1 and the last highlight stays.
    const int swatch = SwatchAt(event->position().toPoint());
    if (swatch >= 0 && swatch != m_nHighlight) {
        m_nHighlight = swatch;
        update();
    }
    QDialog::mouseMoveEvent(event);
}

void CColorPopupDlg::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    // Other buttons count as a miss, so they choose nothing and leave the popup running.
    const int swatch = event->button() == Qt::LeftButton ? SwatchAt(event->position().toPoint()) : -1;
    if (swatch < 0)
        return;
    m_result = Colors()[swatch];
    m_bChosen = true;
    done(QDialog::Accepted);
}

void CColorPopupDlg::OnKeep()
{
    // m_result still holds the caller's colour here, since only a swatch press replaces it; the
    // cleared flag tells this Accepted from a choice.
    m_bChosen = false;
    done(QDialog::Accepted);
}
