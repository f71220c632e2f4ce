#include "CredentialStore.h"

#include "ProgramFolder.h"
#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/FileLock.h"
#include "core/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// Far more than the secrets of every data source of a workstation.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
// As long as a settings file's writers wait for one another.
constexpr int kCredentialLockWaitMs = 10000;

// A free name beside the damaged file for keeping it.
QString asideName(const QString &path)
{
    const QString base = path + QStringLiteral(".damaged");
    QString name = base;
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QString::number(n);
    return name;
}

// Moves a damaged file out of the way, keeping its bytes, and tells the
// operator; false when it stays in place.
bool putAside(const QString &path)
{
    const QString aside = asideName(path);
    if (!QFile::rename(path, aside)) {
        ShowMessage(QStringLiteral("口令文件“%1”已损坏，且无法移开，保存的口令不能读取也不能更改！").arg(path),
                    MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    ShowMessage(QStringLiteral("口令文件“%1”已损坏，已另存为“%2”，保存的口令需要重新输入！").arg(path, aside),
                MsgButtons::Ok, MsgIcon::Warning);
    return true;
}

// The entries of the file; none when it exists but cannot be read, is a
// link or no regular file, or is damaged and could not be moved aside.
std::optional<QJsonObject> load(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    if (info.isSymLink())
        return std::nullopt;
    if (!info.exists())
        return QJsonObject();
    QByteArray bytes;
    const BoundedFile::Status status = BoundedFile::readAll(path, kMaxFileBytes, bytes);
    if (status == BoundedFile::Unreadable || status == BoundedFile::NotRegular)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (status == BoundedFile::Opened && error.error == QJsonParseError::NoError && document.isObject())
        return document.object();
    if (!putAside(path))
        return std::nullopt;
    return QJsonObject();
}

bool save(const QString &path, const QJsonObject &entries)
{
    if (QFileInfo(path).isSymLink())
        return false;
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file gets the owner-only mode before any secret is in it.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray bytes = QJsonDocument(entries).toJson(QJsonDocument::Compact);
    return file.write(bytes) == bytes.size() && file.commit();
}

// Reads the entries, lets `change` alter them and writes them back when it
// says so, all under the file's lock: two processes keeping secrets at
// once keep both. False when the file cannot be read, locked or written.
bool Update(const std::function<bool(QJsonObject &)> &change)
{
    const QString path = CredentialStore::filePath();
    FileLock lock(path);
    if (path.isEmpty() || !lock.lock(kCredentialLockWaitMs))
        return false;
    std::optional<QJsonObject> entries = load(path);
    if (!entries)
        return false;
    return !change(*entries) || save(path, *entries);
}

} // namespace

QString CredentialStore::filePath()
{
    const QString folder = ProgramFolder::path();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("credentials"));
}

std::optional<QString> CredentialStore::read(const QString &key)
{
    const std::optional<QJsonObject> entries = load(filePath());
    if (!entries)
        return std::nullopt;
    const QJsonValue secret = entries->value(key);
    if (!secret.isString())
        return std::nullopt;
    return secret.toString();
}

bool CredentialStore::write(const QString &key, const QString &secret)
{
    return Update([&](QJsonObject &entries) {
        entries.insert(key, secret);
        return true;
    });
}

bool CredentialStore::remove(const QString &key)
{
    return Update([&](QJsonObject &entries) {
        if (!entries.contains(key))
            return false;
        entries.remove(key);
        return true;
    });
}
