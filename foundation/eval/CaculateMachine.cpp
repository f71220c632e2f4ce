#include "CaculateMachine.h"

#include "CCaculate.h"
#include "CaculateOperators.h"
#include "CaculateProgram.h"

#include <vector>

namespace {

using Step = CaculateProgram::Step;

thread_local std::vector<CaculateValue> t_stack;
thread_local int t_depth = 0;

// The thread's depth while a variable or a call evaluates its parts.
class DepthScope
{
public:
    DepthScope(int base, int depth) : m_base(base) { t_depth = base + depth; }
    ~DepthScope() { t_depth = m_base; }
    DepthScope(const DepthScope &) = delete;
    DepthScope &operator=(const DepthScope &) = delete;

private:
    int m_base;
};

} // namespace

CaculateMachine::CaculateMachine(CCaculate &calc, const CaculateProgram &program)
    : m_calc(calc)
    , m_program(program)
    , m_base(t_depth)
    , m_bottom(t_stack.size())
{
}

CaculateMachine::~CaculateMachine()
{
    t_stack.resize(m_bottom);
}

inline bool CaculateMachine::take(const CaculateProgram::Instruction &step)
{
    switch (step.step) {
    case Step::Push:
        t_stack.push_back(m_program.constants[size_t(step.operand)]);
        return true;
    case Step::Variable:
        return variable(step);
    case Step::Call:
        return call(step);
    case Step::Unary:
        return done(CaculateOperators::applyUnary(QChar(step.op), t_stack.back()));
    case Step::Binary:
        return binary(CaculateScanner::Op(step.op));
    case Step::Depth:
        return m_base + step.operand <= CCaculate::kMaxNesting || fail(CCaculate::ErrNesting);
    case Step::Fail:
        return fail(step.operand);
    }
    return false;
}

inline bool CaculateMachine::binary(CaculateScanner::Op op)
{
    const size_t top = t_stack.size() - 1;
    const int error = CaculateOperators::applyBinary(op, t_stack[top - 1], t_stack[top]);
    t_stack.pop_back();
    return done(error);
}

bool CaculateMachine::constant(CCaculate &calc, const CaculateProgram &program, const CaculateValue *&value)
{
    const CaculateProgram::Instruction &first = program.code.front();
    if (first.step == Step::Depth && t_depth + first.operand > CCaculate::kMaxNesting) {
        calc.m_nError = CCaculate::ErrNesting;
        return false;
    }
    value = &program.constants[size_t(program.code.back().operand)];
    return true;
}

bool CaculateMachine::run(CCaculate &calc, const CaculateProgram &program, CaculateValue &result)
{
    if (program.isConstant) {
        const CaculateValue *value = nullptr;
        if (!constant(calc, program, value))
            return false;
        result = *value;
        return true;
    }
    CaculateMachine machine(calc, program);
    for (const CaculateProgram::Instruction &step : program.code) {
        if (!machine.take(step))
            return false;
    }
    result = std::move(t_stack.back());
    return true;
}

// The slot of a name is found once per evaluator and kept in the program.
bool CaculateMachine::variable(const CaculateProgram::Instruction &step)
{
    const CaculateProgram::Variable &name = m_program.variables[size_t(step.operand)];
    if (!m_keyKnown) {
        m_key = m_calc.VariablesKey();
        m_keyKnown = true;
    }
    if (name.key != m_key) {
        name.slot = m_calc.FindVariable(name.name);
        name.key = m_key;
    }
    if (name.slot < 0)
        return fail(CCaculate::ErrVariable);
    CaculateValue value;
    const DepthScope scope(m_base, step.depth);
    if (!m_calc.GetVariable(name.slot, value))
        return false;
    t_stack.push_back(std::move(value));
    return true;
}

bool CaculateMachine::call(const CaculateProgram::Instruction &step)
{
    const CaculateCall &call = m_program.calls[size_t(step.operand)];
    CaculateValue value;
    const DepthScope scope(m_base, step.depth);
    const bool ok = call.builtIn() ? call.builtIn()(m_calc, call, value) : m_calc.callFunction(call, value);
    if (!ok)
        return false;
    t_stack.push_back(std::move(value));
    return true;
}

bool CaculateMachine::fail(int error)
{
    m_calc.m_nError = error;
    return false;
}
