// A stored form definition together with its page settings, as the
// template list copies one between databases and form numbers: read under
// one key, written under another.
#pragma once

#include "forms/document/CFormStruct.h"

#include "toolkit/printing/CFormPageSet.h"

class CDatabase;

class StoredForm
{
public:
    // The definition (kind, number) of the database with its columns, head
    // words, notes and page settings: whether it is stored; none when it
    // could not be read whole (after the read's message).
    [[nodiscard]] std::optional<bool> Load(CDatabase *db, int kind, int number);
    // Replaces whatever the database keeps under (kind, number) by this
    // form, listed or not as `open` says, and its page settings, as one
    // change that writers of the same form wait for; false when nothing
    // was stored (after a message).
    bool StoreAs(CDatabase *db, int kind, int number, int open);

    // The title prefixed "复件_" unless it already begins so, its end cut
    // where the whole would not fit the stored title.
    void MarkAsCopy();

    // A form number of the kind above `atLeast` and above every stored
    // definition of the kind in the database, listed or not; none when the
    // stored numbers could not be read (the statement box has shown).
    [[nodiscard]] static std::optional<int> NextFreeNumber(CDatabase *db, int kind, int atLeast);
    // Whether the database keeps a definition (kind, number); none when
    // that could not be read (the statement box has shown).
    [[nodiscard]] static std::optional<bool> IsStored(CDatabase *db, int kind, int number);

    CFormStruct form;
    CFormPageSet pageSet;
};
