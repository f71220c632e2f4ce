#include "IniFormat.h"

#include <algorithm>
#include <iterator>

namespace {

const QString kRootSection = QStringLiteral("General");

bool IsHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A text as a value: control characters, backslashes and double quotes
// escaped (a hexadecimal digit after a numeric escape escaped too, so that
// it does not lengthen the number), the rest in UTF-8; in double quotes when
// it holds ";", "," or "=" or begins or ends with a blank.
QByteArray EscapedText(const QString &text)
{
    static const char kNamed[][2] = {{'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'},
                                     {'\r', 'r'}, {'\t', 't'}, {'\v', 'v'}, {'"', '"'}, {'\\', '\\'}};
    QByteArray out;
    bool quotes = false;
    bool escapeHexDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        quotes = quotes || c == ';' || c == ',' || c == '=';
        if (escapeHexDigit && IsHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeHexDigit = false;
        const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [c](const char *p) { return p[0] == c; });
        if (named != std::end(kNamed)) {
            out += '\\';
            out += (*named)[1];
        } else if (c == 0) {
            out += "\\0";
            escapeHexDigit = true;
        } else if (c <= 0x1F) {
            out += "\\x" + QByteArray::number(c, 16);
            escapeHexDigit = true;
        } else if (c < 0x80) {
            out += char(c);
        } else {
            qsizetype end = i + 1;
            while (end < text.size() && text[end].unicode() >= 0x80)
                ++end;
            out += QStringView(text).sliced(i, end - i).toUtf8();
            i = end - 1;
        }
    }
    if (quotes || out.startsWith(' ') || out.endsWith(' '))
        return '"' + out + '"';
    return out;
}

// A text beginning with "@" is written with another "@" before it: a single
// one introduces a value of another kind.
QString MarkedText(const QString &text)
{
    return text.startsWith(u'@') ? u'@' + text : text;
}

// What QSettings writes for a text: the text, one with an "@" before it,
// or one holding a null character as "@String(...)".
QString UnmarkedText(const QString &text)
{
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    if (text.startsWith(QLatin1String("@String(")) && text.endsWith(u')'))
        return text.sliced(8).chopped(1);
    return text;
}

// Reads a value as QSettings does: blanks before a text are skipped and
// those after it dropped unless quoted or escaped; a comma outside double
// quotes makes the value a list.
class ValueReader
{
public:
    explicit ValueReader(QByteArrayView bytes) : m_bytes(bytes) {}

    QVariant read()
    {
        skipBlanks();
        while (m_at < m_bytes.size()) {
            const char c = m_bytes[m_at];
            if (c == '\\')
                readEscape();
            else if (c == '"')
                readQuote();
            else if (c == ',' && !m_inQuotes)
                endListItem();
            else
                readPlain();
        }
        // QSettings keeps the blanks before an escape cut off by the end.
        if (!m_quoted && !m_cutEscape)
            chopBlanks();
        if (!m_list)
            return m_text == QLatin1String("@Invalid()") ? QVariant() : QVariant(UnmarkedText(m_text));
        m_items << m_text;
        for (QString &item : m_items)
            item = UnmarkedText(item);
        return m_items;
    }

private:
    void skipBlanks()
    {
        while (m_at < m_bytes.size() && (m_bytes[m_at] == ' ' || m_bytes[m_at] == '\t'))
            ++m_at;
        m_keep = m_text.size();
    }

    void chopBlanks()
    {
        qsizetype end = m_text.size();
        while (end > m_keep && (m_text[end - 1] == u' ' || m_text[end - 1] == u'\t'))
            --end;
        m_text.truncate(end);
    }

    void readQuote()
    {
        ++m_at;
        m_quoted = true;
        m_inQuotes = !m_inQuotes;
        if (!m_inQuotes)
            skipBlanks();
    }

    void endListItem()
    {
        if (!m_quoted)
            chopBlanks();
        m_list = true;
        m_items << m_text;
        m_text.clear();
        m_quoted = false;
        ++m_at;
        skipBlanks();
    }

    void readPlain()
    {
        qsizetype end = m_at + 1;
        while (end < m_bytes.size() && m_bytes[end] != '\\' && m_bytes[end] != '"' && m_bytes[end] != ',')
            ++end;
        m_text += QString::fromUtf8(m_bytes.sliced(m_at, end - m_at));
        m_at = end;
    }

    // A number of digits of that base, as one character.
    void readNumber(int base)
    {
        char16_t code = 0;
        int digit;
        while (m_at < m_bytes.size() && (digit = HexValue(m_bytes[m_at])) >= 0 && digit < base) {
            code = char16_t(code * base + digit);
            ++m_at;
        }
        m_text += QChar(code);
    }

    void readEscape()
    {
        static const char kNamed[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                         {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
        if (++m_at >= m_bytes.size()) {
            m_cutEscape = true;
            return;
        }
        const char c = m_bytes[m_at++];
        const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [c](const char *p) { return p[0] == c; });
        if (named != std::end(kNamed)) {
            m_text += QLatin1Char((*named)[1]);
        } else if (c == 'x') {
            m_cutEscape = m_at >= m_bytes.size();
            if (!m_cutEscape && HexValue(m_bytes[m_at]) >= 0)
                readNumber(16);
        } else if (c >= '0' && c <= '7') {
            --m_at;
            readNumber(8);
        } else if ((c == '\n' || c == '\r') && m_at < m_bytes.size()) {
            // A line continued: \n, \r, \r\n and \n\r end a line.
            const char next = m_bytes[m_at];
            if ((next == '\n' || next == '\r') && next != c)
                ++m_at;
        }
        m_keep = m_text.size();
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    QString m_text;
    QStringList m_items;
    // Blanks before this position in m_text stay.
    qsizetype m_keep = 0;
    bool m_list = false;
    bool m_inQuotes = false;
    bool m_quoted = false;
    bool m_cutEscape = false;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

QByteArray IniFormat::escapedKey(const QString &key)
{
    QByteArray out;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == '/')
            out += '\\';
        else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
                 || u == '.')
            out += char(u);
        else if (u <= 0xFF)
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

QString IniFormat::unescapedKey(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString key;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (text[i] == u'%' && i + 1 < text.size()) {
            const bool wide = text[i + 1] == u'U';
            const qsizetype from = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = false;
            const ushort code =
                from + digits <= text.size() ? QStringView(text).sliced(from, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                key += QChar(code);
                i = from + digits;
                continue;
            }
        }
        key += text[i++];
    }
    return key;
}

QByteArray IniFormat::escapedValue(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QStringList)
        return value.isValid() ? EscapedText(MarkedText(value.toString())) : QByteArray("@Invalid()");
    const QStringList texts = value.toStringList();
    if (texts.isEmpty())
        return "@Invalid()";
    QByteArrayList escaped;
    for (const QString &text : texts)
        escaped << EscapedText(MarkedText(text));
    return escaped.join(", ");
}

// Lines as QSettings splits them: a line ends at a line break or a ";"
// outside double quotes, a backslash taking the character after it (a line
// break too) along; a ";" at its start makes it a comment.
bool IniFormat::nextLine(QByteArrayView data, qsizetype &at, QByteArrayView &line, qsizetype &equals)
{
    for (;;) {
        while (at < data.size() && IsSpace(data[at]))
            ++at;
        if (at >= data.size())
            return false;
        if (data[at] != ';')
            break;
        while (at < data.size() && data[at] != '\n' && data[at] != '\r')
            ++at;
    }
    const qsizetype start = at;
    bool quoted = false;
    equals = -1;
    while (at < data.size()) {
        const char c = data[at];
        if (!quoted && (c == '\n' || c == '\r' || c == ';'))
            break;
        ++at;
        if (c == '=' && !quoted && equals < 0) {
            equals = at - 1 - start;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && at < data.size()) {
            const char next = data[at++];
            if (at < data.size() && ((next == '\n' && data[at] == '\r') || (next == '\r' && data[at] == '\n')))
                ++at;
        }
    }
    line = data.sliced(start, at - start);
    return true;
}

// "%General" stands for a section named "General".
QString IniFormat::keyPrefix(QByteArrayView header)
{
    if (header.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (header.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(header.sliced(1)) + u'/';
    return unescapedKey(header) + u'/';
}

QByteArray IniFormat::sectionHeader(const QString &section)
{
    if (section.isEmpty())
        return '[' + kRootSection.toLatin1() + ']';
    const QByteArray escaped = escapedKey(section);
    if (escaped.compare(kRootSection.toLatin1(), Qt::CaseInsensitive) == 0)
        return "[%" + escaped + ']';
    return '[' + escaped + ']';
}

QVariant IniFormat::unescapedValue(QByteArrayView bytes)
{
    return ValueReader(bytes).read();
}
