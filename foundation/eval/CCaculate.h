// The expression evaluator of the system's formulas: report fetch and audit
// formulas, form columns, data-relation checks, the calculator and report
// variables.
//
// A formula is an infix expression over numbers and texts with operators,
// brackets, built-in functions, variables ("#" and a name) and functions
// that the evaluator does not know itself. Every value is a text with a
// type (kNumber or kText). A formula is compiled once per text and thread
// (CaculateCache) and run with its numbers kept as doubles, each rounded
// at every step exactly as its text would read back (CaculateDecimal);
// a text is written only where it is needed, into buffers that are used
// again from row to row.
//
// Variables and unknown functions go to virtual operations that
// subclasses fill. A variable name is resolved once per evaluator
// (FindVariable gives a slot) and its value asked per evaluation
// (GetVariable), so a subclass can hand out new values per row without
// looking names up again. Parts of a formula evaluated on their own
// (variable formulas, function arguments that call the subclass's
// functions) run in this same object, one inside the other (see
// PartDepth).
//
// One object serves one evaluation at a time; Evaluate is not to be called
// from inside an evaluation (hooks use EvaluatePart). Nesting (brackets,
// powers, function arguments and variable formulas, counted per thread)
// is bounded by kMaxNesting, so a variable that refers to itself ends in
// ErrNesting instead of exhausting the stack. Each thread has its own
// compiled formulas: an object stays on the thread it was made on, and
// objects on different threads run side by side.
#pragma once

#include "CaculateValue.h"

#include <QString>

#include <memory>

class CaculateCall;
class CaculateProgram;

class CCaculate
{
public:
    static constexpr int kNumber = CaculateValue::kNumber;
    static constexpr int kText = CaculateValue::kText;
    static constexpr int kMaxNesting = 200;
    // FindVariable's answer for a name it does not know.
    static constexpr int kNoVariable = -1;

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

    CCaculate();
    virtual ~CCaculate() = default;
    CCaculate(const CCaculate &) = delete;
    CCaculate &operator=(const CCaculate &) = delete;

    // Evaluates the expression. On failure m_nError holds the reason and
    // the value and type are not meaningful.
    bool Evaluate(QString &value, int &type, const QString &expression);
    bool Evaluate(CaculateValue &value, const QString &expression);
    // Evaluates to a number (0 for an empty number text); a text result
    // fails with ErrType.
    bool EvaluateNumber(double &number, const QString &expression);

    // The code of the last failure and its message (empty for codes the
    // evaluator does not know); true when the code is negative. Subclasses
    // add their own codes and pass the others on.
    virtual bool GetError(int &code, QString &message);
    QString GetComment() const { return m_strComment; }

    // The slot of a variable (its whole name, "#" included), or
    // kNoVariable, which fails with ErrVariable where the variable stands.
    // Asked once per name of a compiled formula and evaluator; the slot is
    // kept until VariablesKey changes.
    virtual int FindVariable(const QString &name);
    // The value of the variable in a slot FindVariable gave; false with
    // m_nError set on failure. It gives a value and changes nothing else:
    // a variable whose value is a formula evaluates it as a part
    // (EvaluatePart).
    virtual bool GetVariable(int slot, CaculateValue &value);
    // Called with a function name the evaluator does not know and the raw
    // text between its brackets.
    virtual bool CallFunction(const QString &name, const QString &args, QString &value, int &type);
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
    bool CheckArgRange(int count, int minimum, int maximum);

    // Evaluates a part of a formula on its own: without preprocessing
    // (unless asked, as variable formulas are), at one nesting level
    // deeper. A failure leaves its error (and the comment of a failed
    // preprocessed part) in this evaluator; success changes nothing but
    // the value.
    bool EvaluatePart(const QString &text, QString &value, int &type);
    bool EvaluatePart(const QString &text, CaculateValue &value, bool preprocess = false);
    // An argument that does not exist evaluates as the empty number.
    bool EvaluateArg(const QString &args, int index, QString &value, int &type);
    // EvaluateArg for an argument that must be a number (ErrType else).
    bool EvaluateNumberArg(const QString &args, int index, double &number);

    // Preprocessing of formulas that carry comments and a pass prefix.
    // Removes "//" and the rest of the text unless it lies in a quoted
    // text; false (ErrQuote) for an unclosed quote.
    bool StripLineComments(QString &text);
    // Pass 0 removes "/*" to "*/", pass 1 "{" to "}"; each keeps the last
    // comment it removed in m_strComment. False (ErrQuote) for an unclosed
    // quote.
    bool StripBlockComments(QString &text, int pass);
    // Left-trims the text and takes a prefix of one or two digits and ":"
    // off it; 0 when there is none.
    static int TakeNumberPrefix(QString &text);

    // The text of a computed number: at most 6 decimals, no separators,
    // empty when it rounds to zero.
    static QString NumberText(double value);
    // The message of one of the evaluator's own codes; empty for others.
    static QString ErrorMessage(int code);

    int m_nError = 0;
    QString m_strComment;
    bool m_bPreprocess = false;
    bool m_bMatchPrefix = false;
    int m_nWantedPrefix = 0;
    int m_nFoundPrefix = 0;

protected:
    // The key under which programs keep the slots FindVariable gave this
    // evaluator: unique to the object until ForgetVariables. A subclass
    // whose names can change without its knowing checks them here.
    virtual quint64 VariablesKey();
    // Makes every slot found so far be asked for again; for a subclass
    // whose set of names changed.
    void ForgetVariables();

    // The number of parts running (0 in the formula itself). LeavePart is
    // called as a part at `depth` ends, success or not: a subclass whose
    // state a part may change saves that state when a part first changes
    // it and restores it here, so a change stays inside its part.
    int PartDepth() const { return m_nPartDepth; }
    virtual void LeavePart(int depth);

private:
    friend class CaculateMachine;

    // Starts an evaluation: the program to run, or null when the outcome
    // is known without running one (`ok`).
    const CaculateProgram *start(const QString &expression, bool &ok);
    // The program of the formula, kept for the next evaluation of it.
    const CaculateProgram *compiled(const QString &expression);
    bool callFunction(const CaculateCall &call, CaculateValue &value);
    bool evaluateArg(const QString &args, int index, CaculateValue &value);
    bool runPart(const CaculateProgram &program, CaculateValue &value);
    // The number of a numeric result; ErrType for a text.
    bool TakeNumber(const CaculateValue &value, double &number);

    quint64 m_nVariablesKey;
    QString m_strLastExpression;
    bool m_bLastPreprocess = false;
    std::shared_ptr<const CaculateProgram> m_pLastProgram;
    int m_nPartDepth = 0;
    // The call CallFunction is answering, whose arguments are compiled.
    const CaculateCall *m_pCall = nullptr;
};
