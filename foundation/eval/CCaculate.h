// The expression evaluator of the system's formulas: report fetch and audit
// formulas, form columns, data-relation checks, the calculator and report
// variables.
//
// A formula is an infix expression over numbers and texts with operators,
// brackets, built-in functions, variables ("#" and a name) and functions
// that the evaluator does not know itself. Every value is a text with a
// type (kNumber or kText). Variables and unknown functions go to virtual
// operations that subclasses fill; every part of a formula that is
// evaluated on its own (function arguments, variable formulas) runs in a
// fresh evaluator of the same run-time class (NewEvaluator).
//
// One object serves one evaluation at a time; nested parts use their own
// objects. Nesting (brackets, powers, function arguments and variable
// formulas, counted per thread) is bounded by kMaxNesting, so a variable
// that refers to itself ends in ErrNesting instead of exhausting the stack.
// User-interface thread only.
#pragma once

#include <QString>

#include <memory>

class CCaculate
{
public:
    static constexpr int kNumber = 4;
    static constexpr int kText = 5;
    static constexpr int kMaxNesting = 200;

    enum ErrorCode {
        ErrBracket = -1,
        ErrDivideByZero = -2,
        ErrNumber = -3,
        ErrIllegalName = -4,
        ErrNoClosingBracket = -5,
        ErrVariable = -6,
        ErrFunction = -7,
        ErrSymbol = -8,
        ErrOperator = -9,
        ErrPower = -10,
        ErrTooFewArgs = -11,
        ErrTooManyArgs = -12,
        ErrQuote = -13,
        ErrType = -14,
        ErrDomain = -15,
        ErrNesting = -16,
    };

    CCaculate() = default;
    virtual ~CCaculate() = default;
    CCaculate(const CCaculate &) = delete;
    CCaculate &operator=(const CCaculate &) = delete;

    // A new evaluator of this object's run-time class, with default members.
    // Every subclass returns an object of its own class.
    virtual std::unique_ptr<CCaculate> CreateNew() const;

    // Evaluates the expression. On failure m_nError holds the reason and
    // the value and type are not meaningful.
    bool Evaluate(QString &value, int &type, const QString &expression);
    // Evaluates to a number (0 for an empty number text); a text result
    // fails with ErrType.
    bool EvaluateNumber(double &number, const QString &expression);

    // The code of the last failure and its message (empty for codes the
    // evaluator does not know); true when the code is negative. Subclasses
    // add their own codes and pass the others on.
    virtual bool GetError(int &code, QString &message);
    QString GetComment() const { return m_strComment; }

    // Called with the whole name, "#" included.
    virtual bool GetVariable(const QString &name, QString &value, int &type);
    // Called with a function name the evaluator does not know and the raw
    // text between its brackets.
    virtual bool CallFunction(const QString &name, const QString &args, QString &value, int &type);
    // Passes this evaluator's context on to a fresh one.
    virtual void CopySettingsTo(CCaculate *other);
    // Takes over a failed fresh evaluator's error (and its comment, when it
    // has one).
    virtual void CopyErrorFrom(CCaculate *other);
    // Called once before a series of evaluations.
    virtual bool Prepare();

    // Arguments are the raw text between a function's brackets, split at
    // commas outside quotes and brackets. Positions count GBK bytes.
    static int CountArgs(const QString &args);
    // The untrimmed argument `index` (from 0) with its byte range; an
    // argument that does not exist gives an empty text and start -1.
    static QString GetArg(const QString &args, int index, int &start, int &end);
    static QString GetArg(const QString &args, int index);
    // ErrTooFewArgs or ErrTooManyArgs when the count is not as wanted.
    bool CheckArgCount(const QString &args, int n);
    bool CheckArgRange(const QString &args, int minimum, int maximum);

    // A fresh evaluator of this run-time class set up by CopySettingsTo.
    std::unique_ptr<CCaculate> NewEvaluator();
    // Evaluates a part of a formula in a fresh evaluator; a failure there
    // is taken over with CopyErrorFrom.
    bool EvaluatePart(const QString &text, QString &value, int &type);
    bool EvaluateArg(const QString &args, int index, QString &value, int &type);
    // EvaluateArg for an argument that must be a number (ErrType else).
    bool EvaluateNumberArg(const QString &args, int index, double &number);

    // Preprocessing of formulas that carry comments and a pass prefix.
    // Removes "//" and the rest of the text unless it lies in a quoted
    // text; false (ErrQuote) for an unclosed quote.
    bool StripLineComments(QString &text);
    // Pass 0 removes "/*" to "*/", pass 1 "{" to "}" and keeps the last
    // such comment in m_strComment. False (ErrQuote) for an unclosed quote.
    bool StripBlockComments(QString &text, int pass);
    // Left-trims the text and takes a prefix of one or two digits and ":"
    // off it; 0 when there is none.
    static int TakeNumberPrefix(QString &text);

    // The text of a computed number: at most 6 decimals, no separators,
    // empty when it rounds to zero.
    static QString NumberText(double value);
    // A value's text read as a number ("%lf"; 0 when it is none).
    static double ReadNumber(const QString &text);
    // The message of one of the evaluator's own codes; empty for others.
    static QString ErrorMessage(int code);

    int m_nError = 0;
    QString m_strComment;
    bool m_bPreprocess = false;
    bool m_bMatchPrefix = false;
    int m_nWantedPrefix = 0;
    int m_nFoundPrefix = 0;

private:
    bool preprocess(QString &text);
    // The number of a numeric result; ErrType for a text.
    bool TakeNumber(const QString &value, int type, double &number);
};
