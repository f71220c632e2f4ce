/*
 * Offers the two alignment axes as radio groups and turns the chosen radios back into codes.
 * OnInitDialog checks the radio of each axis whose cells agree, and CheckData reads the radios on
 * OK. The members hold radios by position: for the horizontal axis position and code are the same,
 * while the vertical axis needs kVerticalCodes one way and VerticalIndex the other.
 */
#include "CCellAlignDlg.h"

#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The order is the code: CheckData stores the position of the checked radio as the horizontal
// code.
const char *const kHorizontalTexts[] = {"居左(&A)",     "居右(&B)",     "居中(&C)",     "分散(&D)",
                                        "跨栏居左(&E)", "跨栏居右(&F)", "跨栏居中(&G)", "跨栏分散(&H)"};
const char *const kVerticalTexts[] = {"居中(&I)", "靠下(&J)", "靠上(&K)", "跨行(&L)"};
// The vertical code of each vertical radio.
constexpr int kVerticalCodes[] = {0, 1, 2, 4};

} // namespace

CCellAlignDlg::CCellAlignDlg(int horizontal, int vertical, bool uniformHorizontal, bool uniformVertical,
                             bool severalRegions, QWidget *parent)
    : CTqDlg(Idd::CellAlign, parent), m_nHorizontal(horizontal), m_nVertical(vertical),
      m_bSetHorizontal(uniformHorizontal), m_bSetVertical(uniformVertical), m_bSeveralRegions(severalRegions)
{
    setWindowTitle(QStringLiteral("对齐格式"));
    BuildControls();
}

void CCellAlignDlg::BuildControls()
{
    auto *across = new QGroupBox(QStringLiteral("水平对齐"), this);
    auto *acrossGrid = new QGridLayout(across);
    // An axis whose cells differ starts with no radio chosen.
    auto *acrossGroup = new QButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        m_horizontal[i] = new QRadioButton(QString::fromUtf8(kHorizontalTexts[i]), across);
        // The ids run from 1041 to 1048 and the vertical ones start at 1049, so a ninth horizontal
        // radio would collide with them.
        SetControlId(m_horizontal[i], kFirstHorizontal + i);
        acrossGroup->addButton(m_horizontal[i]);
        // Fills column by column: radio 1 is at row 1, column 0 and radio 5 at row 1, column 1,
        // which puts each spanning choice beside its plain one.
        acrossGrid->addWidget(m_horizontal[i], i % 4, i / 4);
    }
    auto *down = new QGroupBox(QStringLiteral("垂直对齐"), this);
    auto *downBox = new QVBoxLayout(down);
    auto *downGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_vertical[i] = new QRadioButton(QString::fromUtf8(kVerticalTexts[i]), down);
        SetControlId(m_vertical[i], kFirstVertical + i);
        downGroup->addButton(m_vertical[i]);
        downBox->addWidget(m_vertical[i]);
    }
    auto *layout = new QGridLayout(this);
    layout->addWidget(across, 0, 0);
    layout->addWidget(down, 0, 1);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")), 1, 0, 1, 2);
}

int CCellAlignDlg::VerticalIndex(int code)
{
    // The reverse of kVerticalCodes: 0, 1 and 2 are their own positions, and code 4 belongs to
    // position 3. Other values end there too, so the result is always a valid index.
    return code >= 0 && code <= 2 ? code : 3;
}

bool CCellAlignDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    // The code given for a mixed axis is dropped, so that -1 stands for no choice until CheckData
    // finds a checked radio.
    if (!m_bSetHorizontal)
        m_nHorizontal = -1;
    else
        m_horizontal[qBound(0, m_nHorizontal, 7)]->setChecked(true);
    if (!m_bSetVertical)
        m_nVertical = -1;
    else
        m_vertical[VerticalIndex(m_nVertical)]->setChecked(true);
    if (m_bSeveralRegions) {
        for (int i = 4; i < 8; ++i)
            m_horizontal[i]->setEnabled(false);
        // Position 3 is the radio of code 4, not of a code 3.
        m_vertical[3]->setEnabled(false);
    }
    return true;
}

bool CCellAlignDlg::CheckData()
{
    // With no radio checked the code stays -1 and the flag false, which tells the caller to leave
    // this axis alone.
    for (int i = 0; i < 8; ++i) {
        if (m_horizontal[i]->isChecked()) {
            m_nHorizontal = i;
            m_bSetHorizontal = true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (m_vertical[i]->isChecked()) {
            m_nVertical = kVerticalCodes[i];
            m_bSetVertical = true;
        }
    }
    return true;
}
