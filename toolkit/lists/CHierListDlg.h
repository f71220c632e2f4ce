// The base of the dialogs that keep and pick the items of a coded
// hierarchy, such as a supply network of substations, lines and
// transformers. Keys join their levels with "-"; the list shows the
// children of one parent key at a time. The base does the walking down
// (forward) and up (back), selection, adding, modifying, deleting, cutting,
// copying and pasting (also between year databases), and choosing in the
// picking modes; what a key means, the columns, loading, editing, deleting
// and pasting items are the subclass's, through the virtual operations.
//
// Modes: 0 keeping the items; 1 browsing and choosing an item of the
// lowest level; 2 or more choosing any item. A subclass may set
// m_strParentKey before the dialog opens to choose where it opens; after a
// choice it holds the chosen key. The dialog closes through OnChoose or
// Cancel; Enter opens the selected item.
//
// Items that cannot be read are never shown as none: a dialog that cannot
// read them as it opens does not open (the notice of the failure is all
// the operator sees), and a level that cannot be read later is not gone
// to, the list staying as it was. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CDatabase;
class CHierList;

class CHierListDlg : public CTqDlg
{
    Q_OBJECT

public:
    CHierListDlg(int templateId, int listId, CDatabase *database, int mode, QWidget *parent = nullptr);

    CHierList *List() const { return m_list; }
    int Mode() const { return m_nMode; }

    // The virtual operations of the hierarchy, with their defaults.
    // Whether a command from a menu, a key or the mouse may reach the list.
    virtual bool CanDoCommand(int id) { return true; }
    // Inserts the list's columns.
    virtual void SetupList() {}
    // Fills the list with the children of the current parent key; false,
    // the list left as it was, when they could not be read.
    virtual bool FillList() { return true; }
    // Prepares the list's right-button menu (and the dialog's own).
    void OnPrepareContextMenu(QMenu *popup) override {}
    // The last word on enabling a list command.
    bool IsCommandEnabled(int id) override { return true; }
    virtual void GetIcons(QList<IconId> &icons) {}
    virtual int GetColumnFormat(int column) const { return 0; }
    virtual int GetClipboardFormat() const;
    // Closes the dialog with OK, the chosen key in m_strParentKey.
    virtual void OnChoose();
    virtual bool IsValidKey(const QString &key) { return true; }
    // Whether items may be pasted below the key; false when they may not,
    // the operator told why (or that what decides it could not be read).
    virtual bool CanPasteBelow(const QString &key) { return true; }
    virtual bool IsLowestLevel(const QString &key) { return true; }
    virtual bool CanOpen(const QString &key) { return true; }
    // The key without its last level.
    virtual QString GetParentKey(const QString &key);
    // Adds (the new item's key left in `key`) or modifies an item; true
    // when it was stored.
    virtual bool EditItem(QString *key, bool add) { return false; }
    virtual bool CanDelete(const QString &key) { return false; }
    virtual void DeleteItem(const QString &key) {}
    // Not called by the base: the keys below the given ones.
    virtual int ExpandKeys(CDatabase *database, QStringList *keys) { return 0; }
    // Copies (or moves, with `cut`) the item `key` of the source database
    // to `newKey` here, leaving in `newKey` the key it got; false drops it
    // without a message.
    virtual bool PasteItem(CDatabase *source, const QString &key, QString *newKey, bool cut) { return false; }
    virtual bool CanCut() { return true; }
    virtual void CopyToClipboard(bool cut);
    virtual int GetClipboardItems(QStringList &keys, bool *cut);
    // The first step of opening; false (what it needs could not be read)
    // ends the dialog before it shows.
    virtual bool BeforeInitList() { return true; }
    virtual void AfterInitList() {}

    // The list's commands.
    void DoAdd();
    void DoModify();
    void DoOpen();
    void DoBack();
    void DoForward();
    void DoDelete();
    void DoPaste();

    // Enter: opens the selected item; the dialog stays open.
    void OnOK() override;

    int m_nTemplateId;
    int m_nListId;
    CDatabase *m_pDatabase;
    int m_nMode;
    QString m_strParentKey;
    QString m_strSeparator = QStringLiteral("-");
    QString m_strReserved = QString(QChar(0x19));

protected:
    bool OnInitDialog() override;

private:
    // Makes the row visible, selected and focused.
    void SelectRow(int row);
    // Goes up one level with the old parent selected.
    void GoBack();
    // Shows the children of the key; false, the parent key and the list as
    // they were, when they could not be read.
    bool GoTo(const QString &key);
    // The paste of the keys from the source database; the keys pasted.
    QStringList PasteKeys(CDatabase *source, const QStringList &keys, bool cut);

    CHierList *m_list;
};
