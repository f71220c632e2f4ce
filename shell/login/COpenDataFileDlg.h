// The login dialog: the account-set tree of the data source, the operators
// of the chosen year database and the password. OK checks the password,
// points the application's account connection at the chosen year database
// and tests its data version; the dialog also creates account sets and
// years, renames a set, deletes a year database and changes the data
// source.
//
// The dialog keeps its own connection to the data source ("master") for the
// tree; it never reads other operators' passwords. An operator who has no
// password is asked to set one (COperatorPasswordDlg) and enters only
// after he has. Run by CTqApp::Login.
#pragma once

#include "CBookDirTree.h"
#include "db/CAppDatabase.h"
#include "db/CDsnInfo.h"
#include "toolkit/dialogs/CTqDlg.h"

class CAccountDb;
class CCheckEdit;
class CCloseUpComboBox;

class COpenDataFileDlg : public CTqDlg, public CBookDirTree::Owner
{
    Q_OBJECT

public:
    // The parameter group of the data-version rows.
    static constexpr int kVersionGroup = 9133;
    // The data version of this program (data-version row 1).
    static constexpr int kDataFormat = 1;
    static constexpr int kDataVersion = 5;

    explicit COpenDataFileDlg(QWidget *parent = nullptr);

    // Selects the set and year of a year database's name in the tree; the
    // set alone when it lacks that year.
    void SelectDatabase(const QString &name);

    // After OK: the typed password was checked against the operator's (it
    // is not when the operator was already logged into that database).
    bool IsPasswordChecked() const { return m_bPasswordChecked; }
    QString TypedPassword() const;

    CBookDirTree *Tree() const { return m_tree; }
    QString OperatorCode() const { return m_strOperatorCode; }
    const CDsnInfo &DsnInfo() const { return m_dsnInfo; }
    // The dialog's own connection to the data source.
    SqlEngine *ServerEngine() const { return m_server.engine(); }

    void OnNewAccountSet() override;
    void OnChangeSetNumber() override;
    void OnDeleteYearFile() override;
    void OnDataSource() override;
    void OnOpenYearFile() override { OnOK(); }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    bool OpenServer();
    // The main window's status bar names the data source of the tree while
    // no year is open.
    void ShowDataSource();
    // Offers the year this workstation last logged into; the year then
    // follows the operator chosen until one is picked in the tree.
    void SelectLastYear();
    void OfferOperatorsYear();
    // The set item of a year database's name, and its year item (null when
    // the set lacks that year); false when the tree has no such set.
    bool FindYear(const QString &name, QTreeWidgetItem *&set, QTreeWidgetItem *&year) const;
    QString DataCode() const;
    void OnTreeSelChanged();
    bool FillOperators();
    void OnOperatorChosen();
    QString SelectedName();
    void RunAccountSetDialog(int mode, const QString &name);
    bool LogIntoChosenDatabase();
    // An operator without a password sets one before he enters; false when
    // he does not.
    bool SetFirstPassword(CAccountDb &chosen);
    bool TestDataVersion();
    bool CheckAdministrator();
    void DropYearFile(const QString &name);
    bool Refuse(const QString &text, QWidget *focus);

    CDsnInfo m_dsnInfo;
    QString m_strOperatorCode;
    QString m_strOperatorName;
    CAppDatabase m_server;
    bool m_bPasswordChecked = false;
    // The tree shows the year offered for the operator, not one picked.
    bool m_bYearOffered = false;
    // The dialog itself is choosing the year.
    bool m_bOfferingYear = false;

    CBookDirTree *m_tree;
    CCloseUpComboBox *m_operators;
    CCheckEdit *m_password;
};
