/*
 * Shows one line edit that starts with the present label. Label() reads the edit itself, so it
 * returns the typed text even after a cancel: callers must check the dialog's result first.
 */
#include "CModuleNameDlg.h"

#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CModuleNameDlg::CModuleNameDlg(const QString &label, QWidget *parent)
    : CTqDlg(Idd::ModuleName, parent), m_edit(new QLineEdit(label, this))
{
    setWindowTitle(QStringLiteral("修改软件模块名称"));
    SetControlId(m_edit, 1064);
    auto *layout = new QFormLayout(this);
    layout->addRow(m_edit);
    layout->addRow(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")));
}

QString CModuleNameDlg::Label() const
{
    return m_edit->text();
}
