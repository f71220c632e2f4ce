/*
 * Lets the operator type a new value for one system parameter, given by kind and index. The
 * constructor shows the name and the current value, OnInitDialog limits the input to what the kind
 * allows, and CheckData hands the text to SysParamChange::Apply.
 */
#include "CSysParamEditDlg.h"

#include "DlSystemParams.h"
#include "SysParamChange.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QPlainTextEdit>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CSysParamEditDlg::CSysParamEditDlg(int kind, int index, const QString &value, const QString &name, QWidget *parent)
    : CPosSaveDlg(Idd::SysParamEdit, parent)
    , m_nKind(kind)
    , m_nIndex(index)
    , m_name(new QPlainTextEdit(name, this))
    , m_value(new CCheckEdit(this))
{
    SetControlId(m_name, 1002);
    SetControlId(m_value, 1001);
    m_name->setReadOnly(true);
    m_name->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_name->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_name->setFixedHeight(60);
    m_name->setMinimumWidth(360);
    m_value->setText(value);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_value);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")));
}

bool CSysParamEditDlg::OnInitDialog()
{
    CPosSaveDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("修改系统参数："));
    switch (m_nKind) {
    case DlSystemParams::Integer:
        // The minus sign must stay typable, since one integer parameter has the range -2 to 0. The
        // range itself is checked only in SysParamChange.
        m_value->SetValueKind(QStringLiteral("STRING 0123456789-"), 8, -1);
        m_value->setMaxLength(8);
        break;
    case DlSystemParams::Real:
        m_value->SetValueKind(QStringLiteral("NUMBER"), 8, -1);
        m_value->setMaxLength(8);
        break;
    default:
        m_value->SetValueKind(QStringLiteral("MDBSTRING"), 200, -1);
        m_value->setMaxLength(200);
        break;
    }
    m_value->setFocus();
    m_value->selectAll();
    return true;
}

bool CSysParamEditDlg::CheckData()
{
    // Apply also returns true for an unchanged value, so an accepted dialog does not mean that
    // something was stored. On false the typed text stays for correction.
    if (SysParamChange::Apply(m_nKind, m_nIndex, m_value->text()))
        return true;
    m_value->setFocus();
    return false;
}
