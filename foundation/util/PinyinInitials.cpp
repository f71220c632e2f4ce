#include "PinyinInitials.h"

#include "text/Gbk.h"

#include <QByteArray>

#include <iterator>

namespace {

// The first GBK code of each initial's run, and the letter of the run that
// ends before it.
const quint16 kBoundaries[] = {0xB0A1, 0xB0CA, 0xB2C1, 0xB4EE, 0xB6EA, 0xB7A2, 0xB8C1, 0xB9FE,
                               0xBBF7, 0xBFA6, 0xC0AC, 0xC2E8, 0xC4C3, 0xC5B6, 0xC5BE, 0xC6DA,
                               0xC8BB, 0xC8F6, 0xCBFA, 0xCDDA, 0xCEF4, 0xD1B9, 0xD4D1};
const char kLetters[] = "0ABCDEFGHJKLMNOPQRSTWXYZ";
static_assert(sizeof kLetters - 1 == std::size(kBoundaries) + 1);

// The GBK text from `at` on, compared as a whole with each boundary
// character: a text that begins with a boundary does not sort before it, so
// the boundary's own character gets the next letter. The first three bytes
// decide the order.
char initialAt(const QByteArray &bytes, qsizetype at)
{
    const QByteArrayView rest = QByteArrayView(bytes).sliced(at).first(qMin<qsizetype>(3, bytes.size() - at));
    for (size_t i = 0; i < std::size(kBoundaries); ++i) {
        const char boundary[] = {char(kBoundaries[i] >> 8), char(kBoundaries[i] & 0xFF)};
        if (rest.compare(QByteArrayView(boundary, 2)) < 0)
            return kLetters[i];
    }
    return 'Z';
}

} // namespace

char PinyinInitial(const QString &text)
{
    return initialAt(Gbk::encode(text), 0);
}

QString PinyinInitials(const QString &text)
{
    const QByteArray bytes = Gbk::encode(text);
    QString initials;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (uchar(bytes[i]) < 0x80)
            continue;
        const char initial = initialAt(bytes, i);
        if (initial != '0')
            initials += QLatin1Char(initial);
        ++i;
    }
    return initials;
}
