// Compiles one call of a built-in function into the program of the
// formula it stands in, for the function's own rule (see
// CaculateFunctions): the rule checks the count and the presence of the
// arguments, asks for each argument where the function evaluates it, and
// applies the function's operation to the arguments' values.
//
// The arguments are the text between the call's brackets, split at commas
// outside quotes and brackets (CaculateCall::commas); each compiles one
// level below the call, and one that calls a function of the subclass
// runs as a part of its own. Checks that fail are written where the function makes
// them; a rule stops at one (the call can go no further). Arguments that
// are constants after the first are handed to the operation in place.
#pragma once

#include "CaculateProgramBuilder.h"

#include <QStringList>

class CaculateCallCompiler
{
public:
    // `depth`: where the call stands, below the start of the program.
    CaculateCallCompiler(CaculateProgramBuilder &builder, const QString &args, int depth);

    // CCaculate::CountArgs of the argument text.
    int count() const { return m_count; }
    // False, with ErrTooFewArgs or ErrTooManyArgs written, when the count
    // is outside the range.
    bool checkCount(int minimum, int maximum);
    // False, with ErrTooFewArgs written, when the argument is blank.
    bool require(int index);

    // The argument's value on the stack.
    void arg(int index);
    // The same, failing with ErrType where it is no number.
    void numberArg(int index);
    // The argument, or ErrTooFewArgs where it is blank.
    void requiredArg(int index);
    void push(const CaculateValue &constant);
    void fail(int error);
    // Replaces the values of all arguments by the operation's result.
    void apply(CaculateOperation operation, bool pure = true);

    // Chooses one of two ways by the number on the stack, which it takes.
    CaculateProgramBuilder::Jump jumpUnless() { return m_builder.jump(CaculateProgramBuilder::Step::JumpUnless); }
    CaculateProgramBuilder::Jump jump() { return m_builder.jump(CaculateProgramBuilder::Step::Jump); }
    void land(const CaculateProgramBuilder::Jump &jump) { m_builder.land(jump); }

private:
    bool isBlank(int index) const { return m_blank[size_t(index)]; }
    // The constants that the arguments after the first are, when each is
    // one Push step and they close the program; empty otherwise.
    std::vector<CaculateValue> constantTail() const;

    CaculateProgramBuilder &m_builder;
    QStringList m_args;
    std::vector<bool> m_blank;
    int m_count = 0;
    const int m_depth;
    // Where each argument compiled so far starts and ends; -1 for others.
    std::vector<int> m_starts;
    std::vector<int> m_ends;
};
