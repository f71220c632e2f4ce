// How a change to the report-group tables ended, and the message the
// editors show for it; the caller decides where the focus goes.
#pragma once

#include <QString>

enum class BbGroupResult {
    Ok,
    NegativeNumber,  // a number below 0
    NoEntryName,     // a group entry without a name
    NoPattern,       // a group entry without a path pattern
    DuplicateEntry,  // a group entry's number is taken
    NoItemName,      // a format, key or value without a name
    DuplicateItem,   // a format, key or value number is taken
    NoSelection,     // a key without a chosen format, a value without a chosen key
    FormatInUse,     // a format that group entries still use
    Failed,          // a statement failed (its box was shown); nothing changed
};

// The message text of a result; empty for Ok, NoSelection and Failed,
// which need none (or had their box already).
QString BbGroupMessage(BbGroupResult result);
