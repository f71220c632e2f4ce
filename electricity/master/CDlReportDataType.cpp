#include "CDlReportDataType.h"

void CDlReportDataType::RegisterTemplates()
{
    m_nModuleNumber = 14;
    m_nMenuId = 322;
    m_strTabLabel = QStringLiteral("数据汇总");
    AddTemplate(nullptr);
    // The base's registration is empty: a stored tab label is not read back
    // for this module, though renaming the tab still stores one.
    CDlDataType::RegisterTemplates();
}

void CDlReportDataType::GetModuleCommands(QStringList &codes, QStringList &names)
{
    static const char *const items[][2] = {
        {"01", "供电网络表查询"},
        {"02", "用电营业管理报表(按营业机构)"},
        {"03", "用电营业管理报表(按用电行业)"},
        {"04", "用电营业管理报表(变电站)"},
        {"05", "用电营业管理报表(按线路)"},
        {"06", "用电营业管理报表(按变压器)"},
        {"07", "用电营业管理报表(按电价)"},
    };
    for (const auto &item : items) {
        codes << QString::fromLatin1(item[0]);
        names << QString::fromUtf8(item[1]);
    }
}
