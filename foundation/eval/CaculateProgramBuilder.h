// Writes the steps of one CaculateProgram for the compilers of a formula
// and of the built-in calls in it (CaculateCompiler, CaculateCallCompiler).
//
// It keeps what the steps written so far imply: the height of the stack,
// the deepest nesting checked on every way to the end (so a check is
// written only where a new depth is reached), whether the end can be
// reached at all, and where the last steps stand that call a function of
// the subclass, and that ask the subclass anything or give no fixed
// result. From that, a run of steps from a start to the end can become a
// part of its own (wrapPart) or the constant it always gives (fold). Jumps are relative, so a run can be
// cut or wrapped without mending them. One builder serves one program.
#pragma once

#include "CaculateProgram.h"

class CaculateProgramBuilder
{
public:
    using Step = CaculateProgram::Step;

    // `nesting`: the depth below the evaluated formula at which the
    // program runs, for the bound on nesting that is known beforehand.
    CaculateProgramBuilder(CaculateProgram &program, int nesting);

    CaculateProgram &program() { return m_program; }
    int nesting() const { return m_nesting; }
    int position() const { return int(m_program.code.size()); }
    int height() const { return m_height; }
    // Sets the height the steps so far leave, for a compiler that knows it
    // better (a call always leaves one value, even where it fails).
    void setHeight(int height);

    void add(Step step, int operand = 0, char16_t op = 0, int depth = 0);
    void push(const CaculateValue &constant);
    void fail(int error) { add(Step::Fail, error); }
    // Applies `operation` to `count` values: those on the stack, or the
    // value on the stack and `constants` (count - 1 of them). `pure`: the
    // same arguments always give the same result.
    void apply(CaculateOperation operation, int count, const CaculateValue *constants, bool pure);
    // Checks `depth` (levels below the program's start) unless it is
    // checked on every way here; false, with the failure written, past
    // the bound known beforehand.
    bool checkDepth(int depth);

    // A jump forward, and the place where it lands. A landing point
    // merges the way of the jump with the way that leads to it.
    struct Jump
    {
        int at;
        int height;
        int checkedDepth;
    };
    Jump jump(Step step);
    void land(const Jump &jump);

    // The constant that the steps from `start` to the end push, when they
    // are one Push step; null otherwise.
    const CaculateValue *pushedConstant(int start) const;
    // Makes the steps from `start` on a part of their own when they call a
    // function of the subclass.
    void wrapPart(int start);
    // Replaces the steps from `start` on by the constant they give, when
    // they ask no hook, take no decision and succeed; the deepest nesting
    // they check is still checked.
    void fold(int start);
    // Drops the steps from `start` on, which ask no hook, with the
    // constants and applications that only they refer to; `height` values
    // are left.
    void cut(int start, int height);

    // Records the stack size the final steps need and whether the
    // program is one constant.
    void finish();

private:
    bool isPure(const CaculateProgram::Instruction &step) const;
    // Makes a Binary after a Push one BinaryConstant step, unless a way
    // lands between them.
    bool fuse(char16_t op);
    int stackEffect(const CaculateProgram::Instruction &step) const;
    // The most values the final steps hold at once, following the jumps.
    int measureStack() const;
    // Whether `step` right after `before` changes nothing that a run of
    // them gives.
    static bool isRedundant(const CaculateProgram::Instruction &before, const CaculateProgram::Instruction &step);
    // Drops the redundant steps and joins number checks to the
    // applications after them.
    void compactSteps();

    CaculateProgram &m_program;
    const int m_nesting;
    int m_height = 0;
    int m_checkedDepth = 0;
    bool m_reachable = true;
    // Where the last jump landed.
    int m_landing = -1;
    int m_lastCall = -1;
    int m_lastImpure = -1;
    // Whether an application's operation is pure, by application.
    std::vector<bool> m_pureApplications;
};
