/*
 * Writes the arguments of a built-in call into the program of the surrounding formula and then the
 * operation that takes their values. A function's rule drives it: checks first, then arg or one of
 * its variants per argument, then apply. Each argument's start and end in the code are recorded on
 * the way, and apply uses them to find constants that need not go over the stack.
 */
#include "CaculateCallCompiler.h"

#include "CCaculate.h"
#include "CaculateCompiler.h"

CaculateCallCompiler::CaculateCallCompiler(CaculateProgramBuilder &builder, const QString &args, int depth)
    : m_builder(builder)
    , m_args(CaculateCall::split(args))
    , m_count(CaculateCall::count(m_args))
    , m_depth(depth)
    , m_starts(size_t(m_args.size()), -1)
    , m_ends(size_t(m_args.size()), -1)
{
    for (const QString &arg : std::as_const(m_args))
        m_blank.push_back(CaculateCall::isBlank(arg));
}

bool CaculateCallCompiler::checkCount(int minimum, int maximum)
{
    if (m_count < minimum)
        fail(CCaculate::ErrTooFewArgs);
    else if (m_count > maximum)
        fail(CCaculate::ErrTooManyArgs);
    else
        return true;
    return false;
}

bool CaculateCallCompiler::require(int index)
{
    if (!isBlank(index))
        return true;
    fail(CCaculate::ErrTooFewArgs);
    return false;
}

void CaculateCallCompiler::arg(int index)
{
    const int start = m_builder.position();
    const int height = m_builder.height();
    CaculateCompiler(m_args[index], m_builder, m_depth).run();
    m_builder.wrapPart(start);
    // An argument counts as one value whatever its code did to the tally, even when its
    // compilation stopped at an error.
    m_builder.setHeight(height + 1);
    m_starts[size_t(index)] = start;
    m_ends[size_t(index)] = m_builder.position();
}

// A constant needs no check at run time; a text constant still fails
// where the function takes it.
void CaculateCallCompiler::numberArg(int index)
{
    arg(index);
    const CaculateValue *constant = m_builder.pushedConstant(m_starts[size_t(index)]);
    if (!constant || !constant->isNumber())
        m_builder.add(CaculateProgramBuilder::Step::ExpectNumber);
}

void CaculateCallCompiler::requiredArg(int index)
{
    if (require(index))
        arg(index);
}

void CaculateCallCompiler::push(const CaculateValue &constant)
{
    m_builder.push(constant);
}

void CaculateCallCompiler::fail(int error)
{
    m_builder.fail(error);
}

// With f(#x,2,3) the steps that push 2 and 3 are cut and both values go to the operation directly,
// leaving only the value of #x on the stack. The count passed on is still 3.
void CaculateCallCompiler::apply(CaculateOperation operation, bool pure)
{
    const std::vector<CaculateValue> tail = constantTail();
    if (!tail.empty())
        m_builder.cut(m_starts[1], m_builder.height() - (m_count - 1));
    m_builder.apply(operation, m_count, tail.empty() ? nullptr : tail.data(), pure);
}

// The arguments must lie back to back up to the end of the code, as the cut removes everything
// from the second one on. An ExpectNumber step added after an argument lies beyond its recorded
// end, so it breaks the chain and the check stays in the program.
std::vector<CaculateValue> CaculateCallCompiler::constantTail() const
{
    if (m_count < 2 || m_ends[size_t(m_count - 1)] != m_builder.position())
        return {};
    std::vector<CaculateValue> tail;
    for (size_t i = 1; i < size_t(m_count); ++i) {
        if (m_starts[i] < 0 || (i > 1 && m_starts[i] != m_ends[i - 1]))
            return {};
        const CaculateProgram::Instruction &step = m_builder.program().code[size_t(m_starts[i])];
        if (m_ends[i] - m_starts[i] != 1 || step.step != CaculateProgram::Step::Push)
            return {};
        tail.push_back(m_builder.program().constants[size_t(step.operand)]);
    }
    return tail;
}
