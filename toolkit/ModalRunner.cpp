#include "ModalRunner.h"

#include <QDialog>

namespace {

class ModalLoop final : public ModalRunner
{
public:
    int Run(QDialog &dialog) override { return dialog.exec(); }
};

ModalLoop modalLoop;
ModalRunner *installed = nullptr;

} // namespace

ModalRunner *ModalRunner::current()
{
    return installed ? installed : &modalLoop;
}

ModalRunner *ModalRunner::install(ModalRunner *runner)
{
    ModalRunner *previous = installed;
    installed = runner;
    return previous;
}
