#include "CCaculate.h"

#include "CaculateParser.h"
#include "GbkText.h"
#include "LeadingNumber.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace {

bool isArgBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Positions of the commas that separate arguments: outside quotes and with
// as many brackets opened as closed before them.
QList<qsizetype> topLevelCommas(const QString &args)
{
    QList<qsizetype> commas;
    bool quoted = false;
    int depth = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QChar c = args[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0)
            commas.append(i);
    }
    return commas;
}

qsizetype countQuotes(QStringView text)
{
    return text.count(QLatin1Char('"'));
}

} // namespace

std::unique_ptr<CCaculate> CCaculate::CreateNew() const
{
    return std::make_unique<CCaculate>();
}

bool CCaculate::Evaluate(QString &value, int &type, const QString &expression)
{
    type = kNumber;
    value.clear();
    m_strComment.clear();
    m_nFoundPrefix = 0;
    m_nError = 0;
    if (expression.isEmpty())
        return true;
    QString text = expression;
    if (m_bPreprocess) {
        if (!preprocess(text))
            return false;
        if (m_bMatchPrefix && m_nFoundPrefix != m_nWantedPrefix)
            return true;
    }
    if (text.isEmpty())
        return true;
    CaculateParser parser(*this, text);
    return parser.run(value, type);
}

bool CCaculate::preprocess(QString &text)
{
    if (!StripLineComments(text) || !StripBlockComments(text, 0) || !StripBlockComments(text, 1))
        return false;
    m_nFoundPrefix = TakeNumberPrefix(text);
    return true;
}

bool CCaculate::EvaluateNumber(double &number, const QString &expression)
{
    number = 0.0;
    QString value;
    int type = kNumber;
    return Evaluate(value, type, expression) && TakeNumber(value, type, number);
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

bool CCaculate::GetError(int &code, QString &message)
{
    code = m_nError;
    message = ErrorMessage(code);
    return code < 0;
}

bool CCaculate::GetVariable(const QString &, QString &, int &)
{
    m_nError = ErrVariable;
    return false;
}

bool CCaculate::CallFunction(const QString &, const QString &, QString &, int &)
{
    m_nError = ErrFunction;
    return false;
}

void CCaculate::CopySettingsTo(CCaculate *)
{
}

void CCaculate::CopyErrorFrom(CCaculate *other)
{
    m_nError = other->m_nError;
    if (!other->m_strComment.isEmpty())
        m_strComment = other->m_strComment;
}

bool CCaculate::Prepare()
{
    return true;
}

int CCaculate::CountArgs(const QString &args)
{
    if (std::all_of(args.begin(), args.end(), isArgBlank))
        return 0;
    return int(topLevelCommas(args).size()) + 1;
}

QString CCaculate::GetArg(const QString &args, int index, int &start, int &end)
{
    const QList<qsizetype> commas = topLevelCommas(args);
    if (index < 0 || index > commas.size()) {
        start = end = -1;
        return {};
    }
    const qsizetype first = index == 0 ? 0 : commas.at(index - 1) + 1;
    const qsizetype last = index == commas.size() ? args.size() : commas.at(index);
    const GbkText bytes(args);
    start = bytes.offsetOf(first);
    end = bytes.offsetOf(last);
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
    return CheckArgRange(args, n, n);
}

bool CCaculate::CheckArgRange(const QString &args, int minimum, int maximum)
{
    const int count = CountArgs(args);
    if (count < minimum)
        m_nError = ErrTooFewArgs;
    else if (count > maximum)
        m_nError = ErrTooManyArgs;
    else
        return true;
    return false;
}

std::unique_ptr<CCaculate> CCaculate::NewEvaluator()
{
    std::unique_ptr<CCaculate> fresh = CreateNew();
    CopySettingsTo(fresh.get());
    return fresh;
}

bool CCaculate::EvaluatePart(const QString &text, QString &value, int &type)
{
    const std::unique_ptr<CCaculate> fresh = NewEvaluator();
    if (fresh->Evaluate(value, type, text))
        return true;
    CopyErrorFrom(fresh.get());
    return false;
}

bool CCaculate::EvaluateArg(const QString &args, int index, QString &value, int &type)
{
    return EvaluatePart(GetArg(args, index), value, type);
}

bool CCaculate::EvaluateNumberArg(const QString &args, int index, double &number)
{
    QString value;
    int type = kNumber;
    return EvaluateArg(args, index, value, type) && TakeNumber(value, type, number);
}

bool CCaculate::TakeNumber(const QString &value, int type, double &number)
{
    if (type != kNumber) {
        m_nError = ErrType;
        return false;
    }
    number = ReadNumber(value);
    return true;
}

bool CCaculate::StripLineComments(QString &text)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype mark = text.indexOf(QLatin1StringView("//"), from);
        if (mark < 0)
            return true;
        if (countQuotes(QStringView(text).mid(from, mark - from)) % 2 == 0) {
            text.truncate(mark);
            return true;
        }
        // The mark lies in a quoted text: keep it up to the closing quote.
        const qsizetype close = text.indexOf(QLatin1Char('"'), mark + 2);
        if (close < 0) {
            m_nError = ErrQuote;
            return false;
        }
        from = close + 1;
    }
}

bool CCaculate::StripBlockComments(QString &text, int pass)
{
    const QLatin1StringView open(pass == 0 ? "/*" : "{");
    const QLatin1StringView close(pass == 0 ? "*/" : "}");
    QString kept;
    QStringView rest(text);
    for (;;) {
        const qsizetype mark = rest.indexOf(open);
        if (mark < 0)
            break;
        if (countQuotes(rest.left(mark)) % 2 != 0) {
            const qsizetype quote = rest.indexOf(QLatin1Char('"'), mark + open.size());
            if (quote < 0) {
                m_nError = ErrQuote;
                return false;
            }
            kept += rest.left(quote + 1);
            rest = rest.mid(quote + 1);
            continue;
        }
        kept += rest.left(mark);
        const qsizetype end = rest.indexOf(close, mark + open.size());
        const QStringView comment = end < 0 ? rest.mid(mark + open.size())
                                            : rest.mid(mark + open.size(), end - mark - open.size());
        if (pass != 0)
            m_strComment = comment.toString();
        rest = end < 0 ? QStringView() : rest.mid(end + close.size());
    }
    kept += rest;
    text = kept;
    return true;
}

int CCaculate::TakeNumberPrefix(QString &text)
{
    TrimMode(text, 1);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon != 1 && colon != 2)
        return 0;
    if (!std::all_of(text.begin(), text.begin() + colon, isDigit))
        return 0;
    const int prefix = ReadLeadingInt(text.left(colon));
    text.remove(0, colon + 1);
    return prefix;
}

QString CCaculate::NumberText(double value)
{
    // Whole numbers, the most frequent results, skip the formatting; they
    // come out as FormatNumber writes them.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return value == 0 ? QString() : QString::number(qint64(value));
    return ReplaceAll(FormatNumber(value, 0, 0, 6), QStringLiteral(","), QString());
}

double CCaculate::ReadNumber(const QString &text)
{
    return ReadLeadingDouble(text);
}
