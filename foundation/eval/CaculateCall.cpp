/*
 * Cuts the raw text between a call's brackets into arguments and compiles each into a program that
 * the call owns. The constructor goes through split, which cuts at the positions commas finds;
 * count and isBlank tell an empty pair of brackets from one real argument.
 */
#include "CaculateCall.h"

#include "CaculateCompiler.h"
#include "CaculateProgram.h"

CaculateCall::CaculateCall(const QString &name, const QString &args, int offset)
    : m_name(name)
    , m_args(args)
{
    for (const QString &text : split(args))
        m_programs.push_back(CaculateCompiler::compilePart(text, offset));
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

// Both kinds of bracket share one counter, and brackets inside quotes do not count. In a,(b,c),d
// the commas at 1 and 7 are found and the one at 4 is skipped at depth 1.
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

QStringList CaculateCall::split(const QString &args)
{
    QStringList texts;
    qsizetype first = 0;
    for (const qsizetype comma : commas(args)) {
        texts.append(args.mid(first, comma - first));
        first = comma + 1;
    }
    texts.append(args.mid(first));
    return texts;
}

// split gives at least one text, so a lone blank one means no arguments; two blank texts around a
// comma still count as 2.
int CaculateCall::count(const QStringList &arguments)
{
    return arguments.size() == 1 && isBlank(arguments.front()) ? 0 : int(arguments.size());
}

bool CaculateCall::isBlank(QStringView text)
{
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    return true;
}
