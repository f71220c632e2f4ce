/*
 * Sets up the shared code-table dialog for tariff categories: the family carries its texts and
 * limits, and the accessor handed to the base supplies the records that Record() later reads.
 */
#include "CPriceClassDlg.h"

namespace {

CodeTableFamily PriceClassFamily()
{
    CodeTableFamily family;
    family.caption = QStringLiteral("电价类别表");
    family.columns = {QStringLiteral("代码"), QStringLiteral("名称")};
    family.widths = {80, 340};
    family.right = QStringLiteral("0056");
    family.icon = IconId::Office;
    family.deleteRefusal = QStringLiteral("该电价类别已被引用，不能删除！");
    family.addCaption = QStringLiteral("增加电价类别");
    family.modifyCaption = QStringLiteral("修改电价类别");
    family.fixedCodeLength = 2;
    family.nameLength = 20;
    return family;
}

} // namespace

CPriceClassDlg::CPriceClassDlg(bool picker, QWidget *parent)
    : CCodeTableDlg(PriceClassFamily(), std::make_unique<CodeTableAccessOf<CElPriceCl>>(), picker, parent)
{
}

const CElPriceCl &CPriceClassDlg::Record() const
{
    // The cast holds because the constructor gives the base an accessor of exactly this type.
    return static_cast<const CodeTableAccessOf<CElPriceCl> &>(Access()).Typed();
}
