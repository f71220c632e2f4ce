// A report window's commands on the report directory, for the table it
// shows once that is stored in the year database: month, quarter and unit
// child tables generated under it, the table copied as the report tree
// copies its item, and a copied report pasted (then opened) or a copied
// child-table structure pasted under it (the report-data exchange is the
// report module's, ReportModuleDoc). The administrator "101" runs none of
// them. After a change the report tree is refreshed (RefreshReportTree).
#include "CTqbbDoc.h"

#include "BbChildTables.h"
#include "BbTreePath.h"
#include "BbTreePaste.h"
#include "CTqbbDocTemplate.h"
#include "ReportAccount.h"

#include "core/MessageBox.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqMainFrm.h"

void CTqbbDoc::AddDirectoryCommands()
{
    const auto onStored = [this](CommandState &state) { state.enable(IsStoredTable() && !IsAdministrator()); };
    for (const int command : {Cmd::MakeMonthTables, Cmd::MakeQuarterTables, Cmd::MakeUnitTables}) {
        onCommand(command, [this, command] { MakeChildTables(command); },
                  [this, command](CommandState &state) {
                      // Unit tables only in a database that has a table PM; a
                      // catalogue that could not be read leaves the command grey.
                      state.enable(IsStoredTable() && !IsAdministrator()
                                   && (command != Cmd::MakeUnitTables
                                       || ReadTableExists(Database(), QStringLiteral("PM")).value_or(false)));
                  });
    }
    onCommand(
        Cmd::CopyReport,
        [this] {
            QStringList path;
            BbTreePath::MakePath(path, nNo, sSubNo);
            BbTreePaste::Copy(path, Database(), MainFrame());
        },
        onStored);
    onCommand(
        Cmd::PasteReport, [this] { PasteCopied(false); },
        [this](CommandState &state) { state.enable(!IsAdministrator() && BbTreePaste::CanPaste()); });
    onCommand(
        Cmd::PasteStructure, [this] { PasteCopied(true); },
        [this](CommandState &state) {
            state.enable(IsStoredTable() && !IsAdministrator() && BbTreePaste::CanPaste());
        });
}

bool CTqbbDoc::IsStoredTable() const
{
    return m_bInDatabase && IsSavedInPlace();
}

void CTqbbDoc::MakeChildTables(int command)
{
    BbChildTables::Kind kind;
    if (BbChildTables::KindOfCommand(command, kind) && BbChildTables::Make(kind, nNo, sSubNo, Database()))
        RefreshReportTree();
}

// A whole report goes in as a report of its own, which opens; a structure
// goes under the table shown. The report opens through the template that
// opened this one.
void CTqbbDoc::PasteCopied(bool structure)
{
    QStringList target;
    if (structure)
        BbTreePath::MakePath(target, nNo, sSubNo);
    QStringList pasted;
    if (!BbTreePaste::PasteClipboard(structure, target, Database(), MainFrame(), pasted))
        return;
    RefreshReportTree();
    if (structure)
        return;
    int number = -1;
    QString subNo;
    BbTreePath::ParsePath(pasted, number, subNo);
    CTqbbDocTemplate::OpenThrough(m_pTemplate, QString(), true, number, QString(), false);
}
