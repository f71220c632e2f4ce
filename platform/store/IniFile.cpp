#include "IniFile.h"

#include "IniFormat.h"
#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/FileLock.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Far above what the program writes; a larger file is no settings file.
constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
constexpr int kLockWaitMs = 10000;

} // namespace

IniFile::IniFile(const QString &path) : m_path(path) {}

bool IniFile::load()
{
    m_entries.clear();
    m_error.clear();
    m_damagedLine = 0;
    m_outsideLine = 0;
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

namespace {

// The number of the first line of `data` that is not text: not UTF-8, or
// holding a NUL byte; 0 when all are text. No byte of a character in
// several bytes is a line feed. Neither writer puts a NUL byte into a file
// (a NUL in a value is written as an escape): one stands where the file
// was damaged, as in the zeroed blocks a crash leaves. Read as QSettings
// reads it, a value would hold it, and whatever takes the value on cut it
// short there; a note would swallow it and the lines it stands for.
int FirstLineNotText(QByteArrayView data)
{
    int number = 1;
    for (qsizetype at = 0; at <= data.size(); ++number) {
        qsizetype end = data.indexOf('\n', at);
        if (end < 0)
            end = data.size();
        const QByteArrayView line = data.sliced(at, end - at);
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoder converts, and finds errors, when its text is taken.
        const QString text = utf8.decode(line);
        if (utf8.hasError() || line.contains('\0'))
            return number;
        at = end + 1;
    }
    return 0;
}

// Whether a line runs on past a line break that no backslash escapes, as
// an unclosed double quote makes it.
bool RunsOnPastItsEnd(QByteArrayView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\n' || c == '\r')
            return true;
        if (c != '\\' || ++i >= line.size())
            continue;
        // A backslash takes a line break, "\r\n" or "\n\r" included, along.
        const char next = line[i];
        if (i + 1 < line.size() && ((next == '\n' && line[i + 1] == '\r') || (next == '\r' && line[i + 1] == '\n')))
            ++i;
    }
    return false;
}

} // namespace

void IniFile::fromBytes(const QByteArray &bytes)
{
    m_entries.clear();
    QByteArrayView data(bytes);
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    m_damagedLine = FirstLineNotText(data);
    m_outsideLine = 0;
    // The number of the line at a position of the file, counted on as the
    // lines are read.
    qsizetype counted = 0;
    int number = 1;
    const auto lineAt = [&](QByteArrayView line) {
        for (const qsizetype offset = line.data() - data.data(); counted < offset; ++counted) {
            if (data[counted] == '\n')
                ++number;
        }
        return number;
    };
    const auto damaged = [&](QByteArrayView line) {
        if (m_damagedLine == 0 || lineAt(line) < m_damagedLine)
            m_damagedLine = lineAt(line);
    };
    QString prefix;
    QStringList headers;
    qsizetype at = 0;
    QByteArrayView line;
    qsizetype equals = -1;
    while (IniFormat::nextLine(data, at, line, equals)) {
        if (RunsOnPastItsEnd(line))
            damaged(line);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            prefix = IniFormat::keyPrefix(line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed());
            if (close <= 0 || headers.contains(prefix, Qt::CaseInsensitive))
                damaged(line);
            headers << prefix;
        } else if (equals >= 0) {
            const QString key = prefix + IniFormat::unescapedKey(line.first(equals).trimmed());
            const QVariant value = IniFormat::unescapedValue(line.sliced(equals + 1));
            const qsizetype given = indexOf(key);
            if (given < 0)
                m_entries.append({key, value});
            else
                m_entries[given].second = value;
            if (given >= 0)
                damaged(line);
            if (prefix.isEmpty() && m_outsideLine == 0)
                m_outsideLine = lineAt(line);
        } else if (!line.startsWith('#')) {
            // A note written by hand, as some write them, is no damage.
            damaged(line);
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
        bodies[at] += IniFormat::escapedKey(key.mid(slash + 1)) + '=' + IniFormat::escapedValue(value) + '\n';
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < sections.size(); ++i)
        bytes += (i > 0 ? "\n" : "") + IniFormat::sectionHeader(sections[i]) + '\n' + bodies[i];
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
    FileLock lock(path);
    bool done = false;
    if (path.isEmpty() || !lock.lock(kLockWaitMs))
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
