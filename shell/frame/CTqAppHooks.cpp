// What the application lends the toolkit, which cannot reach it directly:
// the open year database, opening another database by name, the modules'
// special print items, the modules' default page settings and the
// printer set-up.
#include "CTqApp.h"
#include "res/CommandIds.h"
#include "toolkit/CAppDatabaseLink.h"
#include "toolkit/printing/CAppPrinter.h"
#include "toolkit/printing/CFormPageSet.h"
#include "toolkit/printing/CSpecialPrintDlg.h"

void CTqApp::InstallToolkitHooks()
{
    CAppDatabaseLink::SetGetter([] { return static_cast<CDatabase *>(GetAppDatabase()); });
    CAppDatabaseLink::SetOpener([](const QString &name, CAppDatabase *db) { return OpenDatabaseByName(name, db); });
    CSpecialPrintDlg::SetItemsHook([this](int zero, int item, QList<int> &numbers, QStringList &names,
                                          CDatabase *db) { GetSpecialPrintItems(zero, item, numbers, names, db); });
    CFormPageSet::SetDefaultsHook([this](int flag, const QString &mode, CFormPageSet *pageSet) {
        GetDefaultPageSet(flag, mode, *pageSet);
    });
    onCommand(Cmd::FilePrintSetup, [] { CAppPrinter::Instance().OnFilePrintSetup(); });
}

void CTqApp::RemoveToolkitHooks()
{
    CAppDatabaseLink::SetGetter(nullptr);
    CAppDatabaseLink::SetOpener(nullptr);
    CSpecialPrintDlg::SetItemsHook(nullptr);
    CFormPageSet::SetDefaultsHook(nullptr);
}
