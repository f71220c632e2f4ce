/*
 * Shows one level of the supply network for one period and edits, deletes, copies and pastes its
 * nodes through hooks that the list base class calls. Two members steer it: the shown period and
 * the parent code, from which FillList reads the children and LevelBelow derives their level by
 * code length. BeforeInitList must settle the period first, since Node() stamps it on each node
 * that is loaded or changed. CanEdit compares that period with the latest stored one and remembers
 * the answer for buttons and commands. On paste, GetClipboardItems checks and keeps the month of
 * origin, which CanCut and PasteItem then rely on.
 */
#include "CPowerNetworkDlg.h"

#include "CNetNodeEditDlg.h"
#include "CTablePeriodDlg.h"
#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "db/CDatabase.h"
#include "electricity/master/module/CDlDataType.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/lists/CHierList.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"
#include "util/DateText.h"
#include "util/TextUtil.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kNetworkRight = QStringLiteral("0051");
constexpr int kNetworkKind = 0;

// Length of a transformer's code, the longest there is: with segment widths of 2, 3 and 4 it is 9.
int FullCodeLength()
{
    return DlIntParam(DlSystemParams::SubstationLength) + DlIntParam(DlSystemParams::LineLength)
           + DlIntParam(DlSystemParams::TransformerLength);
}

// 0 substations, 1 lines, 2 transformers: the level of the children of a
// parent code.
int LevelBelow(const QString &parent)
{
    if (parent.isEmpty())
        return 0;
    // Length alone decides. With a substation width of 2, "01" gives 1 (its lines) and "01003"
    // gives 2 (its transformers).
    return parent.size() <= DlIntParam(DlSystemParams::SubstationLength) ? 1 : 2;
}

QLabel *FramedLabel(QWidget *parent, int id, int minimumWidth)
{
    auto *label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    SetControlId(label, id);
    return label;
}

} // namespace

CPowerNetworkDlg::CPowerNetworkDlg(CDatabase *database, int mode, const QString &startCode, QWidget *parent)
    : CHierListDlg(Idd::PowerNetwork, 1004, database, mode, parent)
    , m_parent(FramedLabel(this, 1005, 280))
    , m_startMonth(FramedLabel(this, 1010, 100))
{
    m_strSeparator.clear();
    m_strParentKey = startCode;
    List()->setMinimumSize(840, 320);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("父项："), this));
    top->addWidget(m_parent, 1);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("启用时间："), this));
    top->addWidget(m_startMonth);
    auto *buttons = new QHBoxLayout;
    m_add = AddButton(QStringLiteral("&A.新增"), 1006);
    m_modify = AddButton(QStringLiteral("&M.修改"), 1007);
    m_delete = AddButton(QStringLiteral("&D.删除"), 1008);
    QPushButton *forward = AddButton(QStringLiteral("&I.进子项"), 1009);
    QPushButton *open = AddButton(QStringLiteral("&O.打开"), DlgId::Ok);
    open->setDefault(true);
    m_close = AddButton(QStringLiteral("&X.关闭"), DlgId::Cancel);
    for (QPushButton *button : {m_add, m_modify, m_delete, forward, open, m_close})
        buttons->addWidget(button);
    // Relies on the base class having set a QVBoxLayout; index 0 puts the parent and month above
    // what the base already laid out.
    auto *main = static_cast<QVBoxLayout *>(layout());
    main->insertLayout(0, top);
    main->addLayout(buttons);

    // The right and the latest period are read again at the click, as another workstation may have
    // started a newer period since the buttons were last set.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (CanEdit())
            List()->executeCommand(Cmd::New);
    });
    connect(m_modify, &QPushButton::clicked, this, [this] {
        if (List()->IsCommandEnabled(Cmd::Modify))
            List()->executeCommand(Cmd::Modify);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (CanEdit())
            List()->executeCommand(Cmd::Delete);
    });
    connect(forward, &QPushButton::clicked, this, [this] { List()->executeCommand(Cmd::Forward); });
}

QPushButton *CPowerNetworkDlg::AddButton(const QString &text, int id)
{
    auto *button = new QPushButton(text, this);
    // Qt turns auto-default on for buttons in a dialog. Off here, a focused button does not take
    // the default from the open button.
    button->setAutoDefault(false);
    SetControlId(button, id);
    return button;
}

CElnet CPowerNetworkDlg::Node(const QString &code) const
{
    // Only the key fields are filled; callers load the rest or pass the key on to an operation.
    CElnet node;
    node.T = m_period.T;
    node.KNO = code;
    return node;
}

bool CPowerNetworkDlg::BeforeInitList()
{
    setWindowTitle(QStringLiteral("供电网络"));
    QList<CDirSheet> periods;
    if (!CDirSheet::LoadAll(kNetworkKind, periods))
        return false;
    // Without any period an operator with the right gets one for the current year. The list is
    // read again, so that the shown period is the stored one; without the right the period stays
    // empty.
    if (periods.isEmpty() && HasRight(kNetworkRight)) {
        CDirSheet().InsertForCurrentYear(kNetworkKind);
        if (!CDirSheet::LoadAll(kNetworkKind, periods))
            return false;
    }
    if (!periods.isEmpty())
        m_period = periods.last();
    ShowPeriod();
    return true;
}

void CPowerNetworkDlg::ShowPeriod()
{
    const QString &month = m_period.T;
    // "202403" becomes "2024年03月"; an empty month stays empty, as there may be no period at all.
    m_strStartMonth = month.isEmpty() ? QString() : QStringLiteral("%1年%2月").arg(month.left(4), month.mid(4, 2));
    m_startMonth->setText(m_strStartMonth);
}

bool CPowerNetworkDlg::CanEdit()
{
    // Cleared first, so that a missing right, a failed read or an older period all leave false
    // behind for IsCommandEnabled.
    m_bEditable = false;
    CDirSheet latest;
    // A latest period that could not be read (its box has shown) leaves
    // nothing to edit, as none does.
    if (HasRight(kNetworkRight) && latest.LoadLatest(kNetworkKind).value_or(false))
        m_bEditable = m_period.T == latest.T;
    return m_bEditable;
}

void CPowerNetworkDlg::UpdateButtons()
{
    // CanEdit has to come first: it refreshes m_bEditable, which the next two lines use.
    m_add->setEnabled(CanEdit());
    m_modify->setEnabled(m_bEditable);
    m_delete->setEnabled(m_bEditable);
}

void CPowerNetworkDlg::SetupList()
{
    List()->InsertColumns({QStringLiteral("代码"), QStringLiteral("名称")}, {80, 150});
    UpdateButtons();
}

bool CPowerNetworkDlg::FillList()
{
    // Both reads come before any change to the controls, so a failure leaves the old level on
    // show. The top level has no node to load and counts as found with 0; only an empty optional
    // is a failure.
    CElnet parent = Node(m_strParentKey);
    const std::optional<int> found =
        m_strParentKey.isEmpty() ? std::optional<int>(0) : parent.Load(m_pDatabase, CElnet::ThisNode);
    QList<CElnet> children;
    if (!found || !Node(m_strParentKey).LoadArray(m_pDatabase, children, CElnet::Children))
        return false;
    m_parent->setText(found > 0 ? parent.KNO + QStringLiteral("  ") + parent.NA : QString());
    m_close->setText(m_strParentKey.isEmpty() ? QStringLiteral("&X.关闭") : QStringLiteral("&X.后退"));

    const int level = LevelBelow(m_strParentKey);
    QStringList columns{QStringLiteral("代码"), QStringLiteral("名称")};
    QList<int> widths{80, 150};
    switch (level) {
    case 0:
        columns << QStringLiteral("地址");
        widths << 170;
        break;
    case 1:
        columns << QStringLiteral("终点地址");
        widths << 170;
        break;
    default:
        columns << QStringLiteral("地址") << QStringLiteral("容量") << QStringLiteral("规格型号")
                << QStringLiteral("生产厂家") << QStringLiteral("生产日期");
        widths << 170 << 80 << 120 << 140 << 80;
        break;
    }
    CHierList *list = List();
    // Code and name are common to all levels and stay. The columns after them belong to the level
    // being left: one for substations and lines, five for transformers.
    while (list->GetColumnCount() > 2)
        list->DeleteColumn(2);
    list->DeleteAllItems();
    list->InsertColumns(columns, widths);
    for (const CElnet &node : std::as_const(children)) {
        // The texts must keep the order of the columns above, with the code first.
        QStringList texts{node.KNO, node.NA, node.ADR};
        if (level == 2)
            texts << QString::number(node.RONL) << node.SPE << node.SCC << node.T0;
        list->AddRow(texts, level);
    }
    list->setFocus();
    return true;
}

void CPowerNetworkDlg::OnPrepareContextMenu(QMenu *popup)
{
    // The directory entry goes in front of the command for a new node; a menu without that command
    // gets no entry.
    for (QAction *action : popup->actions()) {
        if (MenuBuilder::commandOf(action) != Cmd::New)
            continue;
        auto *periods = new QAction(QStringLiteral("网络表目录..."), popup);
        periods->setData(Cmd::NetworkPeriods);
        popup->insertAction(action, periods);
        return;
    }
}

// The period directory comes from the list's menu as a command the list
// does not run itself.
bool CPowerNetworkDlg::CanDoCommand(int id)
{
    if (id != Cmd::NetworkPeriods)
        return true;
    // Asking about this command already runs it, so unlike IsCommandEnabled this is no query
    // without effect.
    OnPeriodDirectory();
    return false;
}

bool CPowerNetworkDlg::IsCommandEnabled(int id)
{
    // Uses the remembered m_bEditable and reads nothing from the database. With two rows selected
    // in an editable period, delete is enabled but modify and open are not.
    const int selected = List()->GetSelectedCount();
    switch (id) {
    case Cmd::New:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return m_bEditable;
    case Cmd::Open:
        return selected == 1;
    case Cmd::Modify:
        return m_bEditable && selected == 1;
    case Cmd::Delete:
        return m_bEditable && selected >= 1;
    default:
        return true;
    }
}

void CPowerNetworkDlg::GetIcons(QList<IconId> &icons)
{
    // The order matches the levels 0, 1 and 2 that FillList passes with each row.
    icons << IconId::Substation << IconId::Line << IconId::Transformer;
}

bool CPowerNetworkDlg::IsValidKey(const QString &key)
{
    // A node that could not be read (its box has shown) is not gone to.
    return Node(key).Load(m_pDatabase, CElnet::ThisNode) > 0;
}

// Customers of a node without children would stay on a node that no
// longer ends the network.
bool CPowerNetworkDlg::CanPasteBelow(const QString &key)
{
    // The count includes the node itself, so 1 means a node without children. The top level counts
    // as 0 and may always be pasted into.
    const std::optional<int> nodes =
        key.isEmpty() ? std::optional<int>(0) : Node(key).Load(m_pDatabase, CElnet::Subtree);
    // A node with children accepts the paste; an empty optional, a failed read, refuses it.
    if (nodes != 1)
        return nodes.has_value();
    // Three outcomes: true refuses with the message, a failed read refuses without it, and only
    // false allows the paste.
    const std::optional<bool> referenced = Node(key).IsReferenced(m_pDatabase);
    if (referenced == true)
        ShowMessage(QStringLiteral("该项为最低级且已被引用，不能在此粘贴！"));
    return referenced == false;
}

// The top level is no node: it is never a leaf.
bool CPowerNetworkDlg::IsLowestLevel(const QString &key)
{
    // A failed read compares unequal to 1, so the node then does not count as a leaf.
    return !key.isEmpty() && Node(key).Load(m_pDatabase, CElnet::Subtree) == 1;
}

bool CPowerNetworkDlg::CanOpen(const QString &key)
{
    // A code of full length is a transformer, which has no level below it.
    return key.size() < FullCodeLength();
}

QString CPowerNetworkDlg::GetParentKey(const QString &key)
{
    return CElnet::ParentCode(key);
}

bool CPowerNetworkDlg::EditItem(QString *key, bool add)
{
    // Checked again here because the modify button tests only the remembered state. The key goes
    // in as the code the dialog opens on and comes back as the stored code; it is unchanged when
    // false is returned.
    if (!CanEdit())
        return false;
    CNetNodeEditDlg edit(m_pDatabase, m_period.T, m_strParentKey, *key, add, this);
    if (edit.DoModal() != QDialog::Accepted)
        return false;
    *key = edit.Code();
    return true;
}

bool CPowerNetworkDlg::CanDelete(const QString &key)
{
    QString message;
    // Only a result of 0 stops the deletion, and the reason is shown if one was given.
    if (Node(key).DeleteChecked(m_pDatabase, message) != 0)
        return true;
    if (!message.isEmpty())
        ActionNotice::ShowWorkFailure(message);
    return false;
}

void CPowerNetworkDlg::DeleteItem(const QString &key)
{
    Node(key).Delete(m_pDatabase, true);
}

void CPowerNetworkDlg::CopyToClipboard(bool cut)
{
    ControlClipboardText text;
    if (List()->GetSelectedKeys(text.lines) == 0)
        return;
    // The month goes last, where GetClipboardItems takes it off again: "01" and "02" copied from
    // January 2024 travel as "01", "02", "202401".
    text.lines << m_period.T;
    text.cut = cut;
    text.identity = List()->GetListIdentity();
    text.Put(List()->GetClipboardFormat(), this);
}

bool CPowerNetworkDlg::AreNodeCodes(const QStringList &codes)
{
    const int p1 = DlIntParam(DlSystemParams::SubstationLength);
    const int p2 = DlIntParam(DlSystemParams::LineLength);
    for (const QString &code : codes) {
        const qsizetype length = code.size();
        // The length must end exactly at a level. With widths 2, 3 and 4, lengths 2, 5 and 9 pass
        // and 4 fails.
        if (code.isEmpty() || !IsAllDigits(code)
            || (length != p1 && length != p1 + p2 && length != FullCodeLength()))
            return false;
    }
    return true;
}

int CPowerNetworkDlg::GetClipboardItems(QStringList &keys, bool *cut)
{
    CHierListDlg::GetClipboardItems(keys, cut);
    // The least that makes sense is one code and the month.
    if (keys.size() < 2) {
        keys.clear();
        return 0;
    }
    const QString period = keys.takeLast();
    // The text may come from anywhere: only codes and a month go on.
    if (period.size() != 6 || !IsAllDigits(period) || CheckDateText(period + QStringLiteral("01")) != 0
        || !AreNodeCodes(keys)) {
        ShowMessage(QStringLiteral("剪贴板中的供电网络数据不合适，不能粘贴！"), MsgButtons::Ok, MsgIcon::Stop);
        keys.clear();
        return 0;
    }
    // Kept only after the checks, and needed before CanCut and PasteItem run. The count returned
    // no longer includes the month.
    m_strClipboardPeriod = period;
    return int(keys.size());
}

bool CPowerNetworkDlg::CanCut()
{
    // A cut moves a node by changing its code, which is done within one period only.
    return m_strClipboardPeriod == m_period.T;
}

bool CPowerNetworkDlg::PasteItem(CDatabase *source, const QString &key, QString *newKey, bool cut)
{
    // A node keeps its level.
    if (key.size() != newKey->size())
        return false;
    CElnet sourceNode;
    sourceNode.T = m_strClipboardPeriod;
    sourceNode.KNO = key;
    if (!sourceNode.Load(source, CElnet::ThisNode))
        return false;
    // The target takes over all fields of the source; only period and code differ.
    CElnet target = sourceNode;
    target.T = m_period.T;
    target.KNO = *newKey;
    // Nodes cut in another period are copied instead: cut in 202401 and pasted into 202407, they
    // go through PasteTree.
    const bool pasted = cut && CanCut() ? target.ChangeCode(m_pDatabase, sourceNode, true)
                                        : target.PasteTree(m_pDatabase, source, sourceNode, true);
    *newKey = target.KNO;
    return pasted;
}

void CPowerNetworkDlg::OnPeriodDirectory()
{
    CTablePeriodDlg directory(kNetworkKind, 1, m_period.T, this);
    if (directory.DoModal() != QDialog::Accepted || directory.Result() == m_period)
        return;
    // FillList reads both members, so they change before the call and the old values are kept. If
    // it fails, the list still shows the old level, and restoring them makes state and display
    // agree again.
    const CDirSheet shown = std::exchange(m_period, directory.Result());
    const QString parent = std::exchange(m_strParentKey, QString());
    if (!FillList()) {
        m_period = shown;
        m_strParentKey = parent;
        return;
    }
    if (List()->GetItemCount() > 0)
        List()->SelectItemByText(List()->GetItemText(0, 0), false);
    // Whether editing is allowed depends on the period, so it is worked out anew for the one just
    // chosen.
    UpdateButtons();
    ShowPeriod();
}

void CPowerNetworkDlg::OnCancel()
{
    if (m_strParentKey.isEmpty())
        CHierListDlg::OnCancel();
    else
        DoBack();
}
