/*
 * Supplies the electricity module's default page sets, shared rights, operator-code columns and
 * year-end item. The list methods append to the caller's lists without clearing them, and entries
 * belong together by index, so an addition must go into all lists of a method at once.
 */
#include "CDlDataType.h"

#include "shell/frame/CTqApp.h"

void CDlDataType::SeedTables(CDatabase *db, int)
{
    SaveDefaultPageSets(db, {145, 146, 147});
}

void CDlDataType::GetSharedRights(QStringList &codes, QStringList &names)
{
    // CCardBookList tests 0054 and 0065 with HasRight(), so a code changed here must be changed
    // there too.
    static const char *const rights[][2] = {
        {"0050", "系统参数"},     {"0051", "供电网络"}, {"0061", "分公司"},           {"0052", "营业机构"},
        {"0053", "用电行业"},     {"0054", "卡本"},     {"0055", "关联银行"},         {"0056", "电价类别"},
        {"0057", "力率档次"},     {"0058", "变压器型号"}, {"0059", "电能表型号"},     {"0060", "卸出银行托收用户数据"},
        {"0062", "生成上报汇总数据"}, {"0063", "接受上报汇总数据"}, {"0064", "户号维护"}, {"0065", "按卡本跨账套折并数据"},
    };
    for (const auto &right : rights) {
        codes << QString::fromUtf8(right[0]);
        names << QString::fromUtf8(right[1]);
    }
}

void CDlDataType::GetCodeReferences(const QString &kind, QStringList &tables, QStringList &columns)
{
    // Kinds other than OPR leave both lists untouched.
    if (kind != QLatin1String("OPR"))
        return;
    // A table with several operator columns is repeated, once per column, to keep the two lists
    // paired.
    static const char *const references[][2] = {
        {"DirSheet", "OPNO"}, {"DLDF", "OPNO0"}, {"DLDF", "OPNO1"}, {"DLDF", "OPNO2"},  {"DLDF", "OPNO3"},
        {"DLDF", "OPNO4"},    {"CBBook", "CB"},  {"CBBook", "LR"},  {"CBBook", "SH"},   {"CBBook", "JF"},
        {"YSBook", "OPNO0"},  {"YSBook", "OPNO1"}, {"TXInfo", "OPNO"},
    };
    for (const auto &reference : references) {
        tables << QString::fromLatin1(reference[0]);
        columns << QString::fromLatin1(reference[1]);
    }
}

void CDlDataType::GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables)
{
    codes << 1;
    names << QStringLiteral("用户信息");
    tables << QStringLiteral("UserInfo");
}
