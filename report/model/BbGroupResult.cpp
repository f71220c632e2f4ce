/*
 * Maps each outcome of a group edit to the fixed text an editor shows, through one switch.
 */
#include "BbGroupResult.h"

QString BbGroupMessage(BbGroupResult result)
{
    switch (result) {
    case BbGroupResult::NegativeNumber:
        return QStringLiteral("报表序号应不小于零！");
    case BbGroupResult::NoEntryName:
        return QStringLiteral("未入报表名！");
    case BbGroupResult::NoPattern:
        return QStringLiteral("未入报表路径格式！");
    case BbGroupResult::DuplicateEntry:
        return QStringLiteral("报表序号重复！");
    case BbGroupResult::NoItemName:
        return QStringLiteral("未入名称！");
    case BbGroupResult::DuplicateItem:
        return QStringLiteral("序号重复！");
    case BbGroupResult::FormatInUse:
        return QStringLiteral("该报表组格式已被引用！");
    // Named instead of left to a default, so compiler switch warnings can point out a new result
    // that lacks a text.
    case BbGroupResult::Ok:
    case BbGroupResult::NoSelection:
    case BbGroupResult::Failed:
        break;
    }
    return QString();
}
