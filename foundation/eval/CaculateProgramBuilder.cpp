/*
 * Appends steps, constants and applications to one program, and uses what it tracks about them to
 * shorten the code as it grows. add updates that state for each step it appends, jump and land
 * adjust it where ways split and merge, and fold and wrapPart read it to decide whether the tail
 * of the code may be replaced or wrapped. finish must come last, because it moves steps without
 * updating the tracked positions.
 */
#include "CaculateProgramBuilder.h"

#include "CCaculate.h"
#include "CaculateMachine.h"
#include "CaculateScanner.h"

#include <algorithm>

CaculateProgramBuilder::CaculateProgramBuilder(CaculateProgram &program, int nesting)
    : m_program(program)
    , m_nesting(nesting)
{
}

void CaculateProgramBuilder::setHeight(int height)
{
    m_height = height;
    // The peak only rises here; steps cut later leave it too large until finish measures it again.
    m_program.stackSize = std::max(m_program.stackSize, height);
}

bool CaculateProgramBuilder::isPure(const CaculateProgram::Instruction &step) const
{
    switch (step.step) {
    case Step::Push:
    case Step::Unary:
    case Step::Binary:
    case Step::BinaryConstant:
    case Step::Depth:
    case Step::ExpectNumber:
        return true;
    case Step::Apply:
    case Step::ApplyToNumber:
        return m_pureApplications[size_t(step.operand)];
    // Jumps count as impure too, so fold leaves alone a run that takes a decision.
    default:
        return false;
    }
}

int CaculateProgramBuilder::stackEffect(const CaculateProgram::Instruction &step) const
{
    switch (step.step) {
    case Step::Push:
    case Step::Variable:
    case Step::Call:
        return 1;
    case Step::Binary:
    case Step::JumpUnless:
        return -1;
    case Step::Apply:
    case Step::ApplyToNumber: {
        const CaculateProgram::Application &application = m_program.applications[size_t(step.operand)];
        // With constants, one value is taken and one given, so the effect is 0; three values on
        // the stack give 1 - 3 = -2.
        return 1 - (application.constants >= 0 ? 1 : application.count);
    }
    default:
        return 0;
    }
}

void CaculateProgramBuilder::add(Step step, int operand, char16_t op, int depth)
{
    if (step == Step::Binary && fuse(op))
        return;
    m_program.code.push_back({step, op, depth, operand});
    const CaculateProgram::Instruction &added = m_program.code.back();
    setHeight(m_height + stackEffect(added));
    const int at = position() - 1;
    if (step == Step::Call)
        m_lastCall = at;
    if (!isPure(added))
        m_lastImpure = at;
    if (step == Step::Fail || step == Step::Jump)
        m_reachable = false;
}

bool CaculateProgramBuilder::fuse(char16_t op)
{
    // On a way that lands here the Push has not run, so the Binary must stay a step of its own.
    if (m_program.code.empty() || m_landing == position() || m_program.code.back().step != Step::Push)
        return false;
    CaculateProgram::Instruction &push = m_program.code.back();
    // The operand still names the constant. For x, Push 2, Binary the height goes 1, 2 and back to
    // 1, as the fused step takes one value and gives one.
    push.step = Step::BinaryConstant;
    push.op = op;
    setHeight(m_height - 1);
    return true;
}

// A constant's number is read once, not by every copy of it.
void CaculateProgramBuilder::push(const CaculateValue &constant)
{
    constant.number();
    m_program.constants.push_back(constant);
    add(Step::Push, int(m_program.constants.size()) - 1);
}

void CaculateProgramBuilder::apply(CaculateOperation operation, int count, const CaculateValue *constants, bool pure)
{
    int first = -1;
    if (constants) {
        first = int(m_program.constants.size());
        for (int i = 0; i < count - 1; ++i)
            constants[i].number();
        m_program.constants.insert(m_program.constants.end(), constants, constants + count - 1);
    }
    // Both tables need their entry before add, which looks up the new application's stack effect
    // and purity.
    m_program.applications.push_back({operation, count, first});
    m_pureApplications.push_back(pure);
    add(Step::Apply, int(m_program.applications.size()) - 1);
}

bool CaculateProgramBuilder::checkDepth(int depth)
{
    if (m_nesting + depth > CCaculate::kMaxNesting) {
        fail(CCaculate::ErrNesting);
        return false;
    }
    // A deeper check covers the shallower ones: once 3 is checked, 2 writes nothing and 4 writes a
    // step.
    if (depth > m_checkedDepth) {
        m_checkedDepth = depth;
        add(Step::Depth, depth);
    }
    return true;
}

CaculateProgramBuilder::Jump CaculateProgramBuilder::jump(Step step)
{
    // The operand stays 0 until land fills it in. The height is saved after the step's own effect,
    // so for JumpUnless the tested value is already gone.
    add(step);
    return {position() - 1, m_height, m_checkedDepth};
}

// Only the depths checked on both ways are checked at the landing point.
// A run of steps that reaches over it holds the jump too.
void CaculateProgramBuilder::land(const Jump &jump)
{
    // The distance counts from the step after the jump: a jump at 4 that lands at 9 gets 9 - 5 =
    // 4.
    m_program.code[size_t(jump.at)].operand = position() - (jump.at + 1);
    if (m_reachable) {
        m_checkedDepth = std::min(m_checkedDepth, jump.checkedDepth);
    } else {
        setHeight(jump.height);
        m_checkedDepth = jump.checkedDepth;
    }
    m_reachable = true;
    m_landing = position();
    // Stops a later fold from any start before this point; one that starts right here is still
    // allowed.
    m_lastImpure = std::max(m_lastImpure, position() - 1);
}

const CaculateValue *CaculateProgramBuilder::pushedConstant(int start) const
{
    if (position() - start != 1 || m_program.code.back().step != Step::Push)
        return nullptr;
    return &m_program.constants[size_t(m_program.code.back().operand)];
}

void CaculateProgramBuilder::wrapPart(int start)
{
    if (m_lastCall < start)
        return;
    // Relative jumps inside the run move along with it. m_lastImpure needs no shift, because
    // LeavePart is impure and sets it anew. A jump still waiting for land must not stand in the
    // run, since its saved position would be one too low.
    m_program.code.insert(m_program.code.begin() + start, {Step::EnterPart, 0, 0, 0});
    ++m_lastCall;
    add(Step::LeavePart);
}

void CaculateProgramBuilder::fold(int start)
{
    if (m_lastImpure >= start || !m_reachable)
        return;
    int deepest = 0;
    bool computes = false;
    for (size_t i = size_t(start); i < m_program.code.size(); ++i) {
        const CaculateProgram::Instruction &step = m_program.code[i];
        if (step.step == Step::Depth)
            deepest = std::max(deepest, step.operand);
        else if (step.step != Step::Push)
            computes = true;
    }
    CaculateValue value;
    // A run of only Push and Depth steps is left as it is, since folding would just write it
    // again.
    if (!computes || !CaculateMachine::fold(m_program, start, position(), value))
        return;
    // The run left one value: cut takes it off the height and push puts it back. The depth goes
    // through add, because checkDepth would take it as checked already and write nothing.
    cut(start, m_height - 1);
    if (deepest > 0)
        add(Step::Depth, deepest);
    push(value);
}

void CaculateProgramBuilder::cut(int start, int height)
{
    // Everything from the lowest constant and application used by the run is dropped: with four
    // constants and a run that uses 2 and 3, two remain. This needs the tables to grow in the
    // order of the steps, so that no earlier step refers to a later entry.
    size_t constants = m_program.constants.size();
    size_t applications = m_program.applications.size();
    for (size_t i = size_t(start); i < m_program.code.size(); ++i) {
        const CaculateProgram::Instruction &step = m_program.code[i];
        if (step.step == Step::Push || step.step == Step::BinaryConstant)
            constants = std::min(constants, size_t(step.operand));
        if (step.step != Step::Apply && step.step != Step::ApplyToNumber)
            continue;
        applications = std::min(applications, size_t(step.operand));
        const int tail = m_program.applications[size_t(step.operand)].constants;
        if (tail >= 0)
            constants = std::min(constants, size_t(tail));
    }
    m_program.constants.erase(m_program.constants.begin() + qsizetype(constants), m_program.constants.end());
    m_program.applications.resize(applications);
    m_pureApplications.resize(applications);
    m_program.code.resize(size_t(start));
    m_height = height;
}

// Steps cut or folded away may have held more values than the final
// steps do.
int CaculateProgramBuilder::measureStack() const
{
    const std::vector<CaculateProgram::Instruction> &code = m_program.code;
    // The height a jump brings to each step, or -1 where none lands; the extra place is for a jump
    // to the end. Jumps go forward, so an entry is filled before the loop reaches it.
    std::vector<int> landing(code.size() + 1, -1);
    int height = 0;
    int most = 1;
    bool reachable = true;
    for (size_t i = 0; i < code.size(); ++i) {
        if (!reachable && landing[i] >= 0)
            height = landing[i];
        const CaculateProgram::Instruction &step = code[i];
        height += stackEffect(step);
        most = std::max(most, height);
        if (step.step == Step::Jump || step.step == Step::JumpUnless)
            landing[i + 1 + size_t(step.operand)] = height;
        reachable = step.step != Step::Jump && step.step != Step::Fail;
    }
    return most;
}

// A check of depth right after another is one check of the deeper depth,
// and a check for a number is not needed after an operator that gives a
// number or fails: arithmetic other than joining texts, comparisons,
// logic and the prefix operators.
bool CaculateProgramBuilder::isRedundant(const CaculateProgram::Instruction &before,
                                         const CaculateProgram::Instruction &step)
{
    using Op = CaculateScanner::Op;
    if (step.step == Step::Depth)
        return before.step == Step::Depth;
    if (step.step != Step::ExpectNumber)
        return false;
    if (before.step == Step::Unary)
        return true;
    const bool binary = before.step == Step::Binary || before.step == Step::BinaryConstant;
    // After x * 2 a number check is redundant; after x + 2 or x - 2 it stays.
    return binary && before.op != Op::Plus && before.op != Op::Minus;
}

// Steps on which no way lands are dropped where isRedundant says so, and
// an application joins the number check before it; the jumps are mended
// to land where they did.
void CaculateProgramBuilder::compactSteps()
{
    std::vector<CaculateProgram::Instruction> &code = m_program.code;
    const std::vector<CaculateProgram::Instruction> original = code;
    std::vector<bool> landing(original.size() + 1, false);
    for (size_t i = 0; i < original.size(); ++i) {
        if (original[i].step == Step::Jump || original[i].step == Step::JumpUnless)
            landing[i + 1 + size_t(original[i].operand)] = true;
    }
    // The new place of every step, and of the end.
    std::vector<int> moved(original.size() + 1);
    code.clear();
    for (size_t i = 0; i < original.size(); ++i) {
        moved[i] = int(code.size());
        const CaculateProgram::Instruction &step = original[i];
        // A step on which a jump lands is kept whole, because on that way the step before it has
        // not run.
        if (code.empty() || landing[i]) {
            code.push_back(step);
        } else if (isRedundant(code.back(), step)) {
            if (step.step == Step::Depth)
                code.back().operand = std::max(code.back().operand, step.operand);
        } else if (step.step == Step::Apply && code.back().step == Step::ExpectNumber) {
            // The application takes the check's place, so a jump that landed on the check now
            // lands on the joined step.
            code.back() = step;
            code.back().step = Step::ApplyToNumber;
        } else {
            code.push_back(step);
        }
    }
    moved[original.size()] = int(code.size());
    for (size_t i = 0; i < original.size(); ++i) {
        const CaculateProgram::Instruction &step = original[i];
        // For a jump at 3 that landed at 8, with one step dropped between, the places are 3 and 7
        // and the operand becomes 7 - 4 = 3.
        if (step.step == Step::Jump || step.step == Step::JumpUnless)
            code[size_t(moved[i])].operand = moved[i + 1 + size_t(step.operand)] - (moved[i] + 1);
    }
}

void CaculateProgramBuilder::finish()
{
    compactSteps();
    m_program.stackSize = measureStack();
    const std::vector<CaculateProgram::Instruction> &code = m_program.code;
    // Compacting has merged neighbouring depth checks by now, so a constant behind several of them
    // also has just two steps.
    m_program.isConstant = !code.empty() && code.back().step == Step::Push
                           && (code.size() == 1 || (code.size() == 2 && code.front().step == Step::Depth));
}
