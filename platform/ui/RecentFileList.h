// The recent-file list of the File menu: the files last opened or saved,
// the newest first, at most `size` of them.
//
// Kept in the settings tree under the key given (values "File1" to
// "File<size>", an empty value for an unused place) and written at each
// change, so that a program that ends abruptly keeps its list. Paths are
// kept absolute and compared exactly. The menu shows each entry as "&n "
// followed by its path, shortened to about 30 characters by leaving out
// folders in the middle. GUI thread only.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

class RecentFileList
{
public:
    RecentFileList(const QString &key, int size);

    // Reads the list from the settings tree.
    void load();
    // Puts the file at the top, taking it out of its former place.
    void add(const QString &path);
    void remove(int index);
    const QStringList &files() const { return m_files; }

    // The text of entry `index` in the menu.
    QString menuText(int index) const;
    // Replaces the entries a former call put into the menu by the present
    // ones, followed by a separator, in front of `before`; entry i carries
    // the command firstCommand + i, which choosing it hands to `run`.
    // Nothing is put in for an empty list.
    void updateMenu(QMenu *menu, QAction *before, int firstCommand, const std::function<void(int)> &run);

private:
    void save() const;

    QString m_key;
    int m_size;
    QStringList m_files;
    QList<QPointer<QAction>> m_actions;
};
