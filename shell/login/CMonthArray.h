// The business-month calendar of a year database: group 4 of its parameter
// store, rows 1 to 12 holding the first day of each business month and row
// 13 the last day of the business year, all as YYYYMMDD.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class CDatabase;

struct CMonthRow
{
    int nCsN = 0;
    QString strName;
    QString strDate;
};

class CMonthArray : public QList<CMonthRow>
{
public:
    // Replaces group 4 by the calendar months of the year; false when a
    // statement failed.
    static bool ResetMonthCalendar(CDatabase *db, int year);
    // Stores a row's date (YYYYMMDD); false when the statement failed.
    static bool SetMonthDate(CDatabase *db, int csn, const QString &date);
};

// Empties the array and reads the calendar rows in item order.
void LoadMonthCalendar(CMonthArray &rows, CDatabase *db);

// The first day of business month `month` (1 to 12), or with `end` its last
// day (the year-end row itself for month 12). All 0 when the row is
// missing; false, all 0, when it could not be read.
bool GetBusinessMonthDate(int &year, int &month, int &day, CDatabase *db, int businessMonth, bool end);
// The same date as eight digits YYYYMMDD; nothing when it could not be
// read.
std::optional<QString> GetBusinessMonthText(CDatabase *db, int businessMonth, bool end);

// Reads "%4d%2d%2d" as the calendar writes its dates: year, month and day
// from their own digits; a part that does not read, and every part after
// it, is 0.
void ParseDateText(const QString &text, int &year, int &month, int &day);

// The Chinese numeral of a month (1 to 12): "一" ... "十二".
QString MonthNumeral(int month);
