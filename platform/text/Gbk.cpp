#include "Gbk.h"

#include <QList>
#include <QtEndian>

#include <cerrno>
#include <iconv.h>

namespace {

// One conversion descriptor per direction and thread, reset before each
// use: texts are converted one field at a time, and opening a descriptor
// costs more than converting a field.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    iconv_t reset() const
    {
        if (m_cd != iconv_t(-1))
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

// Converts through iconv; an unconvertible input sequence is replaced and
// skipped so that a damaged file still reads.
QByteArray convert(const Converter &converter, const QByteArray &in, const QByteArray &replacement, int skipUnit)
{
    const iconv_t cd = converter.reset();
    if (cd == iconv_t(-1))
        return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 4);
    char buffer[4096];
    char *inPtr = const_cast<char *>(in.constData());
    size_t inLeft = size_t(in.size());
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, qsizetype(outPtr - buffer));
        if (rc != size_t(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: replace one unit of the input and go on.
        out.append(replacement);
        const size_t skip = qMin(inLeft, size_t(skipUnit));
        inPtr += skip;
        inLeft -= skip;
    }
    return out;
}

} // namespace

QByteArray Gbk::encode(const QString &text)
{
    // UCS-4 input lets one bad character be skipped as one unit.
    QByteArray ucs4;
    ucs4.reserve(text.size() * 4);
    for (uint c : text.toUcs4()) {
        const quint32 le = qToLittleEndian(quint32(c));
        ucs4.append(reinterpret_cast<const char *>(&le), 4);
    }
    thread_local const Converter toGbk("GBK", "UCS-4LE");
    return convert(toGbk, ucs4, "?", 4);
}

QString Gbk::decode(const QByteArray &bytes)
{
    thread_local const Converter fromGbk("UTF-8", "GBK");
    return QString::fromUtf8(convert(fromGbk, bytes, "\xEF\xBF\xBD", 1));
}

int Gbk::charWidth(QChar c)
{
    if (c.unicode() < 0x80)
        return 1;
    thread_local const Converter measure("GBK", "UCS-2LE");
    const iconv_t cd = measure.reset();
    if (cd == iconv_t(-1) || c.isSurrogate())
        return 1;
    const char16_t unit = qToLittleEndian(char16_t(c.unicode()));
    char *in = reinterpret_cast<char *>(const_cast<char16_t *>(&unit));
    size_t inLeft = 2;
    char out[4];
    char *outPtr = out;
    size_t outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1))
        return 1;
    return int(outPtr - out);
}

int Gbk::byteWidth(const QString &text)
{
    return int(encode(text).size());
}

QString Gbk::cutToWidth(const QString &text, int bytes)
{
    // No character takes more than two bytes.
    if (text.size() * 2 <= bytes)
        return text;
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A character outside the basic plane is not in GBK and is written
        // as one "?".
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const int w = pair ? 1 : charWidth(text[i]);
        if (used + w > bytes)
            break;
        used += w;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}
