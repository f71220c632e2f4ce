// Compiles a formula into a CaculateProgram by the evaluator's grammar,
// from the lowest precedence up: "||" and "&&"; comparisons; "+" and "-";
// "*" and "/"; "^" (right-associative); one prefix "+", "-" or "!";
// primaries (brackets, numbers, texts, names, variables, function calls).
//
// The program takes the steps in the order in which the evaluator reads
// and computes: the right operand and the token after it are read before
// an operator applies, so an error in that token comes first. The
// arguments of every call are compiled with it. Nesting past
// CCaculate::kMaxNesting always fails, so compiling stops there, which
// bounds the compiler's own recursion. Stateless between calls.
#pragma once

#include "CaculateProgram.h"
#include "CaculateScanner.h"

#include <memory>

class CaculateCompiler
{
public:
    // A formula evaluated on its own; `preprocess` strips comments and the
    // prefix first.
    static std::unique_ptr<CaculateProgram> compile(const QString &text, bool preprocess);
    // A function's argument, evaluated `offset` nesting levels below the
    // formula it stands in.
    static std::unique_ptr<CaculateProgram> compilePart(const QString &text, int offset);

private:
    CaculateCompiler(const QString &text, int offset, CaculateProgram &program);

    void run();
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
    void add(CaculateProgram::Step step, int operand, char16_t op = 0);
    void push(const CaculateValue &constant);

    CaculateScanner m_scanner;
    CaculateProgram &m_program;
    const int m_offset;
    int m_depth = 0;
    int m_checkedDepth = 0;
};
