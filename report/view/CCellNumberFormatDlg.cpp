/*
 * Lets the operator choose between text, a number with a range of decimals, and leaving the cells
 * as they are. The spin handlers step m_nLeast and m_nMost and refuse a step that would bring them
 * past each other; m_bNumeric and m_bKeep decide whether the spins can be used. The preview is
 * painted from these fields, so a change needs only a repaint. Choosing text leaves the range
 * untouched, and going back to number finds it again; only CheckData replaces it by the values for
 * text.
 */
#include "CCellNumberFormatDlg.h"

#include "ReportSpinButton.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/PaintBox.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Seven decimals, one more than kMostDecimals: the longest prefix the preview asks for, most + 5 =
// 11 characters with most at 6, is the whole text.
const QString kSample = QStringLiteral("123.1234567");

QString DecimalsText(int count)
{
    return QStringLiteral("%1 位小数").arg(count);
}

// A prefix of the sample number and how the format shows its value.
QString SampleLine(int length, int least, int most)
{
    const QString prefix = kSample.left(length);
    return prefix + QStringLiteral("-->") + FormatNumber(prefix.toDouble(), 0, least, most);
}

} // namespace

// A text cell, given as (-1, 0), becomes the range 0 to 0 with m_bNumeric false, so a switch to
// number starts from valid decimals.
CCellNumberFormatDlg::CCellNumberFormatDlg(int least, int most, bool uniform, QWidget *parent)
    : CTqDlg(Idd::CellNumberFormat, parent), m_nLeast(qMax(least, 0)), m_nMost(least < 0 ? 0 : most),
      m_bUniform(uniform), m_bNumeric(least >= 0)
{
    // No title of its own: the program's name, as its message boxes carry.
    setWindowTitle(MessageBoxService::defaultCaption());
    BuildControls();
}

void CCellNumberFormatDlg::BuildControls()
{
    auto *title = new QLabel(QStringLiteral("单 元 数 据 格 式"), this);
    title->setAlignment(Qt::AlignCenter);
    m_keep = new QCheckBox(QStringLiteral("保持原状"), this);
    SetControlId(m_keep, IdKeep);
    // Qt sends clicked for the operator's clicks but not for setChecked, so setting the box in
    // OnInitDialog does not run OnKeep.
    connect(m_keep, &QCheckBox::clicked, this, &CCellNumberFormatDlg::OnKeep);
    m_numeric = new QRadioButton(QStringLiteral("&N.数值型"), this);
    SetControlId(m_numeric, IdNumeric);
    m_text = new QRadioButton(QStringLiteral("&C.文字型"), this);
    SetControlId(m_text, IdText);
    auto *types = new QButtonGroup(this);
    types->addButton(m_numeric);
    types->addButton(m_text);
    connect(types, &QButtonGroup::buttonClicked, this, &CCellNumberFormatDlg::OnType);

    auto *range = new QGroupBox(QStringLiteral("小数范围"), this);
    auto *grid = new QGridLayout(range);
    // The last two parameters are references to the member pointers: a call also fills the
    // members, which is why the spins are connected only after both rows exist.
    const auto addRow = [&](int row, const char *label, int editId, int spinId, QLineEdit *&edit,
                            ReportSpinButton *&spin) {
        edit = new QLineEdit(range);
        SetControlId(edit, editId);
        edit->setReadOnly(true);
        // The field only shows the value: the focus passes it by.
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(DecimalsText(6)) + 16);
        spin = new ReportSpinButton(spinId, range);
        grid->addWidget(new QLabel(QString::fromUtf8(label), range), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(spin, row, 2);
    };
    addRow(0, "至少保留", IdLeast, IdLeastSpin, m_least, m_leastSpin);
    addRow(1, "最多保留", IdMost, IdMostSpin, m_most, m_mostSpin);
    connect(m_leastSpin, &ReportSpinButton::stepped, this, &CCellNumberFormatDlg::OnLeastSpin);
    connect(m_mostSpin, &ReportSpinButton::stepped, this, &CCellNumberFormatDlg::OnMostSpin);

    auto *previewBox = new QGroupBox(QStringLiteral("格式预览"), this);
    auto *previewLayout = new QVBoxLayout(previewBox);
    m_preview = new PaintBox([this](QPainter &painter, const QRect &rect) { PaintPreview(painter, rect); }, previewBox);
    SetControlId(m_preview, IdPreview);
    m_preview->setMinimumSize(200, 100);
    previewLayout->addWidget(m_preview);

    auto *layout = new QGridLayout(this);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(m_keep, 1, 0, 1, 2);
    layout->addWidget(m_numeric, 2, 0);
    layout->addWidget(m_text, 2, 1);
    layout->addWidget(range, 3, 0, 1, 2);
    layout->addWidget(previewBox, 4, 0, 1, 2);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("确认"), QStringLiteral("取消")), 5, 0, 1, 2);
}

bool CCellNumberFormatDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_bKeep = !m_bUniform;
    m_keep->setChecked(m_bKeep);
    (m_bNumeric ? m_numeric : m_text)->setChecked(true);
    // For cells that differ the two fields stay empty until OnKeep clears the keep state.
    if (m_bUniform)
        ShowDecimals();
    EnableSpins();
    return true;
}

void CCellNumberFormatDlg::ShowDecimals()
{
    m_least->setText(DecimalsText(m_nLeast));
    m_most->setText(DecimalsText(m_nMost));
    m_preview->update();
}

void CCellNumberFormatDlg::EnableSpins()
{
    const bool on = m_bNumeric && !m_bKeep;
    m_leastSpin->setEnabled(on);
    m_mostSpin->setEnabled(on);
    // OnType comes through here without ShowDecimals and needs the preview redrawn. Where both
    // run, Qt merges the two requests into one paint.
    m_preview->update();
}

void CCellNumberFormatDlg::OnKeep()
{
    m_bKeep = m_keep->isChecked();
    // Turning keep on leaves the texts as they are and only disables the spins.
    if (!m_bKeep)
        ShowDecimals();
    EnableSpins();
    // Comes after EnableSpins because Qt passes over disabled widgets when it moves the focus.
    focusNextChild();
}

void CCellNumberFormatDlg::OnType()
{
    m_bNumeric = m_numeric->isChecked();
    EnableSpins();
}

bool CCellNumberFormatDlg::OnLeastSpin(int delta)
{
    const bool up = delta < 0;
    // A step up is refused at 6 and also where the minimum meets the maximum; a step down is
    // refused at 0. With the range 2 to 2 a step up beeps until the maximum has been raised to 3.
    if (up ? m_nLeast >= kMostDecimals || m_nLeast >= m_nMost : m_nLeast <= 0) {
        QApplication::beep();
        return false;
    }
    m_nLeast += up ? 1 : -1;
    ShowDecimals();
    return true;
}

bool CCellNumberFormatDlg::OnMostSpin(int delta)
{
    const bool up = delta < 0;
    // The maximum stops at the minimum on its way down, not at 0: from 2 to 3 one step down gives
    // 2 to 2, and the next one beeps.
    if (up ? m_nMost >= kMostDecimals : m_nMost <= m_nLeast) {
        QApplication::beep();
        return false;
    }
    m_nMost += up ? 1 : -1;
    ShowDecimals();
    return true;
}

bool CCellNumberFormatDlg::CheckData()
{
    // (-1, 0) is the form the constructor takes for text, so a result can be passed in again. In
    // the keep state the range stays as it is, for instance 0 and 0 after opening on text, so the
    // caller has to ask Keep() before using the decimals.
    if (!m_bKeep && !m_bNumeric) {
        m_nLeast = -1;
        m_nMost = 0;
    }
    return true;
}

QStringList CCellNumberFormatDlg::PreviewLines(int least, int most, bool text)
{
    if (text)
        return {QStringLiteral("Vorlan软件公司")};
    QStringList lines = {QStringLiteral("123 --> ") + FormatNumber(123, 0, least, most)};
    QList<int> lengths;
    // Written out because the general rule would start with length 4, which is "123." with a bare
    // point.
    if (most == least && least == 0)
        return lines << QStringLiteral("123.1 --> 123");
    // A prefix of 4 + n characters has n decimals, and the lengths are picked around both limits.
    // For 2 to 2 they are 6 and 7: "123.12", which fits, and "123.123", which has one decimal too
    // many. For 1 to 2 they are 5, 6 and 7, since least + 5 and most + 4 would be the same sample
    // twice. For 1 to 3 all four differ, 5 to 8. With a minimum of 0 only the maximum is shown,
    // which again avoids the bare point.
    if (most == least)
        lengths = {least + 4, least + 5};
    else if (most == least + 1 && least > 0)
        lengths = {least + 4, most + 4, most + 5};
    else if (least > 0)
        lengths = {least + 4, least + 5, most + 4, most + 5};
    else
        lengths = {most + 4, most + 5};
    for (int length : lengths)
        lines << SampleLine(length, least, most);
    return lines;
}

void CCellNumberFormatDlg::PaintPreview(QPainter &painter, const QRect &rect) const
{
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    painter.fillRect(inner, palette().base());
    const QRect text = inner.adjusted(2, 1, -2, -1);
    // Five is the most PreviewLines returns, the whole number and four samples; a further sample
    // would be drawn below the box. At the minimum height of 100 the text area is 94 high and a
    // line gets 18.
    const int step = text.height() / 5;
    painter.setPen(palette().text().color());
    // m_bKeep plays no part here: the preview shows the current fields in the keep state too.
    const QStringList lines = PreviewLines(m_nLeast, m_nMost, !m_bNumeric);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(text.left(), text.top() + i * step, text.width(), step), Qt::AlignVCenter, lines.at(i));
}
