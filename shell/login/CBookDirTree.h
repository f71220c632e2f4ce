// The tree of account sets in which the login chooses a year database:
// the root "我的账套", under it one item "(set number)unit name" per
// account set of the data source, and under each set its years "yyyy 年".
//
// The sets are what the data source's catalogue lists (YearDatabaseTails);
// each set is named from its latest year database whose SYSTAB gives a
// unit name. A rebuild keeps the expanded sets and the remembered
// selection. The tree's commands go to the dialog that owns it; without an
// owner every command is greyed. GUI thread only.
#pragma once

#include "toolkit/dialogs/CWaitBox.h"
#include "toolkit/lists/CTqTreeCtrl.h"

class CDatabase;

class CBookDirTree : public CTqTreeCtrl
{
    Q_OBJECT

public:
    // What the tree asks of the dialog that holds it.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void OnNewAccountSet() = 0;
        virtual void OnChangeSetNumber() = 0;
        virtual void OnDeleteYearFile() = 0;
        virtual void OnDataSource() = 0;
        // The dialog's OK, for the chosen year database.
        virtual void OnOpenYearFile() = 0;
    };

    explicit CBookDirTree(QWidget *parent = nullptr);

    void SetOwner(Owner *owner) { m_pOwner = owner; }
    // The connection to the data source whose sets are listed.
    void SetServer(CDatabase *server) { m_pServer = server; }

    // Rebuilds every item (with the wait box shown), keeping the expanded
    // sets and selecting the remembered set and year, or the nearest.
    void Fill(CWaitBox::Cursor cursor = CWaitBox::Cursor::AtOnce);
    // Command 43112: remembers the selection and rebuilds.
    void OnRefresh();
    // Selects the newest year of the selected set (the first set when the
    // root or nothing is selected); nothing when that set has no year.
    void SelectNewestYear();
    // -1: nothing valid selected; 0: the root; 1: a set (`selection` holds
    // its number); 2: a year (the set number and the year).
    int GetSelectedSetYear(QStringList &selection);

    bool IsCommandEnabled(int id) override;
    void GetIcons(QList<IconId> &normal, QList<IconId> &selected) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    void OnAdd() override;
    void OnModify() override;
    void OnDelete() override;
    void OnOpen() override;

private:
    struct AccountSet
    {
        QString number;
        QString unitName;
        QStringList years;
    };

    QList<AccountSet> ReadAccountSets();
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const QString &text, int image);
    void RestoreSelection();
    void OnItemExpanded(QTreeWidgetItem *item, bool expanded);

    Owner *m_pOwner = nullptr;
    CDatabase *m_pServer = nullptr;
    QStringList m_remembered;
};
