/*
 * Shows the print fields of one item and runs the commands on them. The rows are a view of the
 * table: adding, modifying, deleting and restoring the defaults change the table first and then
 * call FillFields, which rebuilds the rows and shows the paper size in the dialog. The old rows
 * are gone after that, so adding, modifying and deleting select a row again by its field number.
 * m_pDatabase and m_nItem decide what is loaded and must be set before the list is filled.
 */
#include "CPrintFieldListCtrl.h"

#include "CCoordChartPage.h"
#include "CPrintFieldDlg.h"
#include "CPrintPage.h"
#include "CSpecialPrintDlg.h"
#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/CDatabase.h"
#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"
#include "util/NumberText.h"

#include <QAction>
#include <QMenu>

CPrintFieldListCtrl::CPrintFieldListCtrl(CSpecialPrintDlg *dialog, QWidget *parent)
    : CTqListCtrl(parent), m_pDlg(dialog)
{
    onCommand(Cmd::CoordinateChart, [this] { OnCoordinateChart(); });
    onCommand(Cmd::RestoreDefaults, [this] { OnRestoreDefaults(); });
}

void CPrintFieldListCtrl::InsertFieldColumns()
{
    InsertColumns({QStringLiteral("序号"), QStringLiteral("字域名称"), QStringLiteral("打印坐标"), QStringLiteral("字高"),
                   QStringLiteral("字粗"), QStringLiteral("斜体"), QStringLiteral("下划线"), QStringLiteral("字样"),
                   QStringLiteral("打印宽度")},
                  {60, 150, 120, 60, 60, 60, 60, 120, 150});
}

void CPrintFieldListCtrl::FillFields()
{
    DeleteAllItems();
    CPrintFieldArray fields;
    // Fields that could not be read (their box has shown) are not taken for
    // an item without fields, whose defaults would replace them.
    const std::optional<qsizetype> loaded = CPrintField::LoadAll(m_nItem, fields, m_pDatabase);
    if (!loaded)
        return;
    // An item without fields gets its defaults created and is then read again. The first read
    // appended nothing, so the second cannot double a row.
    if (*loaded == 0 && m_nItem >= 0) {
        QList<int> numbers;
        QStringList names;
        CSpecialPrintDlg::GetSpecialPrintItems(0, m_nItem, numbers, names, m_pDatabase);
        if (!CPrintField::LoadAll(m_nItem, fields, m_pDatabase))
            return;
    }
    for (const CPrintField &field : std::as_const(fields)) {
        AddRow({QString::number(field.m_nNumber), field.m_strName,
                QStringLiteral("(%1,%2)").arg(field.m_nX).arg(field.m_nY), QString::number(field.m_nHeight),
                QString::number(field.m_nWeight), field.m_nItalic ? QStringLiteral("是") : QStringLiteral("否"),
                field.m_nUnderline ? QStringLiteral("有") : QStringLiteral("无"), field.m_strFace,
                QString::number(field.m_nPrintWidth)},
               0);
    }
    // Without a stored size the page keeps its own initial one, and that is shown.
    CPrintPage page;
    page.LoadPaperSize(m_nItem, m_pDatabase);
    m_pDlg->ShowPaper(page.m_nPaperWidth, page.m_nPaperHeight);
}

int CPrintFieldListCtrl::SelectedNumber() const
{
    const int row = GetSelectedItem();
    return row < 0 ? -1 : StrToInt(GetItemText(row, 0));
}

void CPrintFieldListCtrl::SelectNumber(int number)
{
    SelectItemByText(QString::number(number), false);
}

bool CPrintFieldListCtrl::CanDoCommand(int id)
{
    if (m_nItem < 0)
        return false;
    if (id == Cmd::Delete)
        return GetSelectedCount() == 1 && SelectedNumber() >= CPrintField::kFirstUserField;
    return true;
}

QString CPrintFieldListCtrl::GetListIdentity() const
{
    return m_pDatabase ? m_pDatabase->GetDatabaseName() : QString();
}

void CPrintFieldListCtrl::GetIcons(QList<IconId> &ids)
{
    ids.append(kIcon);
}

void CPrintFieldListCtrl::OnPrepareContextMenu(QMenu *popup)
{
    // The cut entry is the anchor: the new entries and a separator go in front of it, so it can be
    // removed only afterwards. Without one, insertAction gets null and appends at the end.
    QAction *cut = nullptr;
    for (QAction *action : popup->actions()) {
        const int command = MenuBuilder::commandOf(action);
        if (command == Cmd::EditCut)
            cut = action;
    }
    auto *chart = new QAction(QStringLiteral("打印坐标图"), popup);
    chart->setData(Cmd::CoordinateChart);
    auto *defaults = new QAction(QStringLiteral("恢复默认值"), popup);
    defaults->setData(Cmd::RestoreDefaults);
    popup->insertAction(cut, chart);
    popup->insertAction(cut, defaults);
    popup->insertSeparator(cut);
    // actions() returns a list of its own, so removing entries does not disturb the loop.
    for (QAction *action : popup->actions()) {
        const int command = MenuBuilder::commandOf(action);
        if (command == Cmd::EditCut || command == Cmd::EditCopy || command == Cmd::EditPaste)
            popup->removeAction(action);
    }
}

void CPrintFieldListCtrl::OnAdd()
{
    // Offers a new dialog until one is cancelled. Each dialog asks the table again for the highest
    // number, so once 1000 is saved as the highest, the next one proposes 1001.
    for (;;) {
        CPrintFieldDlg dlg(m_pDatabase, m_nItem, 0, true, this);
        if (dlg.DoModal() != QDialog::Accepted)
            return;
        FillFields();
        SelectNumber(dlg.Field().m_nNumber);
    }
}

void CPrintFieldListCtrl::OnOpen()
{
    OnModify();
}

void CPrintFieldListCtrl::OnModify()
{
    const int number = SelectedNumber();
    if (number < 0 || m_nItem < 0)
        return;
    CPrintFieldDlg dlg(m_pDatabase, m_nItem, number, false, this);
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    FillFields();
    SelectNumber(dlg.Field().m_nNumber);
}

void CPrintFieldListCtrl::OnDelete()
{
    // Asked again here, so the limits hold whichever way the method is called.
    if (!CanDoCommand(Cmd::Delete))
        return;
    // Remembered before the refill clears the rows. Deleting the last of five rows, index 4,
    // leaves four, so row 3 is selected; with no rows left the index becomes -1 and nothing is
    // selected.
    int row = GetSelectedItem();
    CCsRecord(m_pDatabase).Delete(m_nItem, SelectedNumber());
    FillFields();
    if (row >= GetItemCount())
        row = GetItemCount() - 1;
    if (row >= 0)
        SelectItemByText(GetItemText(row, 0), false);
}

void CPrintFieldListCtrl::OnCoordinateChart()
{
    CCoordChartPage page;
    page.OnFilePrint(Cmd::FilePrintDirect);
}

void CPrintFieldListCtrl::OnRestoreDefaults()
{
    if (ShowMessage(QStringLiteral("真的要恢复默认值值？"), MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return;
    QList<int> numbers;
    QStringList names;
    // The numbers and names are received only because the call asks for them; the list itself is
    // read back from the table by FillFields.
    CSpecialPrintDlg::GetSpecialPrintItems(0, m_nItem, numbers, names, m_pDatabase);
    FillFields();
}
