/*
 * Finds and rewrites the places that name a tariff category by code. Customers hold it in numbered
 * columns, one per price part, so each method that touches UserInfo loops over PriceParts(): a
 * count of 3 covers DJCL0 to DJCL2.
 */
#include "CElPriceCl.h"

#include "electricity/master/module/CDlDataType.h"

namespace {

int PriceParts()
{
    return GetDlDataType()->IntParam(DlSystemParams::PricePartCount);
}

} // namespace

bool CElPriceCl::IsReferenced(CDatabase *db, const QString &code) const
{
    QList<BoundSql> selections = {QStringLiteral("ElPrice Where ") + CodeEquals(QStringLiteral("KNO"), code),
                                    QStringLiteral("Dlrpt3 Where ") + CodeEquals(QStringLiteral("KNO"), code)};
    for (int i = 0; i < PriceParts(); ++i)
        selections << QStringLiteral("UserInfo Where ") + CodeEquals(QStringLiteral("DJCL%1").arg(i), code);
    return AnyRowIn(db, selections);
}

QString CElPriceCl::MergeQuestion(const QString &oldCode, const QString &newCode) const
{
    return QStringLiteral("要将电价类别<%1>与<%2>合并吗？").arg(oldCode, newCode);
}

bool CElPriceCl::RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const
{
    // The values follow the order of the placeholders: the Set value first, then the Where value.
    const QVariantList codes{newCode, oldCode};
    QList<BoundSql> statements = {
        {QStringLiteral("Update ElPrice Set KNO=? Where KNO=?"), codes},
        {QStringLiteral("Update DLDFPer Set DJCL=? Where DJCL=?"), codes},
        {QStringLiteral("Update Dlrpt3 Set KNO=? Where KNO=?"), codes},
    };
    // One arg() call replaces both %1 marks, so part 2 gives "Set DJCL2=? Where DJCL2=?".
    for (int i = 0; i < PriceParts(); ++i)
        statements << BoundSql(QStringLiteral("Update UserInfo Set DJCL%1=? Where DJCL%1=?").arg(i), codes);
    return ExecAll(db, statements);
}

// The months of the customers whose price parts name the category, and
// those whose rows do.
BoundSql CElPriceCl::FeeRecordsOf(const QString &code) const
{
    QStringList parts;
    QVariantList codes;
    for (int i = 0; i < PriceParts(); ++i) {
        parts << QStringLiteral("DJCL%1=?").arg(i);
        // The code is bound once for each placeholder, so the two lists grow together.
        codes << code;
    }
    BoundSql records(QStringLiteral("Exists (Select 1 From DLDFPer Where DLDFPer.HO=DLDF.HO And DLDFPer.MT=DLDF.MT "
                                    "And DLDFPer.DJCL=?)"),
                     {code});
    // With no price parts the inner Where would be left without a condition, so the customer half
    // is added only when there are some.
    if (!parts.isEmpty())
        records += BoundSql(QStringLiteral(" Or HO In (Select HO From UserInfo Where %1)").arg(parts.join(QStringLiteral(" Or "))),
                            codes);
    return records;
}
