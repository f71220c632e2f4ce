/*
 * Joins a list of operators, a tab bar and a list of rights in one dialog. Once everything is set
 * up, a tab change only redraws the rights already read, while a change of the selected operator
 * first has his rights read and redraws only when that worked. Which operator is shown is kept by
 * the rights list alone; the dialog compares the selection with it to tell a real change from a
 * repeated one.
 */
#include "COperatorRightsDlg.h"

#include "COperatorList.h"
#include "CRightsList.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

COperatorRightsDlg::COperatorRightsDlg(CDatabase *db, QWidget *parent)
    : CTqDlg(Idd::OperatorRights, parent)
    , m_pDb(db)
    , m_tabs(new QTabBar(this))
    , m_rights(new CRightsList(this))
    , m_operators(new COperatorList(this))
    , m_caption(new QLabel(this))
{
    setWindowTitle(QStringLiteral("操作员及其操作权限表"));
    auto *close = new QPushButton(QStringLiteral("&X.关闭"), this);
    SetControlId(m_tabs, IdTabs);
    SetControlId(m_rights, IdRights);
    SetControlId(m_operators, IdOperators);
    SetControlId(m_caption, IdCaption);
    SetControlId(close, IdClose);
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_operators, 0, 0, 3, 1);
    layout->addWidget(m_caption, 0, 1);
    layout->addWidget(m_tabs, 1, 1);
    layout->addWidget(m_rights, 2, 1);
    layout->addWidget(close, 3, 1, Qt::AlignRight);
    m_operators->setMinimumSize(180, 300);
    m_rights->setMinimumSize(260, 280);
    // Bound to cancel and not to OK, since OK leads to CheckData, which does not let the dialog
    // end.
    connect(close, &QPushButton::clicked, this, &COperatorRightsDlg::OnCancel);
}

bool COperatorRightsDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    // Tabs and prefixes must grow in the same order, because the tab's index picks the prefix: tab
    // 0 is "00", and a module numbered 7 adds "07" together with its own tab.
    QStringList prefixes = {QStringLiteral("00")};
    m_tabs->addTab(QStringLiteral("共享权限"));
    CTqApp *app = GetTqApp();
    if (app) {
        for (const auto &module : app->Modules()) {
            QString prefix;
            IntToZeroPad(module->m_nModuleNumber, prefix, 2, true);
            m_tabs->addTab(module->m_strTabLabel);
            prefixes.append(prefix);
        }
    }

    m_operators->SetDatabase(m_pDb);
    m_operators->Initialize();
    m_operators->SetViewType(CTqListCtrl::LVS_REPORT);
    m_operators->SetSingleSelection(true);
    m_operators->AddExtendedStyle(CTqListCtrl::LVS_EX_GRIDLINES | CTqListCtrl::LVS_EX_FULLROWSELECT);
    m_operators->InsertColumns({QStringLiteral("代码"), QStringLiteral("姓  名")}, {60, 100});

    QStringList codes;
    QStringList names;
    if (app)
        app->GetRightsList(codes, names);
    m_rights->Prepare(m_pDb, codes, names, prefixes);
    m_rights->Initialize();
    m_rights->SetViewType(CTqListCtrl::LVS_REPORT);
    m_rights->AddExtendedStyle(CTqListCtrl::LVS_EX_GRIDLINES | CTqListCtrl::LVS_EX_CHECKBOXES
                               | CTqListCtrl::LVS_EX_FULLROWSELECT);
    m_rights->InsertColumns({QStringLiteral("操作权限")}, {240});

    // Connected only after the tabs are in: QTabBar emits currentChanged when its first tab is
    // added, and the rights list was not prepared then.
    connect(m_tabs, &QTabBar::currentChanged, this, &COperatorRightsDlg::OnTabChanged);
    connect(m_operators->CurrentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &COperatorRightsDlg::OnOperatorChanged);
    if (!m_operators->Fill()) {
        EndUnshown();
        return true;
    }
    m_operators->SelectRow(0);
    // Needed although selecting a row leads to OnOperatorChanged: the rights list starts with
    // "101", so when that operator is in row 0 the handler returns early and draws nothing.
    m_rights->Rebuild();
    if (!m_operators->Operators().isEmpty()) {
        const COperatorRec &first = m_operators->Operators().first();
        m_caption->setText(first.strCode + u' ' + first.strName + QStringLiteral("的操作权限："));
    }
    return true;
}

bool COperatorRightsDlg::CheckData()
{
    m_operators->OnModify();
    // False whatever OnModify did: this is what keeps the dialog open after OK.
    return false;
}

void COperatorRightsDlg::OnTabChanged(int tab)
{
    m_rights->SetTab(tab);
    // SetTab only stores the index, so the rows change here; the operator's rights are held in the
    // list and are not read again.
    m_rights->Rebuild();
}

void COperatorRightsDlg::OnOperatorChanged()
{
    const int row = m_operators->GetSelectedItem();
    if (row < 0 || row >= m_operators->Operators().size())
        return;
    const COperatorRec &rec = m_operators->Operators()[row];
    // This also ends the way back after a failed read: SelectCode below changes the selection and
    // calls this handler again, now with the operator already shown.
    if (rec.strCode == m_rights->Operator())
        return;
    // On failure the rights list still names the former operator, so Operator() is the right row
    // to return to, and caption and rows still fit him.
    if (!m_rights->SetOperator(rec.strCode)) {
        m_operators->SelectCode(m_rights->Operator());
        return;
    }
    m_rights->Rebuild();
    m_caption->setText(QStringLiteral("“") + rec.strCode + rec.strName + QStringLiteral("”的操作权限："));
}
