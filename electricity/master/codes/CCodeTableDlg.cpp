/*
 * Builds the window around a code table list and decides what OK means in it. The constructor
 * creates the list and buttons, OnInitDialog fills the list, and CheckData either starts a
 * modification or loads the chosen row into the record that the list shares.
 */
#include "CCodeTableDlg.h"

#include "CCodeTableList.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

// The list keeps a reference to m_family and a bare pointer to m_record, so it is handed the
// members, not the parameters, and both must be declared before m_list.
CCodeTableDlg::CCodeTableDlg(const CodeTableFamily &family, std::unique_ptr<CodeTableAccess> record, bool picker,
                             QWidget *parent)
    : CTqDlg(Idd::CodeTable, parent)
    , m_family(family)
    , m_record(std::move(record))
    , m_list(new CCodeTableList(m_family, m_record.get(), picker, this))
{
    m_bEnterMovesFocus = false;
    SetControlId(m_list, 1056);
    int width = 0;
    for (int columnWidth : m_family.widths)
        width += columnWidth;
    m_list->setMinimumSize(width + 24, 300);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(this);
    if (picker)
        SetControlId(buttons->addButton(QStringLiteral("&S.确认"), QDialogButtonBox::AcceptRole), DlgId::Ok);
    SetControlId(buttons->addButton(picker ? QStringLiteral("&X.取消") : QStringLiteral("&X.关闭"),
                                    QDialogButtonBox::RejectRole),
                 DlgId::Cancel);
    layout->addWidget(buttons);
}

bool CCodeTableDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(m_family.caption);
    m_list->Initialize();
    m_list->AddExtendedStyle(CTqListCtrl::LVS_EX_GRIDLINES | CTqListCtrl::LVS_EX_FULLROWSELECT);
    m_list->SetViewType(CTqListCtrl::LVS_REPORT);
    m_list->InsertColumns(m_family.columns, m_family.widths);
    // The columns have to exist before the rows go in.
    if (!m_list->Fill()) {
        EndUnshown();
        return true;
    }
    m_list->setFocus();
    return true;
}

bool CCodeTableDlg::CheckData()
{
    if (!m_list->IsPicker()) {
        m_list->OnModify();
        return false;
    }
    // No single selection, or a row that can no longer be loaded, refuses the OK.
    const QString code = m_list->SelectedCode();
    return !code.isEmpty() && m_record->Record().Load(code);
}
