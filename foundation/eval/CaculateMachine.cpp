/*
 * Runs a compiled formula as a list of steps over a stack of values and hands the value left on
 * top to the caller. Both run overloads go through runWith, which answers a constant program
 * directly and otherwise has execute work through the steps; a failing step ends the run with
 * false. Runs on one thread share a ThreadState: its depth tells a nested run how deep its caller
 * stands, and its parts hold the error and comment put aside while an argument is evaluated.
 */
#include "CaculateMachine.h"

#include "CCaculate.h"
#include "CaculateOperators.h"
#include "CaculateProgram.h"

#include <cmath>
#include <vector>

namespace {

using Step = CaculateProgram::Step;
using Instruction = CaculateProgram::Instruction;

// iif takes a number within this of zero for false.
constexpr double kTolerance = 1e-7;

} // namespace

CaculateMachine::ThreadState &CaculateMachine::thread()
{
    thread_local ThreadState state;
    return state;
}

const CaculateValue *CaculateMachine::constant(CCaculate &calc, const CaculateProgram &program)
{
    // A constant still fails where it stands too deep: at thread depth 3 a first operand of 2
    // tests level 5 against kMaxNesting. The pointer returned leads into the program, whose last
    // step names the constant.
    const Instruction &first = program.code.front();
    if (first.step == Step::Depth && thread().depth + first.operand > CCaculate::kMaxNesting) {
        calc.m_nError = CCaculate::ErrNesting;
        return nullptr;
    }
    return &program.constants[size_t(program.code.back().operand)];
}

// A program that only gives a constant needs no frame.
template <class Take>
bool CaculateMachine::runWith(CCaculate &calc, const CaculateProgram &program, Take take)
{
    if (program.isConstant) {
        const CaculateValue *value = constant(calc, program);
        if (value)
            take(*value);
        return value != nullptr;
    }
    ThreadState &state = thread();
    CaculateMachine machine(calc, program, state, state.depth);
    const Instruction *code = program.code.data();
    if (!machine.execute(code, code + program.code.size())) {
        // Parts still open would leave m_nPartDepth and the thread's list raised for the run
        // outside this one.
        machine.abandonParts();
        return false;
    }
    take(machine.m_top[-1]);
    return true;
}

bool CaculateMachine::run(CCaculate &calc, const CaculateProgram &program, CaculateValue &result)
{
    // For a constant, auto deduces a const value, so the move copies and the program keeps it; a
    // value on the machine's own stack is moved out.
    return runWith(calc, program, [&](auto &value) { result = std::move(value); });
}

bool CaculateMachine::run(CCaculate &calc, const CaculateProgram &program, QString &text, int &type)
{
    return runWith(calc, program, [&](const CaculateValue &value) {
        value.writeText(text);
        type = value.type();
    });
}

bool CaculateMachine::fold(const CaculateProgram &program, int begin, int end, CaculateValue &result)
{
    // An error lands in the scratch evaluator and goes with it, so the caller learns of a failure
    // by the false alone.
    CCaculate scratch;
    CaculateMachine machine(scratch, program, thread(), 0);
    const Instruction *code = program.code.data();
    if (!machine.execute(code + begin, code + end))
        return false;
    result = std::move(machine.m_top[-1]);
    return true;
}

bool CaculateMachine::execute(const Instruction *step, const Instruction *end)
{
    using Op = CaculateScanner::Op;
    // m_top is written back on success alone, so m_top[-1] is the result only after true.
    CaculateValue *top = m_top;
    for (; step != end; ++step) {
        switch (step->step) {
        case Step::Push:
            *top++ = constantOf(*step);
            break;
        case Step::Variable:
            if (!variable(*step, *top++))
                return false;
            break;
        case Step::Call:
            if (!call(*step, *top++))
                return false;
            break;
        case Step::Unary:
            if (const int error = CaculateOperators::applyUnary(QChar(step->op), top[-1]))
                return fail(error);
            break;
        case Step::Binary:
            // The right operand lies on top and the result replaces the left: for 10 - 4, top[-1]
            // is 10 and *top is 4.
            --top;
            if (const int error = CaculateOperators::applyBinary(Op(step->op), top[-1], *top))
                return fail(error);
            break;
        case Step::BinaryConstant:
            if (const int error = CaculateOperators::applyBinary(Op(step->op), top[-1], constantOf(*step)))
                return fail(error);
            break;
        case Step::Depth:
            if (m_base + step->operand > CCaculate::kMaxNesting)
                return fail(CCaculate::ErrNesting);
            break;
        case Step::Fail:
            return fail(step->operand);
        case Step::ExpectNumber:
            if (!top[-1].isNumber())
                return fail(CCaculate::ErrType);
            break;
        case Step::ApplyToNumber:
            if (!top[-1].isNumber())
                return fail(CCaculate::ErrType);
            [[fallthrough]];
        case Step::Apply:
            if (!apply(*step, top))
                return false;
            break;
        case Step::Jump:
            // The loop still adds one, so the operand counts the steps skipped: 2 passes over the
            // next two.
            step += step->operand;
            break;
        case Step::JumpUnless:
            --top;
            // The condition is popped on both paths. Written as a negated comparison, the test
            // also takes NaN for false, like 1e-7 itself.
            if (!(std::fabs(top->number()) > kTolerance))
                step += step->operand;
            break;
        case Step::EnterPart:
            enterPart();
            break;
        case Step::LeavePart:
            leavePart();
            break;
        }
    }
    m_top = top;
    return true;
}

// The slot of a name is found once per evaluator and kept in the program;
// the value starts as the empty number.
inline bool CaculateMachine::variable(const Instruction &step, CaculateValue &value)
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
    // A negative slot is kept under the key as well, so an unknown name is not searched for again
    // by the same evaluator.
    if (name.slot < 0)
        return fail(CCaculate::ErrVariable);
    value.setEmpty();
    // A variable's formula, as a call's arguments, runs at the depth where
    // the variable stands.
    m_thread.depth = m_base + step.depth;
    const bool ok = m_calc.GetVariable(name.slot, value);
    m_thread.depth = m_base;
    return ok;
}

bool CaculateMachine::call(const Instruction &step, CaculateValue &value)
{
    // A program run during the call takes this depth as its base: base 3 and step depth 2 make it
    // count from 5. The old depth returns even on failure.
    m_thread.depth = m_base + step.depth;
    const bool ok = m_calc.callFunction(m_program.calls[size_t(step.operand)], value);
    m_thread.depth = m_base;
    return ok;
}

inline bool CaculateMachine::apply(const Instruction &step, CaculateValue *&top)
{
    const CaculateProgram::Application &application = m_program.applications[size_t(step.operand)];
    const bool inPlace = application.constants >= 0;
    // In place, the first argument alone is on the stack and the rest are neighbouring constants
    // of the program. Otherwise all count values are on the stack: with 3, first is top - 3 and
    // the new top is top - 2, which leaves the result in first's slot. A count of 0 claims a fresh
    // slot.
    CaculateValue *first = top - (inPlace ? 1 : application.count);
    const CaculateValue *rest = inPlace ? &m_program.constants[size_t(application.constants)] : first + 1;
    top = first + 1;
    return application.operation(m_calc, *first, rest, application.count);
}

// An argument starts with no error and no comment, as a part evaluated on
// its own does.
void CaculateMachine::enterPart()
{
    m_thread.parts.push_back({std::exchange(m_calc.m_nError, 0), std::exchange(m_calc.m_strComment, QString())});
    ++m_calc.m_nPartDepth;
}

// A part that succeeds changes neither the error nor the comment.
void CaculateMachine::leavePart()
{
    // LeavePart gets the depth of the part being closed: leaving the second passes 2, with
    // m_nPartDepth already 1.
    const int depth = m_calc.m_nPartDepth--;
    m_calc.LeavePart(depth);
    OpenPart &part = m_thread.parts.back();
    m_calc.m_nError = part.error;
    m_calc.m_strComment.swap(part.comment);
    m_thread.parts.pop_back();
}

// A part that fails leaves its error, and its comment when it has one.
void CaculateMachine::abandonParts()
{
    // Closes the innermost part first and stops at m_parts entries, leaving those below untouched.
    // m_nError is not restored, so the failure's error survives.
    while (m_thread.parts.size() > m_parts) {
        const int depth = m_calc.m_nPartDepth--;
        m_calc.LeavePart(depth);
        OpenPart &part = m_thread.parts.back();
        // The innermost comment that is not empty wins; a saved one fills in only while there is
        // none.
        if (m_calc.m_strComment.isEmpty())
            m_calc.m_strComment.swap(part.comment);
        m_thread.parts.pop_back();
    }
}

bool CaculateMachine::fail(int error)
{
    m_calc.m_nError = error;
    return false;
}
