#include "CBusinessMonthDlg.h"

#include "CBusinessMonthList.h"
#include "CMonthArray.h"
#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kRows = 13;

} // namespace

CBusinessMonthDlg::CBusinessMonthDlg(CDatabase *db, int year, QWidget *parent)
    : CTqDlg(Idd::BusinessMonth, parent, IconId::BusinessMonth)
    , m_pDb(db)
    , m_nYear(year)
    , m_list(new CBusinessMonthList(this))
    , m_name(new QLabel(this))
    , m_date(new QLineEdit(this))
    , m_apply(new QPushButton(QStringLiteral("&S.确认"), this))
{
    m_bEnterMovesFocus = false;
    SetControlId(m_list, 1011);
    SetControlId(m_name, 1013);
    SetControlId(m_date, 1012);
    SetControlId(m_apply, 1015);
    m_date->setMaxLength(8);
    // Each date is stored as it is confirmed: closing is all that is left.
    auto *close = new QPushButton(QStringLiteral("&X.关闭"), this);
    close->setAutoDefault(false);
    SetControlId(close, DlgId::Cancel);
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 1, 4);
    layout->addWidget(m_name, 1, 0);
    layout->addWidget(m_date, 1, 1);
    layout->addWidget(m_apply, 1, 2);
    layout->addWidget(close, 1, 3);
    m_list->setMinimumSize(270, 300);
    connect(m_date, &QLineEdit::textEdited, m_apply, [this] { m_apply->setEnabled(true); });
    connect(m_apply, &QPushButton::clicked, this, &CBusinessMonthDlg::OnApply);
}

bool CBusinessMonthDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("设置") + QStringLiteral("业务") + QStringLiteral("月"));
    m_date->setEnabled(false);
    m_apply->setEnabled(false);
    m_list->SetCalendar(m_pDb, m_nYear);
    m_list->Initialize();
    m_list->AddExtendedStyle(CTqListCtrl::LVS_EX_GRIDLINES | CTqListCtrl::LVS_EX_FULLROWSELECT);
    m_list->SetViewType(CTqListCtrl::LVS_REPORT);
    m_list->InsertColumns({QStringLiteral("业务月"), QStringLiteral(" 年 月日")}, {150, 100});
    connect(m_list->CurrentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CBusinessMonthDlg::OnSelectionChanged);
    m_list->Reload();
    const int count = m_list->GetItemCount();
    const bool damaged = count > 0 && count < kRows;
    if (count == 0
        || (damaged && ShowMessage(QStringLiteral("警告：\n\n\t月份参数已被破坏，是否恢复默认值?"), MsgButtons::YesNo,
                                   MsgIcon::Question) == IDYES)) {
        CMonthArray::ResetMonthCalendar(m_pDb, m_nYear);
        m_list->Reload();
    }
    m_list->SetItemSelected(0, true);
    m_list->CurrentView()->setCurrentIndex(m_list->CurrentView()->model()->index(0, 0));
    m_list->CurrentView()->setFocus();
    return true;
}

void CBusinessMonthDlg::OnSelectionChanged()
{
    const int item = m_list->GetSelectedItem();
    if (item >= 0 && item < m_list->Rows().size()) {
        m_name->setText(m_list->Rows()[item].strName);
        m_date->setText(m_list->Rows()[item].strDate);
        m_nSelected = item;
    }
    if (m_date->isEnabled())
        EndModify();
}

void CBusinessMonthDlg::BeginModify()
{
    m_date->setEnabled(true);
    m_date->setFocus();
    m_date->setSelection(6, 2);
}

void CBusinessMonthDlg::EndModify()
{
    m_date->setEnabled(false);
    m_apply->setEnabled(false);
}

bool CBusinessMonthDlg::CheckData()
{
    if (m_apply->isEnabled())
        OnApply();
    return false;
}

void CBusinessMonthDlg::OnApply()
{
    if (m_list->ApplyDate(m_nSelected, m_date->text()))
        EndModify();
}

bool CBusinessMonthDlg::SaveMonthDate(int csn, const QString &newDate, const QString &oldDate)
{
    CTqApp *app = GetTqApp();
    if (app && !app->CanChangeSetting(csn, newDate, oldDate))
        return false;
    if (app)
        app->OnSettingChanged(csn, newDate, oldDate);
    CMonthArray::SetMonthDate(m_pDb, csn, newDate);
    return true;
}
