#include "CAppDatabase.h"

#include "CDsnInfo.h"
#include "store/DataSourceList.h"

bool CAppDatabase::OpenEx(const QString &connect, int)
{
    const QString name = GetConnectValue(connect, QStringLiteral("DSN"));
    std::optional<SqlDataSource> source = DataSourceList::find(name);
    if (!source) {
        Close();
        return fail(QStringLiteral("The data source '%1' is not defined.").arg(name));
    }
    source->user = GetConnectValue(connect, QStringLiteral("UID"));
    source->password = GetConnectValue(connect, QStringLiteral("PWD"));
    m_strRefusal.clear();
    if (!Open(*source, GetConnectValue(connect, QStringLiteral("DATABASE"))))
        return false;
    SqlLoginRole role;
    const bool known = engine()->loginRole(&role);
    const QString error = engine()->lastError();
    if (known && !role.superuser)
        return true;
    Close();
    if (!known)
        return fail(error);
    // A member of a superuser role is refused as one: the owner is proposed
    // only when he is neither.
    const QString instead =
        role.owner.isEmpty()
            ? QStringLiteral("既不是超级用户也不是超级用户角色的成员、拥有该数据库并可以建立角色（CREATEROLE）的用户")
            : QStringLiteral("数据库的所有者“%1”（或另一个既不是超级用户也不是超级用户角色的成员、可以建立角色的用户）")
                  .arg(role.owner);
    m_strRefusal = QStringLiteral("用户“%1”是数据库服务器的超级用户，程序不以超级用户打开数据源“%2”。\n请改用%3登录。")
                       .arg(role.name, name, instead);
    return fail(m_strRefusal);
}
