/*
 * Builds a form over the account connection, which keeps the saved values: the fields are filled
 * from it, every edit is compared with it, and the check on OK hands all four texts back to it.
 * The account is not owned and must outlive the dialog.
 */
#include "CYearFileInfoDlg.h"

#include "db/CAccountDb.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

CYearFileInfoDlg::CYearFileInfoDlg(CAccountDb *account, QWidget *parent)
    : CTqDlg(Idd::YearFileInfo, parent), m_pAccount(account)
{
    setWindowTitle(QStringLiteral("年度文件信息"));
    auto *layout = new QFormLayout(this);
    m_year = new QLabel(this);
    SetControlId(m_year, 1148);
    layout->addRow(QStringLiteral("年    度:"), m_year);
    m_database = new QLabel(this);
    SetControlId(m_database, 1147);
    layout->addRow(QStringLiteral("文    件:"), m_database);
    m_unitName = AddEdit(QStringLiteral("单位名称:"), 1105, 40);
    m_legalPerson = AddEdit(QStringLiteral("法人代表:"), 1152, 8);
    m_supervisor = AddEdit(QStringLiteral("业务主管:"), 1150, 8);
    m_identCode = AddEdit(QStringLiteral("标 识 码:"), 1151, 10);
    layout->addRow(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")));
    // The slot behind each edit's textChanged uses this pointer, so no edit's text may be set
    // before this line.
    m_ok = FindControlAs<QPushButton>(this, DlgId::Ok);
}

// The widths count GBK bytes, as the SYSTAB columns do.
CCheckEdit *CYearFileInfoDlg::AddEdit(const QString &label, int id, int width)
{
    auto *edit = new CCheckEdit(this);
    edit->SetValueKind(QStringLiteral("MDBSTRING"), width, 0);
    SetControlId(edit, id);
    // The cast relies on the constructor having installed the form layout before its first AddEdit
    // call.
    static_cast<QFormLayout *>(layout())->addRow(label, edit);
    connect(edit, &QLineEdit::textChanged, this, &CYearFileInfoDlg::UpdateOkButton);
    return edit;
}

bool CYearFileInfoDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_year->setText(QString::number(m_pAccount->GetYear()));
    m_database->setText(m_pAccount->GetDatabaseName());
    m_unitName->setText(m_pAccount->GetUnitName());
    m_supervisor->setText(m_pAccount->GetSupervisor());
    m_identCode->setText(m_pAccount->GetIdentCode());
    m_legalPerson->setText(m_pAccount->GetLegalPerson());
    // Setting an empty text into an empty edit emits no textChanged, so the button's first state
    // is set explicitly.
    UpdateOkButton();
    return true;
}

// Compares with the account's values rather than noting edits, so typing the old text back
// disables OK again.
void CYearFileInfoDlg::UpdateOkButton()
{
    const bool changed = m_identCode->text() != m_pAccount->GetIdentCode()
                         || m_unitName->text() != m_pAccount->GetUnitName()
                         || m_supervisor->text() != m_pAccount->GetSupervisor()
                         || m_legalPerson->text() != m_pAccount->GetLegalPerson();
    m_ok->setEnabled(changed && !m_unitName->text().isEmpty() && !m_supervisor->text().isEmpty());
}

bool CYearFileInfoDlg::CheckData()
{
    // All four arguments are strings and their order differs from the form's, so a swap would
    // compile unnoticed.
    return m_pAccount->SaveIdentity(m_unitName->text(), m_identCode->text(), m_supervisor->text(),
                                    m_legalPerson->text());
}
