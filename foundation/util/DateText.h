// Dates kept as "YYYYMMDD" texts.
#pragma once

#include <QString>

// 0 for a valid date text; -1 shorter than 8 characters, -2 year before
// 1900, -3 month outside 1 to 12, -4 day outside the month. Characters after
// the eighth are allowed while the day still reads correctly.
int CheckDateText(const QString &text);

// Days of a month (February by the Gregorian leap rule); -1 for a month
// outside 1 to 12.
int DaysInMonth(int year, int month);
