/*
 * Each kind opens its own modal list, and the chosen code is copied out only once the dialog was
 * accepted, so a cancelled pick leaves the caller's `code` as it was. The kinds whose dialogs are
 * built alike share one template; card books and network nodes take other arguments and are opened
 * in their own cases.
 */
#include "DlCodePicker.h"

#include "electricity/master/cardbooks/CCardBookListDlg.h"
#include "electricity/master/codes/CDepartDlg.h"
#include "electricity/master/codes/CPriceClassDlg.h"
#include "electricity/master/codes/CUserClassDlg.h"
#include "electricity/master/network/CPowerNetworkDlg.h"
#include "res/DialogIds.h"

namespace {

// A code-table list as a picker: the chosen row's code.
template<class Dialog>
bool PickFromList(QWidget *parent, QString &code)
{
    Dialog list(true, parent);
    if (list.DoModal() != QDialog::Accepted)
        return false;
    code = list.Record().KNO;
    return true;
}

} // namespace

bool DlCodePicker::Pick(Kind kind, CDatabase *database, QWidget *parent, QString &code)
{
    switch (kind) {
    case CardBook: {
        CCardBookListDlg books(Idd::CardBookList, CCardBookListDlg::PickOne, parent);
        if (books.DoModal() != QDialog::Accepted)
            return false;
        code = books.Record().KNO;
        return true;
    }
    case Office:
        return PickFromList<CDepartDlg>(parent, code);
    case Industry:
        return PickFromList<CUserClassDlg>(parent, code);
    case Tariff:
        return PickFromList<CPriceClassDlg>(parent, code);
    case NetNode: {
        // Only this list is handed the caller's database.
        CPowerNetworkDlg network(database, CPowerNetworkDlg::PickAny, QString(), parent);
        if (network.DoModal() != QDialog::Accepted)
            return false;
        code = network.ChosenCode();
        return true;
    }
    }
    // Each case returns by itself, so only a value outside the enumeration gets here.
    return false;
}
