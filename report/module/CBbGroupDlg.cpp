/*
 * Fills the dialog with a CBbGroupList as its only control; the list gets its columns and rows
 * when the dialog initialises.
 */
#include "CBbGroupDlg.h"

#include "CBbGroupList.h"

#include "res/DialogIds.h"

#include <QVBoxLayout>

CBbGroupDlg::CBbGroupDlg(CDatabase *db, QWidget *parent)
    : CTqDlg(Idd::ReportGroups, parent), m_list(new CBbGroupList(db, this))
{
    m_list->setMinimumSize(660, 300);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

bool CBbGroupDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("报表组"));
    m_list->SetUp();
    return true;
}
