/*
 * Edits one code table row through a record of its own. PrepareRecord moves the record's values
 * into the fields, and CheckData moves the checked fields back and writes the row. Adding and
 * modifying share this path and differ only in where the code comes from and in calling Insert or
 * Update.
 */
#include "CCodeTableEditDlg.h"

#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QDialogButtonBox>
#include <QFormLayout>

namespace {

constexpr int kAddressLength = 40;

} // namespace

CCodeTableEditDlg::CCodeTableEditDlg(const CodeTableFamily &family, std::unique_ptr<CodeTableAccess> record,
                                     bool add, const QString &oldCode, QWidget *parent)
    : CPosSaveDlg(family.hasAddress ? Idd::CodeTableEdit3 : Idd::CodeTableEdit2, parent)
    , m_family(family)
    , m_record(std::move(record))
    , m_bAdd(add)
    , m_strOldCode(oldCode)
    , m_code(new CCheckEdit(this))
    , m_name(new CCheckEdit(this))
{
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&D.代码："), m_code);
    layout->addRow(QStringLiteral("&M.名称："), m_name);
    // The two dialog forms number their controls differently: 1059 is the address in the form with
    // three fields but the code in the form with two.
    if (family.hasAddress) {
        m_address = new CCheckEdit(this);
        SetControlId(m_code, 1057);
        SetControlId(m_name, 1058);
        SetControlId(m_address, 1059);
        layout->addRow(QStringLiteral("&Z.地址："), m_address);
    } else {
        SetControlId(m_code, 1059);
        SetControlId(m_name, 1060);
    }
    m_name->setMinimumWidth(260);
    layout->addRow(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")));
}

bool CCodeTableEditDlg::OnInitDialog()
{
    CPosSaveDlg::OnInitDialog();
    const int codeLength = m_family.CodeLength();
    m_code->SetValueKind(QStringLiteral("STRING DIGIT"), codeLength, 0);
    // A code length of 0 still leaves room for one character.
    m_code->setMaxLength(qMax(codeLength, 1));
    m_name->SetValueKind(QStringLiteral("MDBSTRING"), m_family.nameLength, 0);
    m_name->setMaxLength(m_family.nameLength);
    if (m_address) {
        m_address->SetValueKind(QStringLiteral("MDBSTRING"), kAddressLength, 0);
        m_address->setMaxLength(kAddressLength);
    }
    setWindowTitle(m_bAdd ? m_family.addCaption : m_family.modifyCaption);
    if (!PrepareRecord())
        EndUnshown();
    m_code->setFocus();
    return true;
}

bool CCodeTableEditDlg::PrepareRecord()
{
    CDlCodeRecord &record = m_record->Record();
    // Adding replaces only the code, so a name and address already in the record, from the
    // selected row or the last save, stay as the proposal. CCodeTableList::OnAdd depends on this.
    if (m_bAdd) {
        const QString next = m_record->NextCode();
        if (next.isEmpty())
            return false;
        // Only a failed read stops here; a missing row leaves the record's fields as they were.
        record.KNO = next;
    } else if (record.Find(m_strOldCode) == CDlCodeRecord::Lookup::Unread) {
        return false;
    }
    m_code->setText(record.KNO);
    m_name->setText(record.NA);
    if (m_address)
        m_address->setText(m_record->Address());
    return true;
}

bool CCodeTableEditDlg::Refuse(const QString &text, CCheckEdit *field)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
    field->setFocus();
    return false;
}

bool CCodeTableEditDlg::CheckData()
{
    CDlCodeRecord &record = m_record->Record();
    QString code = m_code->text();
    // With a code length of 4, an entered 12 becomes 0012. The padded text goes back into the
    // field, so the operator sees the code that is stored, even if a later check refuses.
    if (!TextToZeroPad(code, m_family.CodeLength(), false))
        return Refuse(QStringLiteral("代码不合适，请重输！"), m_code);
    m_code->setText(code);
    QString name = m_name->text();
    TrimMode(name, 2);
    if (name.isEmpty())
        return Refuse(QStringLiteral("名称不能为空，请重输！"), m_name);
    // The record takes the new values before the write because Insert and Update read them from
    // it. The row's former code survives only in m_strOldCode, by which Update finds the row and
    // the references to rewrite.
    record.KNO = code;
    record.NA = name;
    if (m_address)
        m_record->SetAddress(m_address->text());
    // False covers a code that exists, a code the table does not accept, a declined merge and a
    // failed statement alike.
    const bool stored = m_bAdd ? record.Insert() : record.Update(m_strOldCode);
    if (!stored) {
        // After the notice of a lost connection the refusal would blame the
        // code for it.
        ActionNotice::ShowWorkFailure(QStringLiteral("代码不合适，操作数据库失败！"));
        m_code->setFocus();
        return false;
    }
    return true;
}
