#include "CaculateCall.h"

#include "CaculateCompiler.h"
#include "CaculateProgram.h"

namespace {

bool isBlankText(QStringView text)
{
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

} // namespace

CaculateCall::CaculateCall(const QString &name, const QString &args, CaculateFunction builtIn, int offset)
    : m_name(name)
    , m_args(args)
    , m_builtIn(builtIn)
{
    const QList<qsizetype> separators = commas(args);
    qsizetype first = 0;
    for (qsizetype i = 0; i <= separators.size(); ++i) {
        const qsizetype last = i == separators.size() ? args.size() : separators[i];
        const QString text = args.mid(first, last - first);
        m_blank.push_back(isBlankText(text));
        m_programs.push_back(CaculateCompiler::compilePart(text, offset));
        first = last + 1;
    }
    m_count = separators.isEmpty() && m_blank.front() ? 0 : int(separators.size()) + 1;
}

CaculateCall::CaculateCall(CaculateCall &&) noexcept = default;
CaculateCall::~CaculateCall() = default;

qsizetype CaculateCall::weight() const
{
    qsizetype sum = 0;
    for (const std::unique_ptr<CaculateProgram> &program : m_programs)
        sum += program->weight;
    return sum;
}

QList<qsizetype> CaculateCall::commas(const QString &args)
{
    QList<qsizetype> found;
    bool quoted = false;
    int depth = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QChar c = args[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'(' || c == u'[')
            ++depth;
        else if (c == u')' || c == u']')
            --depth;
        else if (c == u',' && depth == 0)
            found.append(i);
    }
    return found;
}
