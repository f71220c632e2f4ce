#include "IniFile.h"

#include "core/AtomicFile.h"
#include "core/BoundedFile.h"

#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <iterator>

namespace {

// Far above what the program writes; a larger file is no settings file.
constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
constexpr int kLockWaitMs = 10000;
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

// Letters, digits, "_", "-" and "." stand as they are; "/" becomes a
// backslash; every other character is %XX or %UXXXX.
QByteArray EscapedKey(const QString &key)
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

QString UnescapedKey(QByteArrayView bytes)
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

QByteArray EscapedValue(const QVariant &value)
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

// One line of the file as QSettings splits it: a line ends at a line break
// or a ";" outside double quotes, a backslash taking the character after it
// (a line break too) along; a ";" at its start makes it a comment. Gives
// the line and its first "=" outside double quotes (-1 without), false at
// the end of the file.
bool NextLine(QByteArrayView data, qsizetype &at, QByteArrayView &line, qsizetype &equals)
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

// The keys' prefix of a section header's text: none for [General], the
// name and "/" otherwise ("%General" standing for a section "General").
QString SectionPrefix(QByteArrayView header)
{
    if (header.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (header.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(header.sliced(1)) + u'/';
    return UnescapedKey(header) + u'/';
}

QByteArray SectionHeader(const QString &section)
{
    if (section.isEmpty())
        return '[' + kRootSection.toLatin1() + ']';
    const QByteArray escaped = EscapedKey(section);
    if (escaped.compare(kRootSection.toLatin1(), Qt::CaseInsensitive) == 0)
        return "[%" + escaped + ']';
    return '[' + escaped + ']';
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path) {}

bool IniFile::load()
{
    m_entries.clear();
    m_error.clear();
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("No settings file.");
        return false;
    }
    if (!QFileInfo::exists(m_path) && !QFileInfo(m_path).isSymLink())
        return true;
    QByteArray bytes;
    if (BoundedFile::readAll(m_path, kMaxBytes, bytes) != BoundedFile::Opened) {
        m_error = QStringLiteral("%1 cannot be read.").arg(m_path);
        return false;
    }
    fromBytes(bytes);
    return true;
}

void IniFile::fromBytes(const QByteArray &bytes)
{
    m_entries.clear();
    QByteArrayView data(bytes);
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    QString prefix;
    qsizetype at = 0;
    QByteArrayView line;
    qsizetype equals = -1;
    while (NextLine(data, at, line, equals)) {
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            prefix = SectionPrefix(line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed());
        } else if (equals >= 0) {
            setValue(prefix + UnescapedKey(line.first(equals).trimmed()),
                     ValueReader(line.sliced(equals + 1)).read());
        }
    }
}

QByteArray IniFile::toBytes() const
{
    QStringList sections;
    QList<QByteArray> bodies;
    for (const auto &[key, value] : m_entries) {
        const qsizetype slash = key.indexOf(u'/');
        const QString section = slash < 0 ? QString() : key.left(slash);
        qsizetype at = sections.indexOf(section);
        if (at < 0) {
            at = sections.size();
            sections << section;
            bodies << QByteArray();
        }
        bodies[at] += EscapedKey(key.mid(slash + 1)) + '=' + EscapedValue(value) + '\n';
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < sections.size(); ++i)
        bytes += (i > 0 ? "\n" : "") + SectionHeader(sections[i]) + '\n' + bodies[i];
    return bytes;
}

bool IniFile::save()
{
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("No settings file.");
        return false;
    }
    return AtomicFile::replace(m_path, toBytes(), &m_error);
}

bool IniFile::update(const QString &path, const std::function<bool(IniFile &)> &change, QString *error)
{
    IniFile file(path);
    QLockFile lock(path + QStringLiteral(".lock"));
    bool done = false;
    if (path.isEmpty() || !lock.tryLock(kLockWaitMs))
        file.m_error = QStringLiteral("%1 cannot be locked.").arg(path);
    else
        done = file.load() && (!change(file) || file.save());
    if (!done && error)
        *error = file.m_error;
    return done;
}

qsizetype IniFile::indexOf(const QString &key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == key)
            return i;
    }
    return -1;
}

QVariant IniFile::value(const QString &key) const
{
    const qsizetype at = indexOf(key);
    return at < 0 ? QVariant() : m_entries[at].second;
}

void IniFile::setValue(const QString &key, const QVariant &value)
{
    const qsizetype at = indexOf(key);
    if (at < 0)
        m_entries.append({key, value});
    else
        m_entries[at].second = value;
}

void IniFile::remove(const QString &key)
{
    const QString below = key + u'/';
    m_entries.removeIf([&](const auto &entry) { return entry.first == key || entry.first.startsWith(below); });
}

bool IniFile::hasKeysBelow(const QString &group) const
{
    const QString below = group + u'/';
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto &entry) { return entry.first.startsWith(below); });
}

QStringList IniFile::sections() const
{
    QStringList sections;
    for (const auto &entry : m_entries) {
        const qsizetype slash = entry.first.indexOf(u'/');
        if (slash >= 0 && !sections.contains(entry.first.left(slash)))
            sections << entry.first.left(slash);
    }
    return sections;
}
