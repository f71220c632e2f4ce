/*
 * Edits one print field and writes it to the table. OnInitDialog either proposes a number for a
 * new field or loads the existing one into m_field, and ShowField copies it to the controls.
 * CheckData goes the other way: it builds a fresh field from the controls, checks its number,
 * replaces the row and only then updates m_field. A read that fails during initialisation ends the
 * run before the controls are filled.
 */
#include "CPrintFieldDlg.h"

#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QStringList kFaces = {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体_GB2312"),
                            QStringLiteral("仿宋_GB2312")};

CCheckEdit *edit(QWidget *parent, int id)
{
    auto *result = new CCheckEdit(parent);
    SetControlId(result, id);
    return result;
}

// The number at the start of a field the way "%d" reads it; the value
// stays when there is none.
void readNumber(const CCheckEdit *field, int *value)
{
    bool ok = false;
    const int number = ReadLeadingInt(field->text(), &ok);
    if (ok)
        *value = number;
}

} // namespace

// The number names the row to modify; add mode does not use it.
CPrintFieldDlg::CPrintFieldDlg(CDatabase *database, int group, int number, bool add, QWidget *parent)
    : CPosSaveDlg(Idd::PrintField, parent), m_nGroup(group), m_nNumber(number), m_bAdd(add), m_pDatabase(database)
{
    BuildControls();
}

// Creates the controls before the grid places them, and Qt's default tab order follows that
// creation order. No signal is connected here; the two buttons only receive the standard ids.
void CPrintFieldDlg::BuildControls()
{
    m_editNumber = edit(this, IdNumber);
    m_editName = edit(this, IdName);
    m_editX = edit(this, IdX);
    m_editY = edit(this, IdY);
    m_editHeight = edit(this, IdHeight);
    m_editWeight = edit(this, IdWeight);
    m_editPrintWidth = edit(this, IdPrintWidth);
    m_comboFace = new QComboBox(this);
    SetControlId(m_comboFace, IdFace);
    m_checkItalic = new QCheckBox(QStringLiteral("斜体"), this);
    SetControlId(m_checkItalic, IdItalic);
    m_checkUnderline = new QCheckBox(QStringLiteral("下划线"), this);
    SetControlId(m_checkUnderline, IdUnderline);
    auto *ok = new QPushButton(QStringLiteral("&S.确认"), this);
    SetControlId(ok, DlgId::Ok);
    auto *cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    SetControlId(cancel, DlgId::Cancel);

    auto *grid = new QGridLayout(this);
    const auto label = [this](const char *text) { return new QLabel(QString::fromUtf8(text), this); };
    grid->addWidget(label("序  号："), 0, 0);
    grid->addWidget(m_editNumber, 0, 1);
    grid->addWidget(label("字域名："), 0, 2);
    grid->addWidget(m_editName, 0, 3);
    grid->addWidget(label("打印位置坐标：水平"), 1, 0);
    grid->addWidget(m_editX, 1, 1);
    grid->addWidget(label("垂直"), 1, 2);
    grid->addWidget(m_editY, 1, 3);
    grid->addWidget(label("字  高："), 2, 0);
    grid->addWidget(m_editHeight, 2, 1);
    grid->addWidget(label("字粗："), 2, 2);
    grid->addWidget(m_editWeight, 2, 3);
    grid->addWidget(label("字样名："), 3, 0);
    grid->addWidget(m_comboFace, 3, 1);
    grid->addWidget(label("打印宽度(字符数)："), 3, 2);
    grid->addWidget(m_editPrintWidth, 3, 3);
    grid->addWidget(m_checkItalic, 4, 1);
    grid->addWidget(m_checkUnderline, 4, 3);
    grid->addWidget(ok, 5, 1);
    grid->addWidget(cancel, 5, 3);
}

int CPrintFieldDlg::DoModal()
{
    // Initialises ahead of the base class run because m_bMissing is set in OnInitDialog and must
    // be known before the dialog is shown.
    InitDialog();
    if (m_bMissing)
        return QDialog::Rejected;
    return CPosSaveDlg::DoModal();
}

bool CPrintFieldDlg::OnInitDialog()
{
    CPosSaveDlg::OnInitDialog();
    if (m_bAdd) {
        setWindowTitle(QStringLiteral("增加打印字域"));
        // An empty group has no maximum, and coalesce turns that null into 0 so that it reads as a
        // number.
        const std::optional<int> last = ReadLong(
            m_pDatabase, QStringLiteral("Select coalesce(Max(CsN),0) From SysCsTab Where Cs=%1").arg(m_nGroup));
        // No number is proposed from a read that failed.
        if (!last) {
            EndUnshown();
            return true;
        }
        m_field.Reset();
        // A highest number of 1004 proposes 1005; 0 or 57 proposes 1000, which keeps added fields
        // out of the module's own range.
        m_field.m_nNumber = qMax(*last + 1, CPrintField::kFirstUserField);
    } else {
        setWindowTitle(QStringLiteral("修改打印字域属性"));
        const std::optional<bool> found = m_field.Load(m_nGroup, m_nNumber, m_pDatabase);
        // A field that could not be read was told by its box alone.
        if (!found) {
            EndUnshown();
            return true;
        }
        if (!*found) {
            ShowMessage(QStringLiteral("该字域不存在！"));
            m_bMissing = true;
            return true;
        }
    }
    m_editNumber->SetValueKind(QStringLiteral("NUMBER 1"), 4, 0);
    m_editName->SetValueKind(QStringLiteral("MDBSTRING"), 50, 0);
    m_editX->SetValueKind(QStringLiteral("NUMBER 1"), 5, 0);
    m_editY->SetValueKind(QStringLiteral("NUMBER 1"), 5, 0);
    m_editHeight->SetValueKind(QStringLiteral("NUMBER 1"), 4, 0);
    m_editWeight->SetValueKind(QStringLiteral("NUMBER 100 900"), 3, 0);
    m_editPrintWidth->SetValueKind(QStringLiteral("NUMBER 0"), 3, 0);
    m_comboFace->addItems(kFaces);
    ShowField();
    // The first two boxes are locked here, so the focus goes to the first one that can be edited.
    if (m_field.m_nNumber < CPrintField::kFirstUserField) {
        m_editNumber->setReadOnly(true);
        m_editName->setReadOnly(true);
        m_editX->setFocus();
    }
    return true;
}

void CPrintFieldDlg::ShowField()
{
    m_editNumber->setText(QString::number(m_field.m_nNumber));
    m_editX->setText(QString::number(m_field.m_nX));
    m_editY->setText(QString::number(m_field.m_nY));
    m_editHeight->setText(QString::number(m_field.m_nHeight));
    m_editWeight->setText(QString::number(m_field.m_nWeight));
    m_editName->setText(m_field.m_strName);
    m_editPrintWidth->setText(QString::number(m_field.m_nPrintWidth));
    // A face outside kFaces is not found, and index -1 leaves the box without a selection.
    m_comboFace->setCurrentIndex(m_comboFace->findText(m_field.m_strFace, Qt::MatchExactly));
    m_checkItalic->setChecked(m_field.m_nItalic != 0);
    m_checkUnderline->setChecked(m_field.m_nUnderline != 0);
}

// Returns false so that CheckData can return the refusal directly; the focus goes to the number
// box because both refusals concern the number.
bool CPrintFieldDlg::Refuse(const QString &message)
{
    ShowMessage(message);
    m_editNumber->setFocus();
    return false;
}

bool CPrintFieldDlg::CheckData()
{
    // Starts from the defaults, so a box without a readable number leaves the default in place;
    // for the field number that is 0, which add mode refuses next.
    CPrintField field;
    readNumber(m_editNumber, &field.m_nNumber);
    if (m_bAdd && field.m_nNumber < CPrintField::kFirstUserField)
        return Refuse(QStringLiteral("用户自定义字域的序号应不小于1000！"));
    readNumber(m_editX, &field.m_nX);
    readNumber(m_editY, &field.m_nY);
    readNumber(m_editHeight, &field.m_nHeight);
    readNumber(m_editWeight, &field.m_nWeight);
    field.m_strName = m_editName->text();
    field.m_nPrintWidth = StrToInt(m_editPrintWidth->text());
    if (m_comboFace->currentIndex() >= 0)
        field.m_strFace = m_comboFace->currentText();
    field.m_nItalic = m_checkItalic->isChecked() ? 1 : 0;
    // Stored as 0 or 1, which fits the single digit the underline has in the row's sixth number.
    field.m_nUnderline = m_checkUnderline->isChecked() ? 1 : 0;

    // An unchanged number is not looked up, since the field's own row would be taken for a
    // duplicate.
    if (m_bAdd || field.m_nNumber != m_nNumber) {
        const QString count = QStringLiteral("Select Count(*) From SysCsTab Where Cs=%1 And CsN=%2")
                                  .arg(m_nGroup)
                                  .arg(field.m_nNumber);
        const std::optional<int> taken = ReadLong(m_pDatabase, count);
        // Without a count nothing is deleted or written.
        if (!taken)
            return false;
        if (*taken != 0)
            return Refuse(QStringLiteral("字域序号重复！"));
    }
    // Save only inserts, so the old row goes first, and under its original number: changing 1003
    // to 1007 deletes row 1003 and inserts row 1007.
    if (!m_bAdd)
        CCsRecord(m_pDatabase).Delete(m_nGroup, m_nNumber);
    field.Save(m_nGroup, m_pDatabase);
    m_field = field;
    return true;
}
