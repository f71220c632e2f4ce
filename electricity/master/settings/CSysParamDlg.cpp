/*
 * Shows the system parameters in a two-column list and runs the edit of the selected one. The
 * constructor builds the controls and OnInitDialog sets up and fills the list. ModifySelected,
 * reached from the OK button or from the list, opens the edit dialog and then fills the list anew.
 */
#include "CSysParamDlg.h"

#include "CSysParamEditDlg.h"
#include "CSysParamList.h"
#include "electricity/master/module/CDlDataType.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CSysParamDlg::CSysParamDlg(QWidget *parent) : CTqDlg(Idd::SysParam, parent), m_list(new CSysParamList(this))
{
    SetControlId(m_list, 1000);
    m_list->setMinimumSize(600, 420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&M.修改"), QStringLiteral("&X.关闭")));
}

bool CSysParamDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("系统参数表"));
    m_list->Initialize();
    m_list->AddExtendedStyle(CTqListCtrl::LVS_EX_GRIDLINES | CTqListCtrl::LVS_EX_FULLROWSELECT);
    m_list->SetViewType(CTqListCtrl::LVS_REPORT);
    m_list->InsertColumns({QStringLiteral("参数名"), QStringLiteral("参数值")}, {450, 120});
    m_list->Fill();
    return true;
}

void CSysParamDlg::ModifySelected()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    const int row = m_list->GetSelectedItem();
    int kind = 0;
    int index = 0;
    if (!m_list->ParamOfRow(row, &kind, &index))
        return;
    // The edit dialog gets its value from the module after this reload, not from the list's text,
    // which dates from the last Fill.
    CDlDataType::ReloadParams();
    const CDlDataType *module = GetDlDataType();
    CSysParamEditDlg edit(kind, index, module->Params().DisplayText(kind, index),
                          DlSystemParams::Name(kind, index), this);
    if (edit.DoModal() != QDialog::Accepted)
        return;
    // Fill deletes and adds all rows again, so the row is selected by number; it still names the
    // same parameter because the order depends only on kind and index.
    m_list->Fill();
    m_list->SetItemSelected(row, true);
    QAbstractItemView *view = m_list->CurrentView();
    view->setCurrentIndex(view->model()->index(row, 0));
    view->scrollTo(view->currentIndex());
}
