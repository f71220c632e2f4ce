/*
 * Holds the modal runner in use, falling back to the dialog's own loop.
 */
#include "ModalRunner.h"

#include "core/Installed.h"
#include "ui/ModalReturn.h"

#include <QDialog>

namespace {

class ModalLoop final : public ModalRunner
{
public:
    int Run(QDialog &dialog) override
    {
        // A named object, so that it outlives exec() and is destroyed after the loop ends.
        const ModalReturn back(&dialog);
        return dialog.exec();
    }
};

ModalLoop modalLoop;
Installed<ModalRunner> runner(modalLoop);

} // namespace

ModalRunner *ModalRunner::current()
{
    return runner.current();
}

ModalRunner *ModalRunner::install(ModalRunner *object)
{
    return runner.install(object);
}
