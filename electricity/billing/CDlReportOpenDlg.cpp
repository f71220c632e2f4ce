/*
 * Asks for the month and office of a report. The constructor stores the starting values and lays
 * out the controls, OnInitDialog() fills them in, and CheckData() writes the choice back to the
 * members that Month() and Office() return. The month list depends on its order: FillMonthCombo()
 * adds the months from January on, and ChosenMonth() works the month out from the position alone.
 */
#include "CDlReportOpenDlg.h"

#include "DlCodePicker.h"

#include "core/MessageBox.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CDlReportOpenDlg::CDlReportOpenDlg(const QString &month, const QString &office, QWidget *parent)
    : CTqDlg(Idd::DlReportOpen, parent)
    , m_strMonth(month)
    , m_strOffice(office)
    , m_month(new QComboBox(this))
    , m_office(new CCheckEdit(this))
{
    auto *pick = new QPushButton(QStringLiteral(">>"), this);
    SetControlId(m_month, IdMonth);
    SetControlId(m_office, IdOffice);
    SetControlId(pick, IdPickOffice);
    connect(pick, &QPushButton::clicked, this, &CDlReportOpenDlg::OnPickOffice);
    auto *officeRow = new QHBoxLayout;
    officeRow->addWidget(m_office);
    officeRow->addWidget(pick);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&1.月    份："), m_month);
    // The field of this row is a layout, for which the form layout sets no buddy; set by hand, it
    // lets the &2 shortcut reach the edit.
    auto *officeLabel = new QLabel(QStringLiteral("&2.营业机构："), this);
    officeLabel->setBuddy(m_office);
    layout->addRow(officeLabel, officeRow);
    layout->addRow(CreateOkCancelBox(QStringLiteral("&O.打开"), QStringLiteral("&X.取消")));
}

void CDlReportOpenDlg::FillMonthCombo(QComboBox *combo, const QString &month)
{
    combo->clear();
    for (int m = 1; m <= 12; ++m)
        combo->addItem(QStringLiteral("%1 月").arg(m, 2, 10, QLatin1Char('0')));
    int selected = -1;
    // An empty month is kept out because every text starts with an empty string, which would
    // select January. The month needs both digits: "03" selects index 2, while "1" would match "10
    // 月".
    for (int i = 0; i < combo->count() && selected < 0 && !month.isEmpty(); ++i) {
        if (combo->itemText(i).startsWith(month))
            selected = i;
    }
    combo->setCurrentIndex(selected);
}

QString CDlReportOpenDlg::ChosenMonth(const QComboBox *combo)
{
    const int index = combo->currentIndex();
    // Index 2 gives "03"; the padding matches the entries, so the result can be passed to
    // FillMonthCombo() again.
    return index < 0 ? QString() : QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

bool CDlReportOpenDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("打开报表"));
    m_office->SetValueKind(QStringLiteral("MDBSTRING"), 10, 0);
    m_office->setMaxLength(10);
    m_office->setText(m_strOffice);
    FillMonthCombo(m_month, m_strMonth);
    return true;
}

void CDlReportOpenDlg::OnPickOffice()
{
    QString code;
    // When nothing is picked, the code already in the edit stays.
    if (!DlCodePicker::Pick(DlCodePicker::Office, nullptr, this, code))
        return;
    m_office->setText(code);
    m_office->setFocus();
}

bool CDlReportOpenDlg::CheckData()
{
    // The member is overwritten even when the check fails, so after a refusal Month() is empty
    // until a later check succeeds.
    m_strMonth = ChosenMonth(m_month);
    if (m_strMonth.isEmpty()) {
        ShowMessage(QStringLiteral("未选择有效月份！"), MsgButtons::Ok, MsgIcon::Stop);
        m_month->setFocus();
        return false;
    }
    // An empty office is accepted and means no restriction by office.
    m_strOffice = m_office->text().trimmed();
    return true;
}
