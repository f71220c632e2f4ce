// Runs compiled formulas for an evaluator over the thread's stack of
// values (CaculateStack), each run in a frame of its own, so that the
// parts that run inside one another (variable formulas, the arguments of
// a subclass's functions) share the stack. The nesting depth of the
// thread's evaluations is counted here too, all evaluators together,
// since a variable whose formula refers back to itself recurses through
// parts that no single program can see. The arguments of built-in
// functions that run as parts (EnterPart to LeavePart) keep what the
// evaluator had before them here, and give it back when they end, in
// success or failure. One object serves one run.
#pragma once

#include "CaculateProgram.h"
#include "CaculateScanner.h"
#include "CaculateStack.h"

#include <vector>

class CCaculate;

class CaculateMachine
{
public:
    // Runs the program at the thread's current depth. On failure the
    // evaluator's m_nError holds the reason.
    static bool run(CCaculate &calc, const CaculateProgram &program, CaculateValue &result);
    // The same, giving the result's text and type.
    static bool run(CCaculate &calc, const CaculateProgram &program, QString &text, int &type);
    // Runs the steps [begin, end) of a program being compiled, which ask
    // no hook and take no decision, at no depth, for the value they give.
    static bool fold(const CaculateProgram &program, int begin, int end, CaculateValue &result);

private:
    // What the evaluator had before a part began.
    struct OpenPart
    {
        int error;
        QString comment;
    };
    // What the evaluations on one thread share.
    struct ThreadState
    {
        CaculateStack stack;
        std::vector<OpenPart> parts;
        int depth = 0;
    };

    CaculateMachine(CCaculate &calc, const CaculateProgram &program, ThreadState &thread, int base)
        : m_calc(calc)
        , m_program(program)
        , m_thread(thread)
        , m_base(base)
        , m_parts(thread.parts.size())
        , m_frame(thread.stack, program.stackSize)
        , m_top(m_frame.values())
    {
    }
    CaculateMachine(const CaculateMachine &) = delete;
    CaculateMachine &operator=(const CaculateMachine &) = delete;

    static ThreadState &thread();
    // Runs the program and hands its result to `take`, which may take it
    // apart.
    template <class Take>
    static bool runWith(CCaculate &calc, const CaculateProgram &program, Take take);
    // The constant of a program that only gives one (isConstant); null,
    // with the evaluator's error set, past the bound on nesting.
    static const CaculateValue *constant(CCaculate &calc, const CaculateProgram &program);
    // Runs the steps; the result is the value below `top`.
    bool execute(const CaculateProgram::Instruction *step, const CaculateProgram::Instruction *end);
    bool variable(const CaculateProgram::Instruction &step, CaculateValue &value);
    bool call(const CaculateProgram::Instruction &step, CaculateValue &value);
    // Applies a built-in function to the values below `top`, which it
    // moves to stand above the result.
    bool apply(const CaculateProgram::Instruction &step, CaculateValue *&top);
    // The constant a Push or BinaryConstant step names.
    const CaculateValue &constantOf(const CaculateProgram::Instruction &step) const
    {
        return m_program.constants[size_t(step.operand)];
    }
    void enterPart();
    void leavePart();
    // Ends the parts still open after a failure, innermost first.
    void abandonParts();
    bool fail(int error);

    CCaculate &m_calc;
    const CaculateProgram &m_program;
    ThreadState &m_thread;
    const int m_base;
    const size_t m_parts;
    CaculateStack::Frame m_frame;
    CaculateValue *m_top;
    quint64 m_key = 0;
    bool m_keyKnown = false;
};
