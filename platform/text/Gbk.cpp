#include "Gbk.h"

#include <iconv.h>

#include <array>
#include <memory>

namespace {

// GBK code of every character of the basic plane (0: none; below 0x100:
// one byte), and the character of every byte and byte pair from 0x80 on
// (0: none), both asked of iconv once, so that every conversion gives
// iconv's bytes.
class GbkTables
{
public:
    static const GbkTables &instance()
    {
        static const GbkTables tables;
        return tables;
    }

    quint16 code(char16_t c) const { return m_codes[c]; }
    char16_t single(uchar byte) const { return m_singles[byte - 0x80]; }
    char16_t pair(uchar lead, uchar trail) const { return m_pairs[(lead - 0x80) * 256 + trail]; }

private:
    GbkTables()
    {
        const iconv_t toGbk = iconv_open("GBK", "UTF-16LE");
        const iconv_t fromGbk = iconv_open("UTF-16LE", "GBK");
        if (toGbk == iconv_t(-1) || fromGbk == iconv_t(-1))
            return;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            const char16_t unit = char16_t(c);
            uchar out[4];
            const size_t n = convert(toGbk, reinterpret_cast<const char *>(&unit), 2, out);
            m_codes[c] = n == 1 ? out[0] : n == 2 ? quint16(out[0] << 8 | out[1]) : 0;
        }
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            const char one = char(lead);
            m_singles[lead - 0x80] = unitOf(fromGbk, &one, 1);
            for (int trail = 0; trail <= 0xFF && !m_singles[lead - 0x80]; ++trail) {
                const char two[2] = {char(lead), char(trail)};
                m_pairs[(lead - 0x80) * 256 + trail] = unitOf(fromGbk, two, 2);
            }
        }
        iconv_close(toGbk);
        iconv_close(fromGbk);
    }

    // Bytes written for the whole input, or 0 when it does not convert.
    static size_t convert(iconv_t cd, const char *in, size_t size, uchar *out)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *inPtr = const_cast<char *>(in);
        char *outPtr = reinterpret_cast<char *>(out);
        size_t outLeft = 4;
        if (iconv(cd, &inPtr, &size, &outPtr, &outLeft) == size_t(-1) || size != 0)
            return 0;
        return 4 - outLeft;
    }

    // The one UTF-16 unit that the bytes give; 0 for none or more than one.
    static char16_t unitOf(iconv_t cd, const char *bytes, size_t size)
    {
        uchar out[4];
        return convert(cd, bytes, size, out) == 2 ? char16_t(out[0] | out[1] << 8) : 0;
    }

    std::array<quint16, 0x10000> m_codes{};
    std::array<char16_t, 0x80> m_singles{};
    std::array<char16_t, 0x80 * 256> m_pairs{};
};

qsizetype putUtf8(char32_t c, char *out)
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | c >> 6);
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = char(0xE0 | c >> 12);
    out[1] = char(0x80 | (c >> 6 & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
}

} // namespace

qsizetype Gbk::encodeInto(QStringView text, char *out)
{
    const GbkTables *tables = nullptr;
    char *at = out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *at++ = char(c);
            continue;
        }
        if (!tables)
            tables = &GbkTables::instance();
        // A character beyond the basic plane is no GBK character: one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            *at++ = '?';
            ++i;
            continue;
        }
        const quint16 code = tables->code(c);
        if (code == 0) {
            *at++ = '?';
        } else if (code < 0x100) {
            *at++ = char(code);
        } else {
            *at++ = char(code >> 8);
            *at++ = char(code & 0xFF);
        }
    }
    return at - out;
}

qsizetype Gbk::decodeToUtf8(QByteArrayView gbk, char *out)
{
    const GbkTables *tables = nullptr;
    const auto *bytes = reinterpret_cast<const uchar *>(gbk.data());
    const qsizetype size = gbk.size();
    char *at = out;
    for (qsizetype i = 0; i < size; ++i) {
        const uchar b = bytes[i];
        if (b < 0x80) {
            *at++ = char(b);
            continue;
        }
        if (!tables)
            tables = &GbkTables::instance();
        char16_t c = tables->single(b);
        if (!c && i + 1 < size && (c = tables->pair(b, bytes[i + 1])))
            ++i;
        // A byte that starts no character reads as U+FFFD, and the next
        // byte starts afresh.
        at += putUtf8(c ? c : char16_t(0xFFFD), at);
    }
    return at - out;
}

QByteArray Gbk::encode(const QString &text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    bytes.truncate(encodeInto(text, bytes.data()));
    return bytes;
}

QString Gbk::decode(const QByteArray &bytes)
{
    QByteArray utf8(bytes.size() * 3, Qt::Uninitialized);
    utf8.truncate(decodeToUtf8(bytes, utf8.data()));
    return QString::fromUtf8(utf8);
}

int Gbk::charWidth(QChar c)
{
    if (c.unicode() < 0x80 || c.isSurrogate())
        return 1;
    return GbkTables::instance().code(c.unicode()) >= 0x100 ? 2 : 1;
}

int Gbk::byteWidth(const QString &text)
{
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        width += pair ? 1 : charWidth(text[i]);
        i += pair ? 1 : 0;
    }
    return width;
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
