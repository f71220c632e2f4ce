// The report tree of the report-data exchange dialog. In export mode it
// lists the reports and child tables of the year database, level by level
// and in the order of their numbers, and adds the chosen table to the
// export list ("此表导出", Ctrl+O, a double click on a table without child
// tables). In load mode it previews a load: the tables the listed rows go
// to, under the levels above them that the year database has.
//
// Items: the root "我的报表", reports "(number)name", child tables "(last
// level)name"; a path is the report number and the sub-number's levels
// (BbTreePath). The entries come from the dialog that owns the tree; the
// tree refuses new, delete and the clipboard, and every command but
// refresh, help and the calculator to the administrator "101". GUI thread
// only.
#pragma once

#include "CBbDirItem.h"
#include "toolkit/lists/CTqTreeCtrl.h"

class CBbExChangeTree : public CTqTreeCtrl
{
    Q_OBJECT

public:
    // What the tree asks of its dialog.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // The entries to show, parents before their child tables.
        virtual CBbDirItemArray TreeEntries() = 0;
        // Export mode: the table of the chosen item joins the export list.
        virtual void AddTable(int number, const QString &subNo) = 0;
        // Another item was selected; its path.
        virtual void TreeSelectionChanged(const QStringList &path) = 0;
    };

    // `exportMode` false: the load preview.
    explicit CBbExChangeTree(bool exportMode, QWidget *parent = nullptr);

    void SetOwner(Owner *owner) { m_pOwner = owner; }
    // Rebuilds every item and selects the remembered path.
    void FillTree();
    // Command 43112: remembers the selection and rebuilds.
    void OnRefresh();
    // Selects the item of the path, looking at every sibling of each
    // level; where a level is missing, its last sibling. False then.
    bool SelectPath(const QStringList &path);
    // -1 when nothing is selected or a text is malformed, 0 for the root.
    int GetItemPath(QStringList &path, QTreeWidgetItem *item) override;

    void GetIcons(QList<int> &normal, QList<int> &selected) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    void OnModify() override { OnOpen(); }
    void OnOpen() override;

private:
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const QString &text, int image);
    void InsertChildren(QTreeWidgetItem *parent, const CBbDirItemArray &entries, int number, const QString &subNo);
    void OnItemExpanded(QTreeWidgetItem *item, bool expanded);

    bool m_bExport;
    Owner *m_pOwner = nullptr;
    QStringList m_remembered;
    bool m_bFilling = false;
};
