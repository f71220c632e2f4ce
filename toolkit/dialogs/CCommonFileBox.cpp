#include "CCommonFileBox.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>

namespace {

CCommonFileBox::ModalHook &modalHook()
{
    static CCommonFileBox::ModalHook hook;
    return hook;
}

} // namespace

CCommonFileBox::CCommonFileBox()
    : QFileDialog(nullptr)
{
    // Qt's own dialog, so that its Open button can be held disabled.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    if (QPushButton *open = OpenButton()) {
        open->setEnabled(false);
        open->installEventFilter(this);
    }
}

void CCommonFileBox::SetModalHook(ModalHook hook)
{
    modalHook() = std::move(hook);
}

int CCommonFileBox::DoModal()
{
    if (const ModalHook hook = modalHook()) {
        show();
        const int answer = hook(*this);
        hide();
        return answer;
    }
    return exec();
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
