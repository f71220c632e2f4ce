#include "DlYearEndCarryOver.h"

#include "DlFeeJobs.h"
#include "core/JobProgress.h"
#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "db/CCsRecord.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "shell/frame/CTqApp.h"

#include <iterator>

namespace {

struct KeyedTable
{
    const char *table;
    const char *key;
};

const KeyedTable kCarriedCodeTables[] = {
    {"Dlco", "KNO"},      {"Depart", "KNO"}, {"UserClass", "KNO"}, {"KBook", "KNO"}, {"glBank", "KNO"},
    {"ElPriceCl", "KNO"}, {"LLiDir", "Dci"}, {"Byq", "KNO"},       {"Dnb", "KNO"},
};

// The versioned tables by period class, with the key beside the start
// month.
const KeyedTable kPeriodTables[] = {
    {"Elnet", "KNO"}, {"LLiPercent", "Dci"}, {"ElPrice", "KNO"}, {"Bh1", "RL"}, {"Bh2", "RL"}, {"DnbDl", "KNO"},
};

constexpr int kSteps = int(std::size(kCarriedCodeTables)) + 4 + int(std::size(kPeriodTables));

// The parameter-store rows of the open year that name the year its
// customer data was carried from, and that year again while customers of
// it were left behind. A new year copied from this one copies the rows
// too, with this year's source in them, so the name is compared.
constexpr int kCarriedGroup = 9131;
constexpr int kCarriedItem = 1;
constexpr int kLeftBehindItem = 2;

// The earlier year's tables that are read, locked against writers so that
// what was checked stays so.
const QStringList kSourceTables = {"DLDF", "DLDFPer", "UserInfo", "TXInfo", "BJDL", "YSBook", "UserRest", "UserPsd"};

class CarryOver
{
public:
    CarryOver(CDatabase *db, const QString &source, JobProgress &progress)
        : m_db(db), m_source(source), m_target(db->GetDatabaseName()), m_progress(progress), m_transaction(db)
    {
    }

    // False when refused (told) or failed.
    bool Run()
    {
        const bool ok = Lock() && MayCarry() && CopyCodeTables() && CarryCustomers() && WriteOpeningPrepayments()
                        && Copy("UserPsd", QString(), {QStringLiteral("HO")}) && Step() && CopyPeriods()
                        && NoteCarried();
        return m_transaction.Finish(ok);
    }

    bool Refused() const { return m_bRefused; }
    // The notice naming the customers no card book reached; empty when
    // every customer was carried.
    const QString &LeftBehind() const { return m_leftBehind; }

private:
    QString Source(const char *table) const
    {
        return m_db->engine()->tableName(m_source, QString::fromLatin1(table));
    }

    bool Lock()
    {
        QStringList written;
        for (const KeyedTable &t : kCarriedCodeTables)
            written << QString::fromLatin1(t.table);
        for (const KeyedTable &t : kPeriodTables)
            written << QString::fromLatin1(t.table);
        written << kSourceTables << QStringLiteral("DirSheet");
        return m_transaction.LockTables(written) && m_transaction.LockTables(kSourceTables, m_source);
    }

    bool Refuse(const QString &message)
    {
        ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
        m_bRefused = true;
        return false;
    }

    bool MayCarry()
    {
        QString unbilled;
        if (!SelectCountValue(m_db,
                              QStringLiteral("Rtrim(Max(HO))||','||Max(MT) From %1 Where OPNO1=''").arg(Source("DLDF")),
                              unbilled))
            return false;
        if (!unbilled.isEmpty())
            return Refuse(QStringLiteral("用户%1月的电量电费单尚未计费，不能结转！").arg(unbilled));
        QString unreviewed;
        if (!SelectCountValue(m_db, QStringLiteral("Max(MT) From %1 Where OPNO1=''").arg(Source("YSBook")), unreviewed))
            return false;
        if (!unreviewed.isEmpty())
            return Refuse(QStringLiteral("%1日的预收款业务尚有未复核，不能结转！").arg(unreviewed));
        if (!ReadNotes())
            return false;
        if (m_bCarried && !m_bResuming)
            return Refuse(QStringLiteral("本年度已结转过用户余额和预收款，不能重复结转！"));
        m_progress.start(kSteps);
        return true;
    }

    // Whether this year was carried from the source, and whether customers
    // were left behind then: the carry-over that brings them carries
    // neither balances nor opening entries again. False when the notes
    // could not be read whole (the statement box was shown).
    bool ReadNotes()
    {
        CTqDbRd rd(1, 0, 1, m_db);
        if (!rd.Open(QStringLiteral("Select CsN,CsVal From SysCsTab Where Cs=? And CsN In (?,?)"),
                     {kCarriedGroup, kCarriedItem, kLeftBehindItem}))
            return false;
        for (; !rd.IsEOF(); rd.MoveNext()) {
            if (rd.m_strValues[0].compare(m_source, Qt::CaseInsensitive) != 0)
                continue;
            if (rd.m_lValues[0] == kCarriedItem)
                m_bCarried = true;
            else
                m_bResuming = true;
        }
        m_bResuming = m_bResuming && m_bCarried;
        return rd.GetLastError().isEmpty();
    }

    bool Step() { return m_progress.step(); }

    bool Copy(const char *table, const QString &condition, const QStringList &keys, const QVariantList &params = {})
    {
        return CopyMissingRows(m_db, m_source, m_target, QString::fromLatin1(table), condition, keys, params);
    }

    bool CopyCodeTables()
    {
        m_progress.setText(QStringLiteral("正在结转代码表…"));
        for (const KeyedTable &t : kCarriedCodeTables) {
            if (!Copy(t.table, QString(), {QString::fromLatin1(t.key)}) || !Step())
                return false;
        }
        return true;
    }

    bool CarryCustomers()
    {
        m_progress.setText(QStringLiteral("正在结转用户信息和电量电费…"));
        DlFeeJobs *jobs = DlFeeJobs::current();
        if (!jobs->CarryOverCustomers(m_db, m_source, m_leftBehind) || !Step())
            return false;
        if (m_bResuming)
            return Step();
        m_progress.setText(QStringLiteral("正在结转用户余额…"));
        return jobs->CarryOverBalances(m_db, m_source) && Step();
    }

    // One entry per settlement number: the sign and the amount of what its
    // prepayments add up to, in cents.
    bool WriteOpeningPrepayments()
    {
        if (m_bResuming)
            return Step();
        m_progress.setText(QStringLiteral("正在结转预收款…"));
        const QString op = GetTqApp() ? GetTqApp()->m_accountDb.GetOperatorCode() : QString();
        const QString sum = QStringLiteral("round(sum(F*MY),2)");
        return ExecSql(m_db,
                       QStringLiteral("Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
                                      "Select JO,'0101','','','',1,"
                                      "CASE WHEN %1>0 THEN 1 WHEN %1<0 THEN -1 ELSE 0 END,abs(%1),?,? "
                                      "From %2 Group By JO")
                           .arg(sum, Source("YSBook")),
                       {op, op})
               && Step();
    }

    // Of each versioned table, the period in force in the earliest fee
    // month carried (the latest period when none was) and those after it.
    bool CopyPeriods()
    {
        m_progress.setText(QStringLiteral("正在结转各期间的表…"));
        const QString first = SelectString(m_db, QStringLiteral("Select Min(MT) From DLDF"));
        const QString until = first.isEmpty() ? QString() : QStringLiteral(" And T<=?");
        for (int kind = 0; kind < int(std::size(kPeriodTables)); ++kind) {
            // The kind is the program's own number, kept as a digit.
            const QString cl = QStringLiteral("'%1'").arg(kind);
            const QString latest =
                QStringLiteral("Select Max(T) From %1 Where Cl=%2%3").arg(Source("DirSheet"), cl, until);
            const QString start = SelectString(m_db, latest, first.isEmpty() ? QVariantList() : QVariantList{first});
            const KeyedTable &t = kPeriodTables[kind];
            if (!Copy(t.table, QStringLiteral("Where T1.T>=?"), {QStringLiteral("T"), QString::fromLatin1(t.key)},
                      {start})
                || !Copy("DirSheet", QStringLiteral("Where T1.Cl=%1 And T1.T>=?").arg(cl),
                         {QStringLiteral("Cl"), QStringLiteral("T")}, {start})
                || !Step())
                return false;
        }
        return true;
    }

    bool NoteCarried()
    {
        CCsRecord store(m_db);
        CCsRecord carried;
        carried.Set(kCarriedGroup, kCarriedItem, QStringLiteral("用户信息结转自"), m_source);
        CCsRecord leftBehind;
        leftBehind.Set(kCarriedGroup, kLeftBehindItem, QStringLiteral("用户信息未结转完"), m_source);
        return store.Delete(kCarriedGroup, kCarriedItem) && store.Insert(carried)
               && store.Delete(kCarriedGroup, kLeftBehindItem) && (m_leftBehind.isEmpty() || store.Insert(leftBehind));
    }

    CDatabase *m_db;
    QString m_source;
    QString m_target;
    JobProgress &m_progress;
    ScopedTransaction m_transaction;
    bool m_bRefused = false;
    bool m_bCarried = false;
    bool m_bResuming = false;
    QString m_leftBehind;
};

} // namespace

bool DlYearEndCarryOver::Run(CDatabase *target, const QString &source, JobProgress &progress)
{
    if (!target || !target->engine() || !SqlEngine::isPlainName(source))
        return false;
    CarryOver carryOver(target, source, progress);
    if (!carryOver.Run()) {
        if (!carryOver.Refused())
            ActionNotice::ShowWorkFailure(QStringLiteral("用户信息未能结转，本年度数据未作改动！"));
        return false;
    }
    if (carryOver.LeftBehind().isEmpty())
        return true;
    ShowMessage(carryOver.LeftBehind(), MsgButtons::Ok, MsgIcon::Warning);
    return false;
}
