#include "CTablePeriodDlg.h"

#include "CTablePeriodList.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CTablePeriodDlg::CTablePeriodDlg(int kind, int mode, const QString &month, QWidget *parent)
    : CTqDlg(Idd::TablePeriod, parent)
    , m_nKind(kind)
    , m_nMode(mode)
    , m_strMonth(month)
    , m_list(new CTablePeriodList(kind, mode, this))
{
    m_result.T = month;
    SetControlId(m_list, 1056);
    m_list->setMinimumSize(320, 240);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("确定"), QStringLiteral("取消")));
}

bool CTablePeriodDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(CDirSheet::KindTitle(m_nKind) + QStringLiteral("目录"));
    m_list->Initialize();
    m_list->AddExtendedStyle(CTqListCtrl::LVS_EX_GRIDLINES | CTqListCtrl::LVS_EX_FULLROWSELECT);
    m_list->SetViewType(CTqListCtrl::LVS_REPORT);
    m_list->InsertColumns({QStringLiteral("启用时间"), QStringLiteral("操作员")}, {150, 150});
    if (!m_list->Fill()) {
        EndUnshown();
        return true;
    }
    if (m_strMonth.isEmpty() || m_list->SelectItemByText(m_strMonth, false) < 0) {
        if (m_list->GetItemCount() > 0)
            m_list->SetItemSelected(m_list->GetItemCount() - 1, true);
    }
    return true;
}

void CTablePeriodDlg::ChooseSelected()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    // A row another workstation took away, or one that could not be read
    // (its box has shown), chooses nothing.
    if (m_result.Load(m_nKind, m_list->GetItemText(m_list->GetSelectedItem(), 0)).value_or(false))
        done(QDialog::Accepted);
}

void CTablePeriodDlg::OnOK()
{
    if (m_nMode == 1)
        ChooseSelected();
    else
        m_list->OnModify();
}

void CTablePeriodDlg::OnCancel()
{
    // The latest period takes the place of a shown one that went; a read
    // that failed (its box has shown) tells nothing of either, and the
    // dialog closes as cancelled.
    CDirSheet shown;
    const std::optional<bool> stays = shown.Load(m_nKind, m_strMonth);
    if (stays == false && m_result.LoadLatest(m_nKind).value_or(false)) {
        m_list->SelectItemByText(m_result.T, false);
        done(QDialog::Accepted);
        return;
    }
    CTqDlg::OnCancel();
}
