// The report module's page in the template box: the reports of the open
// year database as the report directory (bbInfo7) lists them, under the
// root "我的报表" one item "(number)name" per parent report and below it,
// level by level, one item "(last level of the sub-number)name" per child
// table, children in the numeric order of their last level.
//
// From it the operator opens, creates, renames, renumbers and deletes
// reports and child tables, opens report files, and reaches the report
// groups. The system administrator "101" may only refresh it (and use help
// and the calculator); other operators need the module's rights for the
// group and exchange commands. The tree is rebuilt from the database on
// every fill and selects the remembered path afterwards. GUI thread only.
#pragma once

#include "toolkit/lists/CTqTreeCtrl.h"

class CDatabase;

class CTqbbTree : public CTqTreeCtrl
{
    Q_OBJECT

public:
    static constexpr int kClipboardFormat = 531;
    static constexpr int kControlId = 2003;
    enum Image { RootImage = 0, ReportImage = 1, OpenReportImage = 2, ChildImage = 3 };

    // Works on the application's open year database.
    explicit CTqbbTree(QWidget *parent = nullptr);

    // Rebuilds every item and selects the remembered path.
    void FillTree();
    // The item to select after the next fill.
    void RememberPath(const QStringList &path) { m_remembered = path; }
    // Selects the item of the remembered path; without `exact` a path that
    // is gone leaves the selection on the next sibling, or the last.
    void SelectPath(bool exact);

    // A path is the report number followed by one element per level of the
    // sub-number; the root's is empty.
    static void MakePath(QStringList &path, int number, const QString &subNo);
    // -1 and "" for an empty path; a first element that is no number
    // gives 0.
    static void ParsePath(const QStringList &path, int &number, QString &subNo);

    // Command 43112: fills again, keeping the selection.
    void OnRefresh();
    // The report tools that derived trees may replace.
    virtual void OnOpenByGroup();
    virtual void OnEditGroups();
    virtual void OnEditGroupFormats();

    QString GetClipboardFormat() const override;
    QString GetTreeIdentity() const override;
    void GetIcons(QList<int> &normal, QList<int> &selected) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    // The path of the item (the selected one when null): -1 when none is
    // selected or an item text is not "(key)name", 0 for the root, else
    // its number of elements.
    int GetItemPath(QStringList &path, QTreeWidgetItem *item) override;
    void OnDelete() override;
    void OnAdd() override;
    void OnModify() override;
    void OnOpen() override;

protected:
    CDatabase *Database() const { return m_pDatabase; }

private:
    void AddCommands();
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const QString &text, int image);
    // The selected report's header when it can be read and its modify
    // password, if any, was given.
    bool UnlockSelected(int &number, QString &subNo);
    void OnItemExpanded(QTreeWidgetItem *item, bool expanded);

    CDatabase *m_pDatabase;
    QStringList m_remembered;
};
