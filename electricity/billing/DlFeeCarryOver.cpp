#include "DlFeeCarryOver.h"

#include "DlFeeCheck.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "electricity/master/cardbooks/CKBook.h"

namespace {

class FeeCarryOver
{
public:
    FeeCarryOver(CDatabase *db, const QString &source) : m_db(db), m_source(source) {}

    QString Source(const QString &table) const { return m_db->engine()->tableName(m_source, table); }

    // The card books of the new year by the length of their codes: a
    // condition on a customer version U whose card-book field begins with
    // one of them, for each length. False when they could not be read
    // whole (the statement box was shown).
    bool ReadCardBooks()
    {
        CTqDbRd rd(1, 0, 0, m_db);
        if (!rd.Open(QStringLiteral("Select Distinct len(KNO) From KBook")))
            return false;
        for (; !rd.IsEOF(); rd.MoveNext())
            m_books << QStringLiteral("substr(U.KO,1,%1) In (Select KNO From KBook Where len(KNO)=%1)").arg(rd.m_lValues[0]);
        return rd.GetLastError().isEmpty();
    }

    // A condition on the customer of the alias: one of the earlier year's
    // customers of a card book; never true when there are no card books.
    QString CardBookCustomers(const QString &alias) const
    {
        if (m_books.isEmpty())
            return QStringLiteral("1=0");
        return QStringLiteral("%1.HO In (Select U.HO From %2 U Where %3)")
            .arg(alias, Source(QStringLiteral("UserInfo")), m_books.join(QStringLiteral(" Or ")));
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

    // Of the customer of the alias, meter start readings of a later year.
    QString LaterReadings(const QString &alias) const
    {
        return QStringLiteral("Select 1 From %1 B Where B.HO=%2.HO And substr(B.MT,1,4)>?")
            .arg(Source(QStringLiteral("BJDL")), alias);
    }

    bool Run(QString &leftBehind)
    {
        if (!ReadCardBooks())
            return false;
        const QString customers = CardBookCustomers(QStringLiteral("T1"));
        const QString year = m_source.right(4);
        const QStringList byMonth = {QStringLiteral("HO"), QStringLiteral("MT")};
        const QStringList byVersion = {QStringLiteral("BCl"), QStringLiteral("HO")};
        return Copy("BJDL", QStringLiteral("substr(T1.MT,1,4)>? And ") + customers, byMonth, {year})
               && Copy("DLDF", QStringLiteral("T1.OPNO2='' And T1.CCI<'4' And ") + customers, byMonth)
               && Copy("DLDFPer",
                       QStringLiteral("Exists(%1 And D.MT=T1.MT) And %2").arg(OpenRecords(QStringLiteral("T1")), customers),
                       byMonth)
               && Copy("UserInfo", customers + QStringLiteral(" And ") + NeededVersion(QStringLiteral("T1")), byVersion)
               && Copy("TXInfo",
                       QStringLiteral("Exists(Select 1 From %1 V Where V.HO=T1.HO And V.BCl=T1.BCl And V.BState='0' "
                                      "And %2) And %3")
                           .arg(Source(QStringLiteral("UserInfo")), NeededVersion(QStringLiteral("V")), customers),
                       byVersion)
               && FindLeftBehind(year, leftBehind);
    }

    // The customers that have rows the new year needs (the versions, open
    // records or later readings above) but no card book reaches, each
    // with the card-book number of his latest version; the notice that
    // names them, empty when there are none. False when they could not be
    // read whole: a read that failed is not taken for none left.
    bool FindLeftBehind(const QString &year, QString &notice) const
    {
        const QString users = Source(QStringLiteral("UserInfo"));
        const QString sql =
            QStringLiteral("Select L.HO,Max(L.KO) From %1 L Where L.BCl=(Select Max(W.BCl) From %1 W Where W.HO=L.HO) "
                           "And Not %2 And (Exists(Select 1 From %1 T1 Where T1.HO=L.HO And %3) Or Exists(%4) "
                           "Or Exists(%5)) Group By L.HO Order By L.HO")
                .arg(users, CardBookCustomers(QStringLiteral("L")), NeededVersion(QStringLiteral("T1")),
                     OpenRecords(QStringLiteral("L")), LaterReadings(QStringLiteral("L")));
        CTqDbRd rd(0, 0, 2, m_db);
        if (!rd.Open(sql, {year}))
            return false;
        QStringList lines;
        for (; !rd.IsEOF(); rd.MoveNext())
            lines << rd.m_strValues[0] + QStringLiteral("（") + CKBook::NotInTableNote(rd.m_strValues[1])
                         + QStringLiteral("）\n");
        if (!rd.GetLastError().isEmpty())
            return false;
        if (!lines.isEmpty())
            notice = QStringLiteral("下列%1户用户未能结转到新年度：\n").arg(lines.size())
                     + DlFeeCheck::FirstLines(lines)
                     + QStringLiteral("请在“卡本”中增加这些卡本后再结转一次，已结转的不会重复结转。");
        return true;
    }

private:
    CDatabase *m_db;
    QString m_source;
    QStringList m_books;
};

} // namespace

bool DlFeeCarryOver::CarryOverToNewYear(CDatabase *db, const QString &source, QString &leftBehind)
{
    leftBehind.clear();
    return FeeCarryOver(db, source).Run(leftBehind);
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
