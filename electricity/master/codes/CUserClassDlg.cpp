/*
 * Sets up the shared code-table dialog for industries: the family carries its texts and limits,
 * and the accessor handed to the base supplies the records that Record() later reads.
 */
#include "CUserClassDlg.h"

#include "electricity/master/module/CDlDataType.h"

namespace {

CodeTableFamily UserClassFamily()
{
    CodeTableFamily family;
    family.caption = QStringLiteral("用电行业表");
    family.columns = {QStringLiteral("代码"), QStringLiteral("名称")};
    family.widths = {80, 340};
    family.right = QStringLiteral("0053");
    family.icon = IconId::Office;
    family.deleteRefusal = QStringLiteral("该用电行业已被引用，不能删除！");
    family.addCaption = QStringLiteral("增加用电行业");
    family.modifyCaption = QStringLiteral("修改用电行业");
    // The code length is given as a parameter index rather than a number, since it can be changed.
    family.codeLengthParam = DlSystemParams::IndustryLength;
    family.nameLength = 30;
    return family;
}

} // namespace

CUserClassDlg::CUserClassDlg(bool picker, QWidget *parent)
    : CCodeTableDlg(UserClassFamily(), std::make_unique<CodeTableAccessOf<CUserClass>>(), picker, parent)
{
}

const CUserClass &CUserClassDlg::Record() const
{
    // The cast relies on the accessor type chosen in the constructor.
    return static_cast<const CodeTableAccessOf<CUserClass> &>(Access()).Typed();
}
