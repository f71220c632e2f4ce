/*
 * Evaluates formula texts: start() gets the compiled program of a text from CaculateCache, and
 * CaculateMachine runs it against this object. The lookups of variables and functions given here
 * find nothing and set an error. While a function call is answered, m_pCall points to it, so that
 * its arguments can be run from their compiled programs through runPart(), one level deeper. The
 * error, comment and number prefix are members that the next Evaluate() resets, so they have to be
 * read before it.
 */
#include "CCaculate.h"

#include "CaculateCache.h"
#include "CaculateCall.h"
#include "CaculateDecimal.h"
#include "CaculateMachine.h"
#include "CaculatePreprocessor.h"
#include "GbkText.h"
#include "LeadingNumber.h"

#include <atomic>

namespace {

// The counter is atomic, so objects made on different threads get different keys. The first key is
// 1; 0 is not handed out.
quint64 newVariablesKey()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

// A failure gives the empty number; apart, so that a success does not
// set up its value.
[[gnu::cold, gnu::noinline]] void writeEmptyNumber(QString &value, int &type)
{
    CaculateValue().writeText(value);
    type = CaculateValue::kNumber;
}

} // namespace

CCaculate::CCaculate()
    : m_nVariablesKey(newVariablesKey())
{
}

// True with the empty number also means that there was nothing to run: the expression was empty,
// or its prefix was not the wanted one. A preprocessing error or a failed run gives false, and the
// empty number too.
bool CCaculate::Evaluate(QString &value, int &type, const QString &expression)
{
    bool ok = true;
    const CaculateProgram *program = start(expression, ok);
    if (program && CaculateMachine::run(*this, *program, value, type))
        return true;
    writeEmptyNumber(value, type);
    // A program that is set here has failed in its run; without one, start() has told through `ok`
    // whether that is an error.
    return !program && ok;
}

bool CCaculate::Evaluate(CaculateValue &value, const QString &expression)
{
    // Set first, so that a formula without a program leaves the empty number. After a failed run
    // the value is whatever the machine left, unlike in the overload above.
    value = CaculateValue();
    bool ok = true;
    const CaculateProgram *program = start(expression, ok);
    return program ? CaculateMachine::run(*this, *program, value) : ok;
}

// Resets the results of the last evaluation and finds the program to run. Null has two meanings
// that `ok` tells apart: nothing to run (true) or a preprocessing error (false, with m_nError
// set).
inline const CaculateProgram *CCaculate::start(const QString &expression, bool &ok)
{
    m_strComment.clear();
    m_nFoundPrefix = 0;
    m_nError = 0;
    ok = true;
    if (expression.isEmpty())
        return nullptr;
    const CaculateProgram *program = compiled(expression);
    // Without preprocessing the comment stays empty and the prefix 0, and the wanted prefix is not
    // compared.
    if (!m_bPreprocess)
        return program;
    m_strComment = program->comment;
    if (program->preprocessError != 0) {
        m_nError = program->preprocessError;
        ok = false;
        return nullptr;
    }
    m_nFoundPrefix = program->prefix;
    // A prefix that does not match is no error: with 2 wanted and 3 found, this returns null with
    // `ok` true, Evaluate() returns true, and m_nFoundPrefix keeps the 3.
    return m_bMatchPrefix && m_nFoundPrefix != m_nWantedPrefix ? nullptr : program;
}

// A caller that evaluates one formula row after row passes the same text:
// the text we hold shares its data, which therefore cannot have changed.
// Texts on data they do not own (literals, raw data: no capacity) are
// looked up every time.
inline const CaculateProgram *CCaculate::compiled(const QString &expression)
{
    const bool same = expression.constData() == m_strLastExpression.constData()
                      && expression.size() == m_strLastExpression.size() && expression.capacity() != 0
                      && m_bLastPreprocess == m_bPreprocess;
    if (!same) {
        m_pLastProgram = CaculateCache::find(expression, m_bPreprocess);
        // Holding the text also keeps its data allocated, so no other text can turn up at the same
        // address and be mistaken for it.
        m_strLastExpression = expression;
        m_bLastPreprocess = m_bPreprocess;
    }
    // Borrowed from m_pLastProgram, so it can be relied on only until another text is looked up
    // here. Parts go to the cache directly and leave m_pLastProgram alone, so the outer program
    // stays held while they run.
    return m_pLastProgram.get();
}

// Writes `number` only on success; a value of another type becomes ErrType even though its
// evaluation went well.
inline bool CCaculate::TakeNumber(const CaculateValue &value, double &number)
{
    if (!value.isNumber()) {
        m_nError = ErrType;
        return false;
    }
    number = value.number();
    return true;
}

bool CCaculate::EvaluateNumber(double &number, const QString &expression)
{
    // TakeNumber() is not reached or does not write on failure, so the caller then gets 0.
    number = 0.0;
    CaculateValue value;
    return Evaluate(value, expression) && TakeNumber(value, number);
}

QString CCaculate::ErrorMessage(int code)
{
    switch (code) {
    case ErrBracket: return QStringLiteral("括号出错！");
    case ErrDivideByZero: return QStringLiteral("除数为零！");
    case ErrNumber: return QStringLiteral("数字出错！");
    case ErrIllegalName: return QStringLiteral("函数名或变量名中有非法字符！");
    case ErrNoClosingBracket: return QStringLiteral("函数无右括号！");
    case ErrVariable: return QStringLiteral("变量名出错！");
    case ErrFunction: return QStringLiteral("函数名出错！");
    case ErrSymbol: return QStringLiteral("符号出错！");
    case ErrOperator: return QStringLiteral("运算符号出错！");
    case ErrPower: return QStringLiteral("幂运算出错！");
    case ErrTooFewArgs: return QStringLiteral("函数参数数目过少！");
    case ErrTooManyArgs: return QStringLiteral("函数参数数目过多！");
    case ErrQuote: return QStringLiteral("引号不配对！");
    case ErrType: return QStringLiteral("数据类型不匹配！");
    case ErrDomain: return QStringLiteral("数学函数的定义域出错！");
    case ErrNesting: return QStringLiteral("公式嵌套层数过多！");
    default: return {};
    }
}

// A negative code alone counts as an error; 0, set at the start of an evaluation, gives false and
// an empty message.
bool CCaculate::GetError(int &code, QString &message)
{
    code = m_nError;
    message = ErrorMessage(code);
    return code < 0;
}

int CCaculate::FindVariable(const QString &)
{
    return kNoVariable;
}

bool CCaculate::GetVariable(int, CaculateValue &)
{
    m_nError = ErrVariable;
    return false;
}

bool CCaculate::CallFunction(const QString &, const QString &, QString &, int &)
{
    m_nError = ErrFunction;
    return false;
}

bool CCaculate::Prepare()
{
    return true;
}

quint64 CCaculate::VariablesKey()
{
    return m_nVariablesKey;
}

void CCaculate::ForgetVariables()
{
    // A key that no object has had before, so nothing kept under the old one can match any more.
    m_nVariablesKey = newVariablesKey();
}

void CCaculate::LeavePart(int)
{
}

bool CCaculate::callFunction(const CaculateCall &call, CaculateValue &value)
{
    // Calls nest: in f(g(1)), m_pCall is g's call while g is answered and must be f's again
    // afterwards, or f's remaining arguments would not be recognised by evaluateArg().
    const CaculateCall *outer = std::exchange(m_pCall, &call);
    QString text;
    int type = kNumber;
    const bool ok = CallFunction(call.name(), call.args(), text, type);
    m_pCall = outer;
    value = CaculateValue::fromText(text, type);
    return ok;
}

int CCaculate::CountArgs(const QString &args)
{
    // Blank text has no comma either and would otherwise count as one argument. "1,2,3" has two
    // commas and gives 3.
    if (CaculateCall::isBlank(args))
        return 0;
    return int(CaculateCall::commas(args).size()) + 1;
}

// The argument is cut at QString positions, but `start` and `end` are converted by
// GbkText::offsetOf() and must not be used to index the QString. An index out of range gives -1
// for both and a null text.
QString CCaculate::GetArg(const QString &args, int index, int &start, int &end)
{
    const QList<qsizetype> commas = CaculateCall::commas(args);
    if (index < 0 || index > commas.size()) {
        start = end = -1;
        return {};
    }
    // For "ab,cd" and index 1 the comma is at 2, so first is 3, last is the size 5, and the result
    // is "cd".
    const qsizetype first = index == 0 ? 0 : commas.at(index - 1) + 1;
    const qsizetype last = index == commas.size() ? args.size() : commas.at(index);
    start = GbkText::offsetOf(args, first);
    end = GbkText::offsetOf(args, last);
    return args.mid(first, last - first);
}

QString CCaculate::GetArg(const QString &args, int index)
{
    int start = 0;
    int end = 0;
    return GetArg(args, index, start, end);
}

bool CCaculate::CheckArgCount(const QString &args, int n)
{
    return CheckArgRange(CountArgs(args), n, n);
}

bool CCaculate::CheckArgRange(const QString &args, int minimum, int maximum)
{
    return CheckArgRange(CountArgs(args), minimum, maximum);
}

// Both bounds are allowed. An error set earlier is left alone when the count fits.
bool CCaculate::CheckArgRange(int count, int minimum, int maximum)
{
    if (count < minimum)
        m_nError = ErrTooFewArgs;
    else if (count > maximum)
        m_nError = ErrTooManyArgs;
    else
        return true;
    return false;
}

bool CCaculate::EvaluatePart(const QString &text, QString &value, int &type)
{
    CaculateValue result;
    const bool ok = EvaluatePart(text, result);
    value = result.text();
    type = result.type();
    return ok;
}

bool CCaculate::EvaluatePart(const QString &text, CaculateValue &value, bool preprocess)
{
    // What find() returns lasts until the end of this statement, so the program is held for the
    // whole run.
    return runPart(*CaculateCache::find(text, preprocess), value);
}

bool CCaculate::EvaluateArg(const QString &args, int index, QString &value, int &type)
{
    CaculateValue result;
    const bool ok = evaluateArg(args, index, result);
    value = result.text();
    type = result.type();
    return ok;
}

// The arguments of the call being answered are compiled already; one
// that does not exist is the empty number.
bool CCaculate::evaluateArg(const QString &args, int index, CaculateValue &value)
{
    // Compared by address and size, not by content: the shortcut needs the very text that
    // CallFunction() was given, or a copy sharing its data. A changed or rebuilt text is cut up
    // and looked up in the cache instead.
    if (!m_pCall || args.constData() != m_pCall->args().constData() || args.size() != m_pCall->args().size())
        return EvaluatePart(GetArg(args, index), value);
    const CaculateProgram *program = m_pCall->program(index);
    if (!program) {
        value = CaculateValue();
        return true;
    }
    return runPart(*program, value);
}

// On failure `number` keeps what the caller had in it; unlike EvaluateNumber(), nothing sets it to
// 0 first.
bool CCaculate::EvaluateNumberArg(const QString &args, int index, double &number)
{
    CaculateValue value;
    return evaluateArg(args, index, value) && TakeNumber(value, number);
}

// Runs a part at one level deeper than the step that asks for it; what
// the part changes of the error and the comment stays only on failure.
bool CCaculate::runPart(const CaculateProgram &program, CaculateValue &value)
{
    // A constant changes nothing that the bookkeeping below keeps.
    if (program.isConstant)
        return CaculateMachine::run(*this, program, value);
    // The part starts with its own error state. A preprocessing error is thereby already in place
    // when the run below is skipped because of it.
    const int savedError = std::exchange(m_nError, program.preprocessError);
    QString savedComment;
    if (!m_strComment.isNull() || !program.comment.isNull())
        savedComment = std::exchange(m_strComment, program.comment);
    const int depth = ++m_nPartDepth;
    const bool ok = program.preprocessError == 0 && CaculateMachine::run(*this, program, value);
    --m_nPartDepth;
    // Called after failed parts too, with the level just left: 1 for a part of the formula itself,
    // 2 for a part within that part. Constants return earlier and do not get here.
    LeavePart(depth);
    // On success the outer error and comment come back. On failure the part's error stays, and so
    // does its comment unless it is empty, in which case the outer one is put back.
    if (ok) {
        m_nError = savedError;
        m_strComment.swap(savedComment);
    } else if (m_strComment.isEmpty()) {
        m_strComment.swap(savedComment);
    }
    return ok;
}

bool CCaculate::StripLineComments(QString &text)
{
    const int error = CaculatePreprocessor::stripLineComments(text);
    // Success does not reset m_nError, so an error from an earlier step survives.
    if (error != 0)
        m_nError = error;
    return error == 0;
}

bool CCaculate::StripBlockComments(QString &text, int pass)
{
    const int error = CaculatePreprocessor::stripBlockComments(text, pass, m_strComment);
    if (error != 0)
        m_nError = error;
    return error == 0;
}

int CCaculate::TakeNumberPrefix(QString &text)
{
    return CaculatePreprocessor::takeNumberPrefix(text);
}

QString CCaculate::NumberText(double value)
{
    return CaculateDecimal::numberText(value);
}
