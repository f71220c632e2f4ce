/*
 * Finds a section by its head and a value by its key with plain text searches. Both functions
 * strip the blanks from the text and from the name sought, so blanks on either side do not hinder
 * a match.
 */
#include "StdInterfaceFormat.h"

namespace {

QString WithoutBlanks(const QString &text)
{
    QString result = text;
    return result.remove(u' ');
}

} // namespace

QString GetFormatSection(const QString &text, const QString &name)
{
    const QString plain = WithoutBlanks(text);
    const QString head = QStringLiteral("[%1]").arg(WithoutBlanks(name));
    const qsizetype at = plain.indexOf(head);
    if (at < 0)
        return QString();
    const qsizetype from = at + head.size();
    const qsizetype next = plain.indexOf(u'[', from);
    return plain.mid(from, next < 0 ? -1 : next - from);
}

QString GetFormatValue(const QString &section, const QString &key, int n)
{
    if (n < 0)
        return QString();
    const QString plain = WithoutBlanks(section);
    const QString marker = WithoutBlanks(key) + u'=';
    qsizetype at = -1;
    // For the lines "A=1" and "A=2", key A and n = 1, the first pass finds position 0, the second
    // searches from 2 and finds 4, so the value is 2.
    for (int i = 0; i <= n; ++i) {
        at = plain.indexOf(marker, at < 0 ? 0 : at + marker.size());
        if (at < 0)
            return QString();
    }
    const qsizetype from = at + marker.size();
    const qsizetype end = plain.indexOf(u'\n', from);
    return plain.mid(from, end < 0 ? -1 : end - from);
}
