// A formula compiled once: the steps that evaluating its text takes, in
// the order the evaluator takes them, for CaculateMachine to run.
//
// The evaluator computes while it reads, so an error in the text takes
// effect only where the reading reaches it: the program holds it as a
// Fail step at that place, after the steps before it. Nesting is checked
// where it first reaches a new depth (Depth steps); variables and calls
// carry the depth at which they stand, for the parts they evaluate.
//
// A preprocessed program also holds what preprocessing found: its error,
// the comment and the prefix number. Each variable name keeps the slot
// that the evaluator that last ran the program found for it (see
// CCaculate::FindVariable). Programs are kept by one thread's
// CaculateCache and never shared between threads.
#pragma once

#include "CaculateCall.h"
#include "CaculateValue.h"

#include <QString>

#include <vector>

class CaculateProgram
{
public:
    enum class Step : quint8 { Push, Variable, Call, Unary, Binary, Depth, Fail };

    struct Instruction
    {
        Step step;
        // Unary: the operator's character; Binary: CaculateScanner::Op.
        char16_t op;
        // Variable and Call: the nesting depth where they stand.
        int depth;
        // Push: constant; Variable: variable; Call: call; Depth: the depth
        // to check; Fail: the error code.
        int operand;
    };

    struct Variable
    {
        QString name;
        // The evaluator (CCaculate::VariablesKey) that found `slot`.
        mutable quint64 key = 0;
        mutable int slot = -1;
    };

    std::vector<Instruction> code;
    std::vector<CaculateValue> constants;
    std::vector<Variable> variables;
    std::vector<CaculateCall> calls;

    // Whether it only gives one constant (after a nesting check).
    bool isConstant = false;
    // The characters compiled for it, its arguments' included: the measure
    // of its memory that the cache counts.
    qsizetype weight = 0;

    // What preprocessing found (preprocessed programs only).
    int preprocessError = 0;
    QString comment;
    int prefix = 0;
};
