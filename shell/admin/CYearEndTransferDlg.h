// The year-end carry-over: brings what must survive the year from the
// newest earlier year database of the account set (at most ten years
// back) into the open one. The modules list their items and carry each
// one themselves; the dialog shows the items of all modules in one list,
// marked where the open year already holds rows, and asks the modules to
// carry the selected ones. An item code of 100 or more that an earlier
// module offered already (same code modulo 100) is not listed again.
//
// Every selected item is carried, whatever became of those before it, and
// one closing box says what was carried, what each item left and why, and
// what the items carried leave to settle.
//
// Without an earlier year database the dialog ends at once as cancelled.
// The source database stays open while the dialog lives. GUI thread only.
#pragma once

#include "db/CAppDatabase.h"
#include "shell/frame/TransferOutcome.h"
#include "toolkit/dialogs/CTqDlg.h"

#include <QList>
#include <QStringList>

#include <optional>

class CAccountDb;
class CTransferItemList;
class QLabel;
class QProgressBar;
class QPushButton;

class CYearEndTransferDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdList = 1026,
        IdArrow = 1062,
        IdUnit = 1089,
        IdSourceYear = 1090,
        IdTargetYear = 1091,
        IdStatus = 1092,
        IdProgress = 1101
    };

    CYearEndTransferDlg(CAccountDb *account, QWidget *parent = nullptr);

    // The nearest earlier year database of the name (its trailing digits
    // counted down, at most ten times) that exists; empty when none, and
    // nothing when the databases could not be listed (after the message).
    static std::optional<QString> FindSourceDatabase(CDatabase *db, const QString &name);

    CTransferItemList *List() const { return m_list; }
    const QList<int> &ItemCodes() const { return m_codes; }
    CAppDatabase *Source() { return &m_source; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void FillList();
    // The modules' items, the repeated shared ones left out.
    void CollectItems(QStringList &tables);
    bool HasRows(const QString &tables);
    void Transfer();
    // One selected item and what became of it.
    struct Carried
    {
        QString name;
        TransferOutcome outcome;
    };
    void TellOutcomes(const QList<Carried> &outcomes);
    // The bar in place of the arrow while items are carried.
    void SetWorking(bool working);

    CAccountDb *m_pAccount;
    CDatabase *m_pTarget;
    CAppDatabase m_source;
    QList<int> m_codes;
    QStringList m_names;
    CTransferItemList *m_list;
    QProgressBar *m_progress;
    QPushButton *m_ok;
    QLabel *m_arrow;
    QLabel *m_unit;
    QLabel *m_sourceYear;
    QLabel *m_targetYear;
    QLabel *m_status;
};
