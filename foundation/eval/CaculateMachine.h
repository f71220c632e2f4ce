// Runs compiled formulas for an evaluator. Values wait on one stack per
// thread, which the parts that run inside one another (arguments,
// variable formulas) share; the nesting depth of the thread's evaluations
// is counted here too, all evaluators together, since a variable whose
// formula refers back to itself recurses through parts that no single
// program can see. One object serves one run.
#pragma once

#include "CaculateProgram.h"
#include "CaculateScanner.h"

class CCaculate;

class CaculateMachine
{
public:
    // Runs the program at the thread's current depth. On failure the
    // evaluator's m_nError holds the reason.
    static bool run(CCaculate &calc, const CaculateProgram &program, CaculateValue &result);
    // For a program that only gives a constant (CaculateProgram::isConstant):
    // points `value` at it, or fails with ErrNesting past the bound.
    static bool constant(CCaculate &calc, const CaculateProgram &program, const CaculateValue *&value);

private:
    CaculateMachine(CCaculate &calc, const CaculateProgram &program);
    ~CaculateMachine();
    CaculateMachine(const CaculateMachine &) = delete;
    CaculateMachine &operator=(const CaculateMachine &) = delete;

    bool take(const CaculateProgram::Instruction &step);
    bool binary(CaculateScanner::Op op);
    bool variable(const CaculateProgram::Instruction &step);
    bool call(const CaculateProgram::Instruction &step);
    bool done(int error) { return error == 0 || fail(error); }
    bool fail(int error);

    CCaculate &m_calc;
    const CaculateProgram &m_program;
    const int m_base;
    const size_t m_bottom;
    quint64 m_key = 0;
    bool m_keyKnown = false;
};
