// The report-group tables of a year database: FMT1 (group formats), FMT2
// (the keys of a format), FMT3 (the values of a key) and SheetTab (group
// entries: a format and a path pattern with "<n>" tags for key n).
//
// Text columns are varchar so that both engines keep values as written.
#pragma once

class CDatabase;

namespace ReportGroupTables {

constexpr int FormatNameWidth = 100; // FMT1.Na, FMT2.Na, FMT3.Na
constexpr int EntryTextWidth = 250;  // SheetTab.Na, SheetTab.pth

// Creates those of the four tables that the connection's database lacks.
// False when a statement failed (the statement box was shown); a table
// whose presence could not be read stops it there, after the read's box.
bool Create(CDatabase *db);

// Gives a database without formats the two standard ones: "年报表" with the
// key "年度" and "月报表" with the keys "年度" and "月份"; each "年度" holds
// `year` alone, "月份" the months 1 to 12. A database that has formats is
// left as it is. False when a write failed; then nothing was written.
bool Seed(CDatabase *db, int year);

} // namespace ReportGroupTables
