/*
 * Looks program texts up by number in a hash built on the first call; value() yields null for an
 * unknown number, which becomes an empty QString.
 */
#include "StringTable.h"

#include <QHash>

namespace {

const QHash<int, const char *> &strings()
{
    static const QHash<int, const char *> table = {
        {59137, "大写"},
        {59138, "数字"},
        {61697, "打开文档失败。"},
        {61700, "建立空文档失败。"},
        // Printing.
        {61702, "无法启动打印作业。"},
        {61712, "请键入一个整数。"},
    };
    return table;
}

} // namespace

QString LoadResourceString(int id)
{
    const char *text = strings().value(id);
    return text ? QString::fromUtf8(text) : QString();
}
