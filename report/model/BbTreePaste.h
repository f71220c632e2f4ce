// Pasting what a report tree copied: a whole report (layout, formats,
// variables and the values of all its child tables) or the structure of a
// child table (its directory rows below, no values). The copy names the
// year database it came from, which may be another one of the same data
// source: copy in one year, paste in another.
//
// Everything the clipboard gives is checked before it is used: the path
// must be sound, and a database name the data source does not list is
// refused before anything is opened. A paste goes in whole or not at all.
// GUI thread only (messages).
#pragma once

#include <QString>
#include <QStringList>

class BbEntryAsRead;
class CDatabase;
class QWidget;

class BbTreePaste
{
public:
    // The report trees' private clipboard format.
    static constexpr int kClipboardFormat = 531;

    // `copied` is the copied item's path and `identity` the database it
    // came from; with `structure` the structure goes below the item of
    // `target`, else `copied` must name a parent report, which is copied
    // whole. On success `pasted` holds the path of the item to select.
    // False when there is nothing to paste, or after a message, or without
    // one when the target is no longer as the tree listed it (`asRead`, if
    // any: asRead->Changed()).
    static bool Paste(bool structure, const QStringList &copied, const QString &identity, const QStringList &target,
                      CDatabase *treeDatabase, QStringList &pasted, BbEntryAsRead *asRead = nullptr);

    // The clipboard format under which the trees copy, and whether the
    // clipboard holds a copy.
    static QString ClipboardFormat();
    static bool CanPaste();
    // Copies the path of a table of `db` as a report tree copies its item.
    static bool Copy(const QStringList &path, CDatabase *db, QWidget *owner);
    // Paste with what the clipboard holds; false when it holds no copy.
    static bool PasteClipboard(bool structure, const QStringList &target, CDatabase *treeDatabase, QWidget *owner,
                               QStringList &pasted, BbEntryAsRead *asRead = nullptr);

private:
    // The database of that name of the tree's data source, opened into
    // `opened` unless it is the tree's own; null after a message.
    static CDatabase *SourceDatabase(const QString &identity, CDatabase *treeDatabase, CDatabase &opened);
};
