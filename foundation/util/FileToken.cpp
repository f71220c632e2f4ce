/*
 * Splits GBK bytes into tokens at ASCII delimiters, and writes texts back as GBK.
 */
#include "FileToken.h"

#include "text/Gbk.h"

namespace {

bool isLeadByte(uchar b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool isTrailByte(uchar b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

bool isDelimiter(uchar b, const QString &delimiters)
{
    return b < 0x80 && delimiters.contains(QLatin1Char(char(b)));
}

} // namespace

bool ReadFileToken(QIODevice *device, QString &token, const QString &delimiters)
{
    token.clear();
    QByteArray bytes;
    char c = 0;
    while (device->getChar(&c)) {
        // A second byte may be 0x7C, the code of "|", so the pair is taken before the delimiter
        // test.
        if (isLeadByte(uchar(c))) {
            bytes += c;
            // The second byte of a character goes with it; a damaged one is
            // read again on its own.
            char trail = 0;
            if (device->getChar(&trail)) {
                if (isTrailByte(uchar(trail)))
                    bytes += trail;
                else
                    device->ungetChar(trail);
            }
            continue;
        }
        if (!isDelimiter(uchar(c), delimiters)) {
            bytes += c;
            continue;
        }
        // A delimiter with nothing collected is skipped, so "a,,b" gives a and then b, with no
        // empty token between.
        if (!bytes.isEmpty()) {
            token = Gbk::decode(bytes);
            return false;
        }
    }
    // For "a,b" the second call returns true with b in the token, so callers must look at the
    // token before they stop.
    token = Gbk::decode(bytes);
    return true;
}

bool WriteFileText(QIODevice *device, const QString &text, const QString &terminator)
{
    const QByteArray bytes = Gbk::encode(text + terminator);
    return device->write(bytes) == bytes.size();
}
