/*
 * Lets the user set the line style and colour of a block's four edges and inner grid, and its
 * background colour, with a live preview. The constructor copies a Setting into arrays indexed by
 * side, the controls change the entry of the current side, and GetLineValues turns the arrays back
 * into a Setting. A style or colour may also be in a keep state, which comes back as a cleared
 * flag in the result. The samples and the preview paint straight from this state, so a change
 * needs an update() to show.
 */
#include "CTableLineDlg.h"

#include "res/DialogIds.h"
#include "toolkit/dialogs/CColorPopupDlg.h"
#include "toolkit/dialogs/PaintBox.h"
#include "toolkit/desktop/ColorUtil.h"
#include "ui/ControlIds.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using Setting = ReportTableLines::Setting;

// The setting's side of each of the dialog's sides.
constexpr int kSettingSide[CTableLineDlg::SideCount] = {Setting::Top, Setting::Bottom, Setting::Left, Setting::Right,
                                                        Setting::Inner};
// This table and kSideTexts use the same index as kSettingSide, so a change in the order of the
// sides must be made in all three.
constexpr int kSideIds[CTableLineDlg::SideCount] = {CTableLineDlg::IdTop, CTableLineDlg::IdBottom,
                                                    CTableLineDlg::IdLeft, CTableLineDlg::IdRight,
                                                    CTableLineDlg::IdGrid};
const char *const kSideTexts[CTableLineDlg::SideCount] = {"外框上边", "外框下边", "外框左边", "外框右边", "网格线"};
// Indexed by the style value itself: a button's index goes into m_styles and is later compared
// with the ReportTableLines styles, so the entries must follow the order of those values, with
// kKeep last.
constexpr int kStyleIds[] = {CTableLineDlg::IdStyleNone, CTableLineDlg::IdStyleThin, CTableLineDlg::IdStyleThick,
                             CTableLineDlg::IdStyleDotted, CTableLineDlg::IdStyleKeep};
const char *const kStyleTexts[] = {"无  线", "细实线", "粗实线", "虚  线", "保持原状"};

// The pen of a line style; none for no line.
QPen LinePen(int style, quint32 colour)
{
    QPen pen(ToQColor(colour));
    pen.setWidth(style == ReportTableLines::Thick ? 3 : 1);
    if (style == ReportTableLines::Dotted)
        pen.setStyle(Qt::DotLine);
    // PaintPreview tests for this pen style and leaves the line out.
    if (style == ReportTableLines::None)
        pen.setStyle(Qt::NoPen);
    return pen;
}

} // namespace

CTableLineDlg::CTableLineDlg(const Setting &setting, QWidget *parent) : CTqDlg(Idd::TableLine, parent)
{
    for (int side = 0; side < SideCount; ++side) {
        const ReportTableLines::Line &line = setting.lines[kSettingSide[side]];
        // A style that is not set, or lies outside None to Dotted, becomes kKeep. The value must
        // be a valid index, because ShowSide uses it to pick the style button.
        const bool plain = line.styleSet && line.style >= ReportTableLines::None && line.style <= ReportTableLines::Dotted;
        m_styles[side] = plain ? line.style : kKeep;
        // The colour value is carried along even when its flag is off: the preview draws with it,
        // and GetLineValues hands it back with the flag unchanged.
        m_colours[side] = {line.colour, line.colourSet};
    }
    m_background = {setting.background, setting.backgroundSet};
    setWindowTitle(QStringLiteral("表线设置"));
    BuildControls();
}

void CTableLineDlg::BuildControls()
{
    auto *colours = new QGridLayout;
    const auto addColour = [&](int row, int buttonId, const QString &text, PaintBox *sample, auto onClick) {
        auto *button = new QPushButton(text, this);
        SetControlId(button, buttonId);
        connect(button, &QPushButton::clicked, this, onClick);
        colours->addWidget(button, row, 0);
        colours->addWidget(sample, row, 1);
    };
    // The line sample gets no colour of its own, so it follows the current side; the background
    // sample is tied to m_background.
    m_lineSample = Sample(IdLineSample, nullptr);
    m_backSample = Sample(IdBackSample, &m_background);
    addColour(0, IdLineColour, QStringLiteral("线色(&C)"), m_lineSample, &CTableLineDlg::OnLineColour);
    addColour(1, IdBackground, QStringLiteral("背景色(&B)"), m_backSample, &CTableLineDlg::OnBackgroundColour);

    auto *previewBox = new QGroupBox(QStringLiteral("预览"), this);
    auto *previewLayout = new QVBoxLayout(previewBox);
    m_preview = new PaintBox([this](QPainter &painter, const QRect &rect) { PaintPreview(painter, rect); }, previewBox);
    SetControlId(m_preview, IdPreview);
    m_preview->setMinimumSize(220, 130);
    previewLayout->addWidget(m_preview);

    auto *layout = new QGridLayout(this);
    layout->addWidget(BuildSides(), 0, 0);
    layout->addWidget(BuildStyles(), 0, 1);
    layout->addLayout(colours, 1, 0, 1, 2);
    layout->addWidget(previewBox, 0, 2, 2, 1);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("确认"), QStringLiteral("取消")), 2, 0, 1, 3);
}

QWidget *CTableLineDlg::BuildSides()
{
    auto *box = new QGroupBox(QStringLiteral("表线"), this);
    auto *column = new QVBoxLayout(box);
    // The group is exclusive, so when ShowSide checks one button Qt clears the one checked before.
    auto *group = new QButtonGroup(this);
    for (int side = 0; side < SideCount; ++side) {
        m_sideRadios[side] = new QRadioButton(QString::fromUtf8(kSideTexts[side]), box);
        SetControlId(m_sideRadios[side], kSideIds[side]);
        group->addButton(m_sideRadios[side]);
        column->addWidget(m_sideRadios[side]);
        // clicked is sent for a user's click but not for setChecked, so ShowSide can check buttons
        // without calling SelectSide again. The index is captured by value because the loop
        // variable is gone when the click comes.
        connect(m_sideRadios[side], &QRadioButton::clicked, this, [this, side] { SelectSide(side); });
    }
    return box;
}

QWidget *CTableLineDlg::BuildStyles()
{
    auto *box = new QGroupBox(QStringLiteral("线型"), this);
    auto *column = new QVBoxLayout(box);
    auto *group = new QButtonGroup(this);
    // The loop includes kKeep, which has a button like the real styles, so the stored value of a
    // side always matches a button.
    for (int style = 0; style <= kKeep; ++style) {
        m_styleRadios[style] = new QRadioButton(QString::fromUtf8(kStyleTexts[style]), box);
        SetControlId(m_styleRadios[style], kStyleIds[style]);
        group->addButton(m_styleRadios[style]);
        column->addWidget(m_styleRadios[style]);
        connect(m_styleRadios[style], &QRadioButton::clicked, this, [this, style] { SelectStyle(style); });
    }
    return box;
}

// A colour sample: the colour, or white with "保持原状" while the colour
// is kept. Without a colour of its own it shows the current side's.
PaintBox *CTableLineDlg::Sample(int id, const Colour *colour)
{
    auto *sample = new PaintBox(
        [this, colour](QPainter &painter, const QRect &rect) {
            // The colour is looked up at paint time, so after a change of side or colour a repaint
            // is enough.
            const Colour &shown = colour ? *colour : m_colours[m_nSide];
            const QRect inner = rect.adjusted(2, 2, -2, -2);
            painter.fillRect(inner, shown.set ? ToQColor(shown.value) : QColor(Qt::white));
            if (!shown.set) {
                painter.setPen(Qt::black);
                painter.drawText(inner, Qt::AlignCenter, QStringLiteral("保持原状"));
            }
        },
        this);
    SetControlId(sample, id);
    sample->setMinimumSize(90, 24);
    return sample;
}

bool CTableLineDlg::OnInitDialog()
{
    // The selection that follows checks a side and its style together, so the dialog opens with
    // both groups in step.
    CTqDlg::OnInitDialog();
    SelectSide(Top);
    return true;
}

void CTableLineDlg::SelectSide(int side)
{
    // m_nSide indexes the arrays and buttons without further tests, so it is forced into range
    // here.
    m_nSide = qBound(0, side, SideCount - 1);
    ShowSide();
}

void CTableLineDlg::ShowSide()
{
    m_sideRadios[m_nSide]->setChecked(true);
    m_styleRadios[m_styles[m_nSide]]->setChecked(true);
    m_lineSample->update();
    m_preview->update();
}

void CTableLineDlg::SelectStyle(int style)
{
    // Changes the current side alone. ShowSide then checks the matching button, which a click has
    // already done, and repaints the preview.
    m_styles[m_nSide] = qBound(0, style, kKeep);
    ShowSide();
}

// Opens the popup at the lower left corner of `at` and writes the answer into `colour`. Cancelling
// leaves it untouched; accepting without a chosen colour puts it in the keep state, with the old
// value still stored. The preview is repainted here, while the caller repaints its own sample.
bool CTableLineDlg::ChooseColour(QWidget *at, Colour &colour)
{
    const QPoint corner = at->mapToGlobal(at->rect().bottomLeft());
    // A colour in the keep state goes in as COLORREF(-1) instead of its stored value.
    CColorPopupDlg popup(colour.set ? colour.value : COLORREF(-1), corner.x(), corner.y(), at->height(), this);
    if (popup.DoModal() != QDialog::Accepted)
        return false;
    colour.set = popup.IsChosen();
    if (colour.set)
        colour.value = popup.ResultColor();
    m_preview->update();
    return true;
}

void CTableLineDlg::OnLineColour()
{
    if (ChooseColour(m_lineSample, m_colours[m_nSide]))
        m_lineSample->update();
}

void CTableLineDlg::OnBackgroundColour()
{
    if (ChooseColour(m_backSample, m_background))
        m_backSample->update();
}

// Reverses the constructor's mapping from the setting's sides to the dialog's and can be called at
// any time, since the arrays are updated with every choice.
Setting CTableLineDlg::GetLineValues() const
{
    Setting setting;
    for (int side = 0; side < SideCount; ++side) {
        ReportTableLines::Line &line = setting.lines[kSettingSide[side]];
        line.styleSet = m_styles[side] != kKeep;
        // A kept style comes back as Thin with styleSet false, so a caller must test the flag
        // before using the style. The colours follow the same rule with their own flags.
        line.style = line.styleSet ? m_styles[side] : ReportTableLines::Thin;
        line.colour = m_colours[side].value;
        line.colourSet = m_colours[side].set;
    }
    setting.background = m_background.value;
    setting.backgroundSet = m_background.set;
    return setting;
}

// The block as drawn: the background inside a margin, the inner grid
// through the middle, the four sides along the edges.
void CTableLineDlg::PaintPreview(QPainter &painter, const QRect &rect) const
{
    // For a rect of 220 by 130 at the origin, the block starts at (22, 12) and measures 176 by
    // 106. The lines then run from 26 to 193 across and from 16 to 113 down, with the grid
    // crossing at (109, 64).
    const QRect area = rect.adjusted(2, 2, -2, -2);
    painter.fillRect(area, palette().base());
    const QRect block = area.adjusted(20, 10, -20, -10);
    painter.fillRect(block, ToQColor(m_background.value));
    const QRect r = block.adjusted(4, 4, -4, -4);
    const auto draw = [&](int side, QPoint from, QPoint to) {
        // A kept style is shown as a thin line, in the colour value stored for the side whether or
        // not its flag is on.
        const int style = m_styles[side] == kKeep ? ReportTableLines::Thin : m_styles[side];
        const QPen pen = LinePen(style, m_colours[side].value);
        if (pen.style() == Qt::NoPen)
            return;
        // Integer division gives -1 for the thick pen of width 3 and 0 for width 1, so thick lines
        // move one pixel up and left while the others stay in place.
        const QPoint shift(-pen.width() / 2, -pen.width() / 2);
        painter.setPen(pen);
        painter.drawLine(from + shift, to + shift);
    };
    const int midX = (r.left() + r.right()) / 2;
    const int midY = (r.top() + r.bottom()) / 2;
    // The grid is drawn first so that the outer lines cover its ends where they meet.
    draw(Grid, {midX, r.top()}, {midX, r.bottom()});
    draw(Grid, {r.left(), midY}, {r.right(), midY});
    draw(Left, r.topLeft(), r.bottomLeft());
    draw(Top, r.topLeft(), r.topRight());
    draw(Right, r.topRight(), r.bottomRight());
    draw(Bottom, r.bottomLeft(), r.bottomRight());
}
