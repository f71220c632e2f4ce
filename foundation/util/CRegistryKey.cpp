/*
 * Offers registry-style access to the settings tree through a handle that is just a path. Open or
 * Create must succeed before values can be read or written; otherwise those calls return
 * InvalidHandle. The results are codes from RegistryResult.
 */
#include "CRegistryKey.h"

#include "store/SettingsTree.h"

namespace {

QString subKeyPath(const RegistryKeyHandle &parent, const QString &subKey)
{
    // An empty side adds no separator, so an empty subkey names the parent itself.
    if (parent.path.isEmpty())
        return subKey;
    if (subKey.isEmpty())
        return parent.path;
    return parent.path + u'\\' + subKey;
}

} // namespace

CRegistryKey::~CRegistryKey()
{
    Close();
}

long CRegistryKey::Open(const RegistryKeyHandle &parent, const QString &subKey)
{
    const QString path = subKeyPath(parent, subKey);
    // On failure the handle opened earlier, if there is one, stays in place.
    if (!SettingsTree().keyExists(path))
        return RegistryResult::NotFound;
    m_hKey = RegistryKeyHandle{path};
    return RegistryResult::Success;
}

long CRegistryKey::Create(const RegistryKeyHandle &parent, const QString &subKey)
{
    if (!SettingsTree().createKey(subKeyPath(parent, subKey)))
        return RegistryResult::AccessDenied;
    return Open(parent, subKey);
}

long CRegistryKey::Close()
{
    m_hKey.reset();
    return RegistryResult::Success;
}

long CRegistryKey::QueryString(QString *out, const QString &valueName) const
{
    if (!m_hKey)
        return RegistryResult::InvalidHandle;
    const std::optional<QString> data = SettingsTree().value(m_hKey->path, valueName);
    // `out` is left untouched when the value is missing.
    if (!data)
        return RegistryResult::NotFound;
    *out = *data;
    return RegistryResult::Success;
}

long CRegistryKey::SetString(const QString &valueName, const QString &text)
{
    if (!m_hKey)
        return RegistryResult::InvalidHandle;
    if (!SettingsTree().setValue(m_hKey->path, valueName, text))
        return RegistryResult::AccessDenied;
    return RegistryResult::Success;
}

long CRegistryKey::EnumValues(QStringList *data, QStringList *names, const QString &subKey) const
{
    data->clear();
    names->clear();
    if (!m_hKey)
        return RegistryResult::InvalidHandle;
    // A second key object opens the subkey, so this one keeps its own handle.
    CRegistryKey key;
    const long opened = key.Open(*m_hKey, subKey);
    if (opened != RegistryResult::Success)
        return opened;
    for (const QString &name : SettingsTree().valueNames(key.m_hKey->path)) {
        QString text;
        const long read = key.QueryString(&text, name);
        // A failed read ends the listing; the pairs gathered so far stay, with data and names
        // matching by index.
        if (read != RegistryResult::Success)
            return read;
        data->append(text);
        names->append(name);
    }
    return RegistryResult::Success;
}
