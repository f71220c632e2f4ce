#include "CMonthArray.h"

#include "db/CCsRecord.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "util/DateText.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

void ParseDateText(const QString &text, int &year, int &month, int &day)
{
    int *const parts[] = {&year, &month, &day};
    const int starts[] = {0, 4, 6};
    const int widths[] = {4, 2, 2};
    bool read = true;
    for (int i = 0; i < 3; ++i)
        *parts[i] = read ? ReadLeadingInt(text.mid(starts[i], widths[i]), &read) : 0;
}

namespace {

constexpr int kCalendarGroup = 4;

} // namespace

QString MonthNumeral(int month)
{
    static const char *const numerals[] = {"一", "二", "三", "四", "五", "六",
                                           "七", "八", "九", "十", "十一", "十二"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(numerals[month - 1]) : QString();
}

bool CMonthArray::ResetMonthCalendar(CDatabase *db, int year)
{
    bool ok = ExecSql(db, QStringLiteral("Delete From SysCsTab Where CS=4"));
    for (int n = 1; n <= 12; ++n) {
        ok = ExecSql(db, QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,?,?,?)"),
                     {n, MonthNumeral(n) + QStringLiteral("月起始日"), QString::asprintf("%d01", year * 100 + n)})
             && ok;
    }
    return ExecSql(db, QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,13,'十二月结束日',?)"),
                   {QString::asprintf("%d1231", year)})
           && ok;
}

bool CMonthArray::SetMonthDate(CDatabase *db, int csn, const QString &date)
{
    return CCsRecord(db).UpdateValue(kCalendarGroup, csn, date);
}

void LoadMonthCalendar(CMonthArray &rows, CDatabase *db)
{
    rows.clear();
    CTqDbRd rd(1, 0, 2, db);
    const QString sql = QStringLiteral("Select CSN,RTrim(CsNa),RTrim(CsVal) From SysCsTab Where CS=4 Order By CSN");
    for (rd.Open(sql); rd.IsOpen() && !rd.IsEOF(); rd.MoveNext())
        rows.append({rd.m_lValues[0], rd.m_strValues[0], rd.m_strValues[1]});
}

bool GetBusinessMonthDate(int &year, int &month, int &day, CDatabase *db, int businessMonth, bool end)
{
    const int row = qBound(1, businessMonth, 12) + (end ? 1 : 0);
    const std::optional<QString> date =
        ReadString(db, QStringLiteral("Select RTrim(CsVal) From SysCsTab Where CS=4 And Csn=%1").arg(row));
    ParseDateText(date.value_or(QString()), year, month, day);
    if (!end || row == 13 || year == 0)
        return date.has_value();
    if (--day >= 1)
        return true;
    if (--month < 1) {
        month = 12;
        --year;
    }
    day = DaysInMonth(year, month);
    return true;
}

std::optional<QString> GetBusinessMonthText(CDatabase *db, int businessMonth, bool end)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!GetBusinessMonthDate(year, month, day, db, businessMonth, end))
        return std::nullopt;
    return ReplaceAll(QString::asprintf("%4d%2d%2d", year, month, day), QStringLiteral(" "), QStringLiteral("0"));
}
