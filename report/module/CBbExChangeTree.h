// The report tree of the report-data exchange dialog, a report tree of the
// dialog's year database. In export mode it lists the reports and child
// tables as the report tree does and adds the chosen table to the export
// list ("此表导出", Ctrl+O, a double click on a table without child
// tables). In load mode it previews a load: the tables the listed rows go
// to, under the levels above them that the year database has, in the
// order the dialog gives them and expanded.
//
// The preview's entries come from the dialog that owns the tree; the tree
// refuses new, delete and the clipboard, and every command but refresh,
// help and the calculator to the administrator "101". GUI thread only.
#pragma once

#include "CTqbbTree.h"

class CBbExChangeTree : public CTqbbTree
{
    Q_OBJECT

public:
    // What the tree asks of its dialog.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // Load mode: the entries to show, parents before their child tables.
        virtual CBbDirItemArray PreviewEntries() = 0;
        // Export mode: the table of the chosen item joins the export list.
        virtual void AddTable(int number, const QString &subNo) = 0;
        // Another item was selected; its path.
        virtual void TreeSelectionChanged(const QStringList &path) = 0;
    };

    // `exportMode` false: the load preview.
    CBbExChangeTree(bool exportMode, CDatabase *yearDatabase, QWidget *parent = nullptr);

    void SetOwner(Owner *owner) { m_pOwner = owner; }

    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    void OnModify() override { OnOpen(); }
    void OnOpen() override;

protected:
    CBbDirItemArray ReadEntries() override;
    bool IsPreview() const override { return !m_bExport; }

private:
    bool m_bExport;
    Owner *m_pOwner = nullptr;
};
