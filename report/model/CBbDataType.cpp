#include "CBbDataType.h"

#include "toolkit/lists/CTqTreeCtrl.h"

void CBbDataType::RegisterTemplates()
{
    m_nModuleNumber = 3;
    m_nMenuId = 304;
    m_strTabLabel = QStringLiteral("报表");
    AddTemplate(nullptr);
    // A label stored by the operator wins over the default.
    CTqDataType::RegisterTemplates();
}

bool CBbDataType::CreateModuleWindow(QWidget *parent)
{
    auto *tree = new CTqTreeCtrl(parent);
    tree->Initialize();
    m_pModuleWindow = tree;
    return true;
}

void CBbDataType::GetModuleCommands(QStringList &codes, QStringList &names)
{
    codes << QStringLiteral("01") << QStringLiteral("02") << QStringLiteral("03") << QStringLiteral("04");
    names << QStringLiteral("报表文件组格式设置") << QStringLiteral("报表文件组的格式指定") << QStringLiteral("导出报表")
          << QStringLiteral("载入报表");
}

void CBbDataType::GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables)
{
    codes << 0 << 1;
    names << QStringLiteral("报表表样") << QStringLiteral("报表文件组");
    tables << QStringLiteral("bbInfo bbInfo1") << QStringLiteral("FMT1 FMT2 FMT3 SheetTab");
}
