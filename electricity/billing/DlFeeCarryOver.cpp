#include "DlFeeCarryOver.h"

#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"

namespace {

class FeeCarryOver
{
public:
    FeeCarryOver(CDatabase *db, const QString &source) : m_db(db), m_source(source) {}

    QString Source(const QString &table) const { return m_db->engine()->tableName(m_source, table); }

    // A condition on T1.HO: a customer of one of the earlier year's card
    // books (whose card-book field begins with its code); empty when there
    // are no card books.
    QString CardBookCustomers() const
    {
        CTqDbRd rd(1, 0, 0, m_db);
        QStringList books;
        const QString kbook = Source(QStringLiteral("KBook"));
        for (rd.Open(QStringLiteral("Select Distinct len(KNO) From %1").arg(kbook)); rd.IsOpen() && !rd.IsEOF();
             rd.MoveNext()) {
            books << QStringLiteral("substr(U.KO,1,%1) In (Select KNO From %2 Where len(KNO)=%1)")
                         .arg(rd.m_lValues[0])
                         .arg(kbook);
        }
        if (books.isEmpty())
            return QString();
        return QStringLiteral("T1.HO In (Select U.HO From %1 U Where %2)")
            .arg(Source(QStringLiteral("UserInfo")), books.join(QStringLiteral(" Or ")));
    }

    // The earlier year's billed records of the customer of version V that
    // are not settled yet.
    QString OpenRecords(const QString &alias) const
    {
        return QStringLiteral("Select 1 From %1 D Where D.HO=%2.HO And D.OPNO2='' And D.CCI<'4'")
            .arg(Source(QStringLiteral("DLDF")), alias);
    }

    // The versions the new year needs: those in use, the latest when it was
    // closed or moved on, and those valid in a month still open.
    QString NeededVersion(const QString &alias) const
    {
        return QStringLiteral("(%1.BState='1' Or (%1.BState In ('8','0') And %1.BCl=(Select Max(W.BCl) From %2 W "
                              "Where W.HO=%1.HO)) Or Exists(%3 And %1.T0<=D.MT And %1.T1>=D.MT))")
            .arg(alias, Source(QStringLiteral("UserInfo")), OpenRecords(alias));
    }

    bool Copy(const char *table, const QString &condition, const QStringList &keys,
              const QVariantList &params = {}) const
    {
        return CopyMissingRows(m_db, m_source, m_db->GetDatabaseName(), QString::fromLatin1(table),
                               QStringLiteral("Where ") + condition, keys, params);
    }

    bool Run() const
    {
        const QString customers = CardBookCustomers();
        if (customers.isEmpty())
            return true;
        const QStringList byMonth = {QStringLiteral("HO"), QStringLiteral("MT")};
        const QStringList byVersion = {QStringLiteral("BCl"), QStringLiteral("HO")};
        return Copy("BJDL", QStringLiteral("substr(T1.MT,1,4)>? And ") + customers, byMonth, {m_source.right(4)})
               && Copy("DLDF", QStringLiteral("T1.OPNO2='' And T1.CCI<'4' And ") + customers, byMonth)
               && Copy("DLDFPer",
                       QStringLiteral("Exists(%1 And D.MT=T1.MT) And %2").arg(OpenRecords(QStringLiteral("T1")), customers),
                       byMonth)
               && Copy("UserInfo", customers + QStringLiteral(" And ") + NeededVersion(QStringLiteral("T1")), byVersion)
               && Copy("TXInfo",
                       QStringLiteral("Exists(Select 1 From %1 V Where V.HO=T1.HO And V.BCl=T1.BCl And V.BState='0' "
                                      "And %2) And %3")
                           .arg(Source(QStringLiteral("UserInfo")), NeededVersion(QStringLiteral("V")), customers),
                       byVersion);
    }

private:
    CDatabase *m_db;
    QString m_source;
};

} // namespace

bool DlFeeCarryOver::CarryOverToNewYear(CDatabase *db, const QString &source)
{
    return FeeCarryOver(db, source).Run();
}

bool DlFeeCarryOver::CarryOverUserRest(CDatabase *db, const QString &source)
{
    const FeeCarryOver carry(db, source);
    return ExecSql(db, QStringLiteral("Insert Into UserRest(JO,DfRest) Select JO,round(sum(A),2) From "
                                      "(Select JO,DfRest A From %1 Union All "
                                      "Select JO,JBDF+DLDF+LLDF+DJDF+DYDL+QTDF-BC1-BC2 From %2 Where T2<>'') R "
                                      "Group By JO Having round(sum(A),2)>0")
                           .arg(carry.Source(QStringLiteral("UserRest")), carry.Source(QStringLiteral("DLDF"))));
}
