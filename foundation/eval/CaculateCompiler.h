// Compiles a formula into a CaculateProgram by the evaluator's grammar,
// from the lowest precedence up: "||" and "&&"; comparisons; "+" and "-";
// "*" and "/"; "^" (right-associative); one prefix "+", "-" or "!";
// primaries (brackets, numbers, texts, names, variables, function calls).
//
// The program takes the steps in the order in which the evaluator reads
// and computes: the right operand and the token after it are read before
// an operator applies, so an error in that token comes first. A call of a
// built-in function is compiled in place by the function's own rule
// (CaculateCallCompiler), which compiles each argument text with a
// compiler of its own into the same program, a level below the call;
// operations on constants are done here once (CaculateProgramBuilder::
// fold). The arguments of other functions get programs of their own.
// Nesting past CCaculate::kMaxNesting always fails, so compiling stops
// there, which bounds the compiler's own recursion.
#pragma once

#include "CaculateProgram.h"
#include "CaculateScanner.h"

#include <memory>

class CaculateProgramBuilder;

class CaculateCompiler
{
public:
    // A formula evaluated on its own; `preprocess` strips comments and the
    // prefix first.
    static std::unique_ptr<CaculateProgram> compile(const QString &text, bool preprocess);
    // A function's argument, evaluated `offset` nesting levels below the
    // formula it stands in.
    static std::unique_ptr<CaculateProgram> compilePart(const QString &text, int offset);

    // A text that stands `shift` levels below the start of the builder's
    // program.
    CaculateCompiler(const QString &text, CaculateProgramBuilder &builder, int shift);
    // Writes the steps that evaluate the whole text, which leave one value
    // where they succeed.
    void run();

private:
    bool logical();
    bool comparison();
    bool additive();
    bool multiplicative();
    bool power();
    bool unary();
    bool primary();
    bool bracketed();
    bool variable();
    bool functionCall();

    bool binaryLevel(bool (*accepts)(CaculateScanner::Op), bool (CaculateCompiler::*operand)());
    // Parses the right operand with `operand` and emits the operator.
    bool combine(bool (CaculateCompiler::*operand)());
    // One level deeper; false (with the failure emitted) past the bound.
    bool enterLevel();
    bool advance();
    bool fail(int error);
    // The depth of the current level below the start of the program.
    int depth() const { return m_shift + m_depth; }

    CaculateScanner m_scanner;
    CaculateProgramBuilder &m_builder;
    const int m_shift;
    int m_depth = 0;
};
