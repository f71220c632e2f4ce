// A key of the registry, kept in the settings tree that stands in for it
// (store/SettingsTree.h): open a key below HKEY_CURRENT_USER or below another
// open key, read and enumerate its text values, create keys and set values.
//
// Results are the registry's codes (RegistryResult): 0 on success, 2 for a
// key or value that does not exist, 5 when the settings file cannot be
// written, 6 for a value operation on a closed key. Nothing is shown. One
// object holds at most one open key and closes it when it goes. Call from
// the GUI thread only.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace RegistryResult {
constexpr long Success = 0;
constexpr long NotFound = 2;
constexpr long AccessDenied = 5;
constexpr long InvalidHandle = 6;
} // namespace RegistryResult

// An open key as the parent of others: its path in the settings tree.
struct RegistryKeyHandle
{
    QString path;
};

// The top key of the program's settings.
inline const RegistryKeyHandle HKEY_CURRENT_USER{};

class CRegistryKey
{
public:
    CRegistryKey() = default;
    virtual ~CRegistryKey();
    CRegistryKey(const CRegistryKey &) = delete;
    CRegistryKey &operator=(const CRegistryKey &) = delete;

    // Opens an existing sub-key of `parent` (the parent itself for an empty
    // name); on success the key held before is closed and the new one kept.
    long Open(const RegistryKeyHandle &parent, const QString &subKey);
    // Opens the sub-key like Open, creating it and the keys above it first
    // when they do not exist.
    long Create(const RegistryKeyHandle &parent, const QString &subKey);
    // Forgets the key held, if any.
    long Close();

    // The open key; none when closed.
    const std::optional<RegistryKeyHandle> &Handle() const { return m_hKey; }

    // Reads a text value; on an error `out` stays as it was.
    long QueryString(QString *out, const QString &valueName) const;
    // Sets a text value of the open key.
    long SetString(const QString &valueName, const QString &text);
    // Empties both lists, then appends the data and the names of all values
    // of the sub-key of this key (this key itself for an empty name) in the
    // order the settings tree enumerates them; the first error ends the
    // enumeration and is returned.
    long EnumValues(QStringList *data, QStringList *names, const QString &subKey) const;

private:
    std::optional<RegistryKeyHandle> m_hKey;
};
