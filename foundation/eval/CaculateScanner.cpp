/*
 * Reads one token per call of next, which skips blanks and picks a reader by the first character.
 * Each reader sets the kind and the token and moves m_pos past what it took, so the next call goes
 * on from there. A function call is taken whole, so its inner brackets never reach the depth count
 * that readOperator keeps. The token is meaningful only when next returned 0.
 */
#include "CaculateScanner.h"

#include "CCaculate.h"
#include "util/AsciiChar.h"
#include "util/NumberText.h"

namespace {

const QLatin1StringView kOperatorStarts("+-/*()[]^&|!=<>");
const QLatin1StringView kNumberEnds(" \t+-*/()[]^!<&|>=");
// Opening brackets are absent because in readName they turn the name into a function call.
const QLatin1StringView kNameEnds(" \t+-*/)]^!=<&|>\"");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isOpening(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char('[');
}

bool isClosing(QChar c)
{
    return c == QLatin1Char(')') || c == QLatin1Char(']');
}

} // namespace

CaculateScanner::CaculateScanner(const QString &text)
    : m_text(text)
{
}

int CaculateScanner::next()
{
    while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
        ++m_pos;
    m_token.clear();
    m_op = NoOp;
    if (m_pos >= m_text.size()) {
        m_kind = Name;
        return 0;
    }
    const QChar c = m_text[m_pos];
    if (kOperatorStarts.contains(c))
        return readOperator();
    if (c == QLatin1Char('"'))
        return readText();
    if (IsAsciiDigit(c) || c == QLatin1Char('.'))
        return readNumber();
    // The characters that end a name have all been handled above, so a name has at least one
    // character and is not mistaken for the end of the text.
    return readName();
}

int CaculateScanner::readOperator()
{
    m_kind = Operator;
    const QChar c = m_text[m_pos];
    // At the end of the text this is a null character, so a last < is Less and a last & is an
    // error.
    const QChar next = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : QChar();
    switch (c.unicode()) {
    case '+': return take(Plus, 1);
    case '-': return take(Minus, 1);
    case '*': return take(Times, 1);
    case '/': return take(Divide, 1);
    case '^': return take(Power, 1);
    case '=': return take(Equal, 1);
    case '(':
    case '[':
        ++m_depth;
        return take(Open, 1);
    case ')':
    case ']':
        // Both kinds of bracket share one count; a closing one at depth 0 takes it to -1 and
        // fails.
        return --m_depth < 0 ? int(CCaculate::ErrBracket) : take(Close, 1);
    case '!': return next == QLatin1Char('=') ? take(NotEqual, 2) : take(Not, 1);
    case '<': return next == QLatin1Char('=') ? take(LessEqual, 2) : take(Less, 1);
    case '>': return next == QLatin1Char('=') ? take(GreaterEqual, 2) : take(Greater, 1);
    case '&': return next == QLatin1Char('&') ? take(And, 2) : int(CCaculate::ErrOperator);
    default: return next == QLatin1Char('|') ? take(Or, 2) : int(CCaculate::ErrOperator);
    }
}

int CaculateScanner::take(Op op, int length)
{
    m_op = op;
    m_token = m_text.mid(m_pos, length);
    m_pos += length;
    return 0;
}

int CaculateScanner::readText()
{
    const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
    if (close < 0)
        return CCaculate::ErrQuote;
    // An empty pair of quotes gives an empty token of kind Text, which atEnd does not take for the
    // end.
    m_kind = Text;
    m_token = m_text.mid(m_pos + 1, close - m_pos - 1);
    m_pos = close + 1;
    return 0;
}

int CaculateScanner::readNumber()
{
    const qsizetype start = m_pos;
    // A sign ends the number too: 1e-5 is read as 1e, Minus and 5.
    while (m_pos < m_text.size() && !kNumberEnds.contains(m_text[m_pos]))
        ++m_pos;
    m_token = m_text.mid(start, m_pos - start);
    // A digit run that is no plain number (12abc) is a text value.
    m_kind = IsNumericText(m_token, -1, -1) ? Number : Text;
    return 0;
}

int CaculateScanner::readName()
{
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && !kNameEnds.contains(m_text[m_pos])) {
        if (isOpening(m_text[m_pos]))
            return readFunctionCall(start);
        ++m_pos;
    }
    m_kind = Name;
    m_token = m_text.mid(start, m_pos - start);
    return 0;
}

// The call runs from the name to the bracket that closes the one after it;
// brackets inside quoted texts do not count.
int CaculateScanner::readFunctionCall(qsizetype start)
{
    const qsizetype nameLength = m_pos - start;
    // m_pos stands on the opening bracket, so the first pass makes this 1. For max(1,(2)) it goes
    // 1, 2, 1, 0 and the loop stops on the last bracket, which the step after the loop takes into
    // the token.
    int open = 0;
    bool quoted = false;
    for (; m_pos < m_text.size(); ++m_pos) {
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && isOpening(c))
            ++open;
        else if (!quoted && isClosing(c) && --open == 0)
            break;
    }
    if (m_pos >= m_text.size())
        return CCaculate::ErrNoClosingBracket;
    ++m_pos;
    m_kind = Function;
    m_nameLength = nameLength;
    m_token = m_text.mid(start, m_pos - start);
    return 0;
}
