/*
 * Builds the form for one variable and checks what was entered before it may be taken. SetVariable
 * puts a variable into the widgets and Variable reads them afresh on every call, so the widgets
 * are the only place where the entry is kept. CheckData tests that entry against the caller's set,
 * which the dialog reads by reference and never changes; storing the result is up to the caller.
 * Each failed test leaves through Refuse.
 */
#include "CVarEditDlg.h"

#include "report/model/CReportVarSet.h"
#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kNameKind =
    QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#abcdefghijklmnopqrstuvwxyz");

QRadioButton *TypeButton(const QString &caption, int id, QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    SetControlId(button, id);
    return button;
}

} // namespace

CVarEditDlg::CVarEditDlg(const QString &caption, const QString &previousName, const CReportVarSet &variables,
                         QWidget *parent)
    : CPosSaveDlg(Idd::VarEdit, parent)
    , m_strCaption(caption)
    , m_strPreviousName(previousName)
    , m_variables(variables)
    , m_name(new CCheckEdit(this))
    , m_formula(new QPlainTextEdit(this))
    , m_note(new QLineEdit(this))
    , m_text(TypeButton(QStringLiteral("字符"), IdText, this))
    , m_number(TypeButton(QStringLiteral("数值"), IdNumber, this))
    , m_any(TypeButton(QStringLiteral("自动"), IdAny, this))
{
    m_name->SetValueKind(kNameKind, 0, 0);
    SetControlId(m_name, IdName);
    SetControlId(m_formula, IdFormula);
    SetControlId(m_note, IdNote);
    // Tab moves on to the next field instead of entering a tab character; Enter still starts a new
    // formula line.
    m_formula->setTabChangesFocus(true);
    m_formula->setMinimumSize(360, 90);
    m_any->setChecked(true);

    auto *types = new QGroupBox(QStringLiteral("类型"), this);
    auto *typeRow = new QHBoxLayout(types);
    // Adding the buttons to this layout makes the group box their parent. Radio buttons exclude
    // one another among siblings, so the three form one choice.
    for (QRadioButton *button : {m_text, m_number, m_any})
        typeRow->addWidget(button);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&N.变量名："), m_name);
    layout->addRow(QStringLiteral("&F.公式："), m_formula);
    layout->addRow(types);
    layout->addRow(QStringLiteral("&B.说明："), m_note);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&S.确认"), QDialogButtonBox::AcceptRole);
    SetControlId(ok, IdOk);
    SetControlId(buttons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole), DlgId::Cancel);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    layout->addRow(buttons);
}

void CVarEditDlg::SetVariable(const CReportVar &variable)
{
    m_name->setText(variable.m_strName);
    m_formula->setPlainText(variable.m_strFormula);
    m_note->setText(variable.m_strNote);
    // A type that is neither text nor number selects m_any, and Variable then returns it as
    // TypeAny, not as the value it came with.
    QRadioButton *type = variable.m_nType == CReportVar::TypeText     ? m_text
                         : variable.m_nType == CReportVar::TypeNumber ? m_number
                                                                      : m_any;
    type->setChecked(true);
}

// Line breaks in the formula come back as a single "\n", even where SetVariable was given "\r\n".
// Nothing is trimmed.
CReportVar CVarEditDlg::Variable() const
{
    const int type = m_text->isChecked()     ? CReportVar::TypeText
                     : m_number->isChecked() ? CReportVar::TypeNumber
                                             : CReportVar::TypeAny;
    return CReportVar(m_name->text(), m_formula->toPlainText(), type, m_note->text());
}

bool CVarEditDlg::OnInitDialog()
{
    CPosSaveDlg::OnInitDialog();
    setWindowTitle(m_strCaption);
    m_name->setFocus();
    return true;
}

// The result is false in every case, so that CheckData can show the message, move the focus and
// fail in one return statement.
bool CVarEditDlg::Refuse(const QString &text, QWidget *focus)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
    focus->setFocus();
    return false;
}

bool CVarEditDlg::CheckData()
{
    const CReportVar variable = Variable();
    const QString &name = variable.m_strName;
    // "#" alone is too short, "A1" lacks the sign and "#A#" has a second one at index 2; "#A1"
    // passes.
    if (name.size() < 2 || !name.startsWith(u'#') || name.indexOf(u'#', 1) >= 0) {
        return Refuse(QStringLiteral("变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。"),
                      m_name);
    }
    // While a variable is being modified the set still holds it under its old name, so an
    // unchanged name would be found as a duplicate of itself.
    const bool same = !m_strPreviousName.isEmpty() && name == m_strPreviousName;
    if (!same && m_variables.IndexOf(name) >= 0)
        return Refuse(QStringLiteral("变量名“%1”已被使用！").arg(name), m_name);
    // The variable table's columns: refused here rather than when the set
    // is stored.
    if (Gbk::byteWidth(name) > CReportVarSet::NameWidth)
        return Refuse(QStringLiteral("变量名最多%1个字符！").arg(CReportVarSet::NameWidth), m_name);
    // The limit is in bytes, not characters: "本月A" takes 2 + 2 + 1 = 5.
    if (Gbk::byteWidth(variable.m_strFormula) > CReportVarSet::FormulaWidth) {
        return Refuse(QStringLiteral("公式最多%1个字节（一个汉字占两个字节）！").arg(CReportVarSet::FormulaWidth),
                      m_formula);
    }
    if (Gbk::byteWidth(variable.m_strNote) > CReportVarSet::NoteWidth) {
        return Refuse(QStringLiteral("说明最多%1个字节（一个汉字占两个字节）！").arg(CReportVarSet::NoteWidth),
                      m_note);
    }
    // The loop test needs the set as it would be after OK, so the entry is tried out in a copy.
    CReportVarSet changed = m_variables;
    // The old entry is looked up by its previous name and replaced, so a renamed variable does not
    // stand in the copy twice. If "#A" uses "#B" and "#B" is now given a formula that uses "#A",
    // the copy holds the loop #B, #A, #B and the entry is refused.
    const int at = m_strPreviousName.isEmpty() ? -1 : changed.IndexOf(m_strPreviousName);
    if (at >= 0)
        changed.SetAt(at, variable);
    else
        changed.Add(variable);
    if (changed.ReachesItself(name))
        return Refuse(QStringLiteral("变量“%1”的公式直接或间接地引用了它自己！").arg(name), m_formula);
    return true;
}
