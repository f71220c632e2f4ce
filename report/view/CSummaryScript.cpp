/*
 * Turns the text of a summary script into blocks of lead-word values, and builds the script a
 * report starts from. Parse moves a ScriptReader over a copy of the text and tests at each
 * position for a comment, a block word, a lead word and then plain text, in that order. The
 * reader's line and column go into the error messages. The line of a lead word is also stored in
 * its block, so that ValueError can name it later for a value that parsed but proves wrong.
 */
#include "CSummaryScript.h"

namespace {

const QString kBegin = QStringLiteral("开始");
const QString kEnd = QStringLiteral("结束");
const QString kLeads[CSummaryScript::LeadCount] = {
    QStringLiteral("文件"), QStringLiteral("账套号"), QStringLiteral("年度"), QStringLiteral("母表号"),
    QStringLiteral("子表号"),
};

QString LineError(int line, const QString &what)
{
    return QStringLiteral("第%1行错误：\n\n").arg(line) + what;
}

// The reading position with its line and column.
class ScriptReader
{
public:
    explicit ScriptReader(const QString &script) : m_text(script)
    {
        // The pair goes first so that a CRLF counts as one line break; the other order would make
        // two of it. A tab becomes one space, so columns still count characters.
        m_text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_text.replace(u'\r', u'\n');
        m_text.replace(u'\t', u' ');
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    QChar Current() const { return m_text[m_pos]; }
    bool At(const QString &word) const { return QStringView(m_text).mid(m_pos).startsWith(word); }
    void Skip(qsizetype count)
    {
        for (qsizetype i = 0; i < count && !AtEnd(); ++i, ++m_pos) {
            if (m_text[m_pos] == u'\n') {
                ++m_line;
                m_lineStart = m_pos + 1;
            }
        }
    }
    int Line() const { return m_line; }
    int Column() const { return int(m_pos - m_lineStart) + 1; }

private:
    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_lineStart = 0;
    int m_line = 1;
};

} // namespace

QString CSummaryScript::LeadWord(int lead)
{
    return lead >= 0 && lead < LeadCount ? kLeads[lead] : QString();
}

QString CSummaryScript::ValueError(int lead, int line)
{
    return LineError(line, LeadWord(lead) + QStringLiteral("错误！"));
}

bool CSummaryScript::Parse(const QString &script, QList<Block> &blocks, Error &error)
{
    ScriptReader reader(script);
    Block block;
    bool open = false;
    int lead = -1;
    // Takes the reader's position at the time of the call, so a branch must report before it skips
    // the text at fault.
    const auto fail = [&](const QString &what) {
        error = {LineError(reader.Line(), what), reader.Line(), reader.Column()};
        return false;
    };
    while (!reader.AtEnd()) {
        if (reader.At(QStringLiteral("/*"))) {
            while (!reader.AtEnd() && !reader.At(QStringLiteral("*/")))
                reader.Skip(1);
            reader.Skip(2);
        } else if (reader.At(QStringLiteral("//"))) {
            while (!reader.AtEnd() && reader.Current() != u'\n')
                reader.Skip(1);
        } else if (reader.At(kBegin)) {
            if (open)
                return fail(QStringLiteral("“开始”无“”配对！"));
            open = true;
            block = Block();
            lead = -1;
            reader.Skip(kBegin.size());
        } else if (reader.At(kEnd)) {
            if (!open)
                return fail(QStringLiteral("“结束”无“开始”配对！"));
            // What follows before the next block goes into the closed one's
            // values and is dropped with them.
            blocks.append(block);
            open = false;
            reader.Skip(kEnd.size());
        } else {
            // Lead words are recognised in the middle of a value too, so a value cannot contain
            // one. "账套号 0001;0002" gives lead 1 with the value "0001;0002".
            int found = -1;
            for (int k = 0; k < LeadCount && found < 0; ++k)
                found = reader.At(kLeads[k]) ? k : -1;
            if (found >= 0) {
                lead = found;
                // A lead word repeated in a block adds to the same value, and the line becomes
                // that of the later one.
                block.lines[lead] = reader.Line();
                reader.Skip(kLeads[lead].size());
                continue;
            }
            const QChar c = reader.Current();
            if (c != u' ' && c != u'\n') {
                if (lead < 0)
                    return fail(QStringLiteral("无先导词！"));
                block.values[lead] += c;
            }
            reader.Skip(1);
        }
    }
    error = Error();
    return true;
}

// The bare lead words parse to empty values, since the comments behind them are dropped, and an
// empty value takes its default in the source search.
QString CSummaryScript::DefaultScript(const QString &dataCode)
{
    const QString lines[] = {
        kBegin,
        QStringLiteral("  文件 ") + dataCode + QStringLiteral(" //在此输入要汇总的文件类型标识"),
        QStringLiteral("  账套号  //请在此处输入汇总账套号"),
        QStringLiteral("  年度    //请在此处输入要汇总的年份"),
        QStringLiteral("  母表号  //请在此处输入要汇总的母表号"),
        QStringLiteral("  子表号  //请在此处输入要汇总的子表号"),
        kEnd,
    };
    QString script;
    for (const QString &line : lines)
        script += line + QStringLiteral("\r\n");
    return script;
}
