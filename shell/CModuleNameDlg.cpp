/*
 * A dialog with one line edit that starts with the label passed in and gives back the edited text
 * through Label().
 */
#include "CModuleNameDlg.h"

#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

CModuleNameDlg::CModuleNameDlg(const QString &label, QWidget *parent)
    : CTqDlg(Idd::ModuleName, parent), m_edit(new QLineEdit(label, this))
{
    setWindowTitle(QStringLiteral("修改软件模块名称"));
    SetControlId(m_edit, 1064);
    auto *ok = new QPushButton(QStringLiteral("&S.确认"), this);
    auto *cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    SetControlId(ok, DlgId::Ok);
    SetControlId(cancel, DlgId::Cancel);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto *layout = new QFormLayout(this);
    layout->addRow(m_edit);
    layout->addRow(buttons);
}

// Reads the field itself, so call it while the dialog still exists. The text comes back untrimmed
// and unchecked, whichever button ended the dialog.
QString CModuleNameDlg::Label() const
{
    return m_edit->text();
}
