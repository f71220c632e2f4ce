#include "DlYearEndCarryOver.h"

#include "DlFeeJobs.h"
#include "core/JobProgress.h"
#include "db/CCsRecord.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "shell/admin/COperatorRec.h"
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

constexpr int kSteps = int(std::size(kCarriedCodeTables)) + 3 + int(std::size(kPeriodTables));

// The parameter-store rows of the open year that name the year its
// customer data was carried from, and that year again once what was
// carried of each settlement number is kept (in CarriedRest). A new year
// copied from this one copies the rows too, with this year's source in
// them, so the name is compared. Item 2 (the customers left behind) was
// kept by earlier versions; a run takes it away.
constexpr int kCarriedGroup = 9131;
constexpr int kCarriedItem = 1;
constexpr int kFormerLeftBehindItem = 2;
constexpr int kSettlementsKeptItem = 3;

// The right that opens the card books.
const QString kCardBookRight = QStringLiteral("0054");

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

    // False when refused or failed.
    bool Run()
    {
        const bool ok = Lock() && MayCarry() && CopyCodeTables() && CarryCustomers()
                        && Copy("UserPsd", QString(), {QStringLiteral("HO")}) && Step() && CopyPeriods()
                        && NoteCarried();
        return m_transaction.Finish(ok);
    }

    // The refusal, empty when there was none.
    const QString &Refusal() const { return m_refusal; }
    const DlFeeJobs::CarryOverNotes &Notes() const { return m_notes; }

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
        written << kSourceTables << QStringLiteral("DirSheet") << QStringLiteral("CarriedRest");
        return m_transaction.LockTables(written) && m_transaction.LockTables(kSourceTables, m_source);
    }

    bool Refuse(const QString &message)
    {
        m_refusal = message;
        return false;
    }

    bool MayCarry()
    {
        const std::optional<QString> unbilled = ReadCountString(
            m_db, QStringLiteral("Rtrim(Max(HO))||','||Max(MT) From %1 Where OPNO1=''").arg(Source("DLDF")));
        if (!unbilled)
            return false;
        if (!unbilled->isEmpty())
            return Refuse(QStringLiteral("用户%1月的电量电费单尚未计费，不能结转！").arg(*unbilled));
        const std::optional<QString> unreviewed =
            ReadCountString(m_db, QStringLiteral("Max(MT) From %1 Where OPNO1=''").arg(Source("YSBook")));
        if (!unreviewed)
            return false;
        if (!unreviewed->isEmpty())
            return Refuse(QStringLiteral("%1日的预收款业务尚有未复核，不能结转！").arg(*unreviewed));
        if (!ReadNotes())
            return false;
        m_progress.start(kSteps);
        return true;
    }

    // Whether this year was carried from the source before what was carried
    // of each settlement number was kept. False when the notes could not
    // be read whole (the statement box was shown).
    bool ReadNotes()
    {
        CTqDbRd rd(1, 0, 1, m_db);
        if (!rd.Open(QStringLiteral("Select CsN,CsVal From SysCsTab Where Cs=? And CsN In (?,?)"),
                     {kCarriedGroup, kCarriedItem, kSettlementsKeptItem}))
            return false;
        bool carried = false;
        bool kept = false;
        for (; !rd.IsEOF(); rd.MoveNext()) {
            if (rd.m_strValues[0].compare(m_source, Qt::CaseInsensitive) != 0)
                continue;
            if (rd.m_lValues[0] == kCarriedItem)
                carried = true;
            else
                kept = true;
        }
        m_before = carried && !kept ? DlFeeJobs::CarriedBefore::Unrecorded : DlFeeJobs::CarriedBefore::Recorded;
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
        const QString op = GetTqApp() ? GetTqApp()->m_accountDb.GetOperatorCode() : QString();
        return DlFeeJobs::current()->CarryOverCustomers(m_db, m_source, op, m_before, m_progress, m_notes);
    }

    // Of each versioned table, the period in force in the earliest fee
    // month carried (the latest period when none was) and those after it.
    bool CopyPeriods()
    {
        m_progress.setText(QStringLiteral("正在结转各期间的表…"));
        const std::optional<QString> earliest = ReadString(m_db, QStringLiteral("Select Min(MT) From DLDF"));
        if (!earliest)
            return false;
        const QString &first = *earliest;
        const QString until = first.isEmpty() ? QString() : QStringLiteral(" And T<=?");
        for (int kind = 0; kind < int(std::size(kPeriodTables)); ++kind) {
            // The kind is the program's own number, kept as a digit.
            const QString cl = QStringLiteral("'%1'").arg(kind);
            const QString latest =
                QStringLiteral("Select Max(T) From %1 Where Cl=%2%3").arg(Source("DirSheet"), cl, until);
            const std::optional<QString> start =
                ReadString(m_db, latest, first.isEmpty() ? QVariantList() : QVariantList{first});
            const KeyedTable &t = kPeriodTables[kind];
            if (!start
                || !Copy(t.table, QStringLiteral("Where T1.T>=?"), {QStringLiteral("T"), QString::fromLatin1(t.key)},
                         {*start})
                || !Copy("DirSheet", QStringLiteral("Where T1.Cl=%1 And T1.T>=?").arg(cl),
                         {QStringLiteral("Cl"), QStringLiteral("T")}, {*start})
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
        CCsRecord kept;
        kept.Set(kCarriedGroup, kSettlementsKeptItem, QStringLiteral("按结算号记下已结转的余额和预收款"), m_source);
        return store.Delete(kCarriedGroup, kCarriedItem) && store.Insert(carried)
               && store.Delete(kCarriedGroup, kSettlementsKeptItem) && store.Insert(kept)
               && store.Delete(kCarriedGroup, kFormerLeftBehindItem);
    }

    CDatabase *m_db;
    QString m_source;
    QString m_target;
    JobProgress &m_progress;
    ScopedTransaction m_transaction;
    QString m_refusal;
    DlFeeJobs::CarriedBefore m_before = DlFeeJobs::CarriedBefore::Recorded;
    DlFeeJobs::CarryOverNotes m_notes;
};

// How the operator who reads the notice gets the missing card books added:
// he adds them himself where he holds the right, else the operators who
// hold it are named (or, where none does, how to grant it). A failed read
// of them has shown its box and names none.
QString HowToAddCardBooks(CDatabase *db)
{
    CTqApp *app = GetTqApp();
    const QString reader = app ? app->m_accountDb.GetOperatorCode() : COperatorRec::kAdministrator;
    const QString again = QStringLiteral("再结转一次“用户信息”，已结转的不会重复结转。");
    if (HasRight(kCardBookRight))
        return QStringLiteral("请关闭本窗口，在“设置”→“卡本 ...”中增加这些卡本，") + again;
    const std::optional<QString> holders = COperatorRec::HolderNames(kCardBookRight, db);
    const QString add = QStringLiteral("在“设置”→“卡本 ...”中增加这些卡本，然后由%1").arg(reader) + again;
    if (holders && holders->isEmpty())
        return QStringLiteral("现在没有操作员有“卡本”权限：请在“系统”→“操作员及操作权限 ...”中授予一位操作员，"
                              "由他登录本年度（“文件”→“操作环境注册 ...”），")
               + add;
    const QString who = holders ? QStringLiteral("（%1）").arg(*holders) : QString();
    return QStringLiteral("%1没有“卡本”权限。请用有“卡本”权限的操作员%2登录本年度（“文件”→“操作环境注册 ...”），")
               .arg(reader, who)
           + add;
}

} // namespace

TransferOutcome DlYearEndCarryOver::Run(CDatabase *target, const QString &source, JobProgress &progress)
{
    if (!target || !target->engine() || !SqlEngine::isPlainName(source))
        return TransferOutcome::Not(QString());
    CarryOver carryOver(target, source, progress);
    if (!carryOver.Run()) {
        if (!carryOver.Refusal().isEmpty())
            return TransferOutcome::Not(carryOver.Refusal());
        return TransferOutcome::Not(QStringLiteral("结转时出错，本年度数据未作改动。"));
    }
    // A changed figure leaves nothing behind: the item is carried whole,
    // and the notice says what to settle.
    const DlFeeJobs::CarryOverNotes &notes = carryOver.Notes();
    if (notes.leftBehind.isEmpty())
        return TransferOutcome::Whole(notes.changed);
    return TransferOutcome::InPart(notes.leftBehind + HowToAddCardBooks(target), notes.changed);
}
