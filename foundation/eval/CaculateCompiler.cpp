#include "CaculateCompiler.h"

#include "CCaculate.h"
#include "CaculateDecimal.h"
#include "CaculateFunctions.h"
#include "CaculatePreprocessor.h"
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
    if (std::isfinite(number) && CaculateDecimal::numberValue(number) == number
        && CaculateDecimal::numberText(number) == token)
        return CaculateValue::computed(number);
    return CaculateValue::fromText(token, CCaculate::kNumber, number);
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

} // namespace

std::unique_ptr<CaculateProgram> CaculateCompiler::compile(const QString &text, bool preprocess)
{
    if (!preprocess)
        return compilePart(text, 0);
    QString stripped = text;
    auto program = std::make_unique<CaculateProgram>();
    program->preprocessError = CaculatePreprocessor::run(stripped, program->comment, program->prefix);
    if (program->preprocessError == 0)
        CaculateCompiler(stripped, 0, *program).run();
    return program;
}

std::unique_ptr<CaculateProgram> CaculateCompiler::compilePart(const QString &text, int offset)
{
    auto program = std::make_unique<CaculateProgram>();
    CaculateCompiler(text, offset, *program).run();
    return program;
}

CaculateCompiler::CaculateCompiler(const QString &text, int offset, CaculateProgram &program)
    : m_scanner(text)
    , m_program(program)
    , m_offset(offset)
{
}

// An empty text is the empty number at once, without a nesting level.
void CaculateCompiler::run()
{
    if (m_scanner.isEmpty())
        push(CaculateValue());
    else if (advance())
        logical();
    const std::vector<CaculateProgram::Instruction> &code = m_program.code;
    m_program.isConstant = !code.empty() && code.back().step == Step::Push
                           && (code.size() == 1 || (code.size() == 2 && code.front().step == Step::Depth));
    m_program.weight += m_scanner.size();
    for (const CaculateCall &call : m_program.calls)
        m_program.weight += call.weight();
}

bool CaculateCompiler::logical()
{
    const Level level(m_depth);
    return enterLevel() && binaryLevel(isLogical, &CaculateCompiler::comparison);
}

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
    if (!(this->*operand)())
        return false;
    while (accepts(m_scanner.op()))
        if (!combine(operand))
            return false;
    return true;
}

// Right-associative: 2^3^2 is 2^9. Each "^" nests one level deeper.
bool CaculateCompiler::power()
{
    if (!unary())
        return false;
    if (m_scanner.op() != Op::Power)
        return true;
    const Level level(m_depth);
    return enterLevel() && combine(&CaculateCompiler::power);
}

bool CaculateCompiler::combine(bool (CaculateCompiler::*operand)())
{
    const Op op = m_scanner.op();
    if (!advance() || !(this->*operand)())
        return false;
    add(Step::Binary, 0, char16_t(op));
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
    if (!advance() || !primary())
        return false;
    add(Step::Unary, 0, op.unicode());
    return true;
}

bool CaculateCompiler::primary()
{
    switch (m_scanner.kind()) {
    case CaculateScanner::Operator:
        if (m_scanner.op() == Op::Open)
            return bracketed();
        return fail(CCaculate::ErrSymbol);
    case CaculateScanner::Number:
        push(numberConstant(m_scanner.token()));
        return advance();
    case CaculateScanner::Text:
        push(CaculateValue::fromText(m_scanner.token(), CCaculate::kText));
        return advance();
    case CaculateScanner::Function:
        return functionCall() && advance();
    default:
        break;
    }
    // The end of the text is the empty number: 1+ gives 1.
    if (m_scanner.atEnd()) {
        push(CaculateValue());
        return true;
    }
    if (m_scanner.token().startsWith(u'#'))
        return variable() && advance();
    push(CaculateValue::fromText(m_scanner.token(), CCaculate::kText));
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
    const auto known = std::find_if(m_program.variables.begin(), m_program.variables.end(),
                                    [&](const CaculateProgram::Variable &v) { return v.name == name; });
    const int index = int(known - m_program.variables.begin());
    if (known == m_program.variables.end())
        m_program.variables.push_back({name});
    add(Step::Variable, index);
    return true;
}

bool CaculateCompiler::functionCall()
{
    const QString &call = m_scanner.token();
    qsizetype open = 0;
    while (call[open] != u'(' && call[open] != u'[')
        ++open;
    const QString name = call.left(open);
    if (!isName(name))
        return fail(CCaculate::ErrIllegalName);
    const QString args = call.mid(open + 1, call.size() - open - 2);
    m_program.calls.emplace_back(name, args, CaculateFunctions::find(name), m_offset + m_depth);
    add(Step::Call, int(m_program.calls.size()) - 1);
    return true;
}

bool CaculateCompiler::enterLevel()
{
    if (m_offset + m_depth > CCaculate::kMaxNesting)
        return fail(CCaculate::ErrNesting);
    if (m_depth > m_checkedDepth) {
        m_checkedDepth = m_depth;
        add(Step::Depth, m_depth);
    }
    return true;
}

bool CaculateCompiler::advance()
{
    const int error = m_scanner.next();
    return error == 0 || fail(error);
}

bool CaculateCompiler::fail(int error)
{
    add(Step::Fail, error);
    return false;
}

void CaculateCompiler::add(CaculateProgram::Step step, int operand, char16_t op)
{
    m_program.code.push_back({step, op, m_depth, operand});
}

void CaculateCompiler::push(const CaculateValue &constant)
{
    m_program.constants.push_back(constant);
    add(Step::Push, int(m_program.constants.size()) - 1);
}
