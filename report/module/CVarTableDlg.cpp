/*
 * Lets the operator edit a variable set in a list with buttons for its commands. The list gets its
 * own copy of the set and the three command buttons call it directly, so m_result stays the
 * caller's set until CheckData copies the edited one over. The selection in the list decides which
 * buttons are enabled.
 */
#include "CVarTableDlg.h"

#include "CVarListCtrl.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *Button(const QString &caption, int id, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    // Qt makes push buttons in a dialog auto-default, so Enter would press the one that has the
    // focus, delete included.
    button->setAutoDefault(false);
    SetControlId(button, id);
    return button;
}

} // namespace

CVarTableDlg::CVarTableDlg(const CReportVarSet &variables, QWidget *parent)
    : CTqDlg(Idd::VarTable, parent)
    , m_result(variables)
    , m_list(new CVarListCtrl(variables, this))
    , m_add(Button(QStringLiteral("&A.新增"), IdAdd, this))
    , m_modify(Button(QStringLiteral("&M.修改"), IdModify, this))
    , m_delete(Button(QStringLiteral("&D.删除"), IdDelete, this))
{
    SetControlId(m_list, IdList);
    m_list->setMinimumSize(700, 300);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_add, m_modify, m_delete})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(Button(QStringLiteral("&S.确认"), DlgId::Ok, this));
    buttons->addWidget(Button(QStringLiteral("&X. 取消"), DlgId::Cancel, this));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, m_list, &CVarListCtrl::OnAdd);
    connect(m_modify, &QPushButton::clicked, m_list, &CVarListCtrl::OnModify);
    connect(m_delete, &QPushButton::clicked, m_list, &CVarListCtrl::OnDelete);
}

bool CVarTableDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("变量的增加、修改及删除"));
    // Has to come before the connection below: a view that is given another model gets a new
    // selection model, and the buttons would no longer follow the selection.
    m_list->SetUp();
    // Every view of the list shares one selection.
    connect(m_list->CurrentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CVarTableDlg::UpdateButtons);
    // The signal reports later changes only, so the first state is set by hand.
    UpdateButtons();
    return true;
}

void CVarTableDlg::UpdateButtons()
{
    const int selected = m_list->GetSelectedCount();
    m_modify->setEnabled(selected == 1);
    m_delete->setEnabled(selected > 0);
}

bool CVarTableDlg::CheckData()
{
    const CReportVarSet &edited = m_list->Variables();
    const QString loop = edited.FindLoop();
    // On a loop the row at fault is selected under the message and m_result is left alone, so
    // cancelling after a refusal still gives back the caller's set.
    if (!loop.isEmpty()) {
        ShowMessage(QStringLiteral("变量“%1”的公式直接或间接地引用了它自己！").arg(loop), MsgButtons::Ok, MsgIcon::Stop);
        m_list->SelectOnly(edited.IndexOf(loop));
        m_list->setFocus();
        return false;
    }
    m_result = edited;
    return true;
}
