/*
 * Builds one message from pieces: the missing right, then a way to get it that depends on who is
 * logged in, then the present holders. Without an application object the result is empty.
 */
#include "MissingRightNotice.h"

#include "COperatorRec.h"
#include "shell/frame/CTqApp.h"

#include <QStringList>

namespace {

// The right as the operators dialog lists it: its code and its name.
QString RightText(CTqApp &app, const QString &right)
{
    QStringList codes;
    QStringList names;
    app.GetRightsList(codes, names);
    const qsizetype at = codes.indexOf(right);
    // A code missing from the list, or listed with an empty name, is shown by itself.
    return at < 0 || names.value(at).isEmpty() ? right : right + u' ' + names.value(at);
}

} // namespace

QString MissingRightNotice(const QString &what, const QString &right, CDatabase *db)
{
    CTqApp *app = GetTqApp();
    if (!app)
        return QString();
    const CAccountDb &account = app->m_accountDb;
    const QString grant = QStringLiteral("“系统”→“操作员及操作权限 ...”");
    QString text = QStringLiteral("操作员“%1 %2”没有“%3”权限，不能打开“%4”。\n")
                       .arg(account.GetOperatorCode(), account.GetOperatorName(), RightText(*app, right), what);
    if (app->IsAdministrator())
        text += QStringLiteral("系统管理员本人不持有模块的权限：请在%1中\n"
                               "把此权限授予一位操作员，由他登录（“文件”→“操作环境注册 ...”）后打开。")
                    .arg(grant);
    else
        text += QStringLiteral("此权限由系统管理员“%1”在%2中授予。").arg(COperatorRec::kAdministrator, grant);
    // No value means the read failed and adds nothing; an empty string means the read worked and
    // nobody holds the right.
    const std::optional<QString> holders = COperatorRec::HolderNames(right, db);
    if (holders && holders->isEmpty())
        text += QStringLiteral("\n现在没有操作员有此权限。");
    else if (holders)
        text += QStringLiteral("\n有此权限的操作员：%1。").arg(*holders);
    return text;
}
