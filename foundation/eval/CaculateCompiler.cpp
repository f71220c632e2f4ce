/*
 * Turns the text of a formula into steps for a stack machine by recursive descent. Control runs
 * from the loosest operators to the tightest: logical, comparison, additive, multiplicative,
 * power, unary, primary; brackets lead from primary back to logical. Every method expects the
 * scanner to stand on its first token and, on success, leaves it on the token after its own part,
 * with one more value on the stack. Errors are written into the program and false unwinds the
 * descent, so a faulty formula still yields a program.
 */
#include "CaculateCompiler.h"

#include "CCaculate.h"
#include "CaculateCallCompiler.h"
#include "CaculateDecimal.h"
#include "CaculateFunctions.h"
#include "CaculatePreprocessor.h"
#include "CaculateProgramBuilder.h"
#include "LeadingNumber.h"

#include <algorithm>
#include <cmath>

namespace {

using Op = CaculateScanner::Op;
using Step = CaculateProgram::Step;

bool isLogical(Op op)
{
    return op == Op::Or || op == Op::And;
}

// Relies on the comparison operators standing together in Op, from Less to NotEqual.
bool isComparison(Op op)
{
    return op >= Op::Less && op <= Op::NotEqual;
}

bool isAdditive(Op op)
{
    return op == Op::Plus || op == Op::Minus;
}

bool isMultiplicative(Op op)
{
    return op == Op::Times || op == Op::Divide;
}

bool isNameChar(QChar c)
{
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
}

bool isName(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isNameChar);
}

// A number token; written the way a computed number would be, it needs
// no text of its own.
CaculateValue numberConstant(const QString &token)
{
    const double number = ReadLeadingDouble(token);
    // The number and its text must both survive the round trip; otherwise the token is kept as
    // written. The finite test comes first, so an overflowing token is not converted.
    if (std::isfinite(number) && CaculateDecimal::numberValue(number) == number
        && CaculateDecimal::numberText(number) == token)
        return CaculateValue::computed(number);
    return CaculateValue::fromText(token, CCaculate::kNumber);
}

// Restores the depth when a level is left.
class Level
{
public:
    explicit Level(int &depth) : m_depth(depth) { ++m_depth; }
    ~Level() { --m_depth; }
    Level(const Level &) = delete;
    Level &operator=(const Level &) = delete;

private:
    int &m_depth;
};

// The weight counts the arguments of unknown functions again, because they are compiled a second
// time as programs of their own: f(ab) with an unknown f weighs 5 + 2 = 7.
std::unique_ptr<CaculateProgram> compileText(const QString &text, int offset, std::unique_ptr<CaculateProgram> program)
{
    CaculateProgramBuilder builder(*program, offset);
    CaculateCompiler(text, builder, 0).run();
    builder.finish();
    program->weight = text.size();
    for (const CaculateCall &call : program->calls)
        program->weight += call.weight();
    return program;
}

} // namespace

std::unique_ptr<CaculateProgram> CaculateCompiler::compile(const QString &text, bool preprocess)
{
    if (!preprocess)
        return compilePart(text, 0);
    QString stripped = text;
    auto program = std::make_unique<CaculateProgram>();
    program->preprocessError = CaculatePreprocessor::run(stripped, program->comment, program->prefix);
    // The text is not compiled then; the program only carries the error with the comment and
    // prefix, so its preprocessError has to be looked at before it is run.
    if (program->preprocessError != 0)
        return program;
    return compileText(stripped, 0, std::move(program));
}

std::unique_ptr<CaculateProgram> CaculateCompiler::compilePart(const QString &text, int offset)
{
    return compileText(text, offset, std::make_unique<CaculateProgram>());
}

// `shift` is 0 for a text with a program of its own, and the depth of the call for an argument of
// a built-in function, so that nesting goes on counting inside the same program.
CaculateCompiler::CaculateCompiler(const QString &text, CaculateProgramBuilder &builder, int shift)
    : m_scanner(text)
    , m_builder(builder)
    , m_shift(shift)
{
}

// An empty text is the empty number at once, without a nesting level.
void CaculateCompiler::run()
{
    if (m_scanner.isEmpty())
        m_builder.push(CaculateValue());
    else if (advance())
        logical();
}

// Or and And share one level and are taken from left to right: a or b and c means (a or b) and c.
// Each bracket comes through here, which is how brackets count as nesting.
bool CaculateCompiler::logical()
{
    const Level level(m_depth);
    return enterLevel() && binaryLevel(isLogical, &CaculateCompiler::comparison);
}

// Comparisons chain to the left as well: 3>2>1 compares the result of 3>2 with 1.
bool CaculateCompiler::comparison()
{
    return binaryLevel(isComparison, &CaculateCompiler::additive);
}

bool CaculateCompiler::additive()
{
    return binaryLevel(isAdditive, &CaculateCompiler::multiplicative);
}

bool CaculateCompiler::multiplicative()
{
    return binaryLevel(isMultiplicative, &CaculateCompiler::power);
}

// Left-associative: the operand, then each operator of the level with the
// operand after it.
bool CaculateCompiler::binaryLevel(bool (*accepts)(Op), bool (CaculateCompiler::*operand)())
{
    const int start = m_builder.position();
    if (!(this->*operand)())
        return false;
    while (accepts(m_scanner.op())) {
        if (!combine(operand))
            return false;
        // `start` stays at the first operand, so each fold covers the whole left side: 8-3-2
        // becomes 5 and then 3.
        m_builder.fold(start);
    }
    return true;
}

// Right-associative: 2^3^2 is 2^9. Each "^" nests one level deeper.
bool CaculateCompiler::power()
{
    const int start = m_builder.position();
    if (!unary())
        return false;
    if (m_scanner.op() != Op::Power)
        return true;
    const Level level(m_depth);
    // The depth is checked before recursing, so a long chain of powers ends in an error and not in
    // an exhausted stack. In 2^3^2 the inner call folds 3^2 to 9 before this one folds 2^9 to 512.
    if (!enterLevel() || !combine(&CaculateCompiler::power))
        return false;
    m_builder.fold(start);
    return true;
}

bool CaculateCompiler::combine(bool (CaculateCompiler::*operand)())
{
    // Read before advance, which replaces the token. The step is added after the right operand, so
    // that both values are on the stack when it runs.
    const Op op = m_scanner.op();
    if (!advance() || !(this->*operand)())
        return false;
    m_builder.add(Step::Binary, 0, char16_t(op));
    return true;
}

// Only one prefix operator, so --1 fails; -2^2 is (-2)^2.
bool CaculateCompiler::unary()
{
    if (m_scanner.kind() != CaculateScanner::Operator)
        return primary();
    const QChar op = m_scanner.token().front();
    if (op != u'+' && op != u'-' && op != u'!')
        return primary();
    const int start = m_builder.position();
    if (!advance() || !primary())
        return false;
    m_builder.add(Step::Unary, 0, op.unicode());
    m_builder.fold(start);
    return true;
}

bool CaculateCompiler::primary()
{
    switch (m_scanner.kind()) {
    case CaculateScanner::Operator:
        if (m_scanner.op() == Op::Open)
            return bracketed();
        // An operator stands where an operand must begin, as the second one in 1+*2.
        return fail(CCaculate::ErrSymbol);
    case CaculateScanner::Number:
        m_builder.push(numberConstant(m_scanner.token()));
        return advance();
    case CaculateScanner::Text:
        m_builder.push(CaculateValue::fromText(m_scanner.token(), CCaculate::kText));
        return advance();
    case CaculateScanner::Function:
        return functionCall() && advance();
    default:
        break;
    }
    // The end of the text is the empty number: 1+ gives 1.
    if (m_scanner.atEnd()) {
        m_builder.push(CaculateValue());
        return true;
    }
    if (m_scanner.token().startsWith(u'#'))
        return variable() && advance();
    // A bare word without "#" or brackets is a text constant, not a variable.
    m_builder.push(CaculateValue::fromText(m_scanner.token(), CCaculate::kText));
    return advance();
}

// Either closing bracket closes either opening one: (1+2] gives 3.
bool CaculateCompiler::bracketed()
{
    if (!advance() || !logical())
        return false;
    if (m_scanner.op() != Op::Close)
        return fail(CCaculate::ErrBracket);
    return advance();
}

bool CaculateCompiler::variable()
{
    const QString &name = m_scanner.token();
    if (!isName(QStringView(name).mid(1)))
        return fail(CCaculate::ErrIllegalName);
    std::vector<CaculateProgram::Variable> &variables = m_builder.program().variables;
    const auto known = std::find_if(variables.begin(), variables.end(),
                                    [&](const CaculateProgram::Variable &v) { return v.name == name; });
    // For a new name this is the old size, the place push_back fills next; it is computed first
    // because push_back may invalidate `known`. #a+#b+#a keeps two variables and refers to 0, 1,
    // 0.
    const int index = int(known - variables.begin());
    if (known == variables.end())
        variables.push_back({name});
    m_builder.add(Step::Variable, index, 0, depth());
    return true;
}

// A built-in function is compiled in place and always leaves one value
// (or fails); what it computes from constants alone is computed now.
bool CaculateCompiler::functionCall()
{
    const QString name = m_scanner.callName();
    if (!isName(name))
        return fail(CCaculate::ErrIllegalName);
    const QString args = m_scanner.callArguments();
    if (const CaculateFunctions::Compile compile = CaculateFunctions::find(name)) {
        const int start = m_builder.position();
        const int height = m_builder.height();
        CaculateCallCompiler compiler(m_builder, args, depth());
        compile(compiler);
        // Set by hand because the tally can be off after a rule: iif writes both branches though
        // one runs, and a rule that stopped at a failed check may have pushed nothing.
        m_builder.setHeight(height + 1);
        m_builder.fold(start);
        // True even when the rule wrote a failure. The rest of the formula is still compiled, so a
        // faulty call in a branch of iif that is not chosen does no harm.
        return true;
    }
    std::vector<CaculateCall> &calls = m_builder.program().calls;
    // The arguments are compiled here, into programs of their own. The offset adds this call's
    // depth to the nesting of the program around it, so the limit holds across programs. Calls
    // inside the arguments land in those programs' lists, not in this one.
    calls.emplace_back(name, args, m_builder.nesting() + depth());
    m_builder.add(Step::Call, int(calls.size()) - 1, 0, depth());
    return true;
}

bool CaculateCompiler::enterLevel()
{
    return m_builder.checkDepth(depth());
}

bool CaculateCompiler::advance()
{
    const int error = m_scanner.next();
    return error == 0 || fail(error);
}

// Writes the error as the outcome at this point of the program and returns false, so that callers
// can stop with a single return.
bool CaculateCompiler::fail(int error)
{
    m_builder.fail(error);
    return false;
}
