#include "CredentialStore.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// The entries of the file; none when it exists but cannot be read.
std::optional<QJsonObject> load(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.exists())
        return QJsonObject();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool save(const QString &path, const QJsonObject &entries)
{
    if (QFileInfo(path).isSymLink())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file gets the owner-only mode before any secret is in it.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (file.write(QJsonDocument(entries).toJson(QJsonDocument::Compact)) < 0)
        return false;
    return file.commit();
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
    const QString path = filePath();
    std::optional<QJsonObject> entries = load(path);
    if (!entries)
        return false;
    entries->insert(key, secret);
    return save(path, *entries);
}

bool CredentialStore::remove(const QString &key)
{
    const QString path = filePath();
    std::optional<QJsonObject> entries = load(path);
    if (!entries)
        return false;
    if (!entries->contains(key))
        return true;
    entries->remove(key);
    return save(path, *entries);
}
