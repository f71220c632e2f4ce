#include "CElPriceCl.h"

#include "db/SqlLiteral.h"
#include "electricity/master/module/CDlDataType.h"

namespace {

int PriceParts()
{
    return GetDlDataType()->IntParam(DlSystemParams::PricePartCount);
}

} // namespace

bool CElPriceCl::IsReferenced(CDatabase *db, const QString &code) const
{
    QStringList selections = {QStringLiteral("ElPrice Where KNO=") + SqlQuote(code),
                              QStringLiteral("Dlrpt3 Where KNO=") + SqlQuote(code)};
    for (int i = 0; i < PriceParts(); ++i)
        selections << QStringLiteral("UserInfo Where DJCL%1=").arg(i) + SqlQuote(code);
    return AnyRowIn(db, selections);
}

QString CElPriceCl::MergeQuestion(const QString &oldCode, const QString &newCode) const
{
    return QStringLiteral("要将电价类别<%1>与<%2>合并吗？").arg(oldCode, newCode);
}

bool CElPriceCl::RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const
{
    const QString to = SqlQuote(newCode);
    const QString from = SqlQuote(oldCode);
    QStringList statements = {
        QStringLiteral("Update ElPrice Set KNO=%1 Where KNO=%2").arg(to, from),
        QStringLiteral("Update DLDFPer Set DJCL=%1 Where DJCL=%2").arg(to, from),
        QStringLiteral("Update Dlrpt3 Set KNO=%1 Where KNO=%2").arg(to, from),
    };
    for (int i = 0; i < PriceParts(); ++i)
        statements << QStringLiteral("Update UserInfo Set DJCL%1=%2 Where DJCL%1=%3").arg(i).arg(to, from);
    return ExecAll(db, statements);
}
