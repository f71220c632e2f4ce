/*
 * Edits the properties of a font, each of which may also be left unchanged. The constructor turns
 * the keep text into starting states, OnInitDialog fills the lists and shows those states, and the
 * handlers then alter the members and repaint the preview, which reads them afresh at each paint.
 * Bold, italic, underline and strike-out share one set of radio buttons, switched by m_nTab. On
 * OK, CheckData reduces face and size to what the operator picked, and GetResult, which relies on
 * that, writes the values and their codes.
 */
#include "CFontSetDlg.h"

#include "CColorPopupDlg.h"
#include "PaintBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"
#include "ui/PrintPainter.h"
#include "util/DefaultLogFont.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
constexpr COLORREF kWhite = TqRgb(255, 255, 255);

// The on and off letters of each tab property.
constexpr char kOnCodes[CFontSetDlg::PropertyCount] = {'G', 'A', 'C', 'E'};
// Both letter tables are indexed by Property, so their order must follow that enum.
constexpr char kOffCodes[CFontSetDlg::PropertyCount] = {'H', 'B', 'D', 'F'};

QString code(char letter)
{
    return QString(CFontSetDlg::kEscape) + QLatin1Char(letter);
}

} // namespace

const QChar CFontSetDlg::kEscape = QChar(27);
const QString CFontSetDlg::kPreviewText = QStringLiteral("Vorlan软件Good 598");

const QStringList &CFontSetDlg::Sizes()
{
    static const QStringList sizes = {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"),
                                      QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"),
                                      QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                                      QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
                                      QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"),
                                      QStringLiteral("72")};
    return sizes;
}

QStringList CFontSetDlg::Faces()
{
    LOGFONT standard;
    DefaultLogFont(&standard);
    // The default face goes first and is already marked as seen, so the family loop does not list
    // it a second time.
    QStringList faces = {standard.lfFaceName};
    QSet<QString> seen = {standard.lfFaceName};
    for (const QString &family : QFontDatabase::families()) {
        // A family that several foundries make is listed as "Family [Foundry]"
        // once for each.
        const qsizetype foundry = family.endsWith(u']') ? family.lastIndexOf(QStringLiteral(" [")) : -1;
        // "Name [Maker]" has " [" at position 4 and is cut to "Name"; a family without the closing
        // bracket gives -1 and is kept whole.
        const QString face = foundry > 0 ? family.left(foundry) : family;
        if (!seen.contains(face)) {
            seen.insert(face);
            faces.append(face);
        }
    }
    return faces;
}

CFontSetDlg::CFontSetDlg(const LOGFONT &font, COLORREF colour, const QString &keep, QWidget *parent)
    : CTqDlg(Idd::FontSet, parent), m_font(font), m_strKeep(keep), m_callerColor(colour)
{
    setWindowTitle(QStringLiteral("字体"));
    // A colour code in the keep text leaves m_color at 0 and the colour unset; the caller's colour
    // stays available in m_callerColor for the preview.
    m_bColorSet = !keep.contains(code('Q'));
    if (m_bColorSet)
        m_color = colour;
    // Only a weight of exactly 700 starts as bold; 600, for instance, starts as Off. The entries
    // follow the order of Property.
    const bool fontOn[PropertyCount] = {font.lfWeight == kBoldWeight, font.lfItalic != 0, font.lfUnderline != 0,
                                        font.lfStrikeOut != 0};
    for (int i = 0; i < PropertyCount; ++i) {
        // Either letter of a pair asks for the unchanged state, whichever way the font itself is
        // set. The two lines after it make sure that exactly one of the three flags is true for
        // each property, a rule SetState keeps too.
        m_bKeep[i] = keep.contains(code(kOnCodes[i])) || keep.contains(code(kOffCodes[i]));
        m_bOn[i] = !m_bKeep[i] && fontOn[i];
        m_bOff[i] = !m_bKeep[i] && !fontOn[i];
    }
    BuildControls();
}

void CFontSetDlg::BuildControls()
{
    m_comboFaces = new QComboBox(this);
    SetControlId(m_comboFaces, IdFaces);
    m_comboSizes = new QComboBox(this);
    SetControlId(m_comboSizes, IdSizes);
    connect(m_comboFaces, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    connect(m_comboSizes, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    // activated comes from the operator's choice alone, while currentIndexChanged also fires when
    // code sets the index. The changed flags are therefore set here, so filling the lists in
    // OnInitDialog does not count as a change.
    connect(m_comboFaces, &QComboBox::activated, this, [this] {
        m_bFaceChanged = true;
        UpdatePreview();
    });
    connect(m_comboSizes, &QComboBox::activated, this, [this] {
        m_bSizeChanged = true;
        UpdatePreview();
    });

    m_tabs = new QTabBar(this);
    SetControlId(m_tabs, IdTabs);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { SetCurrentTab(tab); });
    auto *tabBox = new QWidget(this);
    auto *tabLayout = new QHBoxLayout(tabBox);
    const char *stateTexts[] = {"需要", "不需要", "保持原状"};
    // The state value serves as index into the texts and buttons and as offset from IdOn, giving
    // 1007, 1008 and 1009; the enum and the ids must stay in step.
    for (int state = On; state <= Keep; ++state) {
        m_radios[state] = new QRadioButton(QString::fromUtf8(stateTexts[state]), tabBox);
        SetControlId(m_radios[state], IdOn + state);
        // clicked is not emitted by setChecked, so ShowTabState can set the buttons without coming
        // back into SetState.
        connect(m_radios[state], &QRadioButton::clicked, this, [this, state] { SetState(State(state)); });
        tabLayout->addWidget(m_radios[state]);
    }

    m_colorSample = new PaintBox([this](QPainter &painter, const QRect &rect) {
        const QRect inner = rect.adjusted(2, 2, -2, -2);
        painter.fillRect(inner, ToQColor(SampleColor()));
        if (!m_bColorSet) {
            painter.setPen(Qt::black);
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, SampleText());
        }
    }, this);
    m_colorSample->setMinimumSize(80, 24);
    SetControlId(m_colorSample, IdColorSample);
    m_colorButton = new QPushButton(QStringLiteral("▼"), this);
    SetControlId(m_colorButton, IdColorButton);
    connect(m_colorButton, &QPushButton::clicked, this, &CFontSetDlg::OnColorButton);

    m_preview = new PaintBox([this](QPainter &painter, const QRect &rect) {
        QRect area = rect.adjusted(2, 2, -2, -2);
        // The same colour fills the box and backs the text, so the opaque text background does not
        // stand out from the rest of the box.
        const COLORREF window = FromQColor(palette().color(QPalette::Base));
        painter.fillRect(area, ToQColor(window));
        area.adjust(2, 2, -2, -2);
        PrintPainter dc(&painter);
        dc.SelectFont(PreviewFont());
        dc.SetTextColor(PreviewColor());
        dc.SetBkColor(window);
        dc.SetTextAlign(PrintPainter::TA_LEFT | PrintPainter::TA_BOTTOM);
        // The text is anchored by its bottom edge at the lower left of the area, and clipping
        // keeps large sizes such as 72 inside the box.
        dc.ExtTextOut(area.left(), area.bottom(), PrintPainter::ETO_CLIPPED | PrintPainter::ETO_OPAQUE, area,
                      kPreviewText);
    }, this);
    m_preview->setMinimumSize(300, 80);
    SetControlId(m_preview, IdPreview);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    SetControlId(ok, DlgId::Ok);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    SetControlId(cancel, DlgId::Cancel);

    // A label names its field, which its mnemonic gives the focus.
    const auto label = [this](const QString &text, QWidget *field) {
        auto *label = new QLabel(text, this);
        label->setBuddy(field);
        return label;
    };
    auto *grid = new QGridLayout(this);
    grid->addWidget(label(QStringLiteral("字体(&F)"), m_comboFaces), 0, 0);
    grid->addWidget(m_comboFaces, 0, 1, 1, 2);
    grid->addWidget(ok, 0, 3);
    grid->addWidget(label(QStringLiteral("字号(&S)"), m_comboSizes), 1, 0);
    grid->addWidget(m_comboSizes, 1, 1, 1, 2);
    grid->addWidget(cancel, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("特殊效果"), this), 2, 0);
    grid->addWidget(m_tabs, 3, 0, 1, 4);
    grid->addWidget(tabBox, 4, 0, 1, 4);
    grid->addWidget(label(QStringLiteral("颜色(&C)"), m_colorButton), 5, 0);
    grid->addWidget(m_colorSample, 5, 1);
    grid->addWidget(m_colorButton, 5, 2);
    auto *previewBox = new QGroupBox(QStringLiteral("预  览"), this);
    (new QVBoxLayout(previewBox))->addWidget(m_preview);
    grid->addWidget(previewBox, 6, 0, 1, 4);
}

bool CFontSetDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    FillFaces();
    m_comboSizes->addItems(Sizes());
    // Adding items to an empty combo box selects the first one; -1 clears that, since an empty
    // selection stands for a size left unchanged.
    m_comboSizes->setCurrentIndex(-1);
    if (!m_strKeep.contains(code('O'))) {
        m_strFace = m_font.lfFaceName;
        m_comboFaces->setCurrentIndex(m_comboFaces->findText(m_strFace, Qt::MatchExactly));
    }
    if (!m_strKeep.contains(code('P'))) {
        // A height missing from the list, such as 13, makes findText answer -1: the box stays
        // empty and the preview falls back to the dialog font's height.
        m_strSize = QString::number(m_font.lfHeight);
        m_comboSizes->setCurrentIndex(m_comboSizes->findText(m_strSize, Qt::MatchExactly));
    }
    // The tabs must be added in the order of Property, because the tab index is used directly as
    // the index into the state arrays.
    for (const char *tab : {"加粗", "斜体", "下划线", "删除线"})
        m_tabs->addTab(QString::fromUtf8(tab));
    SetCurrentTab(0);
    return true;
}

void CFontSetDlg::FillFaces()
{
    m_comboFaces->addItems(Faces());
    // A face this machine lacks (from a report written elsewhere) is still
    // the one the text names.
    const QString face = m_font.lfFaceName;
    if (!m_strKeep.contains(code('O')) && !face.isEmpty() && m_comboFaces->findText(face, Qt::MatchExactly) < 0)
        m_comboFaces->addItem(face);
    // Cleared again after filling, so that a kept face shows as an empty box; OnInitDialog selects
    // the font's face afterwards when it is not kept.
    m_comboFaces->setCurrentIndex(-1);
}

CFontSetDlg::State CFontSetDlg::PropertyState(int property) const
{
    if (m_bKeep[property])
        return Keep;
    return m_bOn[property] ? On : Off;
}

void CFontSetDlg::SetCurrentTab(int tab)
{
    // Qt reports -1 when a tab bar has no current tab, and that must not become an array index.
    if (tab < 0 || tab >= PropertyCount)
        return;
    // Stored before the tab bar is moved: setCurrentIndex emits currentChanged, which calls this
    // method again, and the second call finds the index equal and goes no further.
    m_nTab = tab;
    if (m_tabs->currentIndex() != tab)
        m_tabs->setCurrentIndex(tab);
    ShowTabState();
}

void CFontSetDlg::ShowTabState()
{
    const State state = PropertyState(m_nTab);
    for (int i = On; i <= Keep; ++i)
        m_radios[i]->setChecked(i == state);
}

void CFontSetDlg::SetState(State state)
{
    // Acts on the current tab alone and sets the three flags together, so one of them holds at a
    // time.
    m_bOn[m_nTab] = state == On;
    m_bOff[m_nTab] = state == Off;
    m_bKeep[m_nTab] = state == Keep;
    ShowTabState();
    UpdatePreview();
}

void CFontSetDlg::OnColorButton()
{
    // The popup gets the global lower left corner of the sample and the sample's height, which it
    // needs to jump above the sample near the bottom of the screen.
    const QPoint corner = m_colorSample->mapToGlobal(m_colorSample->rect().bottomLeft());
    CColorPopupDlg popup(m_bColorSet ? m_color : COLORREF(-1), corner.x(), corner.y(), m_colorSample->height(),
                         this);
    if (popup.DoModal() != QDialog::Accepted)
        return;
    // Accepted without a chosen swatch means the colour is to stay as it is, so the colour becomes
    // unset. m_bColorChanged is left alone then; GetResult asks for both flags, so picking red and
    // afterwards "保持原状" reports no colour.
    m_bColorSet = popup.IsChosen();
    if (m_bColorSet) {
        m_bColorChanged = true;
        m_color = popup.ResultColor();
    }
    m_colorSample->update();
    UpdatePreview();
}

COLORREF CFontSetDlg::SampleColor()
{
    // Painting the sample has a side effect: while the colour is unset, m_color becomes white.
    // PreviewColor therefore takes m_callerColor in that state.
    if (!m_bColorSet)
        m_color = kWhite;
    return m_color;
}

QString CFontSetDlg::SampleText() const
{
    return m_bColorSet ? QString() : QStringLiteral("保持原状");
}

LOGFONT CFontSetDlg::PreviewFont() const
{
    const QFont own = font();
    LOGFONT preview;
    preview.lfFaceName = own.family();
    // A negative LOGFONT height gives the character height in pixels, which matches the dialog's
    // own font; a size from the list replaces it with a positive number.
    preview.lfHeight = -QFontInfo(own).pixelSize();
    preview.lfWeight = kNormalWeight;
    preview.lfCharSet = 134;
    if (m_comboFaces->currentIndex() >= 0)
        preview.lfFaceName = m_comboFaces->currentText();
    if (m_comboSizes->currentIndex() >= 0)
        preview.lfHeight = m_comboSizes->currentText().toInt();
    // A kept property does not touch the preview, so kept bold is drawn with the normal weight
    // whatever the caller's font has.
    if (!m_bKeep[Bold])
        preview.lfWeight = m_bOn[Bold] ? kBoldWeight : kNormalWeight;
    if (!m_bKeep[Italic])
        preview.lfItalic = m_bOn[Italic] ? 1 : 0;
    if (!m_bKeep[Underline])
        preview.lfUnderline = m_bOn[Underline] ? 1 : 0;
    if (!m_bKeep[StrikeOut])
        preview.lfStrikeOut = m_bOn[StrikeOut] ? 1 : 0;
    return preview;
}

COLORREF CFontSetDlg::PreviewColor() const
{
    return m_bColorSet ? m_color : m_callerColor;
}

void CFontSetDlg::UpdatePreview()
{
    if (m_preview)
        m_preview->update();
}

bool CFontSetDlg::CheckData()
{
    // From here on an empty text means "not changed". Both a selection and the operator's own
    // choice are required, so the face and size loaded by OnInitDialog are dropped, while picking
    // the same entry again does count as a change.
    m_strFace = m_comboFaces->currentIndex() >= 0 && m_bFaceChanged ? m_comboFaces->currentText() : QString();
    m_strSize = m_comboSizes->currentIndex() >= 0 && m_bSizeChanged ? m_comboSizes->currentText() : QString();
    return true;
}

void CFontSetDlg::GetResult(LOGFONT *font, COLORREF *colour, QString *changed) const
{
    // The codes come in a fixed order: face, size, colour, then the tab properties. With size 14
    // picked, bold On, italic Off and the others kept, `changed` holds the codes P, G and B, each
    // after its own ESC, and the height is 14.
    changed->clear();
    if (!m_strFace.isEmpty()) {
        font->lfFaceName = m_strFace;
        *changed += code('O');
    }
    if (!m_strSize.isEmpty()) {
        font->lfHeight = m_strSize.toInt();
        *changed += code('P');
    }
    if (m_bColorChanged && m_bColorSet) {
        *colour = m_color;
        *changed += code('Q');
    }
    // Unlike face, size and colour, a tab property is written whenever it is not kept, even if the
    // operator did not touch it. An untouched dialog for a plain bold font with an empty keep text
    // yields G, B, D and F.
    for (int i = 0; i < PropertyCount; ++i) {
        if (m_bKeep[i])
            continue;
        const bool on = m_bOn[i];
        switch (i) {
        case Bold: font->lfWeight = on ? kBoldWeight : kNormalWeight; break;
        case Italic: font->lfItalic = on ? 1 : 0; break;
        case Underline: font->lfUnderline = on ? 1 : 0; break;
        default: font->lfStrikeOut = on ? 1 : 0; break;
        }
        *changed += code(on ? kOnCodes[i] : kOffCodes[i]);
    }
}
