/*
 * Edits one block of the column head, a named rectangle of cells whose corners are 1-based and
 * included. The columns counted are the chosen ones, and the rows run to the form's nTopNum.
 * OnInitDialog proposes the first free cell for a new block or loads the existing one, and
 * CheckData stores the block only after its tests have passed. Corner values travel in arrays
 * indexed by Corner, so kCorners, m_corners and the local arrays must keep the same order.
 */
#include "CColumnHeadDlg.h"

#include "forms/document/CFormStruct.h"

#include "core/MessageBox.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CSpinButton.h"
#include "ui/ControlIds.h"
#include "util/TextUtil.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kHeadNameLength = 50;

struct CornerControl
{
    const char *label;
    int edit;
    int spin;
    const char *outOfRange;
};
// Even entries are columns and odd ones rows; the layout and the ranges in OnInitDialog rely on
// this. The texts are UTF-8 and are decoded where they are used.
constexpr CornerControl kCorners[4] = {
    {"左上角栏(&A)：", CColumnHeadDlg::IdCol1, CColumnHeadDlg::IdCol1Spin, "左上角栏坐标超界！"},
    {"左上角行(&B)：", CColumnHeadDlg::IdRow1, CColumnHeadDlg::IdRow1Spin, "左上角行坐标超界！"},
    {"右下角栏(&C)：", CColumnHeadDlg::IdCol2, CColumnHeadDlg::IdCol2Spin, "右下角栏坐标超界！"},
    {"右下角行(&D)：", CColumnHeadDlg::IdRow2, CColumnHeadDlg::IdRow2Spin, "右下角行坐标超界！"}};

// Both corners belong to the block: (2,1) to (3,2) covers (3,2) but not (4,1).
bool covers(const CFormTopWord &block, int col, int row)
{
    return col >= block.nCol1 && col <= block.nCol2 && row >= block.nRow1 && row <= block.nRow2;
}

} // namespace

CColumnHeadDlg::CColumnHeadDlg(CFormStruct *form, bool newMode, int block, QWidget *parent)
    : CPosSaveDlg(Idd::ColumnHead, parent), m_pForm(form), m_bNewMode(newMode), m_nBlock(block)
{
    setWindowTitle(QStringLiteral("修改栏名、栏头单元块坐标"));
    m_name = new CCheckEdit(this);
    m_name->setMinimumWidth(260);
    SetControlId(m_name, IdName);
    auto *grid = new QGridLayout;
    auto *nameLabel = new QLabel(QStringLiteral("栏名(&N)："), this);
    nameLabel->setBuddy(m_name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    for (int i = 0; i < 4; ++i) {
        m_corners[i] = CSpinButton::Create(this, kCorners[i].edit, kCorners[i].spin);
        auto *label = new QLabel(QString::fromUtf8(kCorners[i].label), this);
        label->setBuddy(m_corners[i]->Buddy());
        // Two corners share a grid row, each taking a label and a field: i = 3 lands in row 2,
        // columns 2 and 3.
        grid->addWidget(label, 1 + i / 2, (i % 2) * 2);
        grid->addLayout(m_corners[i]->MakeRow(), 1 + i / 2, (i % 2) * 2 + 1);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("确定"), QStringLiteral("取消")));
}

int CColumnHeadDlg::ChosenCount(const CFormStruct &form)
{
    int count = 0;
    for (const CFormColumn &column : form.m_columns)
        count += column.nType >= CFormColumn::kChosen ? 1 : 0;
    return count;
}

// The output arguments are the loop counters themselves, so they name a cell only when the result
// is true; after false they have run past the head. With 3 chosen columns, one row and a block
// from (1,1) to (2,1), the answer is (3,1).
bool CColumnHeadDlg::FirstFreeCell(const CFormStruct &form, int &col, int &row)
{
    const int columns = ChosenCount(form);
    for (row = 1; row <= form.nTopNum; ++row) {
        for (col = 1; col <= columns; ++col) {
            const bool taken = std::any_of(form.m_topWords.cbegin(), form.m_topWords.cend(),
                                           [&](const CFormTopWord &b) { return covers(b, col, row); });
            if (!taken)
                return true;
        }
    }
    return false;
}

void CColumnHeadDlg::TellHeadComplete()
{
    ShowMessage(QStringLiteral("栏头单元块已被定义完毕！"));
}

bool CColumnHeadDlg::OnInitDialog()
{
    m_name->SetValueKind(QStringLiteral("STRING NOT |[]'\""), kHeadNameLength, 0);
    const int columns = ChosenCount(*m_pForm);
    const int rows = m_pForm->nTopNum;
    CFormTopWord block;
    if (m_bNewMode) {
        int col = 1;
        int row = 1;
        // The result needs no test as long as the caller has found a free cell first, as
        // CColumnHeadList::OnAdd does.
        FirstFreeCell(*m_pForm, col, row);
        block.Set(col, row, col, row, QString());
    } else {
        block = m_pForm->m_topWords.value(m_nBlock);
    }
    m_name->setText(block.sWords);
    const int values[4] = {block.nCol1, block.nRow1, block.nCol2, block.nRow2};
    for (int i = 0; i < 4; ++i) {
        m_corners[i]->SetRange(1, i % 2 == 0 ? columns : rows);
        m_corners[i]->SetPos(values[i]);
    }
    // With a single head row both row corners can only be 1, so there is nothing to enter.
    if (rows == 1) {
        m_corners[Row1]->EnableWithBuddy(false);
        m_corners[Row2]->EnableWithBuddy(false);
    }
    return CPosSaveDlg::OnInitDialog();
}

bool CColumnHeadDlg::Covered(int col, int row, int except) const
{
    for (int i = 0; i < m_pForm->m_topWords.size(); ++i) {
        if (i != except && covers(m_pForm->m_topWords[i], col, row))
            return true;
    }
    return false;
}

bool CColumnHeadDlg::CheckData()
{
    int v[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!m_corners[i]->ReadInRange(v[i])) {
            ShowMessage(QString::fromUtf8(kCorners[i].outOfRange));
            m_corners[i]->Buddy()->setFocus();
            return false;
        }
    }
    QString name = m_name->text();
    const bool blank = TrimMode(name, 2);
    // An unchanged block is accepted before the remaining tests, so OK closes the dialog even if
    // the stored block overlaps another. The name is compared after trimming.
    if (!m_bNewMode) {
        const CFormTopWord &old = m_pForm->m_topWords[m_nBlock];
        if (old.nCol1 == v[Col1] && old.nRow1 == v[Row1] && old.nCol2 == v[Col2] && old.nRow2 == v[Row2]
            && old.sWords == name)
            return true;
    }
    if (v[Col2] < v[Col1] || v[Row2] < v[Row1]) {
        ShowMessage(QStringLiteral("单元块定义不合适！"));
        return false;
    }
    if (blank) {
        ShowMessage(QStringLiteral("栏名不能为空！"));
        return false;
    }
    // A block being edited must not collide with its own old rectangle, or it could not be widened
    // from (1,1)-(2,1) to (1,1)-(3,1). No index equals -1, so a new block is tested against all of
    // them.
    const int except = m_bNewMode ? -1 : m_nBlock;
    for (int col = v[Col1]; col <= v[Col2]; ++col) {
        for (int row = v[Row1]; row <= v[Row2]; ++row) {
            if (Covered(col, row, except)) {
                ShowMessage(QStringLiteral("当前定义的单元块与已定义的重叠！"));
                return false;
            }
        }
    }
    CFormTopWord block;
    block.Set(v[Col1], v[Row1], v[Col2], v[Row2], name);
    // A new block goes to the end, where the list looks for it after OK; an edited one keeps its
    // index, so the list can select the same row again.
    if (m_bNewMode)
        m_pForm->m_topWords.append(block);
    else
        m_pForm->m_topWords[m_nBlock] = block;
    return true;
}
