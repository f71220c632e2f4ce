/*
 * Keeps the key tables as function-local statics, each built on the first call of its function and
 * then handed out without copying, so a returned reference or pointer stays good until the program
 * ends. The tables only pair keys with command ids. One key may send different commands in
 * different tables, and one command may have several keys.
 */
#include "Accelerators.h"

#include "CommandIds.h"

const QList<Accelerator> &GlobalAccelerators()
{
    static const QList<Accelerator> table = {
        {QKeySequence(Qt::Key_F12), Cmd::Calculator},
        {QKeySequence(Qt::ALT | Qt::Key_1), Cmd::Login},
        {QKeySequence(Qt::ALT | Qt::Key_2), Cmd::TemplateBox},
        {QKeySequence(Qt::ALT | Qt::Key_3), Cmd::InfoBox},
        {QKeySequence(Qt::CTRL | Qt::Key_N), Cmd::FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), Cmd::FileOpen},
        {QKeySequence(Qt::ALT | Qt::Key_F4), Cmd::AppExit},
        {QKeySequence(Qt::Key_F1), Cmd::Help},
    };
    return table;
}

const QList<Accelerator> &FormAccelerators()
{
    // F3 repeats the last find here but sends EditChildText in the report table, so form and
    // report windows cannot share one list.
    static const QList<Accelerator> table = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), Cmd::EditUndo},    {QKeySequence(Qt::CTRL | Qt::Key_Y), Cmd::EditRedo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), Cmd::EditCut},     {QKeySequence(Qt::CTRL | Qt::Key_C), Cmd::EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), Cmd::EditPaste},   {QKeySequence(Qt::CTRL | Qt::Key_A), Cmd::EditSelectAll},
        {QKeySequence(Qt::CTRL | Qt::Key_S), Cmd::FileSave},    {QKeySequence(Qt::CTRL | Qt::Key_P), Cmd::FilePrint},
        {QKeySequence(Qt::CTRL | Qt::Key_T), Cmd::OverlayPrint}, {QKeySequence(Qt::CTRL | Qt::Key_F), Cmd::EditFind},
        {QKeySequence(Qt::Key_F3), Cmd::EditRepeat},             {QKeySequence(Qt::CTRL | Qt::Key_H), Cmd::EditReplace},
    };
    return table;
}

const QList<Accelerator> *FindModuleAccelerators(int resourceId)
{
    // The electricity module's documents (322): F5 reads the rows again.
    static const QList<Accelerator> electricity = {{QKeySequence(Qt::Key_F5), Cmd::RefreshRows}};
    // Id 322 gives a list of one entry and any other id, such as 304, gives null, so callers must
    // test the result. RefreshRows has the same number as RefreshTree, 43112, so the number alone
    // does not tell the two apart.
    return resourceId == 322 ? &electricity : nullptr;
}

const QList<Accelerator> &ReportAccelerators()
{
    // Undo, copy, cut and paste have two entries each: Ctrl+Z and Alt+Backspace both send
    // EditUndo. A search for the key of a command can therefore find more than one.
    static const QList<Accelerator> table = {
        {QKeySequence(Qt::CTRL | Qt::Key_S), Cmd::FileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_P), Cmd::FilePrint},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), Cmd::EditUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), Cmd::EditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), Cmd::EditRedo},
        {QKeySequence(Qt::CTRL | Qt::Key_C), Cmd::EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), Cmd::EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_X), Cmd::EditCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), Cmd::EditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_V), Cmd::EditPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), Cmd::EditPaste},
        {QKeySequence(Qt::Key_F2), Cmd::EditParentText},
        {QKeySequence(Qt::Key_F3), Cmd::EditChildText},
        {QKeySequence(Qt::Key_F4), Cmd::EditFetchFormula},
        {QKeySequence(Qt::Key_F5), Cmd::ReportCalc},
        {QKeySequence(Qt::Key_F7), Cmd::ReportAudit},
        {QKeySequence(Qt::Key_F8), Cmd::ReportSummary},
        {QKeySequence(Qt::Key_F12), Cmd::Calculator},
    };
    return table;
}
