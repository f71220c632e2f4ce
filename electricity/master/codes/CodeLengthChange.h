// The change of the length of one kind of code (a code-length system
// parameter): every stored code of the kind, in every table and column that
// holds it, loses leading characters of its segment (shrinking) or gets
// zeros in front of it (growing), and the new length is stored with them.
//
// The kind's own guards answer first (the network codes' total width, the
// card-book field's width, the largest code of the kind's table against the
// new length), then the operator's prompt; then, in one transaction that
// locks the rewritten tables first, every stored code is checked to fit
// (a growing code within its column, a shrinking one losing zeros only),
// the codes are rewritten and the length stored. A refusal or a failure
// leaves codes and length as they were. A change of the branch-company
// length carries the business-office length with it, since every office
// code begins with its branch company's.
//
// Statements run on the open year database. GUI thread only.
#pragma once

class CodeLengthChange
{
public:
    // Whether the integer parameter is a code length with a change.
    static bool IsCodeLength(int index);
    // Changes the kind's length from `oldLength` to `newLength` (they
    // differ); true when the codes were rewritten and the length stored,
    // false when refused, declined or failed, having told the operator.
    static bool Run(int index, int oldLength, int newLength);
};
