/*
 * Sets one height for a range of rows and one width for a range of columns, or keeps either side
 * as it is. Both sides share their methods, in which the argument rows picks the Side and its ids.
 * Inside, sizes are whole tenths of a millimetre and positions count from 0; ValueOf turns a field
 * into such a number for the arrows, the focus check and CheckData, which stores the results. The
 * keep flags decide which side ShowSide fills and enables and which side CheckData tests.
 */
#include "CRowColumnSizeDlg.h"

#include "ReportSpinButton.h"

#include "core/MessageBox.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The size a side shows while it keeps its sizes and the other is set.
constexpr int kShownHeight = 80;
// In tenths of a millimetre, like the other sizes here: 200 shows as 20.0, and the height of 80 as
// 8.0.
constexpr int kShownWidth = 200;

// The ids of one side. Both arrays are indexed by Field, so their entries must stay in the order
// start, end, size.
struct SideIds
{
    int keep;
    std::array<int, 3> fields;
    std::array<int, 3> spins;
};

constexpr SideIds kRowIds{CRowColumnSizeDlg::IdKeepHeight,
                          {CRowColumnSizeDlg::IdStartRow, CRowColumnSizeDlg::IdEndRow, CRowColumnSizeDlg::IdHeight},
                          {CRowColumnSizeDlg::IdStartRowSpin, CRowColumnSizeDlg::IdEndRowSpin,
                           CRowColumnSizeDlg::IdHeightSpin}};
constexpr SideIds kColumnIds{
    CRowColumnSizeDlg::IdKeepWidth,
    {CRowColumnSizeDlg::IdStartColumn, CRowColumnSizeDlg::IdEndColumn, CRowColumnSizeDlg::IdWidth},
    {CRowColumnSizeDlg::IdStartColumnSpin, CRowColumnSizeDlg::IdEndColumnSpin, CRowColumnSizeDlg::IdWidthSpin}};

QString Millimetres(int tenths)
{
    return QString::asprintf("%.1f", tenths * 0.1);
}

// A centimetre has 100 tenths of a millimetre: 1250 gives 12.5.
QString Centimetres(qint64 tenths)
{
    return QString::asprintf("%.1f厘米", tenths * 0.01);
}

} // namespace

CRowColumnSizeDlg::CRowColumnSizeDlg(const CTqbbData::Rect &range, int width, int height, bool uniformWidth,
                                     bool uniformHeight, const QList<qint32> &widths, const QList<qint32> &heights,
                                     QWidget *parent)
    : CTqDlg(Idd::RowColumnSize, parent), m_initialRange(range), m_nInitialWidth(width), m_nInitialHeight(height),
      m_bUniformWidth(uniformWidth), m_bUniformHeight(uniformHeight), m_nRows(int(heights.size())),
      m_nColumns(int(widths.size())), m_range(range), m_nWidth(width), m_nHeight(height)
{
    // The totals must be ready before BuildControls puts them into labels; editing the fields does
    // not change them. The numbers of rows and columns are the lengths of the two lists, so each
    // list needs an entry for every row or column.
    for (qint32 h : heights)
        m_nTotalHeight += h;
    for (qint32 w : widths)
        m_nTotalWidth += w;
    setWindowTitle(QStringLiteral("行高列宽设置"));
    BuildControls();
}

void CRowColumnSizeDlg::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildSide(true));
    layout->addWidget(BuildSide(false));
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")));
}

// The keep box, the range, the size and the totals of the rows or of the
// columns.
QWidget *CRowColumnSizeDlg::BuildSide(bool rows)
{
    const SideIds &ids = rows ? kRowIds : kColumnIds;
    Side &side = rows ? m_rows : m_columns;
    auto *box = new QGroupBox(rows ? QStringLiteral("行高") : QStringLiteral("栏宽"), this);
    auto *grid = new QGridLayout(box);
    side.keep = new QCheckBox(rows ? QStringLiteral("行高保持原状") : QStringLiteral("栏宽保持原状"), box);
    SetControlId(side.keep, ids.keep);
    // Listens to clicked, not to toggled: ShowSide sets the box by code, and a toggled signal
    // would then call OnKeep again and flip the flag back.
    connect(side.keep, &QCheckBox::clicked, this, [this, rows] { OnKeep(rows); });
    grid->addWidget(side.keep, 0, 0, 1, 6);
    for (int f = Start; f <= Size; ++f) {
        QLineEdit *edit = nullptr;
        if (!rows && f != Size) {
            auto *letters = new CCheckEdit(box);
            letters->SetValueKind(QStringLiteral("STRING CHAR"), -1, -1);
            edit = letters;
        } else {
            edit = new QLineEdit(box);
        }
        SetControlId(edit, ids.fields[f]);
        edit->setMaximumWidth(60);
        edit->installEventFilter(this);
        auto *spin = new ReportSpinButton(ids.spins[f], box);
        const int spinId = ids.spins[f];
        connect(spin, &ReportSpinButton::stepped, this, [this, spinId](int delta) { OnSpin(spinId, delta); });
        side.fields[f] = edit;
        side.spins[f] = spin;
    }
    const QString unit = rows ? QStringLiteral("行") : QStringLiteral("栏");
    grid->addWidget(new QLabel(QStringLiteral("从"), box), 1, 0);
    grid->addWidget(side.fields[Start], 1, 1);
    grid->addWidget(side.spins[Start], 1, 2);
    grid->addWidget(new QLabel(unit + QStringLiteral("到"), box), 1, 3);
    grid->addWidget(side.fields[End], 1, 4);
    grid->addWidget(side.spins[End], 1, 5);
    grid->addWidget(new QLabel(unit, box), 1, 6);
    grid->addWidget(new QLabel(rows ? QStringLiteral("行高") : QStringLiteral("栏宽"), box), 2, 0);
    grid->addWidget(side.fields[Size], 2, 1);
    grid->addWidget(side.spins[Size], 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("毫米"), box), 2, 3);
    auto *count = new QLabel(QStringLiteral("%1 %2").arg(rows ? m_nRows : m_nColumns).arg(unit), box);
    SetControlId(count, rows ? IdTotalRows : IdTotalColumns);
    auto *total = new QLabel(Centimetres(rows ? m_nTotalHeight : m_nTotalWidth), box);
    SetControlId(total, rows ? IdTotalHeight : IdTotalWidth);
    grid->addWidget(new QLabel(QStringLiteral("共"), box), 3, 0);
    grid->addWidget(count, 3, 1);
    grid->addWidget(new QLabel(rows ? QStringLiteral("总高") : QStringLiteral("总宽"), box), 3, 3);
    grid->addWidget(total, 3, 4, 1, 3);
    return box;
}

bool CRowColumnSizeDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    // A side not given as uniform opens as kept, with its fields disabled, so one size does not
    // replace its sizes unless the operator clears the box.
    m_bKeepHeight = !m_bUniformHeight;
    m_bKeepWidth = !m_bUniformWidth;
    ShowSide(true, !m_bKeepHeight);
    ShowSide(false, !m_bKeepWidth);
    // A side kept beside one that is set shows a size to start from.
    if (m_bKeepHeight && !m_bKeepWidth)
        m_rows.fields[Size]->setText(Millimetres(kShownHeight));
    // These texts must come after ShowSide, which blanks a kept side. The field stays disabled,
    // and clearing the keep box replaces the text with the initial size.
    if (m_bKeepWidth && !m_bKeepHeight)
        m_columns.fields[Size]->setText(Millimetres(kShownWidth));
    return true;
}

// Filling starts again from the values the dialog opened with, so entries made before the side was
// kept are lost.
void CRowColumnSizeDlg::ShowSide(bool rows, bool filled)
{
    Side &side = rows ? m_rows : m_columns;
    side.keep->setChecked(!filled);
    EnableSide(rows, filled);
    if (!filled) {
        for (QLineEdit *field : side.fields)
            field->clear();
        return;
    }
    const CTqbbData::Rect &r = m_initialRange;
    if (rows) {
        side.fields[Start]->setText(QString::number(r.top + 1));
        side.fields[End]->setText(QString::number(r.bottom + 1));
        side.fields[Size]->setText(Millimetres(m_nInitialHeight));
    } else {
        side.fields[Start]->setText(ColumnLetters(r.left));
        side.fields[End]->setText(ColumnLetters(r.right));
        side.fields[Size]->setText(Millimetres(m_nInitialWidth));
    }
}

void CRowColumnSizeDlg::EnableSide(bool rows, bool enable)
{
    Side &side = rows ? m_rows : m_columns;
    for (int f = Start; f <= Size; ++f) {
        side.fields[f]->setEnabled(enable);
        side.spins[f]->setEnabled(enable);
    }
}

// Flips the flag instead of asking the box; the two agree because ShowSide sets the box from the
// flag each time.
void CRowColumnSizeDlg::OnKeep(bool rows)
{
    bool &keep = rows ? m_bKeepHeight : m_bKeepWidth;
    keep = !keep;
    ShowSide(rows, !keep);
}

int CRowColumnSizeDlg::ValueOf(bool rows, Field field) const
{
    const QString text = (rows ? m_rows : m_columns).fields[field]->text().trimmed();
    // Cuts to whole tenths: 8.57 gives 85. The small addition keeps a product just under a whole
    // number from dropping to the tenth below. Floor also sends -0.05 to -1, which IsInRange
    // refuses, where a plain cast would give 0.
    if (field == Size)
        return int(std::floor(StrToDouble(text) * 10 + 1e-7));
    if (rows)
        return StrToInt(text) - 1;
    // An empty column gives -1, which IsInRange refuses.
    return text.isEmpty() ? -1 : ColumnNumber(text.toUpper());
}

bool CRowColumnSizeDlg::IsInRange(bool rows, Field field) const
{
    const int value = ValueOf(rows, field);
    if (field == Size)
        return value >= 0 && value <= kMostSize;
    return value >= 0 && value < (rows ? m_nRows : m_nColumns);
}

bool CRowColumnSizeDlg::OnSpin(int spinId, int delta)
{
    const bool rows = spinId == IdStartRowSpin || spinId == IdEndRowSpin || spinId == IdHeightSpin;
    const SideIds &ids = rows ? kRowIds : kColumnIds;
    const Field field = spinId == ids.spins[Start] ? Start : spinId == ids.spins[End] ? End : Size;
    const int step = delta < 0 ? 1 : -1;
    const int value = ValueOf(rows, field);
    const int limit = field == Size ? kMostSize : (rows ? m_nRows : m_nColumns) - 1;
    // A value past the limit can still come back: with 10 rows and 15 typed, value is 14 and limit
    // 9, so up beeps and down shows 14.
    if (step > 0 ? value >= limit : value <= 0) {
        QApplication::beep();
        return false;
    }
    QLineEdit *edit = (rows ? m_rows : m_columns).fields[field];
    // One step is a tenth of a millimetre, 8.0 to 8.1. For a row, the 1 added turns the 0-based
    // value back into the number shown.
    if (field == Size)
        edit->setText(Millimetres(value + step));
    else
        edit->setText(rows ? QString::number(value + step + 1) : ColumnLetters(value + step));
    return true;
}

// Only beeps and lets the focus go; the refusing is left to CheckData. A disabled field is passed
// over, since a kept side is blank and would count as out of range.
bool CRowColumnSizeDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        for (bool rows : {true, false}) {
            const Side &side = rows ? m_rows : m_columns;
            for (int f = Start; f <= Size; ++f) {
                if (watched == side.fields[f] && side.fields[f]->isEnabled() && !IsInRange(rows, Field(f)))
                    QApplication::beep();
            }
        }
    }
    return CTqDlg::eventFilter(watched, event);
}

bool CRowColumnSizeDlg::Refuse(const QString &message, QWidget *field)
{
    ShowMessage(message);
    field->setFocus();
    return false;
}

bool CRowColumnSizeDlg::CheckData()
{
    // The order is left, top, right, bottom. The results are written before the tests, so they
    // count only after OK; a kept side is read from its disabled fields, so its numbers count only
    // when its keep flag is off.
    m_range = {ValueOf(false, Start), ValueOf(true, Start), ValueOf(false, End), ValueOf(true, End)};
    m_nWidth = ValueOf(false, Size);
    m_nHeight = ValueOf(true, Size);
    // Equal start and end pass, so a range may be a single row.
    const bool rowsSound = m_range.top <= m_range.bottom && IsInRange(true, Start) && IsInRange(true, End);
    const bool columnsSound = m_range.left <= m_range.right && IsInRange(false, Start) && IsInRange(false, End);
    const bool widthSound = IsInRange(false, Size);
    const bool heightSound = IsInRange(true, Size);
    const bool setWidth = !m_bKeepWidth;
    const bool setHeight = !m_bKeepHeight;
    // The tests apply to a side that is set; with both sides kept, OK passes whatever the fields
    // hold.
    if (setHeight && !rowsSound)
        return Refuse(QStringLiteral("开始行或终止行不合理！"), m_rows.fields[Start]);
    if (setWidth && !columnsSound)
        return Refuse(QStringLiteral("开始栏或终止栏不合理！"), m_columns.fields[Start]);
    // With both sides set, one message covers a bad height or width. The two tests after it
    // therefore catch the cases where the other side is kept.
    if (setWidth && setHeight && !(widthSound && heightSound))
        return Refuse(QStringLiteral("行高或栏宽不合理！"), m_rows.fields[Size]);
    if (setWidth && !widthSound)
        return Refuse(QStringLiteral("栏宽不合理！"), m_columns.fields[Size]);
    if (setHeight && !heightSound)
        return Refuse(QStringLiteral("行高不合理！"), m_rows.fields[Size]);
    return true;
}
