// The report window's variable command: the report's variables edited in
// the variable table, taken as a setting of the report when they changed.
#include "ReportWindowFixture.h"
#include "ScopedModalRunner.h"
#include "TestImage.h"

#include "report/module/CVarListCtrl.h"
#include "report/module/CVarTableDlg.h"
#include "res/CommandIds.h"

namespace {

// One report window gets the variables command twice: the first time the dialog is confirmed
// untouched, the second time after a row was deleted. The document's modified flag separates the
// two, so the untouched run has to come first.
class ReportVariablesCommand : public ReportWindowFixture
{
protected:
    ScopedModalRunner runner;
};

TEST_F(ReportVariablesCommand, ChangedVariablesBecomeTheReportsAndUnchangedOnesLeaveItAlone)
{
    CTqbbData image = MakeImage(2, 2);
    image.Variables().Add(CReportVar(QStringLiteral("#a"), QStringLiteral("1"), CReportVar::TypeNumber, QString()));
    image.Variables().Add(CReportVar(QStringLiteral("#b"), QStringLiteral("2"), CReportVar::TypeNumber, QString()));
    Open(image);
    // Captured by reference, so the one answer registered below serves both runs and setting this
    // in between changes what it does.
    bool remove = false;
    int shown = 0;
    runner.Answer<CVarTableDlg>([&](CVarTableDlg &table) {
        ++shown;
        table.InitDialog();
        EXPECT_EQ(table.List()->GetItemCount(), 2);
        if (remove) {
            table.List()->SelectOnly(0);
            table.List()->OnDelete();
        }
        table.OnOK();
        return table.result();
    });
    ASSERT_TRUE(View()->executeCommand(Cmd::ReportVariables));
    EXPECT_FALSE(doc->IsModified()) << "nothing changed";
    remove = true;
    ASSERT_TRUE(View()->executeCommand(Cmd::ReportVariables));
    // Proves that the dialog came up for each command; without it, "nothing changed" would also
    // hold if the first had never opened.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc->Image().Variables().GetSize(), 1);
    EXPECT_EQ(doc->Image().Variables().GetAt(0).m_strName, QStringLiteral("#b"));
}

} // namespace
