/*
 * Sorts a typed name by its first characters and keeps the verdict in one status value that the
 * later calls go by. Constructing an object or calling SetName resets that status and runs
 * Validate, which also splits the name into a root and a rest. CheckExists and CreateFolders go on
 * while the status is still Valid, and CreateFolders builds its chain of folders from the two
 * parts.
 */
#include "CFileNameCheck.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool hasRefusedCharacter(const QString &name)
{
    for (QChar c : QStringLiteral("?*|<>\"")) {
        if (name.contains(c))
            return true;
    }
    return false;
}

// "Q:" at the start, alone or before a separator.
bool isDriveName(const QString &name)
{
    if (name.size() < 2 || name[1] != u':')
        return false;
    const QChar letter = name[0];
    const bool ascii = (letter >= u'a' && letter <= u'z') || (letter >= u'A' && letter <= u'Z');
    // Validate has already turned "\" into "/", so "Q:\a" matches here too. "Q:abc" does not match
    // and counts as a plain name.
    return ascii && (name.size() == 2 || name[2] == u'/');
}

} // namespace

CFileNameCheck::CFileNameCheck(const QString &name)
{
    SetName(name);
}

void CFileNameCheck::SetName(const QString &name)
{
    m_name = name;
    // Validate writes the status just when it refuses a name, so without this reset the refusal of
    // an earlier name would stick.
    m_status = Valid;
    QString root;
    QString rest;
    Validate(name, &root, &rest);
}

void CFileNameCheck::Validate(const QString &name, QString *root, QString *rest)
{
    root->clear();
    rest->clear();
    if (name.isEmpty()) {
        m_status = Empty;
        return;
    }
    if (hasRefusedCharacter(name)) {
        m_status = BadCharacter;
        return;
    }
    const QString path = QString(name).replace(u'\\', u'/');
    // The order of the tests matters: "//" must come before "/", and the forms ".", "./", ".." and
    // "../" before the lone leading point, which refuses whatever is left, such as ".abc".
    if (path.startsWith(QLatin1String("//"))) {
        splitNetworkName(path, root, rest);
    } else if (path == QLatin1String(".")) {
        *root = QStringLiteral("./");
    } else if (path.startsWith(u'/')) {
        *root = QStringLiteral("/");
        *rest = path.mid(1);
    } else if (path.startsWith(QLatin1String("./")) || path == QLatin1String("..")) {
        *root = path.left(2);
        *rest = path.mid(2);
    } else if (path.startsWith(QLatin1String("../"))) {
        *root = path.left(3);
        *rest = path.mid(3);
    } else if (path.startsWith(u'.')) {
        m_status = BadCharacter;
    } else if (isDriveName(path)) {
        *root = path.left(2) + u'/';
        *rest = path.mid(3);
        // Root and rest are filled although the name is refused: "Q:\a\b" gives "Q:/" and "a/b",
        // and "Q:" gives "Q:/" and an empty rest.
        m_status = BadDrive;
    } else {
        *root = QStringLiteral("./");
        *rest = path;
    }
}

// Expects "/" as the separator and "//" in front. "//server/share/a/b" gives the root
// "//server/share/" and the rest "a/b"; "//server" stops with NoDrive.
void CFileNameCheck::splitNetworkName(const QString &name, QString *root, QString *rest)
{
    *root = QStringLiteral("//");
    QString tail = name.mid(2);
    if (tail.contains(QLatin1String("//")) || tail.startsWith(u'/')) {
        m_status = BadCharacter;
        return;
    }
    const qsizetype serverEnd = tail.indexOf(u'/');
    if (serverEnd < 0) {
        *root += tail;
        m_status = NoDrive;
        return;
    }
    *root += tail.left(serverEnd + 1);
    tail = tail.mid(serverEnd + 1);
    const qsizetype shareEnd = tail.indexOf(u'/');
    *root += shareEnd < 0 ? tail : tail.left(shareEnd + 1);
    *rest = shareEnd < 0 ? QString() : tail.mid(shareEnd + 1);
    if (!QFileInfo::exists(*root))
        m_status = BadDrive;
}

void CFileNameCheck::CheckExists()
{
    if (m_status != Valid)
        return;
    // m_name keeps the separators as typed, so they are turned here again, as Validate does on its
    // own copy.
    const QFileInfo info(QString(m_name).replace(u'\\', u'/'));
    if (info.exists() && !info.isDir())
        m_status = FileExists;
}

int CFileNameCheck::GetStatusText(QString *text) const
{
    switch (m_status) {
    case Empty: *text = QStringLiteral("文件名为空！"); break;
    case Valid: *text = QStringLiteral("文件名正确！"); break;
    case FileExists: *text = QStringLiteral("文件名已存在！"); break;
    case NotLocal: *text = QStringLiteral("非本机文件名！"); break;
    case BadDrive: *text = QStringLiteral("文件名中含有无效驱动器名！"); break;
    case NoDrive: *text = QStringLiteral("文件名无驱动器名！"); break;
    case FolderExists: *text = QStringLiteral("此文件夹已经存在！"); break;
    case BadCharacter: *text = QStringLiteral("文件名不能包含以下字母！\n\n\t/?*|<>\""); break;
    case NoCurrentPath: *text = QStringLiteral("当前路径不存在！"); break;
    case NoParentFolder: *text = QStringLiteral("此文件夹的父文件夹不存在！"); break;
    case BadSyntax: *text = QStringLiteral("文件名语法出错！"); break;
    case DiskFull: *text = QStringLiteral("磁盘空间不够！"); break;
    case IsAFile: *text = QStringLiteral("不是一个文件夹而是一个已存在的文件！"); break;
    case CreateFailed: *text = QStringLiteral("创建文件夹失败！"); break;
    default: text->clear(); break;
    }
    return m_status;
}

void CFileNameCheck::CreateFolders(const QString &path)
{
    m_status = Valid;
    QString root;
    QString rest;
    Validate(path, &root, &rest);
    CheckExists();
    if (m_status != Valid)
        return;
    QString prefix = root;
    // "a/b" has the root "./" and is tried as "./a/" and then "./a/b". An empty rest splits into
    // one empty component, so the root itself is tested.
    const QStringList components = rest.split(u'/');
    for (qsizetype i = 0; i < components.size(); ++i) {
        prefix += components[i];
        if (i + 1 < components.size())
            prefix += u'/';
        // mkdir makes one level at a time, so each parent has to exist before its child. Folders
        // made before a failure stay.
        if (!QFileInfo::exists(prefix) && !QDir().mkdir(prefix)) {
            m_status = CreateFailed;
            return;
        }
    }
}
