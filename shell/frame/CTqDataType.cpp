/*
 * Keeps a module's tab label in the current user's registry tree and enters the module in the
 * application's list. Registering reads the label through the base RegisterTemplates, and
 * WriteTabLabel stores it under the same key and value name. These are made from the application's
 * internal name and version and the module number, which must be set before either runs.
 */
#include "CTqDataType.h"

#include "CTqApp.h"
#include "util/CRegistryKey.h"

CTqDataType::CTqDataType() = default;
CTqDataType::~CTqDataType() = default;

void CTqDataType::Register()
{
    RegisterTemplates();
}

QString CTqDataType::TabLabelKey() const
{
    const CTqApp *app = GetTqApp();
    return QStringLiteral("ZuZuzav\\%1\\%2").arg(app ? app->m_strInternalName : QString(),
                                                   app ? app->m_strVersion : QString());
}

void CTqDataType::RegisterTemplates()
{
    CRegistryKey key;
    if (key.Open(HKEY_CURRENT_USER, QStringLiteral("Software\\") + TabLabelKey()) != RegistryResult::Success)
        return;
    // A missing value leaves the label the module already has.
    QString label;
    if (key.QueryString(&label, QStringLiteral("tablabel_%1").arg(m_nModuleNumber)) == RegistryResult::Success)
        m_strTabLabel = label;
}

bool CTqDataType::CreateModuleWindow(QWidget *)
{
    return true;
}

void CTqDataType::AddTemplate(DocTemplate *docTemplate)
{
    if (CTqApp *app = GetTqApp())
        app->AddModule(this, docTemplate);
}

void CTqDataType::WriteTabLabel()
{
    CRegistryKey software;
    if (software.Open(HKEY_CURRENT_USER, QStringLiteral("Software")) != RegistryResult::Success)
        return;
    CRegistryKey key;
    if (key.Create(*software.Handle(), TabLabelKey()) != RegistryResult::Success)
        return;
    key.SetString(QStringLiteral("tablabel_%1").arg(m_nModuleNumber), m_strTabLabel);
}
