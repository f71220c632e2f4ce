/*
 * Asks where to start and how many rows and columns to insert or delete. While the dialog is open
 * the edits hold the state: OnInitDialog fills them, and OnSpin and CheckData each begin with
 * ReadFields, which turns the texts into numbers in the members. An arrow writes its new value
 * back as text only, so the members stay one step behind until the next read; the CheckData that
 * accepts leaves them settled.
 */
#include "CRowColumnOpDlg.h"

#include "ReportCommandRules.h"
#include "ReportSpinButton.h"

#include "core/MessageBox.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// The edit gets no validator, so any text can stand in it until CheckData looks at the number.
QLineEdit *NumberEdit(int id, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    SetControlId(edit, id);
    edit->setMaximumWidth(60);
    return edit;
}

} // namespace

CRowColumnOpDlg::CRowColumnOpDlg(int mode, int rows, int columns, int currentRow, int currentColumn,
                                 QWidget *parent)
    : CTqDlg(Idd::RowColumnOp, parent), m_nMode(mode), m_nRows(rows), m_nColumns(columns),
      m_nCurrentRow(currentRow), m_nCurrentColumn(currentColumn)
{
    setWindowTitle(QStringLiteral("行、栏操作"));
    BuildControls();
}

void CRowColumnOpDlg::BuildControls()
{
    m_startRow = NumberEdit(IdStartRow, this);
    m_startColumn = new CCheckEdit(this);
    SetControlId(m_startColumn, IdStartColumn);
    m_startColumn->SetValueKind(QStringLiteral("STRING CHAR"), -1, -1);
    m_startColumn->setMaximumWidth(60);
    m_rowCount = NumberEdit(IdRowCount, this);
    m_columnCount = NumberEdit(IdColumnCount, this);
    const QString verb = m_nMode == Insert ? QStringLiteral("增加") : QStringLiteral("删除");
    auto *rowWhere = new QLabel(QStringLiteral("行处开始") + verb, this);
    SetControlId(rowWhere, IdRowWhere);
    auto *columnWhere = new QLabel(QStringLiteral("栏处开始") + verb, this);
    SetControlId(columnWhere, IdColumnWhere);

    auto *grid = new QGridLayout(this);
    const auto addLine = [&](int row, QWidget *start, int startSpin, QLabel *where, QWidget *count, int countSpin,
                             const QString &unit) {
        grid->addWidget(new QLabel(QStringLiteral("从"), this), row, 0);
        grid->addWidget(start, row, 1);
        grid->addWidget(new ReportSpinButton(startSpin, this), row, 2);
        grid->addWidget(where, row, 3);
        grid->addWidget(count, row, 4);
        grid->addWidget(new ReportSpinButton(countSpin, this), row, 5);
        grid->addWidget(new QLabel(unit, this), row, 6);
    };
    addLine(0, m_startRow, IdStartRowSpin, rowWhere, m_rowCount, IdRowCountSpin, QStringLiteral("行"));
    addLine(1, m_startColumn, IdStartColumnSpin, columnWhere, m_columnCount, IdColumnCountSpin, QStringLiteral("栏"));
    // The spins are known only as children made by addLine, so this search must follow both calls.
    // Each id is captured by value and tells OnSpin which field to step. The :: reaches the free
    // function, as the class's own enum ControlId hides that name.
    for (auto *spin : findChildren<ReportSpinButton *>()) {
        const int id = ::ControlId(spin);
        connect(spin, &ReportSpinButton::stepped, this, [this, id](int delta) { OnSpin(id, delta); });
    }
    grid->addWidget(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")), 2, 0, 1, 7);
}

// Rows count from 0 in the members and from 1 in the field, so row 0 shows as 1. With both counts
// at 0, an OK straight away asks for no rows and no columns.
bool CRowColumnOpDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_startRow->setText(QString::number(m_nCurrentRow + 1));
    m_startColumn->setText(ColumnLetters(m_nCurrentColumn));
    m_rowCount->setText(QStringLiteral("0"));
    m_columnCount->setText(QStringLiteral("0"));
    return true;
}

// A typed row 5 becomes 4. Letters are trimmed and raised to capitals, so b reads like B, and an
// empty column becomes -1, which CheckData refuses.
void CRowColumnOpDlg::ReadFields()
{
    m_nStartRow = StrToInt(m_startRow->text()) - 1;
    const QString letters = m_startColumn->text().trimmed().toUpper();
    m_nStartColumn = letters.isEmpty() ? -1 : ColumnNumber(letters);
    m_nRowCount = StrToInt(m_rowCount->text());
    m_nColumnCount = StrToInt(m_columnCount->text());
}

bool CRowColumnOpDlg::OnSpin(int spinId, int delta)
{
    ReadFields();
    // The arrows report up as a negative delta, so the sign is turned: up adds one.
    const int step = delta < 0 ? 1 : -1;
    const auto move = [step](int value, int least, int most) { return value + step >= least && value + step <= most; };
    bool moved = false;
    switch (spinId) {
    case IdStartRowSpin:
        // Works on the 1-based number: in a report of 20 rows the arrow stops at 20, while
        // CheckData also takes a typed 21, the place after the last row.
        if ((moved = move(m_nStartRow + 1, 1, m_nRows)))
            m_startRow->setText(QString::number(m_nStartRow + 1 + step));
        break;
    case IdStartColumnSpin:
        if ((moved = move(m_nStartColumn, 0, m_nColumns - 1)))
            m_startColumn->setText(ColumnLetters(m_nStartColumn + step));
        break;
    case IdRowCountSpin:
        if ((moved = move(m_nRowCount, 0, ReportRules::kMaxRows - m_nRows)))
            m_rowCount->setText(QString::number(m_nRowCount + step));
        break;
    case IdColumnCountSpin:
        if ((moved = move(m_nColumnCount, 0, ReportRules::kMaxColumns - m_nColumns)))
            m_columnCount->setText(QString::number(m_nColumnCount + step));
        break;
    default: break;
    }
    if (!moved)
        QApplication::beep();
    return moved;
}

// Returns false so that a check can refuse and leave in one statement.
bool CRowColumnOpDlg::Refuse(const QString &message, QWidget *field)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Warning);
    field->setFocus();
    return false;
}

bool CRowColumnOpDlg::CheckData()
{
    ReadFields();
    if (m_nStartRow < 0 || m_nStartRow > m_nRows)
        return Refuse(QStringLiteral("开始行不合理！"), m_startRow);
    if (m_nStartColumn < 0 || m_nStartColumn > m_nColumns)
        return Refuse(QStringLiteral("开始栏不合理！"), m_startColumn);
    if (m_nMode == Insert) {
        // Both counts are tested, as one OK can insert rows and columns together.
        if (m_nRowCount < 0 || m_nRowCount > ReportRules::kMaxRows - m_nRows)
            return Refuse(QStringLiteral("企图增加的行数太多！"), m_rowCount);
        if (m_nColumnCount < 0 || m_nColumnCount > ReportRules::kMaxColumns - m_nColumns)
            return Refuse(QStringLiteral("企图增加的栏数太多！"), m_columnCount);
        return true;
    }
    // A report keeps one row and one column at least.
    if (m_nRowCount < 0 || m_nRowCount > m_nRows - m_nStartRow || m_nRowCount >= m_nRows)
        return Refuse(QStringLiteral("企图删除的行数太多！"), m_rowCount);
    // With 5 columns and a start at C (2), up to 3 may go. From A (0) the second test would let
    // all 5 pass, and the third refuses them.
    if (m_nColumnCount < 0 || m_nColumnCount > m_nColumns - m_nStartColumn || m_nColumnCount >= m_nColumns)
        return Refuse(QStringLiteral("企图删除的栏数太多！"), m_columnCount);
    return true;
}
