/*
 * Takes an operator's code and name, checks them in the form in which they will be stored, and
 * passes them to COperatorRec. The code the dialog was opened with decides two things when
 * modifying: whether an existing record is a clash, and which record is updated. CheckData puts
 * the entries into members before testing them, so Code() and Name() are meaningful only after OK
 * was accepted. One dialog object can be run repeatedly, with SetCode and SetName setting up the
 * next round.
 */
#include "COperatorEditDlg.h"

#include "COperatorRec.h"
#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

COperatorEditDlg::COperatorEditDlg(CDatabase *db, const QString &code, const QString &name, bool add,
                                   QWidget *parent)
    : CPosSaveDlg(Idd::OperatorEdit, parent)
    , m_pDb(db)
    , m_bAdd(add)
    , m_strFormerCode(code)
    , m_strFormerName(name)
    , m_code(new CCheckEdit(this))
    , m_name(new CCheckEdit(this))
{
    m_code->SetValueKind(QStringLiteral("STRING DIGIT"), 3, 0);
    m_code->setMaxLength(3);
    // The edit takes 20 characters, more than the column holds; CheckData does the cutting to
    // kNameBytes.
    m_name->SetValueKind(QStringLiteral("STRING NOT |[]'\""), 20, 0);
    m_name->setMaxLength(20);
    SetControlId(m_code, IdCode);
    SetControlId(m_name, IdName);
    m_code->setText(code);
    m_name->setText(name);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&N.代码："), m_code);
    layout->addRow(QStringLiteral("&M.姓名："), m_name);
    auto *buttons = new QDialogButtonBox(this);
    SetControlId(buttons->addButton(QStringLiteral("&S.保存"), QDialogButtonBox::AcceptRole), DlgId::Ok);
    SetControlId(buttons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole), DlgId::Cancel);
    layout->addRow(buttons);
}

void COperatorEditDlg::SetCode(const QString &code)
{
    m_strFormerCode = code;
    m_code->setText(code);
}

void COperatorEditDlg::SetName(const QString &name)
{
    m_name->setText(name);
}

bool COperatorEditDlg::OnInitDialog()
{
    CPosSaveDlg::OnInitDialog();
    setWindowTitle(m_bAdd ? QStringLiteral("增加操作员...") : QStringLiteral("修改操作员..."));
    // A disabled edit cannot take the focus, so it goes to the name. The unchanged code then
    // passes CheckData, as it equals the former one.
    if (!m_bAdd && m_strFormerCode == COperatorRec::kAdministrator) {
        m_code->setEnabled(false);
        m_name->setFocus();
    }
    return true;
}

// Returns false in every case, so that CheckData can refuse and keep the dialog open in one
// statement.
bool COperatorEditDlg::Refuse(const QString &text, QWidget *focus)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
    focus->setFocus();
    return false;
}

bool COperatorEditDlg::CheckData()
{
    m_strCode = m_code->text();
    // Checked as it will be stored: cut to the column, blanks on the right
    // dropped, so that a name of blanks counts as empty.
    m_strName = Gbk::cutToWidth(m_name->text(), kNameBytes);
    // Trimmed after the cut, because the cut itself can leave a blank at the end: "Abcdefg hij" is
    // cut to the 8 bytes "Abcdefg " and stored as "Abcdefg".
    TrimMode(m_strName, 2);
    if (StrToInt(m_strCode) < 101)
        return Refuse(QStringLiteral("代码应不小于101，请重输！"), m_code);
    if (m_strName.isEmpty())
        return Refuse(QStringLiteral("姓名不能为空，请重输！"), m_name);
    // A record found under the code is a clash for a new operator, or when the code was changed;
    // otherwise it is the operator's own. Changing 105 to 107 is refused if 107 exists, while 105
    // kept as 105 passes.
    COperatorRec existing;
    if (COperatorRec::Find(m_strCode, existing, m_pDb) && (m_bAdd || m_strCode != m_strFormerCode))
        return Refuse(QStringLiteral("该代码已存在，请重输！"), m_code);
    Save();
    return true;
}

// A failing statement has shown its message; the list that is read again
// afterwards shows what was stored.
void COperatorEditDlg::Save()
{
    const COperatorRec rec{m_strCode, m_strName, QString()};
    if (m_bAdd)
        rec.Insert(m_pDb);
    else if (m_strCode != m_strFormerCode || m_strName != m_strFormerName)
        rec.Update(m_strFormerCode, m_pDb);
}
