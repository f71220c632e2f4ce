#include "DlFeeCarryOver.h"

#include "DlFeeCheck.h"
#include "core/JobProgress.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "electricity/master/cardbooks/CKBook.h"

namespace {

// The work tables of one run, on the run's connection: the customers with
// rows to carry, and what each settlement number of the earlier year
// amounts to now.
const QString kCustomers = QStringLiteral("YearEndCustomers");
const QString kSettlements = QStringLiteral("YearEndRest");

QString Money(double amount)
{
    return QString::number(amount, 'f', 2);
}

// The amount as it is added in a statement: "+3.00", "-3.00".
QString SignedMoney(double amount)
{
    return (amount < 0 ? QString() : QStringLiteral("+")) + Money(amount);
}

// A settlement number's opening prepayment entry of the new year: the
// condition on a row, its columns named with the prefix ("P." or none).
QString OpeningEntry(const QString &prefix)
{
    return QStringLiteral("%1T='0101' And %1FPO='' And %1HO='' And %1MT='' And %1Rn=1").arg(prefix);
}

// A settlement number whose balance or prepayment in the earlier year
// changed after it was carried, and whether the new year holds its balance
// row and its opening prepayment entry.
struct ChangedSettlement
{
    QString jo;
    double carriedBalance;
    double balanceNow;
    double carriedPrepaid;
    double prepaidNow;
    bool hasBalance;
    bool hasOpening;

    bool BalanceChanged() const { return Money(carriedBalance) != Money(balanceNow); }
    bool PrepaidChanged() const { return Money(carriedPrepaid) != Money(prepaidNow); }

    // "000001（余额：已结转25.00，上年度现为28.00）" and a line end.
    QString Line() const
    {
        QStringList figures;
        if (BalanceChanged())
            figures << QStringLiteral("余额：已结转%1，上年度现为%2").arg(Money(carriedBalance), Money(balanceNow));
        if (PrepaidChanged())
            figures << QStringLiteral("预收款：已结转%1，上年度现为%2").arg(Money(carriedPrepaid), Money(prepaidNow));
        return jo + QStringLiteral("（") + figures.join(QStringLiteral("；")) + QStringLiteral("）\n");
    }

    // The statements of SQL maintenance that bring the new year into line:
    // the balance moves by the change (the new year has gone on from the
    // figure carried), the opening prepayment takes the figure of now, and
    // the record of what was carried takes the figures of now, so that
    // later runs no longer name the settlement number.
    QStringList Statements(const QString &operatorCode) const
    {
        const QString quoted = QString(jo).replace(u'\'', QStringLiteral("''"));
        QStringList statements;
        if (BalanceChanged()) {
            const double change = balanceNow - carriedBalance;
            statements << (hasBalance ? QStringLiteral("Update UserRest Set DfRest=DfRest%1 Where JO='%2'")
                                            .arg(SignedMoney(change), quoted)
                                      : QStringLiteral("Insert Into UserRest(JO,DfRest) Values('%1',%2)")
                                            .arg(quoted, Money(change)))
                       << QStringLiteral("Update CarriedRest Set DfRest=%1 Where JO='%2'").arg(Money(balanceNow), quoted);
        }
        if (PrepaidChanged()) {
            const int sign = prepaidNow > 0 ? 1 : prepaidNow < 0 ? -1 : 0;
            const QString amount = Money(qAbs(prepaidNow));
            statements << (hasOpening ? QStringLiteral("Update YSBook Set F=%1,MY=%2 Where JO='%3' And %4")
                                            .arg(QString::number(sign), amount, quoted,
                                                 OpeningEntry(QString()))
                                      : QStringLiteral("Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
                                                       "Values('%1','0101','','','',1,%2,%3,'%4','%4')")
                                            .arg(quoted, QString::number(sign), amount, operatorCode))
                       << QStringLiteral("Update CarriedRest Set YsMY=%1 Where JO='%2'").arg(Money(prepaidNow), quoted);
        }
        return statements;
    }
};

class FeeCarryOver
{
public:
    FeeCarryOver(CDatabase *db, const QString &source, const QString &operatorCode, DlFeeJobs::CarriedBefore before)
        : m_db(db), m_source(source), m_operator(operatorCode), m_before(before), m_year(source.right(4))
    {
    }

    bool Run(JobProgress &progress, DlFeeJobs::CarryOverNotes &notes)
    {
        progress.setText(QStringLiteral("正在结转用户信息和电量电费…"));
        if (!ReadCardBooks() || !SortCustomers() || !CopyCustomers() || !progress.step())
            return false;
        progress.setText(QStringLiteral("正在结转用户余额和预收款…"));
        return AddUpSettlements()
               && (m_before == DlFeeJobs::CarriedBefore::Recorded || CountEverySettlementCarried())
               && CarryNewSettlements() && ReadChanged(notes.changed) && ReadLeftBehind(notes.leftBehind)
               && ExecSql(m_db, QStringLiteral("Drop Table ") + kSettlements)
               && ExecSql(m_db, QStringLiteral("Drop Table ") + kCustomers) && progress.step();
    }

private:
    QString Source(const char *table) const
    {
        return m_db->engine()->tableName(m_source, QString::fromLatin1(table));
    }

    // The pieces of the conditions, each on a row of the alias.

    // A fee record billed and not settled, of a class that is billed.
    static QString OpenRecord(const QString &alias)
    {
        return QStringLiteral("%1.OPNO2='' And %1.CCI<'4'").arg(alias);
    }
    // A meter start reading of a month after the earlier year (bound).
    static QString LaterReading(const QString &alias) { return QStringLiteral("substr(%1.MT,1,4)>?").arg(alias); }
    // A version the new year needs: in use, the latest when it was closed
    // or moved on, or valid in a month whose record is still open.
    QString NeededVersion(const QString &alias) const
    {
        return QStringLiteral("(%1.BState='1' Or (%1.BState In ('8','0') And %1.BCl=(Select Max(W.BCl) From %2 W "
                              "Where W.HO=%1.HO)) Or Exists(Select 1 From %3 D Where D.HO=%1.HO And %4 "
                              "And %1.T0<=D.MT And %1.T1>=D.MT))")
            .arg(alias, Source("UserInfo"), Source("DLDF"), OpenRecord(QStringLiteral("D")));
    }
    // A version whose card-book number begins with a card book of the new
    // year; never true when there are none.
    QString OfACardBook(const QString &alias) const
    {
        QStringList books;
        for (int length : m_bookLengths)
            books << QStringLiteral("substr(%1.KO,1,%2) In (Select KNO From KBook Where len(KNO)=%2)")
                         .arg(alias)
                         .arg(length);
        return books.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("(%1)").arg(books.join(QStringLiteral(" Or ")));
    }
    // A row of a customer of the set that is carried.
    static QString OfACarriedCustomer(const QString &alias)
    {
        return QStringLiteral("%1.HO In (Select HO From %2 Where Carried=1)").arg(alias, kCustomers);
    }
    // What a settlement number's balance carries: itself when above zero.
    static QString CarriedBalance(const QString &alias)
    {
        return QStringLiteral("CASE WHEN %1.DfRest>0 THEN %1.DfRest ELSE 0 END").arg(alias);
    }
    // A settlement number of the earlier year not carried yet, whose
    // customer is not left behind.
    static QString NewSettlement(const QString &alias)
    {
        return QStringLiteral("Not Exists(Select 1 From CarriedRest R Where R.JO=%1.JO) "
                              "And Not Exists(Select 1 From %2 C Where C.HO=%1.JO And C.Carried=0)")
            .arg(alias, kCustomers);
    }

    // The lengths of the new year's card-book codes. False when they could
    // not be read whole (the statement box was shown).
    bool ReadCardBooks()
    {
        CTqDbRd rd(1, 0, 0, m_db);
        if (!rd.Open(QStringLiteral("Select Distinct len(KNO) From KBook")))
            return false;
        for (; !rd.IsEOF(); rd.MoveNext())
            m_bookLengths << rd.m_lValues[0];
        return rd.GetLastError().isEmpty();
    }

    // The customers with rows the new year needs, each with the card-book
    // number of his latest version, and whether a card book reaches him
    // (the card-book number of any of his versions). Each kind of row is
    // looked for once for all customers: the readings have no index by
    // customer.
    bool SortCustomers()
    {
        const QString users = Source("UserInfo");
        return ExecSql(m_db, QStringLiteral("Create Temporary Table %1(HO varchar(8) Primary Key,KO varchar(12),"
                                            "Carried INT)")
                                 .arg(kCustomers))
               && ExecSql(m_db,
                          QStringLiteral("Insert Into %1(HO,KO,Carried) Select C.HO,C.KO,CASE WHEN Exists(Select 1 "
                                         "From %2 U Where U.HO=C.HO And %3) THEN 1 ELSE 0 END From "
                                         "(Select L.HO,Max(L.KO) KO From %2 L Where L.BCl=(Select Max(W.BCl) From %2 W "
                                         "Where W.HO=L.HO) And (L.HO In (Select V.HO From %2 V Where %4) "
                                         "Or L.HO In (Select D.HO From %5 D Where %6) "
                                         "Or L.HO In (Select B.HO From %7 B Where %8)) Group By L.HO) C")
                              .arg(kCustomers, users, OfACardBook(QStringLiteral("U")),
                                   NeededVersion(QStringLiteral("V")), Source("DLDF"),
                                   OpenRecord(QStringLiteral("D")), Source("BJDL"), LaterReading(QStringLiteral("B"))),
                          {m_year})
               && Analyse(kCustomers);
    }

    // A work table just filled is measured for the planner, which would
    // otherwise take it for a few rows.
    bool Analyse(const QString &table) const { return ExecSql(m_db, QStringLiteral("Analyze ") + table); }

    bool Copy(const char *table, const QString &condition, const QStringList &keys,
              const QVariantList &params = {}) const
    {
        return CopyMissingRows(m_db, m_source, m_db->GetDatabaseName(), QString::fromLatin1(table),
                               QStringLiteral("Where ") + condition + QStringLiteral(" And ")
                                   + OfACarriedCustomer(QStringLiteral("T1")),
                               keys, params);
    }

    bool CopyCustomers() const
    {
        const QStringList byMonth = {QStringLiteral("HO"), QStringLiteral("MT")};
        const QStringList byVersion = {QStringLiteral("BCl"), QStringLiteral("HO")};
        const QString t1 = QStringLiteral("T1");
        return Copy("BJDL", LaterReading(t1), byMonth, {m_year}) && Copy("DLDF", OpenRecord(t1), byMonth)
               && Copy("DLDFPer",
                       QStringLiteral("Exists(Select 1 From %1 D Where D.HO=T1.HO And D.MT=T1.MT And %2)")
                           .arg(Source("DLDF"), OpenRecord(QStringLiteral("D"))),
                       byMonth)
               && Copy("UserInfo", NeededVersion(t1), byVersion)
               && Copy("TXInfo",
                       QStringLiteral("Exists(Select 1 From %1 V Where V.HO=T1.HO And V.BCl=T1.BCl And V.BState='0' "
                                      "And %2)")
                           .arg(Source("UserInfo"), NeededVersion(QStringLiteral("V"))),
                       byVersion);
    }

    // Each settlement number of the earlier year, and the number of each
    // customer carried: the balance of UserRest and of the settled fee
    // records, and the prepayments, in cents.
    bool AddUpSettlements() const
    {
        return ExecSql(m_db, QStringLiteral("Create Temporary Table %1(JO varchar(8) Primary Key,DfRest Numeric(14,2),"
                                            "YsMY Numeric(14,2),Prepaid INT)")
                                 .arg(kSettlements))
               && ExecSql(m_db, QStringLiteral("Insert Into %1(JO,DfRest,YsMY,Prepaid) "
                                               "Select JO,round(coalesce(sum(R),0),2),round(coalesce(sum(Y),0),2),"
                                               "max(P) From (Select JO,DfRest R,0 Y,0 P From %2 "
                                               "Union All Select JO,JBDF+DLDF+LLDF+DJDF+DYDL+QTDF-BC1-BC2,0,0 From %3 "
                                               "Where T2<>'' "
                                               "Union All Select JO,0,F*MY,1 From %4 "
                                               "Union All Select HO,0,0,0 From %5 Where Carried=1) A "
                                               "Where JO Is Not Null Group By JO")
                                    .arg(kSettlements, Source("UserRest"), Source("DLDF"), Source("YSBook"),
                                         kCustomers))
               && Analyse(kSettlements);
    }

    // A year carried before settlement numbers were kept: it carried every
    // one at once, and what the new year holds is what it carried.
    bool CountEverySettlementCarried() const
    {
        return ExecSql(m_db, QStringLiteral("Insert Into CarriedRest(JO,DfRest,YsMY) Select S.JO,"
                                            "coalesce((Select round(sum(U.DfRest),2) From UserRest U "
                                            "Where U.JO=S.JO),0),"
                                            "coalesce((Select round(sum(P.F*P.MY),2) From YSBook P Where P.JO=S.JO "
                                            "And %2),0) "
                                            "From %1 S Where Not Exists(Select 1 From CarriedRest R Where R.JO=S.JO)")
                                 .arg(kSettlements, OpeningEntry(QStringLiteral("P."))));
    }

    // The balance (only above zero) and the opening prepayment entry (the
    // sign and the amount of what the prepayments add up to) of each new
    // settlement number, and what was carried of it.
    bool CarryNewSettlements() const
    {
        const QString fresh = NewSettlement(QStringLiteral("S"));
        return ExecSql(m_db, QStringLiteral("Insert Into UserRest(JO,DfRest) Select S.JO,S.DfRest From %1 S "
                                            "Where S.DfRest>0 And %2")
                                 .arg(kSettlements, fresh))
               && ExecSql(m_db,
                          QStringLiteral("Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
                                         "Select S.JO,'0101','','','',1,"
                                         "CASE WHEN S.YsMY>0 THEN 1 WHEN S.YsMY<0 THEN -1 ELSE 0 END,abs(S.YsMY),?,? "
                                         "From %1 S Where S.Prepaid=1 And %2")
                              .arg(kSettlements, fresh),
                          {m_operator, m_operator})
               && ExecSql(m_db, QStringLiteral("Insert Into CarriedRest(JO,DfRest,YsMY) "
                                               "Select S.JO,%1,S.YsMY From %2 S Where %3")
                                    .arg(CarriedBalance(QStringLiteral("S")), kSettlements, fresh));
    }

    // The settlement numbers carried before whose balance or prepayment in
    // the earlier year is not what was carried: the notice that names them
    // with both figures and says how to settle them, empty when there are
    // none.
    bool ReadChanged(QString &notice) const
    {
        const QString now = QStringLiteral("coalesce(%1,0)").arg(CarriedBalance(QStringLiteral("S")));
        CTqDbRd rd(2, 4, 1, m_db);
        if (!rd.Open(QStringLiteral("Select (Select Count(*) From UserRest U Where U.JO=R.JO),"
                                    "(Select Count(*) From YSBook P Where P.JO=R.JO And %3),"
                                    "R.DfRest,%1,R.YsMY,coalesce(S.YsMY,0),R.JO From CarriedRest R "
                                    "Left Join %2 S On S.JO=R.JO "
                                    "Where abs(R.DfRest-%1)>=0.005 Or abs(R.YsMY-coalesce(S.YsMY,0))>=0.005 "
                                    "Order By R.JO")
                         .arg(now, kSettlements, OpeningEntry(QStringLiteral("P.")))))
            return false;
        QStringList lines;
        QString example;
        for (; !rd.IsEOF(); rd.MoveNext()) {
            const ChangedSettlement changed{rd.m_strValues[0],   rd.m_dValues[0],     rd.m_dValues[1],
                                            rd.m_dValues[2],     rd.m_dValues[3],     rd.m_lValues[0] > 0,
                                            rd.m_lValues[1] > 0};
            lines << changed.Line();
            if (example.isEmpty())
                example = QStringLiteral("以%1为例：\n    %2\n")
                              .arg(changed.jo, changed.Statements(m_operator).join(QStringLiteral(";\n    ")));
        }
        if (!rd.GetLastError().isEmpty())
            return false;
        if (!lines.isEmpty())
            notice = QStringLiteral("下列%1户用户上年度的余额或预收款在结转以后有变动，本年度仍是结转时的数，这次没有改动：\n")
                         .arg(lines.size())
                     + DlFeeCheck::FirstLines(lines)
                     + QStringLiteral("要在本年度按变动调整，请在“系统”→“SQL语言数据维护 ...”中改本年度的余额（UserRest）"
                                      "或期初预收款（YSBook），并把结转记录（CarriedRest）改为上年度现在的数。")
                     + example
                     + QStringLiteral("不调整本年度的数时也要改结转记录，否则以后每次结转“用户信息”都会再列出这些用户。");
        return true;
    }

    // The customers left behind, each with the card-book number of his
    // latest version: the notice that names them, empty when there are
    // none.
    bool ReadLeftBehind(QString &notice) const
    {
        CTqDbRd rd(0, 0, 2, m_db);
        if (!rd.Open(QStringLiteral("Select HO,KO From %1 Where Carried=0 Order By HO").arg(kCustomers)))
            return false;
        QStringList lines;
        for (; !rd.IsEOF(); rd.MoveNext())
            lines << rd.m_strValues[0] + QStringLiteral("（") + CKBook::NotInTableNote(rd.m_strValues[1])
                         + QStringLiteral("）\n");
        if (!rd.GetLastError().isEmpty())
            return false;
        if (!lines.isEmpty())
            notice = QStringLiteral("下列%1户用户未能结转到新年度：\n").arg(lines.size()) + DlFeeCheck::FirstLines(lines);
        return true;
    }

    CDatabase *m_db;
    QString m_source;
    QString m_operator;
    DlFeeJobs::CarriedBefore m_before;
    QString m_year;
    QList<int> m_bookLengths;
};

} // namespace

bool DlFeeCarryOver::CarryOver(CDatabase *db, const QString &source, const QString &operatorCode,
                               DlFeeJobs::CarriedBefore before, JobProgress &progress,
                               DlFeeJobs::CarryOverNotes &notes)
{
    notes = {};
    return FeeCarryOver(db, source, operatorCode, before).Run(progress, notes);
}
