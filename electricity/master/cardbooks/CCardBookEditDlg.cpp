/*
 * Runs the dialog that adds or changes one card book. OnInitDialog() fills the fields from
 * m_record, with the number from NextCode() in add mode and from the stored book otherwise;
 * CheckData() validates what was typed, writes it back to m_record and saves it. The office code
 * must be set before the dialog runs, since it selects the proposed number and forms the front of
 * the saved code.
 */
#include "CCardBookEditDlg.h"

#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "electricity/master/module/CDlDataType.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kNameLength = 30;

int OfficeLength()
{
    return DlIntParam(DlSystemParams::OfficeLength);
}

int NumberLength()
{
    return DlIntParam(DlSystemParams::AccountBookLength);
}

} // namespace

CCardBookEditDlg::CCardBookEditDlg(bool add, const QString &oldCode, QWidget *parent)
    : CPosSaveDlg(Idd::CardBookEdit, parent)
    , m_bAdd(add)
    , m_strOldCode(oldCode)
    , m_office(new QLabel(this))
    , m_number(new CCheckEdit(this))
    , m_name(new CCheckEdit(this))
{
    SetControlId(m_office, IdOffice);
    SetControlId(m_number, IdNumber);
    SetControlId(m_name, IdName);
    m_office->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *codeLabel = new QLabel(QStringLiteral("&D.代       码："), this);
    auto *nameLabel = new QLabel(QStringLiteral("&M.名       称："), this);
    codeLabel->setBuddy(m_number);
    nameLabel->setBuddy(m_name);
    auto *code = new QHBoxLayout;
    code->setSpacing(0);
    code->addWidget(m_office);
    code->addWidget(m_number, 1);
    auto *layout = new QGridLayout(this);
    layout->addWidget(codeLabel, 0, 0);
    layout->addLayout(code, 0, 1);
    layout->addWidget(nameLabel, 1, 0);
    layout->addWidget(m_name, 1, 1);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")), 2, 0, 1, 2);
    m_name->setMinimumWidth(240);
}

bool CCardBookEditDlg::OnInitDialog()
{
    CPosSaveDlg::OnInitDialog();
    m_number->SetValueKind(QStringLiteral("STRING DIGIT"), NumberLength(), -1);
    m_number->setMaxLength(NumberLength());
    m_name->SetValueKind(QStringLiteral("MDBSTRING"), kNameLength, -1);
    m_name->setMaxLength(kNameLength);
    QString number;
    if (m_bAdd) {
        setWindowTitle(QStringLiteral("增加卡本"));
        const QString next = m_record.NextCode(m_strOffice);
        if (next.isEmpty())
            EndUnshown();
        // NextCode() returns the whole code, so the office part is cut off: with an office length
        // of 2, 02007 shows as 007.
        number = next.mid(OfficeLength());
    } else {
        setWindowTitle(QStringLiteral("修改卡本"));
        if (m_record.Find(m_strOldCode) == CKBook::Lookup::Unread)
            EndUnshown();
        number = m_record.KNO.mid(OfficeLength());
    }
    m_office->setText(m_strOffice);
    m_number->setText(number);
    m_name->setText(m_record.NA);
    m_number->setFocus();
    return true;
}

// Returns false so that CheckData() can tell the reason, move the focus and refuse in one
// statement.
bool CCardBookEditDlg::Refuse(const QString &message, QWidget *field)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    field->setFocus();
    return false;
}

bool CCardBookEditDlg::CheckData()
{
    QString number = m_number->text();
    // The number is padded in place, so that 7 becomes 007 at length 3, and the field shows the
    // padded form even if the name is then refused.
    if (!TextToZeroPad(number, NumberLength(), false))
        return Refuse(QStringLiteral("代码不合适，请重输！"), m_number);
    m_number->setText(number);
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return Refuse(QStringLiteral("名称不能为空，请重输！"), m_name);
    // m_record takes the new values before the save and keeps them if it fails; the next OK
    // overwrites them from the fields.
    m_record.KNO = m_strOffice + number;
    m_record.NA = name;
    // The update finds its row by the code the dialog was opened with, since KNO may already hold
    // a changed one.
    if (!(m_bAdd ? m_record.Insert() : m_record.Update(m_strOldCode))) {
        // After the notice of a lost connection the refusal would blame the
        // number for it.
        ActionNotice::ShowWorkFailure(QStringLiteral("代码不合适，操作数据库失败！"));
        m_number->setFocus();
        return false;
    }
    return true;
}
