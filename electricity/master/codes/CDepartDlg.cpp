/*
 * Sets up the generic code table dialog for business offices, with an address as third column, and
 * hands out the chosen office as a CDepart.
 */
#include "CDepartDlg.h"

#include "electricity/master/module/CDlDataType.h"

namespace {

CodeTableFamily DepartFamily()
{
    CodeTableFamily family;
    family.caption = QStringLiteral("营业机构表");
    family.columns = {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("地址")};
    family.widths = {80, 150, 200};
    family.right = QStringLiteral("0052");
    family.icon = IconId::Office;
    family.deleteRefusal = QStringLiteral("该营业机构已被引用，不能删除！");
    family.addCaption = QStringLiteral("增加营业机构");
    family.modifyCaption = QStringLiteral("修改营业机构");
    family.codeLengthParam = DlSystemParams::OfficeLength;
    family.nameLength = 20;
    // Gives the edit dialog its address field; CDepart stores that text in ADR, its one extra
    // column.
    family.hasAddress = true;
    return family;
}

} // namespace

CDepartDlg::CDepartDlg(bool picker, QWidget *parent)
    : CCodeTableDlg(DepartFamily(), std::make_unique<CodeTableAccessOf<CDepart>>(), picker, parent)
{
}

const CDepart &CDepartDlg::Record() const
{
    // Valid only while the constructor passes a CodeTableAccessOf<CDepart> to the base.
    return static_cast<const CodeTableAccessOf<CDepart> &>(Access()).Typed();
}
