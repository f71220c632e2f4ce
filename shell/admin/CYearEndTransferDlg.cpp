#include "CYearEndTransferDlg.h"

#include "CTransferItemList.h"
#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "db/CAccountDb.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "toolkit/dialogs/DialogProgress.h"
#include "ui/ControlIds.h"
#include "util/TextUtil.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>

namespace {

constexpr int kYearsBack = 10;
// Codes from this one up may be offered by several modules.
constexpr int kSharedItem = 100;
// How far the bar moves on each step of the carry-over.
constexpr int kBarStride = 3;

QLabel *addLabel(QWidget *parent, int id)
{
    auto *label = new QLabel(parent);
    SetControlId(label, id);
    return label;
}

} // namespace

CYearEndTransferDlg::CYearEndTransferDlg(CAccountDb *account, QWidget *parent)
    : CTqDlg(Idd::YearEndTransfer, parent)
    , m_pAccount(account)
    , m_pTarget(account->GetDatabase())
    , m_list(new CTransferItemList(this))
    , m_progress(new QProgressBar(this))
    , m_ok(new QPushButton(QStringLiteral("结转(&S)"), this))
    , m_arrow(new QLabel(QStringLiteral("==========>>"), this))
    , m_unit(addLabel(this, IdUnit))
    , m_sourceYear(addLabel(this, IdSourceYear))
    , m_targetYear(addLabel(this, IdTargetYear))
    , m_status(addLabel(this, IdStatus))
{
    setWindowTitle(QStringLiteral("年末转账"));
    auto *close = new QPushButton(QStringLiteral("关闭(&X)"), this);
    SetControlId(m_list, IdList);
    SetControlId(m_progress, IdProgress);
    SetControlId(m_arrow, IdArrow);
    SetControlId(m_ok, DlgId::Ok);
    SetControlId(close, DlgId::Cancel);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("账   套:"), this), 0, 0);
    layout->addWidget(m_unit, 0, 1, 1, 3);
    layout->addWidget(m_sourceYear, 1, 0);
    layout->addWidget(m_arrow, 1, 1, 1, 2);
    layout->addWidget(m_progress, 1, 1, 1, 2);
    layout->addWidget(m_targetYear, 1, 3);
    layout->addWidget(m_list, 2, 0, 1, 4);
    layout->addWidget(m_status, 3, 0, 1, 4);
    layout->addWidget(m_ok, 4, 2);
    layout->addWidget(close, 4, 3);
    m_list->setMinimumSize(420, 240);
}

std::optional<QString> CYearEndTransferDlg::FindSourceDatabase(CDatabase *db, const QString &name)
{
    // An older year is never taken for one that could not be looked for.
    const std::optional<QStringList> databases = ReadDatabases(db);
    if (!databases)
        return std::nullopt;
    QString candidate = name;
    for (int i = 0; i < kYearsBack; ++i) {
        if (!NextCode(candidate, false))
            return QString();
        if (databases->contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return QString();
}

bool CYearEndTransferDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_progress->setRange(1, 100);
    m_progress->setValue(1);
    m_progress->hide();
    const std::optional<QString> source = FindSourceDatabase(m_pTarget, m_pAccount->GetDatabaseName());
    if (!source || source->isEmpty()) {
        if (source)
            ShowMessage(QStringLiteral("无最近十年内的年度数据文件，无法结转!"), MsgButtons::Ok, MsgIcon::Stop);
        EndUnshown();
        return true;
    }
    if (!OpenDatabaseByName(*source, &m_source)) {
        ShowSqlError(nullptr, QString(), m_source.GetLastError());
        EndUnshown();
        return true;
    }
    m_unit->setText(m_pAccount->GetUnitName());
    m_targetYear->setText(QString::number(m_pAccount->GetYear()));
    m_sourceYear->setText(source->mid(7));
    m_list->Initialize();
    m_list->SetViewType(CTqListCtrl::LVS_REPORT);
    m_list->InsertColumns({QStringLiteral("结转项目")}, {400});
    FillList();
    return true;
}

void CYearEndTransferDlg::CollectItems(QStringList &tables)
{
    m_codes.clear();
    m_names.clear();
    tables.clear();
    CTqApp *app = GetTqApp();
    if (!app)
        return;
    QSet<int> shared;
    for (const auto &module : app->Modules()) {
        QList<int> codes;
        QStringList names;
        QStringList lists;
        module->GetTransferItems(codes, names, lists);
        for (qsizetype i = 0; i < codes.size(); ++i) {
            if (codes[i] >= kSharedItem) {
                if (shared.contains(codes[i] % 100))
                    continue;
                shared.insert(codes[i] % 100);
            }
            m_codes.append(module->m_nModuleNumber * 1000 + codes[i]);
            m_names.append(names.value(i));
            tables.append(lists.value(i));
        }
    }
}

// Only the item's picture depends on it: a count that failed has shown its
// message and draws the item as not carried yet.
bool CYearEndTransferDlg::HasRows(const QString &tables)
{
    for (const QString &table : tables.split(u' ', Qt::SkipEmptyParts)) {
        if (ReadLong(m_pTarget, QStringLiteral("Select Count(*) From ") + table).value_or(0) > 0)
            return true;
    }
    return false;
}

void CYearEndTransferDlg::FillList()
{
    m_list->DeleteAllItems();
    QStringList tables;
    CollectItems(tables);
    for (qsizetype i = 0; i < m_codes.size(); ++i)
        m_list->AddRow({m_names[i]}, HasRows(tables[i]) ? CTransferItemList::HasRows : CTransferItemList::NoRows);
}

bool CYearEndTransferDlg::CheckData()
{
    Transfer();
    return false;
}

void CYearEndTransferDlg::SetWorking(bool working)
{
    m_arrow->setVisible(!working);
    m_progress->setVisible(working);
}

// Every selected item is carried in turn, whatever became of those before
// it: what one module could not carry, another's items do not depend on.
// The modules write their progress into the status line and the bar; each
// item starts with the bar moving, counted once the module tells its
// number of steps. A lost connection ends the work, told once: the items
// after it would fail without a word.
void CYearEndTransferDlg::Transfer()
{
    if (m_list->GetSelectedCount() == 0) {
        ShowMessage(QStringLiteral("未选择结转项目！"));
        return;
    }
    m_ok->setEnabled(false);
    QList<Carried> outcomes;
    bool cut = false;
    {
        CWaitBox wait;
        SetWorking(true);
        DialogProgress progress(m_status, m_progress, kBarStride);
        for (int row = 0; row < m_list->GetItemCount() && row < m_codes.size(); ++row) {
            if (!m_list->IsItemSelected(row))
                continue;
            cut = ActionNotice::ConnectionFailureTold();
            if (cut)
                break;
            const int code = m_codes[row];
            progress.start(0);
            if (CTqDataType *module = FindModule(code / 1000))
                outcomes.append({m_names[row], module->TransferItem(code / 100 % 10, code % 100, &m_source,
                                                                    m_pTarget, progress)});
        }
        FillList();
        m_status->clear();
        SetWorking(false);
    }
    if (!cut)
        TellOutcomes(outcomes);
    m_ok->setEnabled(true);
}

// "结转完毕！" when every item was carried whole and left nothing to settle.
// Else one box: what each item left and why, what to settle of those
// carried, and what was carried; a box of the work's failure when an item
// was not carried at all, which a lost connection or a read that failed
// has told already.
void CYearEndTransferDlg::TellOutcomes(const QList<Carried> &outcomes)
{
    QStringList told;
    QStringList notices;
    QStringList carried;
    bool notCarried = false;
    for (const Carried &item : outcomes) {
        const TransferOutcome &outcome = item.outcome;
        switch (outcome.state) {
        case TransferOutcome::Carried:
            carried << QStringLiteral("“%1”").arg(item.name);
            break;
        case TransferOutcome::CarriedInPart:
            carried << QStringLiteral("“%1”（部分）").arg(item.name);
            told << QStringLiteral("“%1”没有全部结转：\n%2").arg(item.name, outcome.note);
            break;
        case TransferOutcome::NotCarried:
            notCarried = true;
            told << QStringLiteral("“%1”没有结转").arg(item.name)
                        + (outcome.note.isEmpty() ? QStringLiteral("。") : QStringLiteral("：") + outcome.note);
            break;
        }
        if (!outcome.notice.isEmpty())
            notices << outcome.notice;
    }
    if (told.isEmpty() && notices.isEmpty()) {
        ShowMessage(QStringLiteral("结转完毕！"));
        return;
    }
    if (told.isEmpty()) {
        ShowMessage(QStringLiteral("结转完毕！\n\n") + notices.join(QStringLiteral("\n\n")), MsgButtons::Ok,
                    MsgIcon::Warning);
        return;
    }
    told << notices;
    if (!carried.isEmpty())
        told << QStringLiteral("已结转：") + carried.join(QStringLiteral("、")) + QStringLiteral("。");
    const QString text = told.join(QStringLiteral("\n\n"));
    if (notCarried)
        ActionNotice::ShowWorkFailure(text);
    else
        ShowMessage(text, MsgButtons::Ok, MsgIcon::Warning);
}
