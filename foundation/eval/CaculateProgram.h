// A formula compiled once: the steps that evaluating its text takes, in
// the order the evaluator takes them, for CaculateMachine to run over a
// stack of values.
//
// The evaluator computes while it reads, so an error in the text takes
// effect only where the reading reaches it: the program holds it as a
// Fail step at that place, after the steps before it. Nesting is checked
// where it first reaches a new depth (Depth steps); variables and calls
// carry the depth at which they stand, for the parts they evaluate.
//
// The arguments of built-in functions are compiled into the program of
// the formula, each where the function evaluates it, followed by the
// function's operation (Apply). An argument that calls a function of the
// subclass, which may change what the evaluator holds (the report a fetch
// selects), runs between EnterPart and LeavePart, as a part of its own;
// other arguments cannot tell the difference. Functions the evaluator does
// not know are Call steps whose arguments keep programs of their own
// (CaculateCall).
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

class CCaculate;

// A built-in function's operation on its evaluated arguments: the first
// argument, which it replaces by the result, and the `count - 1` others.
// On failure it sets the evaluator's m_nError and returns false.
using CaculateOperation = bool (*)(CCaculate &calc, CaculateValue &first, const CaculateValue *rest, int count);

class CaculateProgram
{
public:
    enum class Step : quint8 {
        Push,
        Variable,
        Call,
        Unary,
        Binary,
        // Binary with a constant for its right operand (a Push and a Binary
        // in one).
        BinaryConstant,
        Depth,
        Fail,
        // Fails with ErrType unless the value on top is a number.
        ExpectNumber,
        Apply,
        // ExpectNumber and Apply in one step, where nothing lands between.
        ApplyToNumber,
        // Moves on by `operand` steps.
        Jump,
        // Takes a number off the stack; moves on by `operand` steps when it
        // is zero within the evaluator's tolerance.
        JumpUnless,
        EnterPart,
        LeavePart,
    };

    struct Instruction
    {
        Step step;
        // Unary: the operator's character; Binary and BinaryConstant:
        // CaculateScanner::Op.
        char16_t op;
        // Variable and Call: the nesting depth where they stand.
        int depth;
        // Push and BinaryConstant: constant; Variable: variable; Call:
        // call; Depth: the depth to check; Fail: the error code; Apply and
        // ApplyToNumber: application; jumps: the steps to skip.
        int operand;
    };

    struct Variable
    {
        QString name;
        // The evaluator (CCaculate::VariablesKey) that found `slot`.
        mutable quint64 key = 0;
        mutable int slot = -1;
    };

    // A built-in function applied to `count` arguments: all on the stack,
    // or (constants >= 0) the first on the stack and the others the
    // constants from that index on.
    struct Application
    {
        CaculateOperation operation;
        int count;
        int constants;
    };

    std::vector<Instruction> code;
    std::vector<CaculateValue> constants;
    std::vector<Variable> variables;
    std::vector<CaculateCall> calls;
    std::vector<Application> applications;
    // The most values the program holds on the stack at once.
    int stackSize = 1;

    // Whether it only gives one constant (after a nesting check).
    bool isConstant = false;
    // The characters compiled for it, its calls' arguments included: the
    // measure of its memory that the cache counts.
    qsizetype weight = 0;

    // What preprocessing found (preprocessed programs only).
    int preprocessError = 0;
    QString comment;
    int prefix = 0;
};
