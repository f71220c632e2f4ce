#include "CCommonFileBox.h"

#include "toolkit/ModalRunner.h"
#include "toolkit/lists/CFileListModel.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>

CCommonFileBox::CCommonFileBox()
    : QFileDialog(nullptr)
{
    // Qt's own dialog, so that its Open button can be held disabled.
    setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(this);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    if (QPushButton *open = OpenButton()) {
        open->setEnabled(false);
        open->installEventFilter(this);
    }
}

int CCommonFileBox::DoModal()
{
    return ModalRunner::current()->Run(*this);
}

QPushButton *CCommonFileBox::OpenButton() const
{
    const auto *buttons = findChild<QDialogButtonBox *>();
    return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
}

// The dialog enables its Open button whenever a file is selected or typed:
// it is disabled again at once.
bool CCommonFileBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && watched == OpenButton() && OpenButton()->isEnabled())
        OpenButton()->setEnabled(false);
    return QFileDialog::eventFilter(watched, event);
}
