/*
 * Numbers, names and checks a report entry, and for a change also writes it to the directory.
 * OnInitDialog fills m_parent and m_child from proposals or from the stored rows, and Show copies
 * them into the fields. At OK, CheckData has Gather copy the fields back and then tests them, the
 * plain checks first and the database reads after them. Modes 3 and 4 finish with Modify, while
 * modes 0 to 2 write nothing and leave both entries and the stamp to the caller. A read that fails
 * is kept apart from one that finds nothing, so a number is neither proposed nor accepted on a
 * failed read.
 */
#include "CBbSaveDlg.h"

#include "core/MessageBox.h"
#include "db/SqlHelpers.h"
#include "db/BoundSql.h"
#include "db/SqlLiteral.h"
#include "report/model/BbEntryAsRead.h"
#include "report/model/CTqbbDataStore.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"
#include "util/TextUtil.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Indexed by m_nMode, so the order must follow the Mode enum. The constructor bounds the mode to
// 0..4, which keeps the index inside the table.
const char *const kCaptions[] = {"保存母表", "新增母、子表", "新增子表", "修改母表", "修改子表"};

// The directory rows of the direct children of `sub` under report `number`
// (the digits typed; none stand for no report).
BoundSql DirectChildren(const QString &number, const QString &sub)
{
    // The separator and `sub` are escaped because they stand inside LIKE patterns, where they must
    // match literally; only the percent signs added here are wildcards.
    const QString separator = SqlLikeEscape(QStringLiteral("\\"));
    const QString like = SqlLikeParameter(QStringLiteral("sSubNo"));
    // At the top level a direct child has a number without a separator: "3" counts, "3\1" does
    // not. The empty sSubNo is left out too, since it is the parent report's own row.
    if (sub.isEmpty())
        return {QStringLiteral("From bbInfo7 Where nNo=? And sSubNo<>'' And Not ") + like,
                {number.toInt(), QStringLiteral("%") + separator + QStringLiteral("%")}};
    // For `sub` "2" the first pattern takes everything that starts with "2\", and the second drops
    // what has a further separator: "2\1" stays, "2\1\3" goes.
    const QString below = SqlLikeEscape(sub) + separator;
    // The same LIKE text is put in twice, so three values are bound, in this order: number, wanted
    // pattern, excluded pattern.
    return {QStringLiteral("From bbInfo7 Where nNo=? And %1 And Not %1").arg(like),
            {number.toInt(), below + QStringLiteral("%"), below + QStringLiteral("%") + separator + QStringLiteral("%")}};
}

// One more than the greatest value the aggregate `tail` reads, 1 when it
// reads none; empty when it could not be read (its box was shown): a
// number the directory may hold already is never proposed.
QString NextFree(CDatabase *db, const QString &tail, const QVariantList &params = {})
{
    // A greatest value of "7" gives "8". Empty text converts to 0 and so gives "1".
    const std::optional<QString> greatest = ReadCountString(db, tail, params);
    if (!greatest)
        return QString();
    return QString::number(greatest->toInt() + 1);
}

CCheckEdit *Field(int id, const QString &kind, int length, QWidget *parent)
{
    return new CCheckEdit(id, kind, length, -1, parent);
}

} // namespace

// The given sub number may use slashes; they become backslashes here because the queries and the
// stored keys use the backslash as separator.
CBbSaveDlg::CBbSaveDlg(int mode, int number, const QString &subNo, QWidget *parent)
    : CTqDlg(Idd::ReportSave, parent), m_nMode(qBound(0, mode, 4)), m_nGivenNo(number),
      m_strGivenSub(QString(subNo).replace(QLatin1Char('/'), QLatin1Char('\\'))), m_db(GetAppDatabase()),
      m_number(Field(IdNumber, QStringLiteral("STRING DIGIT"), 4, this)),
      m_name(Field(IdName, QStringLiteral("MDBSTRING"), 60, this)),
      m_reportingNo(Field(IdReportingNo, QStringLiteral("MDBSTRING"), 20, this)),
      m_subNo(Field(IdSubNo, QStringLiteral("STRING 0123456789\\"), 15, this)),
      m_childName(Field(IdChildName, QStringLiteral("MDBSTRING"), 60, this)),
      m_childReportingNo(Field(IdChildReportingNo, QStringLiteral("STRING 0123456789\\"), 15, this))
{
    m_bEnterMovesFocus = true;
    // Labels and edits are matched by index, so both lists need the same length and order. The
    // buddy link lets the label's mnemonic reach its edit.
    const auto group = [this](const QString &title, const QStringList &labels, const QList<CCheckEdit *> &edits) {
        auto *box = new QGroupBox(title, this);
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < edits.size(); ++i) {
            auto *label = new QLabel(labels.at(i), box);
            label->setBuddy(edits.at(i));
            grid->addWidget(label, i, 0);
            grid->addWidget(edits.at(i), i, 1);
        }
        return box;
    };
    auto *layout = new QGridLayout(this);
    layout->addWidget(group(QStringLiteral("母表"),
                            {QStringLiteral("&1.表    号："), QStringLiteral("&2.表    名："), QStringLiteral("&3.上报表号：")},
                            {m_number, m_name, m_reportingNo}),
                      0, 0);
    layout->addWidget(group(QStringLiteral("子表"),
                            {QStringLiteral("&A.表    号："), QStringLiteral("&B.表    名："), QStringLiteral("&C.上报表号：")},
                            {m_subNo, m_childName, m_childReportingNo}),
                      1, 0);
    QDialogButtonBox *buttons = CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消"));
    FindControlAs<QPushButton>(buttons, DlgId::Ok)->setDefault(true);
    layout->addWidget(buttons, 2, 0);
}

// Takes over only names and reporting numbers. It has to run before OnInitDialog, which replaces
// an empty child name with the default and works out the numbers itself.
void CBbSaveDlg::Propose(const CBbDirItem &parent, const CBbDirItem &child)
{
    if (m_nMode != SaveParent && m_nMode != NewParentAndChild)
        return;
    m_parent.sNa = parent.sNa;
    m_parent.srptNo = parent.srptNo;
    m_child.sNa = child.sNa;
    m_child.srptNo = child.srptNo;
}

bool CBbSaveDlg::IsChildMode() const
{
    return m_nMode == NewParentAndChild || m_nMode == NewChild || m_nMode == ModifyChild;
}

// The cast makes the maximum numeric; as text, "9" would beat "10". SQL's substr counts from 1, so
// the child's own part starts at size + 2: for `sub` "2\1" that is position 5, and a greatest
// child "2\1\4" gives "2\1\5". When the read failed the result stays empty instead of becoming a
// bare "2\1\".
QString CBbSaveDlg::NextChildNumber(const QString &number, const QString &sub) const
{
    const QString value = sub.isEmpty()
        ? QStringLiteral("max(Cast(sSubNo As INT)) ")
        : QStringLiteral("max(Cast(substr(sSubNo,%1,15) As INT)) ").arg(sub.size() + 2);
    const BoundSql children = DirectChildren(number, sub);
    const QString next = NextFree(m_db, value + children.text, children.params);
    return sub.isEmpty() || next.isEmpty() ? next : sub + QLatin1Char('\\') + next;
}

QString CBbSaveDlg::GreatestChildName(const QString &number, const QString &sub) const
{
    const BoundSql children = DirectChildren(number, sub);
    // Only a name to propose: one that could not be read proposes the default.
    return ReadCountString(m_db, QStringLiteral("max(sNa) ") + children.text, children.params).value_or(QString());
}

bool CBbSaveDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QString::fromUtf8(kCaptions[m_nMode]));
    m_strNumber = QString::number(m_nGivenNo);
    // The report number must be settled before the child number, because NextChildNumber searches
    // under m_strNumber.
    if (m_nMode == SaveParent || m_nMode == NewParentAndChild)
        m_strNumber = NextFree(m_db, QStringLiteral("max(nNo) From bbInfo7"));
    if (m_nMode == NewParentAndChild || m_nMode == NewChild) {
        if (m_child.sNa.isEmpty())
            m_child.sNa = QStringLiteral("月");
        m_child.sSubNo = NextChildNumber(m_strNumber, m_strGivenSub);
    }
    // The greatest name among the sibling tables replaces the default set above; the default
    // remains when there are no siblings.
    if (m_nMode == NewChild) {
        const QString greatest = GreatestChildName(m_strNumber, m_strGivenSub);
        if (!greatest.isEmpty())
            m_child.sNa = greatest;
    }
    // A change's fields start from the entry, which OK writes back: one that
    // could not be read (its box was shown) opens no dialog.
    const std::optional<bool> parent = m_parent.ReadEntryRow(m_nGivenNo, QString(), m_db);
    // The tests on `parent` and `child` ask whether the optional holds a value, not which one. The
    // plain false used when no child is needed therefore counts as read, and only a failed read
    // stops the dialog.
    const std::optional<bool> child =
        m_nMode == ModifyChild && parent ? m_child.ReadEntryRow(m_nGivenNo, m_strGivenSub, m_db) : false;
    if ((m_nMode == ModifyParent || m_nMode == ModifyChild) && (!parent || !child)) {
        EndUnshown();
        return false;
    }
    // Mode 1 enables both groups. Otherwise one group stays disabled but still shows its values,
    // and Gather reads them back all the same.
    const bool parentFields = m_nMode != NewChild && m_nMode != ModifyChild;
    const bool childFields = m_nMode != SaveParent && m_nMode != ModifyParent;
    for (CCheckEdit *edit : {m_number, m_name, m_reportingNo})
        edit->setEnabled(parentFields);
    for (CCheckEdit *edit : {m_subNo, m_childName, m_childReportingNo})
        edit->setEnabled(childFields);
    Show();
    return true;
}

void CBbSaveDlg::Show()
{
    m_number->setText(m_strNumber);
    m_name->setText(m_parent.sNa);
    m_reportingNo->setText(m_parent.srptNo);
    m_subNo->setText(m_child.sSubNo);
    m_childName->setText(m_child.sNa);
    m_childReportingNo->setText(m_child.srptNo);
}

// The counterpart of Show; a new field must be added to both. Text without a valid number converts
// to 0, which CheckData refuses where the number can be edited. The child takes the parent's
// number because both rows share nNo.
void CBbSaveDlg::Gather()
{
    m_strNumber = m_number->text().trimmed();
    m_parent.sNa = m_name->text();
    m_parent.srptNo = m_reportingNo->text();
    m_child.sSubNo = m_subNo->text();
    m_child.sNa = m_childName->text();
    m_child.srptNo = m_childReportingNo->text();
    m_parent.nNo = m_strNumber.toInt();
    m_child.nNo = m_parent.nNo;
}

// The result is always false, so that CheckData can show the message, set the focus and refuse in
// one return statement.
bool CBbSaveDlg::Refuse(const QString &message, CCheckEdit *field)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    field->setFocus();
    return false;
}

bool CBbSaveDlg::CheckData()
{
    Gather();
    const bool newReport = m_nMode == SaveParent || m_nMode == NewParentAndChild;
    if (newReport || m_nMode == ModifyParent) {
        if (m_strNumber.isEmpty())
            return Refuse(QStringLiteral("母表号不能为空！"), m_number);
        if (m_parent.nNo <= 0)
            return Refuse(QStringLiteral("母表号应为大于 0 的数！"), m_number);
        if (m_parent.sNa.isEmpty())
            return Refuse(QStringLiteral("母表名不能为空！"), m_name);
    }
    if (IsChildMode()) {
        const QString &sub = m_child.sSubNo;
        if (sub.isEmpty())
            return Refuse(QStringLiteral("子表号不能为空！"), m_subNo);
        // A leading zero is refused separately, so neither "0" nor "01\2" passes.
        if (!CheckNumbering(sub, -1, QLatin1Char('\\')) || sub.startsWith(QLatin1Char('0')))
            return Refuse(QStringLiteral("子表号不正确！"), m_subNo);
        // A check that could not read (its box was shown) keeps the
        // dialog open, as a refusal does.
        const QString upper = LeftOfLast(sub, QLatin1Char('\\'));
        // "2\1\3" needs a stored "2\1", while a top-level number such as "5" needs no parent row.
        // Under a number that has no rows yet, mode 1 can therefore only accept a top-level child.
        if (!upper.isEmpty()) {
            const std::optional<QString> parentRow = ReadCountString(
                m_db, QStringLiteral("max(nNo) From bbInfo7 Where nNo=? And sSubNo=?"), {m_parent.nNo, upper});
            if (!parentRow)
                return false;
            if (parentRow->isEmpty())
                return Refuse(QStringLiteral("该子表无父级！"), m_subNo);
        }
    }
    if (newReport) {
        // A new report never replaces a stored one unless asked. The stamp
        // is read before the look at the number, so that whatever is
        // stored there after the look (by SQL maintenance too) moves it
        // and the save writes nothing over it.
        CBbDirItem stored;
        // Each OK reads the stamp afresh for the number typed now, so a refused attempt leaves no
        // outdated stamp for the next one.
        if (!CTqbbDataStore(m_db).ReadStamp(m_parent.nNo, m_nMode == NewParentAndChild ? m_child.sSubNo : QString(),
                                            m_chosenStamp))
            return false;
        const std::optional<QString> storedRow =
            ReadCountString(m_db, QStringLiteral("max(nNo) From bbInfo Where nNo=?"), {m_parent.nNo});
        if (!storedRow)
            return false;
        // The aggregate yields a row even when no report matches, so empty text, not a missing
        // row, means that the number is free.
        if (!storedRow->isEmpty()) {
            stored.ReadEntry(m_parent.nNo, QString(), m_db);
            const QString question = QStringLiteral("表号“%1”的报表“%2”已存在，覆盖吗？").arg(m_parent.nNo).arg(stored.sNa);
            if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES) {
                m_number->setFocus();
                return false;
            }
        }
    }
    if (m_nMode != ModifyParent && m_nMode != ModifyChild)
        return true;
    // The temporary item carries only the old key, the given number and sub number, which tells
    // Modify which entry to change; the new values are in m_parent or m_child.
    const bool modified = m_nMode == ModifyParent
        ? m_parent.Modify(CBbDirItem(m_nGivenNo, QString(), QString(), QString()), m_db, m_pAsRead)
        : m_child.Modify(CBbDirItem(m_nGivenNo, m_strGivenSub, QString(), QString()), m_db, m_pAsRead);
    // If the entry has changed since the tree listed it, the dialog ends as cancelled, and the
    // false result keeps OK from completing as well. After other failures the dialog stays open
    // with the fields as typed.
    if (!modified && m_pAsRead && m_pAsRead->Changed())
        OnCancel();
    return modified;
}
