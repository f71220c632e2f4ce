/*
 * Computes a formula by recursive descent while reading it. Each precedence level gets its left
 * value from the next tighter level, then lets combine fold in right operands for as long as its
 * own operators follow. A level starts with the scanner on the first token of its operand and, on
 * success, leaves it on the first token after it. A failure puts its code in the evaluator and
 * travels up as false, so callers just stop. Both sides of "||" and "&&" are computed, whatever
 * the left one gives.
 */
#include "CaculateParser.h"

#include "CCaculate.h"
#include "CaculateFunctions.h"
#include "CaculateOperators.h"

#include <algorithm>

namespace {

using Op = CaculateScanner::Op;

// Nesting of the evaluations running on this thread, all evaluators
// together: a variable whose formula refers back to itself recurses through
// fresh evaluators, which no single object can see.
thread_local int t_nesting = 0;

// Counts one level for as long as the object lives, so early returns give the level back too. A
// copy would lower the count without having raised it, hence the deleted copying.
class NestingGuard
{
public:
    NestingGuard() { ++t_nesting; }
    ~NestingGuard() { --t_nesting; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    bool tooDeep() const { return t_nesting > CCaculate::kMaxNesting; }
};

// Relies on the comparison operators standing together in Op, from Less to NotEqual; another
// operator placed between them would be parsed as a comparison.
bool isComparison(Op op)
{
    return op >= Op::Less && op <= Op::NotEqual;
}

// The bound of 0x80 is needed because isLetterOrNumber accepts letters and digits of other scripts
// too.
bool isNameChar(QChar c)
{
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
}

// True for an empty text as well: it checks the characters, not that there are some.
bool isName(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isNameChar);
}

} // namespace

CaculateParser::CaculateParser(CCaculate &owner, const QString &text)
    : m_owner(owner)
    , m_scanner(text)
{
}

bool CaculateParser::run(QString &value, int &type)
{
    // The first advance loads the first token, which the levels below expect to find.
    return advance() && logical(value, type);
}

bool CaculateParser::logical(QString &value, int &type)
{
    // Whole formulas and bracketed parts both enter here, so this guard counts both until they
    // return.
    const NestingGuard guard;
    if (guard.tooDeep())
        return fail(CCaculate::ErrNesting);
    if (!comparison(value, type))
        return false;
    // "||" and "&&" share one level and group from the left: 1||0&&0 is (1||0)&&0, which is false.
    while (m_scanner.op() == Op::Or || m_scanner.op() == Op::And)
        if (!combine(&CaculateParser::comparison, value, type))
            return false;
    return true;
}

bool CaculateParser::comparison(QString &value, int &type)
{
    if (!additive(value, type))
        return false;
    // Comparisons chain from the left: 3>2>1 compares the answer of 3>2 with 1.
    while (isComparison(m_scanner.op()))
        if (!combine(&CaculateParser::additive, value, type))
            return false;
    return true;
}

bool CaculateParser::additive(QString &value, int &type)
{
    if (!multiplicative(value, type))
        return false;
    // Looping instead of recursing groups from the left: 10-4-3 is 6-3, which gives 3.
    while (m_scanner.op() == Op::Plus || m_scanner.op() == Op::Minus)
        if (!combine(&CaculateParser::multiplicative, value, type))
            return false;
    return true;
}

bool CaculateParser::multiplicative(QString &value, int &type)
{
    if (!power(value, type))
        return false;
    while (m_scanner.op() == Op::Times || m_scanner.op() == Op::Divide)
        if (!combine(&CaculateParser::power, value, type))
            return false;
    return true;
}

// Right-associative: 2^3^2 is 2^9. Each "^" nests one level deeper.
bool CaculateParser::power(QString &value, int &type)
{
    if (!unary(value, type))
        return false;
    if (m_scanner.op() != Op::Power)
        return true;
    // A chain of "^" recurses without passing through logical, so it needs a guard of its own to
    // bound the stack.
    const NestingGuard guard;
    if (guard.tooDeep())
        return fail(CCaculate::ErrNesting);
    return combine(&CaculateParser::power, value, type);
}

bool CaculateParser::combine(bool (CaculateParser::*operand)(QString &, int &), QString &value, int &type)
{
    // Read before advance, which replaces the current token.
    const Op op = m_scanner.op();
    // A missing right operand is the empty number: 1+ gives 1.
    QString right;
    int rightType = CCaculate::kNumber;
    if (!advance() || !(this->*operand)(right, rightType))
        return false;
    const int error = CaculateOperators::applyBinary(op, value, type, right, rightType);
    return error == 0 || fail(error);
}

// Only one prefix operator, so --1 fails; -2^2 is (-2)^2.
bool CaculateParser::unary(QString &value, int &type)
{
    if (m_scanner.kind() != CaculateScanner::Operator)
        return primary(value, type);
    const QChar op = m_scanner.token().front();
    if (op != QLatin1Char('+') && op != QLatin1Char('-') && op != QLatin1Char('!'))
        return primary(value, type);
    // Calls primary and not unary, so a second prefix operator meets the ErrSymbol case there.
    if (!advance() || !primary(value, type))
        return false;
    const int error = CaculateOperators::applyUnary(op, value, type);
    return error == 0 || fail(error);
}

bool CaculateParser::primary(QString &value, int &type)
{
    switch (m_scanner.kind()) {
    case CaculateScanner::Operator:
        if (m_scanner.op() == Op::Open)
            return bracketed(value, type);
        return fail(CCaculate::ErrSymbol);
    case CaculateScanner::Number:
    case CaculateScanner::Text:
        value = m_scanner.token();
        // The token's kind becomes the value's type, so the scanner's Number and Text must agree
        // with kNumber and kText.
        type = m_scanner.kind();
        return advance();
    case CaculateScanner::Function:
        // The scanner moves on only after the call, since functionCall reads the current token by
        // reference.
        return functionCall(value, type) && advance();
    default:
        break;
    }
    // The end of the text leaves the value as it was.
    if (m_scanner.atEnd())
        return true;
    if (m_scanner.token().startsWith(QLatin1Char('#')))
        return variable(value, type) && advance();
    // A bare name that is neither a variable nor a call stands for its own text.
    value = m_scanner.token();
    type = CCaculate::kText;
    return advance();
}

// Either closing bracket closes either opening one: (1+2] gives 3.
bool CaculateParser::bracketed(QString &value, int &type)
{
    if (!advance() || !logical(value, type))
        return false;
    // Reaching the end of the formula without a closing bracket, as in (1+2, also fails here.
    if (m_scanner.op() != Op::Close)
        return fail(CCaculate::ErrBracket);
    return advance();
}

bool CaculateParser::variable(QString &value, int &type)
{
    // The check skips the leading "#", but GetVariable receives the name with it.
    if (!isName(QStringView(m_scanner.token()).mid(1)))
        return fail(CCaculate::ErrIllegalName);
    return m_owner.GetVariable(m_scanner.token(), value, type);
}

bool CaculateParser::functionCall(QString &value, int &type)
{
    // The token holds the whole call, and the loop relies on its having an opening bracket. For
    // abs(-3), open is 3 and the length is 7 - 3 - 2 = 2, so args is "-3", without the closing
    // bracket.
    const QString &call = m_scanner.token();
    qsizetype open = 0;
    while (call[open] != QLatin1Char('(') && call[open] != QLatin1Char('['))
        ++open;
    const QString name = call.left(open);
    if (!isName(name))
        return fail(CCaculate::ErrIllegalName);
    const QString args = call.mid(open + 1, call.size() - open - 2);
    // Built-in functions are looked up first, so the evaluator's CallFunction is not asked for a
    // name they have.
    if (const CaculateFunctions::Function builtIn = CaculateFunctions::find(name))
        return builtIn(m_owner, args, value, type);
    return m_owner.CallFunction(name, args, value, type);
}

bool CaculateParser::advance()
{
    const int error = m_scanner.next();
    return error == 0 || fail(error);
}

bool CaculateParser::fail(int error)
{
    m_owner.m_nError = error;
    return false;
}
