// How the program runs its modal dialogs: every DoModal of the toolkit's
// dialogs, the file boxes, the colour popup and the print, print-set-up and
// print-preview dialogs go through Run(), which by default runs the
// dialog's own modal loop and then gives the active state back to the
// window it stood over (ModalReturn).
//
// Tests install a runner of their own that answers the dialogs without a
// modal loop: it gets the dialog ready to be worked (set up, initialised,
// placed) and gives the answer the dialog's modal loop would have given.
// GUI thread only.
#pragma once

class QDialog;

class ModalRunner
{
public:
    virtual ~ModalRunner() = default;

    // Runs the dialog modally; the code it ended with (QDialog::Accepted or
    // Rejected for most).
    virtual int Run(QDialog &dialog) = 0;

    // The runner in use.
    static ModalRunner *current();
    // Installs a runner (null: the dialogs' own modal loops) and gives the
    // one installed before, null when none was.
    static ModalRunner *install(ModalRunner *runner);
};
