/*
 * Edits the page settings of a form: paper size, margins, line colours and the fonts of the page
 * areas. The seven page values are worked on in millimetres in m_values and the edits, and reach
 * the page set only when CheckData accepts them. Colours, fonts and defaults are written to the
 * page set as soon as they are chosen, before OK. ShowPageValues carries the set into the
 * controls, and the spins, the orientation buttons and CheckValues read the edits back before they
 * calculate.
 */
#include "CFormPageSetupDlg.h"

#include "CPageFontList.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "toolkit/ModalRunner.h"
#include "toolkit/dialogs/CFontSetDlg.h"
#include "toolkit/printing/CFormPageSet.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// One click of a spin arrow changes its value by this many millimetres.
constexpr double kStep = 0.1;
constexpr double kLargest = 9999;
// A spacing or margin below this counts as zero, and its down arrow is refused.
constexpr double kTiny = 0.00001;
// The printing area a page must keep, in millimetres.
constexpr double kMinLength = 10;
constexpr double kMinWidth = 50;

// The label and control ids of one page value. The label is UTF-8 text, and its & marks the key
// that moves the focus to the edit.
struct ValueControl
{
    const char *label;
    int edit;
    int spin;
};
// The entries stand in the order of the Value enumeration, because AddValueRow uses the value as
// the index. The member lists in ShowPageValues and CheckData rely on the same order.
constexpr ValueControl kControls[CFormPageSetupDlg::ValueCount] = {
    {"宽(&W)", CFormPageSetupDlg::IdWidth, CFormPageSetupDlg::IdSpinWidth},
    {"长(&L)", CFormPageSetupDlg::IdLength, CFormPageSetupDlg::IdSpinLength},
    {"行距(&R)", CFormPageSetupDlg::IdSpacing, CFormPageSetupDlg::IdSpinSpacing},
    {"上(&I)", CFormPageSetupDlg::IdTop, CFormPageSetupDlg::IdSpinTop},
    {"下(&M)", CFormPageSetupDlg::IdBottom, CFormPageSetupDlg::IdSpinBottom},
    {"左(&J)", CFormPageSetupDlg::IdLeft, CFormPageSetupDlg::IdSpinLeft},
    {"右(&K)", CFormPageSetupDlg::IdRight, CFormPageSetupDlg::IdSpinRight}};

// A swatch filled with a colour, 2 pixels inside its edge.
class LineSwatch : public QWidget
{
public:
    // The swatch keeps a pointer to the colour instead of a copy, so a later update() paints the
    // current one. The colour has to outlive the widget.
    LineSwatch(const COLORREF *color, QWidget *parent) : QWidget(parent), m_color(color)
    {
        setFixedSize(40, 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect().adjusted(2, 2, -2, -2), ToQColor(*m_color));
    }

private:
    const COLORREF *m_color;
};

} // namespace

const QString CFormPageSetupDlg::kTitle = QStringLiteral("Vorlan软件-页面设置");

// The page set is not owned. It must not be null and has to outlive the dialog, because
// BuildControls already takes the addresses of its colours for the swatches.
CFormPageSetupDlg::CFormPageSetupDlg(CFormPageSet *pPageSet, int nFlag, int nProduct, QWidget *parent)
    : CTqDlg(Idd::FormPageSetup, parent), m_pPageSet(pPageSet), m_nFlag(nFlag), m_nProduct(nProduct)
{
    setWindowTitle(QStringLiteral("Vorlan软件－页面设置"));
    BuildControls();
}

void CFormPageSetupDlg::BuildControls()
{
    auto *top = new QHBoxLayout;
    top->addWidget(BuildPaper());
    top->addWidget(BuildMargins());
    m_fontList = new CPageFontList(this);
    SetControlId(m_fontList, IdFontList);
    // Room for the seven columns of the list.
    m_fontList->setMinimumSize(450, 120);
    m_btnDefaults = new QPushButton(QStringLiteral("取默认值(&G)"), this);
    SetControlId(m_btnDefaults, IdDefaults);
    connect(m_btnDefaults, &QPushButton::clicked, this, &CFormPageSetupDlg::OnDefaults);
    auto *copy = new QPushButton(QStringLiteral("拷贝(&C)"), this);
    SetControlId(copy, IdCopy);
    copy->hide();
    copy->setEnabled(false);
    QDialogButtonBox *buttons = CreateOkCancelBox(QStringLiteral("确认(&S)"), QStringLiteral("取消(&X)"));
    buttons->addButton(m_btnDefaults, QDialogButtonBox::ResetRole);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(BuildLines());
    layout->addWidget(m_fontList);
    layout->addWidget(buttons);
}

QWidget *CFormPageSetupDlg::BuildPaper()
{
    auto *box = new QGroupBox(QStringLiteral("页面(毫米)"), this);
    auto *grid = new QGridLayout(box);
    AddValueRow(grid, Width, 0);
    AddValueRow(grid, Length, 1);
    AddValueRow(grid, Spacing, 2);
    auto *orientation = new QGroupBox(QStringLiteral("打印方向"), box);
    auto *radios = new QVBoxLayout(orientation);
    m_radioPortrait = new QRadioButton(QStringLiteral("纵向(正常)"), orientation);
    m_radioLandscape = new QRadioButton(QStringLiteral("横向"), orientation);
    SetControlId(m_radioPortrait, IdPortrait);
    SetControlId(m_radioLandscape, IdLandscape);
    radios->addWidget(m_radioPortrait);
    radios->addWidget(m_radioLandscape);
    // Connecting one of the two buttons is enough: they exclude each other, so this one toggles on
    // every change of orientation, in either direction.
    connect(m_radioLandscape, &QRadioButton::toggled, this, &CFormPageSetupDlg::OnOrientation);
    grid->addWidget(orientation, 3, 0, 1, 3);
    return box;
}

// The label, the edit and the spin of a value, on one row of the grid.
void CFormPageSetupDlg::AddValueRow(QGridLayout *grid, Value value, int row)
{
    QWidget *box = grid->parentWidget();
    const ValueControl &control = kControls[value];
    auto *edit = new QLineEdit(box);
    SetControlId(edit, control.edit);
    edit->setMaximumWidth(70);
    // The filter lets eventFilter see when the width or length edit gets the focus.
    edit->installEventFilter(this);
    m_edits[value] = edit;
    auto *spin = new QWidget(box);
    SetControlId(spin, control.spin);
    auto *arrows = new QVBoxLayout(spin);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // The up arrow carries -1 and the down arrow 1. OnSpin treats a negative delta as up, which
    // increases the value.
    for (const auto &[arrow, delta] : {std::pair{Qt::UpArrow, -1}, std::pair{Qt::DownArrow, 1}}) {
        auto *button = new QToolButton(spin);
        button->setArrowType(arrow);
        button->setFixedSize(16, 11);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::clicked, this, [this, value, d = delta] { OnSpin(value, d); });
        arrows->addWidget(button);
    }
    auto *label = new QLabel(QString::fromUtf8(control.label), box);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(spin, row, 2);
}

QWidget *CFormPageSetupDlg::BuildMargins()
{
    auto *box = new QGroupBox(QStringLiteral("页边距(毫米)"), this);
    auto *grid = new QGridLayout(box);
    int row = 0;
    for (Value value : {Top, Bottom, Left, Right})
        AddValueRow(grid, value, row++);
    return box;
}

QWidget *CFormPageSetupDlg::BuildLines()
{
    auto *lines = new QWidget(this);
    auto *row = new QHBoxLayout(lines);
    row->setContentsMargins(0, 0, 0, 0);
    m_btnFormLine = new QPushButton(QStringLiteral("表线..."), lines);
    m_btnOutBox = new QPushButton(QStringLiteral("框线..."), lines);
    SetControlId(m_btnFormLine, IdFormLine);
    SetControlId(m_btnOutBox, IdOutBox);
    m_swatchFormLine = new LineSwatch(&m_pPageSet->FormLine, lines);
    m_swatchOutBox = new LineSwatch(&m_pPageSet->OutBox, lines);
    SetControlId(m_swatchFormLine, IdFormLineSwatch);
    SetControlId(m_swatchOutBox, IdOutBoxSwatch);
    connect(m_btnFormLine, &QPushButton::clicked, this, [this] { OnColorButton(IdFormLine); });
    connect(m_btnOutBox, &QPushButton::clicked, this, [this] { OnColorButton(IdOutBox); });
    row->addWidget(m_btnFormLine);
    row->addWidget(m_swatchFormLine);
    row->addSpacing(20);
    row->addWidget(m_btnOutBox);
    row->addWidget(m_swatchOutBox);
    row->addStretch();
    return lines;
}

bool CFormPageSetupDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    ShowPageValues();
    // The list needs its page set before Refill shows the fonts. The edit action receives a row
    // number, which EditFont uses as the font area.
    m_fontList->SetPageSet(m_pPageSet);
    m_fontList->SetEditAction([this](int row) { EditFont(row); });
    m_fontList->Initialize();
    m_fontList->SetViewType(CTqListCtrl::LVS_REPORT);
    m_fontList->SetSingleSelection(true);
    m_fontList->AddExtendedStyle(CTqListCtrl::LVS_EX_GRIDLINES | CTqListCtrl::LVS_EX_FULLROWSELECT);
    m_fontList->InsertColumns({QStringLiteral("区域"), QStringLiteral("字体"), QStringLiteral("字样"),
                               QStringLiteral("字号"), QStringLiteral("删除线"), QStringLiteral("下划线"),
                               QStringLiteral("颜色")},
                              {60, 100, 50, 50, 60, 60, 50});
    m_fontList->Refill();
    return true;
}

void CFormPageSetupDlg::ShowPageValues()
{
    const CFormPageSet &set = *m_pPageSet;
    {
        // Without the blocker, a change of the landscape button would call OnOrientation, which
        // reads the edits while they still hold the old values and could swap them.
        const QSignalBlocker block(m_radioLandscape);
        // Zero in PageCopies means landscape here and any other value portrait. CheckData writes
        // it back as 0 or 1.
        m_radioPortrait->setChecked(set.PageCopies != 0);
        m_radioLandscape->setChecked(set.PageCopies == 0);
    }
    const int members[ValueCount] = {set.PageWidth, set.PageLength, set.PageRow, set.PageTop,
                                     set.PageBottom, set.PageLeft,  set.PageRight};
    for (int i = 0; i < ValueCount; ++i) {
        // The page set counts in tenths of a millimetre, so a stored 2970 is shown as 297.0.
        m_values[i] = members[i] / 10.0;
        WriteValue(Value(i));
    }
    PaintLineSwatches();
}

void CFormPageSetupDlg::WriteValue(Value value)
{
    m_edits[value]->setText(QString::asprintf("%.1lf", m_values[value]));
}

void CFormPageSetupDlg::TakeValue(Value value)
{
    double parsed = 0;
    // The result is not checked: an empty edit counts as 0 and one with a foreign character as -1.
    // CheckValues is where such input is refused.
    ParsePageValue(m_edits[value]->text(), parsed);
    m_values[value] = parsed;
}

// Accepts digits and points only, so a sign, a blank or an exponent makes the text invalid. The
// value is 0 for an empty text and -1 for a foreign character, each with a false result.
bool CFormPageSetupDlg::ParsePageValue(const QString &text, double &value)
{
    value = 0;
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.')) {
            value = -1;
            return false;
        }
    }
    bool ok = false;
    value = text.toDouble(&ok);
    if (!ok) {
        // More than one point: read as far as a number goes, as "%lf" does.
        const qsizetype second = text.indexOf(QLatin1Char('.'), text.indexOf(QLatin1Char('.')) + 1);
        // For "1.2.3" the second point is at index 3, so "1.2" is read and the value is 1.2.
        value = text.left(second).toDouble();
    }
    return true;
}

void CFormPageSetupDlg::PaintLineSwatches()
{
    m_swatchFormLine->update();
    m_swatchOutBox->update();
}

// The spin tests use what is typed in the value and, for the page, in the
// margins it holds.
bool CFormPageSetupDlg::OnSpin(Value value, int delta)
{
    // Only the clicked value is read from its edit; the others are used as m_values holds them.
    TakeValue(value);
    const bool up = delta < 0;
    const double width = m_values[Width];
    const double length = m_values[Length];
    const double across = width - m_values[Left] - m_values[Right];
    // For a length of 297 with margins of 20 and 15 and a spacing of 8, 254 remain. The spacing is
    // taken off here as well, so it competes with the margins for the same room.
    const double down = length - m_values[Top] - m_values[Bottom] - m_values[Spacing];
    bool refused = false;
    switch (value) {
    // The page may grow up to the limit and shrink while its margins still fit. For the margins
    // and the spacing it is the other way round: growing needs room on the page, and shrinking
    // stops at zero.
    case Width: refused = up ? width > kLargest : across < 0; break;
    case Length: refused = up ? length > kLargest : down < 0; break;
    case Spacing:
    case Top:
    case Bottom: refused = up ? down < 0 : m_values[value] < kTiny; break;
    case Left:
    case Right: refused = up ? across < 0 : m_values[value] < kTiny; break;
    default: break;
    }
    // The tests look at the values before the step. The stricter limits for the printing area are
    // applied by CheckValues on OK.
    if (refused) {
        QApplication::beep();
        return false;
    }
    m_values[value] += up ? kStep : -kStep;
    WriteValue(value);
    return true;
}

bool CFormPageSetupDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // A spin reads only its own edit, so the margins typed meanwhile are taken over when the
        // width or length gets the focus. Otherwise the spin would test the page against old
        // margins.
        if (watched == m_edits[Width]) {
            TakeValue(Left);
            TakeValue(Right);
        } else if (watched == m_edits[Length]) {
            TakeValue(Top);
            TakeValue(Bottom);
        }
    }
    return CTqDlg::eventFilter(watched, event);
}

// Choosing the other orientation turns the page shown.
void CFormPageSetupDlg::OnOrientation(bool landscape)
{
    TakeValue(Width);
    TakeValue(Length);
    // A page of 210 by 297 becomes 297 by 210 when landscape is chosen and turns back for
    // portrait. A page that already lies the right way is left alone, as is a square one.
    if ((m_values[Width] > m_values[Length]) != landscape) {
        std::swap(m_values[Width], m_values[Length]);
        WriteValue(Width);
        WriteValue(Length);
    }
}

// Called in pairs around a nested colour or font dialog. Each path that switches the buttons off
// has to switch them on again, also after a cancel.
void CFormPageSetupDlg::EnableButtons(bool enable)
{
    for (int id : {int(DlgId::Ok), int(DlgId::Cancel)}) {
        if (QWidget *button = FindControl(this, id))
            button->setEnabled(enable);
    }
    m_btnDefaults->setEnabled(enable);
    m_btnOutBox->setEnabled(enable);
    m_btnFormLine->setEnabled(enable);
}

bool CFormPageSetupDlg::ChooseColor(COLORREF &color)
{
    QColorDialog dialog(ToQColor(color), this);
    if (ModalRunner::current()->Run(dialog) != QDialog::Accepted)
        return false;
    // The caller's colour is touched only after the dialog was accepted.
    color = FromQColor(dialog.selectedColor());
    return true;
}

void CFormPageSetupDlg::OnColorButton(int id)
{
    COLORREF &color = id == IdFormLine ? m_pPageSet->FormLine : m_pPageSet->OutBox;
    EnableButtons(false);
    COLORREF chosen = color;
    if (ChooseColor(chosen)) {
        color = chosen;
        PaintLineSwatches();
    }
    EnableButtons(true);
}

void CFormPageSetupDlg::OnDefaults()
{
    // The field mode is kept, so the defaults are those of the same form. They replace the
    // settings at once, and the controls and the font list are then shown anew.
    m_pPageSet->ResetDefaults(m_nFlag, m_pPageSet->m_strFieldMode);
    ShowPageValues();
    m_fontList->Refill();
}

// Returns a reference into the page set, so EditFont can both read and assign the colour of an
// area. Areas other than title, head and body share the tail colour.
COLORREF &CFormPageSetupDlg::AreaColor(int area)
{
    switch (area) {
    case CFormPageSet::TitleFont: return m_pPageSet->TopicColor;
    case CFormPageSet::HeadFont: return m_pPageSet->HeadColor;
    case CFormPageSet::BodyFont: return m_pPageSet->TextColor;
    default: return m_pPageSet->TailColor;
    }
}

// The font dialog works on sizes; the page settings keep the sign of the
// height they had (negative: the character height).
bool CFormPageSetupDlg::ChooseFont(LOGFONT &font, COLORREF &color)
{
    LOGFONT shown = font;
    shown.lfHeight = qAbs(font.lfHeight);
    CFontSetDlg dialog(shown, color, QString(), this);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    QString changed;
    dialog.GetResult(&shown, &color, &changed);
    const bool negative = font.lfHeight < 0;
    font = shown;
    // A height of -16 is shown as 16, and choosing 20 stores -20. A height that was positive stays
    // positive.
    font.lfHeight = negative ? -qAbs(shown.lfHeight) : qAbs(shown.lfHeight);
    return true;
}

void CFormPageSetupDlg::EditFont(int area)
{
    if (area < 0 || area >= CFormPageSet::FontCount)
        return;
    EnableButtons(false);
    // The dialog works on copies, so a cancel leaves the font and colour of the area unchanged.
    LOGFONT font = m_pPageSet->m_fonts[area];
    COLORREF color = AreaColor(area);
    if (ChooseFont(font, color)) {
        m_pPageSet->m_fonts[area] = font;
        AreaColor(area) = color;
        m_fontList->Refill();
        // The row is selected and focused again after the refill, so the operator can go on from
        // the same area.
        m_fontList->SetItemSelected(area, true);
        m_fontList->setFocus();
    }
    EnableButtons(true);
}

bool CFormPageSetupDlg::CheckValues()
{
    std::array<bool, ValueCount> numbers{};
    // All edits are read before any test, because several tests combine values from different
    // edits.
    for (int i = 0; i < ValueCount; ++i)
        numbers[i] = ParsePageValue(m_edits[i]->text(), m_values[i]);
    const double width = m_values[Width];
    const double length = m_values[Length];
    // The order of the checks decides which message appears. The tests of single values come
    // before the sums that use them: at a width of 210, left and right margins of 80 and 85 pass
    // alone, but their sum of 165 exceeds the 160 that leave room for printing.
    const struct
    {
        Value value;
        bool fails;
        const char *message;
    } checks[] = {
        {Width, !numbers[Width] || width < 10 || width > 999, "无效的页面宽度，\r\r输入另一个数。"},
        {Length, !numbers[Length] || length < 10 || length > 999, "无效的页面长度，\r\r输入另一个数。"},
        {Spacing, !numbers[Spacing] || m_values[Spacing] < 0.0001 || m_values[Spacing] > 999,
         "打印行间距无效，\r\r输入另一个数。"},
        {Top, !numbers[Top] || m_values[Top] >= length, "无效的页头长度，\r\r输入另一个数。"},
        {Bottom, !numbers[Bottom] || length - (m_values[Bottom] + m_values[Top]) < kMinLength,
         "所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。"},
        {Left, !numbers[Left] || m_values[Left] > width, "无效的页左边距，\r\r输入另一个数。"},
        {Right, !numbers[Right] || m_values[Right] > width, "无效的页右边距，\r\r输入另一个数。"},
        {Left, m_values[Left] + m_values[Right] > width - kMinWidth,
         "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。"},
    };
    for (const auto &check : checks) {
        if (!check.fails)
            continue;
        // Only the first failure is reported, and the focus goes to the edit that the check names.
        ShowMessage(QString::fromUtf8(check.message), MsgButtons::Ok, MsgIcon::Stop, kTitle);
        m_edits[check.value]->setFocus();
        return false;
    }
    return true;
}

bool CFormPageSetupDlg::CheckData()
{
    // While the font list has the focus and one row is selected, OK edits that row's font. The
    // false result keeps the dialog open.
    if (m_fontList->isAncestorOf(QApplication::focusWidget()) && m_fontList->GetSelectedCount() == 1) {
        EditFont(m_fontList->GetSelectedItem());
        return false;
    }
    if (!CheckValues())
        return false;
    CFormPageSet &set = *m_pPageSet;
    int *members[ValueCount] = {&set.PageWidth, &set.PageLength, &set.PageRow, &set.PageTop,
                                &set.PageBottom, &set.PageLeft, &set.PageRight};
    for (int i = 0; i < ValueCount; ++i)
        *members[i] = int(m_values[i] * 10 + 1e-9);
    set.PageCopies = m_radioPortrait->isChecked() ? 1 : 0;
    return true;
}
