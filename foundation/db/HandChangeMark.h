// The year database's mark of changes by hand, in SysCsTab (group 9307,
// item 0): SQL maintenance, whose batches write the year's rows past the
// program's own writers and their stamps, moves it in the batch's
// transaction when that transaction wrote anything, as the engine tells
// (a block or a function writes rows that no count shows). A writer that
// read rows while the mark stood otherwise does not take them for what is
// stored: it compares first (the report store, ReportStamps). The mark
// takes a value drawn at random, so that a mark cleaned away with the
// other parameters and made again does not come back to the one a writer
// read.
#pragma once

class CDatabase;

namespace HandChangeMark {

constexpr int kGroup = 9307;

// Moves the mark of the connection's year database; false after the
// statement box.
bool Move(CDatabase *db);

} // namespace HandChangeMark
