// Removing a stored form: its definition in the four form tables and the
// page settings kept under the same kind and form number (TQPAGESET, TQFONT
// and FIELDWIDTH, the form number as decimal text).
#pragma once

class CDatabase;

// The definition goes as a whole or not at all (one transaction, or within
// the caller's); only when it went are the page settings deleted, each
// table on its own, so that a database lacking one of those tables can
// still lose its forms. A failing statement shows the statement error box.
// True when the definition was removed.
bool DeleteStoredForm(int nFlag, int nForm, CDatabase *db);
