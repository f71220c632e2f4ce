// Clears the upper halves of the processor's vector registers before a
// call into the C library's mathematical functions (exp, log, pow, sin
// and the like).
//
// The C library runs those functions as code for the vector extensions of
// the processor; entered while other code (Qt's hashing of texts, for one)
// has left the upper halves of the vector registers in use, they run
// several times slower on recent processors. Clearing them costs a cycle;
// on processors without those extensions it does nothing. Thread-safe.
#pragma once

void ClearVectorState();
