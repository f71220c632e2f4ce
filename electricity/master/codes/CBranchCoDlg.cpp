/*
 * Sets up the generic code table dialog for branch companies: the family gives captions, columns,
 * right and code length, and a CDlco accessor does the table work.
 */
#include "CBranchCoDlg.h"

#include "electricity/master/module/CDlDataType.h"

namespace {

CodeTableFamily BranchCoFamily()
{
    CodeTableFamily family;
    family.caption = QStringLiteral("分公司");
    family.columns = {QStringLiteral("代码"), QStringLiteral("名称")};
    family.widths = {80, 250};
    family.right = QStringLiteral("0061");
    family.icon = IconId::Calendar;
    family.deleteRefusal = QStringLiteral("该分公司已被引用，不能删除！");
    family.addCaption = QStringLiteral("增加分公司");
    family.modifyCaption = QStringLiteral("修改分公司");
    family.codeLengthParam = DlSystemParams::BranchLength;
    family.nameLength = 20;
    return family;
}

} // namespace

CBranchCoDlg::CBranchCoDlg(bool picker, QWidget *parent)
    : CCodeTableDlg(BranchCoFamily(), std::make_unique<CodeTableAccessOf<CDlco>>(), picker, parent)
{
}

const CDlco &CBranchCoDlg::Record() const
{
    // The cast relies on the constructor above passing a CodeTableAccessOf<CDlco>; change the two
    // types together.
    return static_cast<const CodeTableAccessOf<CDlco> &>(Access()).Typed();
}
