#include "CBusinessMonthList.h"

#include "CBusinessMonthDlg.h"
#include "core/MessageBox.h"
#include "db/CDatabase.h"
#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"
#include "util/DateText.h"
#include "util/TextUtil.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

constexpr int kMonthRows = 13;
constexpr int kYearEnd = 12;

} // namespace

CBusinessMonthList::CBusinessMonthList(QWidget *parent) : CTqListCtrl(parent) {}

void CBusinessMonthList::SetCalendar(CDatabase *db, int year)
{
    m_pDb = db;
    m_nYear = year;
}

QString CBusinessMonthList::GetListIdentity() const
{
    return m_pDb ? m_pDb->GetDatabaseName() : QString();
}

void CBusinessMonthList::GetIcons(QList<IconId> &ids)
{
    ids.append(IconId::BusinessMonth);
}

void CBusinessMonthList::OnPrepareContextMenu(QMenu *popup)
{
    static const int removed[] = {Cmd::Open, Cmd::New, Cmd::Delete, Cmd::EditCopy, Cmd::EditCut, Cmd::EditPaste};
    for (QAction *action : popup->actions()) {
        if (std::find(std::begin(removed), std::end(removed), MenuBuilder::commandOf(action)) != std::end(removed))
            popup->removeAction(action);
    }
    // The separator that followed modify.
    if (QAction *separator = popup->actions().value(1); separator && separator->isSeparator())
        popup->removeAction(separator);
}

bool CBusinessMonthList::CanDoCommand(int id)
{
    if (id == Cmd::Modify || id == Cmd::Open)
        return GetSelectedCount() == 1;
    return true;
}

void CBusinessMonthList::OnModify()
{
    if (auto *dialog = qobject_cast<CBusinessMonthDlg *>(window()))
        dialog->BeginModify();
}

void CBusinessMonthList::Reload()
{
    LoadMonthCalendar(m_rows, m_pDb);
    DeleteAllItems();
    for (qsizetype i = 0; i < m_rows.size() && i < kMonthRows; ++i)
        AddRow({m_rows[i].strName, m_rows[i].strDate}, 0);
}

QString CBusinessMonthList::CheckDate(int row, const QString &text) const
{
    // Eight digits, as the message says: a letter would read as 0 and pass
    // the other tests.
    if (text.size() != 8 || !IsAllDigits(text))
        return QStringLiteral("设置无效,时期应为8位数字!");
    int year = 0;
    int month = 0;
    int day = 0;
    ParseDateText(text, year, month, day);
    // The first month may start in the year before, the year may end in
    // the year after.
    const int earliest = row == 0 ? m_nYear - 1 : m_nYear;
    const int latest = row == kYearEnd ? m_nYear + 1 : m_nYear;
    if (year < earliest || year > latest)
        return QStringLiteral("所设置的年份无效!");
    const int days = DaysInMonth(year, month);
    if (day > days)
        return QStringLiteral("设置无效\n%1年%2月份的有效时期范围是1日～%3日").arg(year).arg(month).arg(days);
    if (row == kYearEnd) {
        if (row - 1 < m_rows.size() && text <= m_rows[row - 1].strDate)
            return QStringLiteral("设置无效\n12月结束日已小于或等于12月份起始日!");
        return {};
    }
    if (row + 1 < m_rows.size() && text >= m_rows[row + 1].strDate) {
        return row == kYearEnd - 1 ? QStringLiteral("设置无效\n12月份起始日已大于或等于所设置的年终日!")
                                   : QStringLiteral("设置无效\n本月份起始日已大于或等于所设置的下月起始!");
    }
    return {};
}

bool CBusinessMonthList::ApplyDate(int row, const QString &text)
{
    if (row < 0 || row >= GetItemCount() || row >= m_rows.size())
        return false;
    if (text.size() == 8 && text == m_rows[row].strDate)
        return false;
    const QString refusal = CheckDate(row, text);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    auto *dialog = qobject_cast<CBusinessMonthDlg *>(window());
    if (!dialog || !dialog->SaveMonthDate(m_rows[row].nCsN, text, m_rows[row].strDate))
        return false;
    m_rows[row].strDate = text;
    SetItemText(row, 1, text);
    return true;
}
