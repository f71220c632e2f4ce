/*
 * Edits the page setup of a report: sheet, margins, fixed rows and columns, page breaks, scale,
 * orientation and page order. The constructor builds the fields, OnInitDialog fills them from
 * m_image, CheckData judges them and StoreIn writes them to an image, so StoreIn needs fields that
 * are filled and checked. Checks, totals, preview and storing read lengths through LengthValue, in
 * tenths of a millimetre whatever unit is displayed. Arrow steps are limited as they happen, while
 * typed numbers wait for CheckData. A changed length refreshes the totals and the preview.
 */
#include "CReportPageSetupDlg.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"
#include "util/TextUtil.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

const QString kCaption = QStringLiteral("Vorlan软件");
// Scales are percentages. The list runs from the lowest to the highest in these steps, and
// OnInitDialog turns a scale into a list index with the same constants.
constexpr int kLowestScale = 10;
constexpr int kHighestScale = 400;
constexpr int kScaleStep = 5;
// The arrows step a length up to this many units; a typed one may be as
// large as the field holds, for the check of OK to judge.
constexpr double kArrowLimit = 9999;
constexpr double kTypedLimit = 999999.99;
// Fixed rows and columns as typed, however many, go to the check too.
constexpr int kTypedCountLimit = 999999;

// The sheet in its proportions, white in a black frame with its margins,
// ruled every 10 pixels inside them and a shadow to the right and below.
class PagePreview : public QWidget
{
public:
    PagePreview(CReportPageSetupDlg *dialog) : QWidget(dialog), m_dialog(dialog) { setMinimumSize(150, 170); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using D = CReportPageSetupDlg;
        // The fields accept negative numbers while typing, so a negative side counts as zero here.
        const double width = qMax(0, m_dialog->LengthValue(D::Width));
        const double length = qMax(0, m_dialog->LengthValue(D::LengthSide));
        if (width <= 0 && length <= 0)
            return;
        // The wider gap at the right and bottom leaves room for the shadow, which is shifted by 2
        // pixels.
        const QRect room = rect().adjusted(6, 6, -8, -8);
        // The tighter direction sets the scale, so the whole sheet fits. At 150 by 170 pixels the
        // room is 136 by 156; a sheet of 2100 by 2970 gets about 0.0525 and becomes roughly 110 by
        // 156 pixels. The floor of 1.0 avoids dividing by zero when only one side is filled in.
        const double scale = qMin(room.width() / qMax(width, 1.0), room.height() / qMax(length, 1.0));
        const QSize size(qMax(1, int(width * scale)), qMax(1, int(length * scale)));
        const QRect sheet(room.center() - QPoint(size.width() / 2, size.height() / 2), size);
        QPainter painter(this);
        painter.fillRect(sheet.translated(2, 2), Qt::darkGray);
        painter.fillRect(sheet, Qt::white);
        painter.setPen(Qt::black);
        // QPainter draws a rectangle's outline one pixel beyond its width and height, so it is
        // shrunk to stay on the sheet.
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));
        const QRect inside(QPoint(sheet.left() + int(m_dialog->LengthValue(D::Left) * scale),
                                  sheet.top() + int(m_dialog->LengthValue(D::Top) * scale)),
                           QPoint(sheet.right() - int(m_dialog->LengthValue(D::Right) * scale),
                                  sheet.bottom() - int(m_dialog->LengthValue(D::Bottom) * scale)));
        // Margins that cross leave no area to rule, so only the bare sheet is shown.
        if (!inside.isValid())
            return;
        painter.setPen(Qt::gray);
        painter.drawRect(inside);
        for (int y = inside.top() + 10; y < inside.bottom(); y += 10)
            painter.drawLine(inside.left(), y, inside.right(), y);
    }

private:
    CReportPageSetupDlg *m_dialog;
};

// The order in which the pages of a report run: four sheets numbered in
// their order, down first ("先行后栏") or across first ("先栏后行"), with
// the path from one to the next.
class OrderPicture : public QWidget
{
public:
    explicit OrderPicture(QWidget *parent) : QWidget(parent) { setFixedSize(88, 76); }

    void SetColumnsFirst(bool across)
    {
        m_across = across;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSize sheet(22, 26);
        const int gap = 20;
        // Centres the block of four sheets: it is 64 by 72 pixels in a widget of 88 by 76, so it
        // starts at (12, 2).
        const QPoint origin((width() - 2 * sheet.width() - gap) / 2, (height() - 2 * sheet.height() - gap) / 2);
        QList<QPointF> centres;
        for (int page = 0; page < 4; ++page) {
            // Across fills a row before the next one, down fills a column first. The third sheet
            // (page 2) is at column 0, row 1 when going across, and at column 1, row 0 when going
            // down.
            const int column = m_across ? page % 2 : page / 2;
            const int row = m_across ? page / 2 : page % 2;
            const QRect rect(origin + QPoint(column * (sheet.width() + gap), row * (sheet.height() + gap)), sheet);
            painter.fillRect(rect.translated(2, 2), Qt::darkGray);
            painter.fillRect(rect, Qt::white);
            painter.setPen(Qt::black);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            painter.drawText(rect, Qt::AlignCenter, QString::number(page + 1));
            centres.append(QRectF(rect).center());
        }
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        // Both ends are pulled in by 0.3 of the way, so the arrow covers the middle 40 percent.
        // Neighbouring centres are 42 pixels apart across and 46 down, which puts the ends 12.6
        // and 13.8 pixels out, just past the half sheet of 11 and 13.
        for (int i = 0; i + 1 < centres.size(); ++i)
            DrawArrow(painter, Towards(centres[i], centres[i + 1]), Towards(centres[i + 1], centres[i]));
    }

private:
    // A point of the way from `from` to `to`, outside the sheet at `from`.
    static QPointF Towards(QPointF from, QPointF to) { return from + (to - from) * 0.3; }

    static void DrawArrow(QPainter &painter, QPointF from, QPointF to)
    {
        painter.drawLine(from, to);
        // Runs from the tip back to the tail, so that each wing, shortened and turned by 28
        // degrees, still starts at the tip.
        const QLineF back(to, from);
        for (const double turn : {-28.0, 28.0}) {
            QLineF wing = back;
            wing.setLength(5);
            wing.setAngle(back.angle() + turn);
            painter.drawLine(wing);
        }
    }

    bool m_across = false;
};

// A field whose arrows step only where the dialog allows it, beeping
// where it does not; leaving the field may ask the dialog something.
// Its range is wide: whatever number is typed reaches the check of OK,
// which names what is wrong with it.
template <class Base>
class StepSpinBox : public Base
{
public:
    // `allows` gets the signed number of steps and must be callable; `left` may be empty, and then
    // leaving the field does nothing more.
    StepSpinBox(QWidget *parent, std::function<bool(int)> allows, std::function<void()> left = {})
        : Base(parent), m_allows(std::move(allows)), m_left(std::move(left))
    {
    }

    // The arrow buttons, the arrow keys and the wheel all come through here, typed text does not,
    // so this limit never blocks typing.
    void stepBy(int steps) override
    {
        if (m_allows(steps))
            Base::stepBy(steps);
        else
            QApplication::beep();
    }

    // The dialog goes: the focus leaving on the way asks nothing.
    void Forget() { m_left = nullptr; }

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // The base class goes first, so that it has finished with the typed text before the dialog
        // reads the value.
        Base::focusOutEvent(event);
        if (m_left)
            m_left();
    }

private:
    std::function<bool(int)> m_allows;
    std::function<void()> m_left;
};

using LengthSpinBox = StepSpinBox<QDoubleSpinBox>;
using CountSpinBox = StepSpinBox<QSpinBox>;

// While Ctrl is held an arrow key inverts the selection of the item at the
// caret of a break list before it moves the caret, so that marks can be set
// and cleared from the keyboard.
class BreakListKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left
            || key->key() == Qt::Key_Right;
        // The filter sits on the list itself; for another kind of object the cast gives null and
        // the key passes untouched.
        auto *list = qobject_cast<QListWidget *>(watched);
        if (list && arrow && (key->modifiers() & Qt::ControlModifier)) {
            if (QListWidgetItem *item = list->currentItem())
                item->setSelected(!item->isSelected());
        }
        // The event is never swallowed: the list still gets the key and moves its caret after the
        // mark was inverted.
        return false;
    }
};

// A label that names its field: Alt with its letter goes there.
QLabel *Label(const char *text, QWidget *field)
{
    // The label starts with the field's parent; adding both to the same layout later moves them to
    // the same group box.
    auto *label = new QLabel(QString::fromUtf8(text), field->parentWidget());
    label->setBuddy(field);
    return label;
}

QRadioButton *Radio(const char *text, int id, QWidget *parent)
{
    auto *radio = new QRadioButton(QString::fromUtf8(text), parent);
    SetControlId(radio, id);
    return radio;
}

} // namespace

CReportPageSetupDlg::CReportPageSetupDlg(const CTqbbData &image, QWidget *parent)
    : CTqDlg(Idd::ReportPageSetup, parent), m_image(image), m_rowBreaks(new QListWidget(this)),
      m_columnBreaks(new QListWidget(this)), m_scale(new QComboBox(this)),
      m_millimetres(Radio("毫米", IdMillimetres, this)), m_centimetres(Radio("厘米", IdCentimetres, this)),
      m_portrait(Radio("纵向(正常)", IdPortrait, this)), m_landscape(Radio("横向", IdLandscape, this)),
      m_rowsFirst(Radio("先行后栏", IdRowsFirst, this)), m_columnsFirst(Radio("先栏后行", IdColumnsFirst, this)),
      m_widthTotal(new QLabel(this)), m_lengthTotal(new QLabel(this)), m_preview(new PagePreview(this)),
      m_orderPicture(new OrderPicture(this))
{
    setWindowTitle(kCaption + QStringLiteral("--页面设置"));
    // Must come before the LayOut methods, which place the length and count fields created here.
    CreateFields();

    auto *ok = new QPushButton(QStringLiteral("&S.确认"), this);
    auto *cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    SetControlId(ok, DlgId::Ok);
    SetControlId(cancel, DlgId::Cancel);
    ok->setDefault(true);

    auto *lists = new QGridLayout;
    lists->addWidget(Label("行分页(&V)", m_rowBreaks), 0, 0);
    lists->addWidget(Label("栏分页(&H)", m_columnBreaks), 0, 1);
    lists->addWidget(m_rowBreaks, 1, 0);
    lists->addWidget(m_columnBreaks, 1, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(LayOutSettings());
    layout->addLayout(lists);
    layout->addLayout(LayOutPrintView());
    layout->addLayout(buttons);

    // clicked comes only from the user, not from setChecked, so checking the millimetres in
    // OnInitDialog converts nothing.
    connect(m_millimetres, &QRadioButton::clicked, this, [this] { SetUnit(false); });
    connect(m_centimetres, &QRadioButton::clicked, this, [this] { SetUnit(true); });
    connect(m_scale, &QComboBox::currentIndexChanged, this, [this] { UpdateTotals(); });
    // toggled also comes from setChecked, so the picture follows the order that OnInitDialog
    // selects. Its initial state, down first, matches the unchecked button.
    connect(m_columnsFirst, &QRadioButton::toggled, this,
            [this](bool across) { static_cast<OrderPicture *>(m_orderPicture)->SetColumnsFirst(across); });
}

CReportPageSetupDlg::~CReportPageSetupDlg()
{
    // The fields are children and are deleted by the base class destructor, when this class's part
    // of the dialog is already gone. A focus change then would call OnLeaveLength on it. The count
    // fields have no such callback.
    for (QDoubleSpinBox *field : m_lengths)
        static_cast<LengthSpinBox *>(field)->Forget();
}

void CReportPageSetupDlg::CreateFields()
{
    // In the order of the Length values, since the same index picks the field, its id here and its
    // caption in LayOutSettings.
    const int lengthIds[LengthCount] = {IdWidth, IdLength, IdTop, IdBottom, IdLeft, IdRight};
    for (int i = 0; i < LengthCount; ++i) {
        // The callbacks take `i` by value, because they outlive the loop. The answer of
        // OnLeaveLength is dropped, so the focus still moves on.
        m_lengths[i] = new LengthSpinBox(
            this, [this, i](int steps) { return AllowsStep(i, steps); }, [this, i] { OnLeaveLength(i); });
        m_lengths[i]->setDecimals(2);
        m_lengths[i]->setRange(-kTypedLimit, kTypedLimit);
        m_lengths[i]->setSingleStep(0.1);
        SetControlId(m_lengths[i], lengthIds[i]);
        connect(m_lengths[i], &QDoubleSpinBox::valueChanged, this, [this] {
            UpdateTotals();
            m_preview->update();
        });
    }
    // In the order top, bottom, left, right, which Facing relies on to pair neighbours.
    const int fixedIds[4] = {IdFixedTop, IdFixedBottom, IdFixedLeft, IdFixedRight};
    for (int i = 0; i < 4; ++i) {
        m_fixed[i] = new CountSpinBox(this, [this, i](int steps) { return AllowsFixedStep(i, steps); });
        m_fixed[i]->setRange(-kTypedCountLimit, kTypedCountLimit);
        SetControlId(m_fixed[i], fixedIds[i]);
    }
    SetControlId(m_rowBreaks, IdRowBreaks);
    SetControlId(m_columnBreaks, IdColumnBreaks);
    SetControlId(m_scale, IdScale);
    SetControlId(m_widthTotal, IdWidthTotal);
    SetControlId(m_lengthTotal, IdLengthTotal);
    SetControlId(m_preview, IdPreview);
    SetControlId(m_orderPicture, IdOrderPicture);
    // In this mode a plain click switches one item and leaves the others alone, so several breaks
    // can be marked without a modifier key.
    m_rowBreaks->setSelectionMode(QAbstractItemView::MultiSelection);
    m_columnBreaks->setSelectionMode(QAbstractItemView::MultiSelection);
    auto *keys = new BreakListKeys(this);
    for (QListWidget *list : {m_rowBreaks, m_columnBreaks}) {
        list->setMaximumWidth(90);
        list->installEventFilter(keys);
    }
}

QVBoxLayout *CReportPageSetupDlg::LayOutSettings()
{
    const char *const lengthNames[LengthCount] = {"宽(&W)", "长(&E)", "上(&T)", "下(&B)", "左(&L)", "右(&R)"};
    const char *const fixedNames[4] = {"上边固定", "下边固定", "左边固定", "右边固定"};
    auto *paper = new QGroupBox(QStringLiteral("纸张"), this);
    auto *paperLayout = new QGridLayout(paper);
    auto *margins = new QGroupBox(QStringLiteral("页边距"), this);
    auto *marginLayout = new QGridLayout(margins);
    for (int i = 0; i < LengthCount; ++i) {
        // The first two lengths are the sheet's sides, one per row. The four margins go two to a
        // row, each taking a caption and a field column: the right margin, i = 5, gets row 1,
        // caption in column 2 and field in column 3.
        QGridLayout *target = i < 2 ? paperLayout : marginLayout;
        const int row = i < 2 ? i : (i - 2) / 2;
        const int column = i < 2 ? 0 : (i - 2) % 2 * 2;
        target->addWidget(Label(lengthNames[i], m_lengths[i]), row, column);
        target->addWidget(m_lengths[i], row, column + 1);
    }
    paperLayout->addWidget(m_millimetres, 2, 0);
    paperLayout->addWidget(m_centimetres, 2, 1);
    // One explicit group makes the two units exclude each other.
    auto *units = new QButtonGroup(this);
    units->addButton(m_millimetres);
    units->addButton(m_centimetres);
    auto *fixed = new QGroupBox(QStringLiteral("固定参照行、栏"), this);
    auto *fixedLayout = new QGridLayout(fixed);
    for (int i = 0; i < 4; ++i) {
        fixedLayout->addWidget(new QLabel(QString::fromUtf8(fixedNames[i]), this), i / 2, i % 2 * 2);
        fixedLayout->addWidget(m_fixed[i], i / 2, i % 2 * 2 + 1);
    }
    auto *left = new QVBoxLayout;
    left->addWidget(paper);
    left->addWidget(margins);
    left->addWidget(fixed);
    auto *scale = new QHBoxLayout;
    scale->addWidget(Label("打印缩放比例(&Z)", m_scale));
    scale->addWidget(m_scale);
    left->addLayout(scale);
    left->addWidget(m_widthTotal);
    left->addWidget(m_lengthTotal);
    return left;
}

QVBoxLayout *CReportPageSetupDlg::LayOutPrintView()
{
    auto *orientation = new QGroupBox(QStringLiteral("方向"), this);
    auto *orientationLayout = new QVBoxLayout(orientation);
    // Radio buttons with the same parent exclude each other, so orientation and page order need a
    // group box each; in a common one, choosing an order would clear the orientation.
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);
    auto *order = new QGroupBox(QStringLiteral("打印顺序"), this);
    auto *orderLayout = new QHBoxLayout(order);
    auto *orderRadios = new QVBoxLayout;
    orderRadios->addWidget(m_rowsFirst);
    orderRadios->addWidget(m_columnsFirst);
    orderLayout->addLayout(orderRadios);
    orderLayout->addWidget(m_orderPicture);
    auto *preview = new QGroupBox(QStringLiteral("预览"), this);
    auto *previewLayout = new QVBoxLayout(preview);
    previewLayout->addWidget(m_preview);

    auto *right = new QVBoxLayout;
    right->addWidget(orientation);
    right->addWidget(order);
    right->addWidget(preview, 1);
    return right;
}

bool CReportPageSetupDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    const CTqbbData &image = m_image;
    // The totals are summed before any field is set, because setting one already runs
    // UpdateTotals. The size list may be shorter than the row count, so both limit the loop.
    m_nRowTotal = 0;
    for (int i = 0; i < image.nRowNum && i < image.m_rowHeights.size(); ++i)
        m_nRowTotal += quint32(image.m_rowHeights[i]);
    m_nColumnTotal = 0;
    for (int i = 0; i < image.nColNum && i < image.m_colWidths.size(); ++i)
        m_nColumnTotal += quint32(image.m_colWidths[i]);
    const QSize sheet = image.StoredPaper();
    const CTqbbData::Rect &margins = image.rectBound;
    const int lengths[LengthCount] = {sheet.width(), sheet.height(), margins.top, margins.bottom, margins.left,
                                      margins.right};
    // The unit flag goes with the values set below: stored tenths of a millimetre times 0.1 are
    // millimetres, so 2100 shows as 210.00.
    m_bCentimetres = false;
    m_millimetres->setChecked(true);
    for (int i = 0; i < LengthCount; ++i)
        m_lengths[i]->setValue(lengths[i] * 0.1);
    const int fixed[4] = {image.rectStatic.top, image.rectStatic.bottom, image.rectStatic.left,
                          image.rectStatic.right};
    for (int i = 0; i < 4; ++i)
        m_fixed[i]->setValue(fixed[i]);
    for (int scale = kLowestScale; scale <= kHighestScale; scale += kScaleStep)
        m_scale->addItem(QString::asprintf("%3d", scale) + QStringLiteral("％"), scale);
    // A scale between two entries falls to the lower one, and one outside the list goes to its
    // nearest end: 100 gives index 18, 103 gives 93 / 5 = 18 as well, and 500 gives the last
    // entry, 400. The items must already be there, since their count is the upper bound.
    m_scale->setCurrentIndex(qBound(0, (image.nLpFact - kLowestScale) / kScaleStep, m_scale->count() - 1));
    for (int r = 0; r < image.nRowNum; ++r) {
        // Rows are shown from 1 but stored from 0; the item's position in the list is the stored
        // number.
        m_rowBreaks->addItem(QString::number(r + 1));
        m_rowBreaks->item(r)->setSelected(image.m_rowBreaks.contains(r));
    }
    for (int c = 0; c < image.nColNum; ++c) {
        m_columnBreaks->addItem(ColumnLetters(c));
        m_columnBreaks->item(c)->setSelected(image.m_colBreaks.contains(c));
    }
    (image.IsLandscape() ? m_landscape : m_portrait)->setChecked(true);
    (image.bIsRowFirst % 2 != 0 ? m_columnsFirst : m_rowsFirst)->setChecked(true);
    // The signals sent while filling worked with half-filled fields; this call settles the totals.
    UpdateTotals();
    return true;
}

// Compares the sheet with its two margins in the direction that `length` belongs to. Strict
// demands room between the margins, otherwise they may just meet.
bool CReportPageSetupDlg::Fits(int length, bool strict) const
{
    const bool across = length == Width || length == Left || length == Right;
    const int sheet = LengthValue(across ? Width : LengthSide);
    const int margins = across ? LengthValue(Left) + LengthValue(Right) : LengthValue(Top) + LengthValue(Bottom);
    return strict ? sheet > margins : sheet >= margins;
}

// Only warns by a beep. Margins that exactly use up the sheet pass, as they do in CheckLengths.
bool CReportPageSetupDlg::OnLeaveLength(int length)
{
    if (Fits(length, false))
        return true;
    QApplication::beep();
    return false;
}

// Stepping is refused only where it would make the fit worse: a margin may not grow and a sheet
// side may not shrink once nothing is left between the margins. With width 210 and margins 100 and
// 110, neither margin steps up and the width does not step down, but the opposite steps still
// work.
bool CReportPageSetupDlg::AllowsStep(int length, int steps) const
{
    const double value = m_lengths[length]->value();
    // The sheet still leaves room between its margins.
    const bool fits = Fits(length, true);
    const bool sheet = length == Width || length == LengthSide;
    if (steps > 0)
        return value < kArrowLimit && (sheet || fits);
    return value > 0 && (!sheet || fits);
}

// The fixed count on the other side of the same direction.
int CReportPageSetupDlg::Facing(int fixed)
{
    // Neighbours form a pair: 0 and 1 are top and bottom, 2 and 3 left and right. Reordering the
    // Fixed values would break this.
    return fixed % 2 == 0 ? fixed + 1 : fixed - 1;
}

bool CReportPageSetupDlg::AllowsFixedStep(int fixed, int steps) const
{
    // The fixed rows (columns) at the top and the bottom never overlap.
    const int count = fixed == FixedTop || fixed == FixedBottom ? m_image.nRowNum : m_image.nColNum;
    const int value = m_fixed[fixed]->value();
    // With 10 rows and 3 fixed at the bottom, the top steps from 6 to 7 and then stops.
    if (steps > 0)
        return value < count - m_fixed[Facing(fixed)]->value();
    return value > 0;
}

int CReportPageSetupDlg::LengthValue(int length) const
{
    // The field holds two decimals: hundredths of a millimetre (tenths of a
    // millimetre in centimetres), truncated to tenths of a millimetre.
    const qint64 hundredths = std::llround(m_lengths[length]->value() * 100);
    return int(m_bCentimetres ? hundredths : hundredths / 10);
}

void CReportPageSetupDlg::SetUnit(bool centimetres)
{
    // Clicking the unit already in use must not scale the fields a second time.
    if (centimetres == m_bCentimetres)
        return;
    const double factor = centimetres ? 0.1 : 10;
    m_bCentimetres = centimetres;
    for (QDoubleSpinBox *field : m_lengths) {
        // Without this each converted field would run UpdateTotals while others still hold numbers
        // of the old unit. The totals are in centimetres in either unit, so they need no refresh
        // here.
        const QSignalBlocker quiet(field);
        field->setValue(field->value() * factor);
    }
    (centimetres ? m_centimetres : m_millimetres)->setChecked(true);
}

void CReportPageSetupDlg::UpdateTotals()
{
    const int scale = m_scale->currentData().toInt();
    // The table is scaled, the margins are not. Sizes are in tenths of a millimetre, so 0.01 gives
    // centimetres and another 0.01 takes the percentage: columns of 1500 at 100 percent make 15.0,
    // margins of 200 and 200 add 4.0, and 19.0 is shown.
    const double width = m_nColumnTotal * scale * 0.0001 + (LengthValue(Left) + LengthValue(Right)) * 0.01;
    const double length = m_nRowTotal * scale * 0.0001 + (LengthValue(Top) + LengthValue(Bottom)) * 0.01;
    m_widthTotal->setText(QString::asprintf("表宽+左右边距=%.1f(厘米)", width));
    m_lengthTotal->setText(QString::asprintf("表长+上下边距=%.1f(厘米)", length));
}

// Returns false in every case, so that a check can show its message, move the focus to the field
// at fault and fail in one statement.
bool CReportPageSetupDlg::Refuse(const QString &message, QWidget *focus)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Warning);
    focus->setFocus();
    return false;
}

bool CReportPageSetupDlg::CheckData()
{
    // Stops at the first failure, so one message appears at a time. CheckBreaks comes last because
    // it works with fixed counts that CheckFixedCounts has already found to be in range.
    return CheckLengths() && CheckFixedCounts() && CheckBreaks();
}

bool CReportPageSetupDlg::CheckLengths()
{
    const int width = LengthValue(Width);
    const int length = LengthValue(LengthSide);
    if (width <= 0)
        return Refuse(QStringLiteral("纸张宽度不合理！"), m_lengths[Width]);
    if (length <= 0)
        return Refuse(QStringLiteral("纸张长度不合理！"), m_lengths[LengthSide]);
    const struct
    {
        Length side;
        const char *message;
    } margins[] = {{Top, "页面上边距不合理！"},
                   {Bottom, "页面下边距不合理！"},
                   {Left, "页面左边距不合理！"},
                   {Right, "页面右边距不合理！"}};
    // Each margin is judged alone before the sums below, so a contradiction is reported only
    // between numbers that are acceptable by themselves.
    for (const auto &margin : margins) {
        if (LengthValue(margin.side) < 0)
            return Refuse(QString::fromUtf8(margin.message), m_lengths[margin.side]);
    }
    // Equality passes here, although the arrows stop at that point.
    if (width < LengthValue(Left) + LengthValue(Right))
        return Refuse(QStringLiteral("纸张宽、页面左边距、右边距三个数字互相矛盾！"), m_lengths[Width]);
    if (length < LengthValue(Top) + LengthValue(Bottom))
        return Refuse(QStringLiteral("纸张长、页面上边距、下边距三个数字互相矛盾！"), m_lengths[LengthSide]);
    return true;
}

bool CReportPageSetupDlg::CheckFixedCounts()
{
    const struct
    {
        Fixed first;
        int total;
        const char *firstWrong;
        const char *secondWrong;
        const char *together;
    } directions[] = {
        {FixedTop, m_image.nRowNum, "上边固定行数不合理！", "下边固定行数不合理！",
         "上边固定行数、下边固定行数、总行数三个数字互相矛盾！"},
        {FixedLeft, m_image.nColNum, "左边固定栏数不合理！", "右边固定栏数不合理！",
         "左边固定栏数、右边固定栏数、总栏数三个数字互相矛盾！"},
    };
    for (const auto &d : directions) {
        QSpinBox *first = m_fixed[d.first];
        // Only the first side of each direction is in the table; Facing finds the other.
        QSpinBox *second = m_fixed[Facing(d.first)];
        if (first->value() < 0 || first->value() > d.total)
            return Refuse(QString::fromUtf8(d.firstWrong), first);
        if (second->value() < 0 || second->value() > d.total)
            return Refuse(QString::fromUtf8(d.secondWrong), second);
        // Together they may cover the whole table: of 10 rows, 4 and 6 pass, 5 and 6 do not.
        if (first->value() + second->value() > d.total)
            return Refuse(QString::fromUtf8(d.together), first);
    }
    return true;
}

bool CReportPageSetupDlg::CheckBreaks()
{
    const int rows = m_image.nRowNum;
    const int columns = m_image.nColNum;
    const struct
    {
        QListWidget *list;
        int fixedBefore;
        int fixedAfter;
        int count;
        const char *adjacent;
        const char *before;
        const char *after;
    } breaks[] = {
        {m_rowBreaks, m_fixed[FixedTop]->value(), m_fixed[FixedBottom]->value(), rows, "行分页线不能连续！",
         "上边固定参照行不能选为行分页线！", "下边固定参照行不能选为行分页线！"},
        {m_columnBreaks, m_fixed[FixedLeft]->value(), m_fixed[FixedRight]->value(), columns, "栏分页线不能连续！",
         "左边固定参照栏不能选为栏分页线！", "右边固定参照栏不能选为栏分页线！"},
    };
    for (const auto &b : breaks) {
        // Testing i + 1 against the count keeps the pair inside the list and skips a list with
        // fewer than two items.
        for (int i = 0; i + 1 < b.list->count(); ++i) {
            if (b.list->item(i)->isSelected() && b.list->item(i + 1)->isSelected())
                return Refuse(QString::fromUtf8(b.adjacent), b.list);
        }
    }
    // A second pass, so neighbouring marks in either list are reported before marks on fixed rows
    // or columns.
    for (const auto &b : breaks) {
        for (int i = 0; i < b.list->count(); ++i) {
            if (!b.list->item(i)->isSelected())
                continue;
            if (i < b.fixedBefore)
                return Refuse(QString::fromUtf8(b.before), b.list);
            // Marks may lie from fixedBefore up to, but not including, count - fixedAfter. With 10
            // rows, 2 fixed at the top and 1 at the bottom, positions 2 to 8 are allowed, shown as
            // rows 3 to 9.
            if (i >= b.count - b.fixedAfter)
                return Refuse(QString::fromUtf8(b.after), b.list);
        }
    }
    return true;
}

// Writes the fields to `image` without judging them; CheckData has to accept them first.
void CReportPageSetupDlg::StoreIn(CTqbbData &image) const
{
    const bool landscape = m_landscape->isChecked();
    // Two flags in one number: 1 for across first, 2 for landscape, so landscape with across first
    // is 3. OnInitDialog reads the order back as the remainder by 2.
    image.bIsRowFirst = (m_columnsFirst->isChecked() ? 1 : 0) + (landscape ? 2 : 0);
    image.rectBound = {LengthValue(Left), LengthValue(Top), LengthValue(Right), LengthValue(Bottom)};
    image.rectStatic = {m_fixed[FixedLeft]->value(), m_fixed[FixedTop]->value(), m_fixed[FixedRight]->value(),
                        m_fixed[FixedBottom]->value()};
    const QSize sheet(LengthValue(Width), LengthValue(LengthSide));
    // A landscape sheet is stored with its sides exchanged: 297 by 210 millimetres in the fields
    // becomes 2100 by 2970.
    image.sizePaper = landscape ? sheet.transposed() : sheet;
    image.nLpFact = m_scale->currentData().toInt();
    // Emptied first, so that breaks cleared in the list disappear; walking the list from the top
    // then stores the positions in ascending order without duplicates.
    image.m_rowBreaks.clear();
    for (int i = 0; i < m_rowBreaks->count(); ++i) {
        if (m_rowBreaks->item(i)->isSelected())
            image.m_rowBreaks.append(i);
    }
    image.m_colBreaks.clear();
    for (int i = 0; i < m_columnBreaks->count(); ++i) {
        if (m_columnBreaks->item(i)->isSelected())
            image.m_colBreaks.append(i);
    }
}
