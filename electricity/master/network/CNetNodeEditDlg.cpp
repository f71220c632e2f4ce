/*
 * Adds a network node or changes an existing one, with fields that depend on its level. The level
 * comes from the parent code's length alone: no parent means a substation, a substation's code a
 * line, a longer code a transformer. OnInitDialog loads the record m_node and ShowNode puts it
 * into the fields; on OK, CheckData takes the fields back into m_node and stores it through CElnet
 * itself, so the dialog is accepted only once the database has taken the change.
 */
#include "CNetNodeEditDlg.h"

#include "CPowerNetworkDlg.h"
#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "electricity/master/codes/CByq.h"
#include "electricity/master/module/CDlDataType.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"
#include "util/DateText.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The length limits both the checked value and what can be typed.
CCheckEdit *Field(QWidget *parent, int id, const QString &kind, int length)
{
    auto *edit = new CCheckEdit(parent);
    edit->SetValueKind(kind, length, 0);
    edit->setMaxLength(length);
    SetControlId(edit, id);
    return edit;
}

const QString kDigits = QStringLiteral("STRING DIGIT");
const QString kText = QStringLiteral("MDBSTRING");

} // namespace

CNetNodeEditDlg::CNetNodeEditDlg(CDatabase *database, const QString &period, const QString &parentCode,
                                 const QString &code, bool add, QWidget *parent)
    : CPosSaveDlg(Idd::NetNodeEdit, parent)
    , m_pDatabase(database)
    , m_strParentCode(parentCode)
    , m_strOpenedCode(code)
    , m_bAdd(add)
    , m_parentCode(new QLabel(parentCode, this))
    , m_segment(new CCheckEdit(this))
    , m_name(Field(this, 1013, kText, 30))
    , m_addressLabel(new QLabel(this))
    , m_address(Field(this, 1014, kText, 40))
    , m_capacity(Field(this, 1016, kDigits, 9))
    , m_model(new QComboBox(this))
    , m_maker(Field(this, 1018, kText, 20))
    , m_made(Field(this, 1015, kDigits, 8))
{
    // Only the key is set here; OnInitDialog reads the other fields. When adding, this code names
    // the node whose values are offered, not the one to be created.
    m_node.T = period;
    m_node.KNO = code;
    SetControlId(m_parentCode, 1011);
    SetControlId(m_segment, 1012);
    SetControlId(m_addressLabel, 1010);
    SetControlId(m_model, 1017);
    m_name->setMinimumWidth(280);

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_parentCode);
    codeRow->addWidget(m_segment, 1);
    auto *capacityRow = new QHBoxLayout;
    auto *kva = new QLabel(QStringLiteral("kVA"), this);
    capacityRow->addWidget(m_capacity, 1);
    capacityRow->addWidget(kva);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("代    码："), codeRow);
    layout->addRow(QStringLiteral("名    称："), m_name);
    layout->addRow(m_addressLabel, m_address);
    const struct
    {
        const char *label;
        QWidget *field;
        QLayout *row;
    } transformer[] = {{"容    量：", m_capacity, capacityRow},
                       {"规格型号：", m_model, nullptr},
                       {"生产厂家：", m_maker, nullptr},
                       {"生产日期：", m_made, nullptr}};
    for (const auto &t : transformer) {
        auto *label = new QLabel(QString::fromUtf8(t.label), this);
        if (t.row)
            layout->addRow(label, t.row);
        else
            layout->addRow(label, t.field);
        // Labels and fields are gathered so that ShowNode can switch them together; a layout
        // cannot be hidden, so the unit label beside the capacity joins the list separately.
        m_transformerOnly << label << t.field;
    }
    m_transformerOnly << kva;
    layout->addRow(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")));
}

// True when the parent is a line. With a substation width of 3, parent "001" gives false and
// parent "00102" gives true.
bool CNetNodeEditDlg::IsTransformer() const
{
    return m_strParentCode.size() > DlIntParam(DlSystemParams::SubstationLength);
}

bool CNetNodeEditDlg::OnInitDialog()
{
    CPosSaveDlg::OnInitDialog();
    const int p1 = DlIntParam(DlSystemParams::SubstationLength);
    // The segment is the part this level adds to the parent's code. With widths 3, 2 and 4, an
    // empty parent asks for 3 digits, "001" for 2 and "00102" for 4.
    m_nSegmentWidth = m_strParentCode.isEmpty()           ? p1
                      : m_strParentCode.size() <= p1 ? DlIntParam(DlSystemParams::LineLength)
                                                          : DlIntParam(DlSystemParams::TransformerLength);
    m_segment->SetValueKind(kDigits, m_nSegmentWidth, 0);
    m_segment->setMaxLength(m_nSegmentWidth);

    // Adding starts from the node the list was on: its values are offered.
    if (!m_node.KNO.isEmpty() && !m_node.Load(m_pDatabase, CElnet::ThisNode)) {
        // Reached only when the read failed; a code without a row gives 0, and the dialog goes on
        // with the remaining fields empty.
        EndUnshown();
        return true;
    }
    // The parent's code is a prefix of the node's: "00102" below "001" leaves the segment "02".
    m_strSegment = m_node.KNO.mid(m_strParentCode.size());
    if (m_bAdd) {
        CElnet parent;
        parent.T = m_node.T;
        parent.KNO = m_strParentCode;
        const QString next = parent.NextCode(m_pDatabase);
        // NextCode gives an empty text when the greatest code could not be read, so there is no
        // number to propose.
        if (next.isEmpty()) {
            EndUnshown();
            return true;
        }
        m_strSegment = next.mid(m_strParentCode.size());
    }
    QString word = QStringLiteral("变电站");
    m_addressLabel->setText(QStringLiteral("地    址："));
    if (IsTransformer()) {
        word = QStringLiteral("变压器");
        if (!CByq::FillCombo(m_model)) {
            EndUnshown();
            return true;
        }
        // Clears the selection first, so that a node without a model, or with one no longer
        // listed, shows none and TakeTransformer demands a choice.
        m_model->setCurrentIndex(-1);
        for (int i = 0; i < m_model->count(); ++i) {
            // An entry starts with the model's code, followed by a space; only that first part is
            // compared with SPE.
            if (!m_node.SPE.isEmpty() && m_model->itemText(i).section(u' ', 0, 0) == m_node.SPE)
                m_model->setCurrentIndex(i);
        }
    } else if (!m_strParentCode.isEmpty()) {
        word = QStringLiteral("线路");
        m_addressLabel->setText(QStringLiteral("终点地址："));
    }
    setWindowTitle((m_bAdd ? QStringLiteral("增加") : QStringLiteral("修改")) + word);
    ShowNode();
    m_segment->setFocus();
    return true;
}

// Needs m_strSegment and m_node ready. The model is not set here, as OnInitDialog selects it right
// after filling its list.
void CNetNodeEditDlg::ShowNode()
{
    m_segment->setText(m_strSegment);
    m_name->setText(m_node.NA);
    m_address->setText(m_node.ADR);
    const bool transformer = IsTransformer();
    for (QWidget *widget : std::as_const(m_transformerOnly)) {
        widget->setVisible(transformer);
        widget->setEnabled(transformer);
    }
    if (!transformer)
        return;
    m_capacity->setText(QString::number(m_node.RONL));
    m_maker->setText(m_node.SCC);
    m_made->setText(m_node.T0);
}

bool CNetNodeEditDlg::Refuse(const QString &text, QWidget *field)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
    field->setFocus();
    return false;
}

// Checks the model and the date before it writes to m_node, so a refusal leaves the transformer's
// fields in the record as they were.
bool CNetNodeEditDlg::TakeTransformer()
{
    if (m_model->currentIndex() < 0)
        return Refuse(QStringLiteral("未选择变压器型号!"), m_model);
    // Cuts the model's code from the front of the entry by its fixed width, then looks it up
    // again, as the list was read when the dialog opened.
    const QString model = m_model->currentText().left(DlIntParam(DlSystemParams::TransformerModelLength));
    CByq known;
    const CByq::Lookup found = known.Find(model);
    // A failed lookup is kept apart from a missing model, which alone is reported as not existing.
    if (found == CByq::Lookup::Unread)
        return false;
    if (found == CByq::Lookup::Missing)
        return Refuse(QStringLiteral("变压器型号不存在!"), m_model);
    const QString made = m_made->text();
    if (CheckDateText(made) != 0)
        return Refuse(QStringLiteral("变压器生产时间不合适!"), m_made);
    m_node.SPE = model;
    m_node.T0 = made;
    // The field takes at most nine digits, so the largest value, 999999999, fits an int.
    m_node.RONL = StrToInt(m_capacity->text());
    m_node.SCC = m_maker->text();
    return true;
}

// Does the storing as well as the checking: false at any step keeps the dialog open, and true
// means the row is written.
bool CNetNodeEditDlg::CheckData()
{
    QString segment = m_segment->text();
    // The segment must end up exactly as wide as its level asks, since codes have no separator and
    // a node's level is read from the code's length.
    if (segment.isEmpty() || !TextToZeroPad(segment, m_nSegmentWidth, false) || segment.size() != m_nSegmentWidth)
        return Refuse(QStringLiteral("代码不合适!"), m_segment);
    m_segment->setText(segment);
    QString name = m_name->text();
    TrimMode(name, 2);
    if (name.isEmpty())
        return Refuse(QStringLiteral("名称不能为空，请重输!"), m_name);
    m_node.NA = name;
    m_node.ADR = m_address->text();
    if (IsTransformer() && !TakeTransformer())
        return false;
    // The editing right is asked of the network dialog when that is the parent; under another
    // parent this test is skipped.
    auto *network = qobject_cast<CPowerNetworkDlg *>(parentWidget());
    if (network && !network->CanEdit()) {
        // The latest period may only have failed to be read.
        ActionNotice::ShowWorkFailure(QStringLiteral("不能修改此记录!"));
        m_segment->setFocus();
        return false;
    }
    // From here m_node carries the new code, even if storing fails and the user tries again.
    m_node.KNO = m_strParentCode + segment;
    bool stored = false;
    if (m_bAdd) {
        stored = m_node.Insert(m_pDatabase, true);
    } else {
        // The row to replace is named by the code the dialog opened with, not by m_node, whose
        // code may have changed: opened as "00102" and edited to "00105", the old record still
        // finds "00102".
        CElnet old;
        old.T = m_node.T;
        old.KNO = m_strOpenedCode;
        stored = m_node.ChangeCode(m_pDatabase, old, true);
    }
    if (!stored) {
        m_segment->setFocus();
        return false;
    }
    return true;
}
