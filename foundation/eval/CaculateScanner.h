// Splits a formula into the tokens of the expression evaluator, one at a
// time: operators and brackets, names and variables, function calls with
// their whole argument text, numbers and quoted texts.
//
// The scanner keeps the bracket depth of the operator tokens it has read,
// so that a closing bracket without its opening one is caught where it
// stands. One scanner serves one compilation.
#pragma once

#include <QString>

class CaculateScanner
{
public:
    enum Kind { None = 0, Operator = 1, Name = 2, Function = 3, Number = 4, Text = 5 };
    // Open and Close stand for both kinds of bracket; the comparisons run
    // from Less to NotEqual.
    enum Op {
        NoOp, Plus, Minus, Times, Divide, Power, Open, Close, Not,
        Less, Greater, LessEqual, GreaterEqual, Equal, NotEqual, And, Or,
    };

    explicit CaculateScanner(const QString &text);

    // Reads the next token: 0, or the evaluator's negative error code.
    // At the end of the text the token is an empty name.
    int next();

    const QString &token() const { return m_token; }
    int kind() const { return m_kind; }
    // The operator of an operator token; NoOp for other tokens.
    Op op() const { return m_op; }
    bool atEnd() const { return m_kind == Name && m_token.isEmpty(); }
    // Of a function call token: the name before its bracket, and the text
    // between its brackets.
    QString callName() const { return m_token.left(m_nameLength); }
    QString callArguments() const { return m_token.mid(m_nameLength + 1, m_token.size() - m_nameLength - 2); }
    // Whether the whole text is empty.
    bool isEmpty() const { return m_text.isEmpty(); }
    qsizetype size() const { return m_text.size(); }

private:
    int readOperator();
    // Makes the next `length` characters the token of operator `op`.
    int take(Op op, int length);
    int readText();
    int readNumber();
    int readName();
    int readFunctionCall(qsizetype start);

    QString m_text;
    qsizetype m_pos = 0;
    QString m_token;
    int m_kind = None;
    // The name's length in a function call token.
    qsizetype m_nameLength = 0;
    Op m_op = NoOp;
    int m_depth = 0;
};
