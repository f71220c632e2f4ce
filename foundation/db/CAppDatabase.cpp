#include "CAppDatabase.h"

#include "CDsnInfo.h"
#include "store/DataSourceList.h"

#include <QRegularExpression>

bool CAppDatabase::OpenEx(const QString &connect, int)
{
    const QString name = GetConnectValue(connect, QStringLiteral("DSN"));
    std::optional<SqlDataSource> source = DataSourceList::find(name);
    m_strDsn = name;
    m_source = source;
    m_strRefusal.clear();
    if (!source) {
        Close();
        return fail(QStringLiteral("The data source '%1' is not defined.").arg(name));
    }
    source->user = GetConnectValue(connect, QStringLiteral("UID"));
    source->password = GetConnectValue(connect, QStringLiteral("PWD"));
    m_source->user = source->user;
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

namespace {

// A connection text as the operator may see it: without a password.
QString WithoutPassword(QString text)
{
    static const QRegularExpression keyword(QStringLiteral("password\\s*=\\s*('(\\\\.|[^'])*'|\\S*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uri(QStringLiteral("(://[^/@:]*):[^/@]*@"));
    return text.replace(keyword, QStringLiteral("password=…")).replace(uri, QStringLiteral("\\1@"));
}

} // namespace

QString CAppDatabase::NotOpenedText() const
{
    if (!m_strRefusal.isEmpty())
        return m_strRefusal;
    const QString head = QStringLiteral("无法打开此数据源！\n");
    if (const QString problem = DataSourceList::problem(); !problem.isEmpty())
        return head + problem;
    if (!m_source)
        return head
               + QStringLiteral("本机的数据源文件“%1”中没有数据源“%2”。\n请检查数据源名，或在该文件中定义这个数据源。")
                     .arg(DataSourceList::filePath(), m_strDsn);
    if (m_source->kind != SqlEngineKind::Postgres)
        return head
               + QStringLiteral("数据源“%1”的数据文件夹不存在或无法访问：\n%2\n"
                                "请检查这个文件夹：共享文件夹是否已挂载，路径是否正确，本用户能否读写。")
                     .arg(m_strDsn, m_source->location);
    return head
           + QStringLiteral("数据源“%1”的数据库服务器不能以用户“%2”连接：\n%3\n服务器的回答：%4\n"
                            "请检查服务器是否已启动、网络是否连通，以及用户名和口令。")
                 .arg(m_strDsn, m_source->user, WithoutPassword(m_source->location), GetLastError().simplified());
}
