/*
 * Prefixes the name once, then cuts the result to the GBK width.
 */
#include "CopyName.h"

#include "text/Gbk.h"

QString CopyName(const QString &name, int width)
{
    static const QString prefix = QStringLiteral("复件_");
    const QString copy = name.startsWith(prefix) ? name : prefix + name;
    return Gbk::cutToWidth(copy, width);
}
