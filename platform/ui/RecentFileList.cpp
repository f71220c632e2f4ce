/*
 * Keeps a list of paths, newest first, in step with numbered settings values and with the actions
 * of a menu. load fills the list; add and remove change it and write it back at once through save.
 * The menu follows only when updateMenu is called, so a change shows there after the next such
 * call.
 */
#include "RecentFileList.h"

#include "store/SettingsTree.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

constexpr int kShownLength = 30;

QString valueName(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

// The path as a menu shows it: whole when short, else its first folder,
// "..." and as many of its last parts as fit, at least the file name.
QString shortened(const QString &path)
{
    if (path.size() <= kShownLength)
        return path;
    const QStringList parts = path.split(u'/');
    QString tail = parts.last();
    for (qsizetype i = parts.size() - 2; i > 1; --i) {
        const QString longer = parts[i] + u'/' + tail;
        // The 6 counts the slash between the first two parts and the five characters of "/.../".
        // "/home/wang/reports/2024/summary/june.txt" keeps "summary/june.txt" (0 + 4 + 6 + 16 =
        // 26) but not "2024/" before it (31), and shows as "/home/.../summary/june.txt".
        if (parts[0].size() + parts[1].size() + 6 + longer.size() > kShownLength)
            break;
        tail = longer;
    }
    return parts.size() > 2 ? parts[0] + u'/' + parts[1] + QStringLiteral("/.../") + tail : tail;
}

} // namespace

RecentFileList::RecentFileList(const QString &key, int size) : m_key(key), m_size(size) {}

void RecentFileList::load()
{
    m_files.clear();
    const SettingsTree tree;
    for (int i = 0; i < m_size; ++i) {
        const QString path = tree.value(m_key, valueName(i)).value_or(QString());
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
}

void RecentFileList::add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    while (m_files.size() > m_size)
        m_files.removeLast();
    save();
}

void RecentFileList::remove(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    save();
}

void RecentFileList::save() const
{
    SettingsTree tree;
    // Places past the end of the list get an empty value, which clears entries dropped since the
    // last save.
    for (int i = 0; i < m_size; ++i)
        tree.setValue(m_key, valueName(i), m_files.value(i));
}

QString RecentFileList::menuText(int index) const
{
    // The path goes in last, so a "%1" within it is not taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shortened(m_files.value(index)).replace(u'&', QStringLiteral("&&")));
}

void RecentFileList::updateMenu(QMenu *menu, QAction *before, int firstCommand, const std::function<void(int)> &run)
{
    // Actions the menu has already destroyed read as null here, and deleting null does nothing.
    for (const QPointer<QAction> &action : std::as_const(m_actions))
        delete action.data();
    m_actions.clear();
    if (m_files.isEmpty())
        return;
    for (int i = 0; i < m_files.size(); ++i) {
        auto *action = new QAction(menuText(i), menu);
        const int command = firstCommand + i;
        action->setData(command);
        action->setToolTip(m_files[i]);
        QObject::connect(action, &QAction::triggered, menu, [run, command] { run(command); });
        menu->insertAction(before, action);
        m_actions.append(action);
    }
    m_actions.append(menu->insertSeparator(before));
}
