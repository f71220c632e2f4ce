/*
 * Sets up Qt's file dialog for choosing existing report files and adds a check box for opening
 * them read-only. The check box only records the choice; acting on it is up to the caller.
 */
#include "CTqbbFileDialog.h"

#include "toolkit/lists/CFileListModel.h"
#include "ui/ControlIds.h"

#include <QCheckBox>
#include <QGridLayout>

CTqbbFileDialog::CTqbbFileDialog(QWidget *parent, bool readOnly)
    : QFileDialog(parent, QStringLiteral("打开报表文件")), m_readOnly(new QCheckBox(QStringLiteral("以只读方式打开")))
{
    // The check box needs the dialog's own widgets, not the desktop's.
    setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(this);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    setDefaultSuffix(QStringLiteral("KRD"));
    setNameFilters({QStringLiteral("Vorlan报表文件(*.KRD *.KRZ *.krd *.krz)"),
                    QStringLiteral("Vorlan报表子表文件(*.KRD *.krd)"), QStringLiteral("Vorlan报表文件(*.KRZ *.krz)")});
    SetControlId(m_readOnly, IdReadOnly);
    // The box gets a new row below the existing ones, across all columns. Without a grid it is
    // still made a child, so that the dialog owns and deletes it.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_readOnly, grid->rowCount(), 0, 1, grid->columnCount());
    else
        m_readOnly->setParent(this);
    m_readOnly->setChecked(readOnly);
}

bool CTqbbFileDialog::IsReadOnly() const
{
    return m_readOnly->isChecked();
}

void CTqbbFileDialog::SetReadOnly(bool readOnly)
{
    m_readOnly->setChecked(readOnly);
}
