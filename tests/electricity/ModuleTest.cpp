// The electricity module as the application registers it: listed once and
// first, its seven documents and the six fee statistics beside them, and
// rights the administration can grant.
#include "ElectricityFixture.h"

#include "forms/document/CTqDocTemplate.h"

namespace {

TEST(ElectricityModule, IsRegisteredOnceBeforeTheReportModuleWithItsDocuments)
{
    ElectricityApp app;
    app.Prepare();
    ASSERT_EQ(app.Modules().size(), 2u);
    EXPECT_EQ(app.Modules()[0]->m_nModuleNumber, 14);
    EXPECT_EQ(app.Modules()[1]->m_nModuleNumber, 3);
    EXPECT_EQ(GetDlDataType(), app.Modules()[0].get());
    QStringList kinds;
    for (const auto &docTemplate : app.DocTemplates()) {
        auto *form = dynamic_cast<CTqDocTemplate *>(docTemplate.get());
        if (form && form->m_nModuleNumber == 14)
            kinds << QString::number(form->m_nFormKind) + u':' + form->m_entries.value(0).sRight;
    }
    EXPECT_EQ(kinds.join(u' '), QStringLiteral("182:1401 240:1402 241:1403 242:1404 243:1405 244:1406 245:1407 "
                                               "184:1402 185:1403 186:1404 187:1405 188:1406 189:1407"));

    QStringList codes;
    QStringList names;
    app.GetRightsList(codes, names);
    EXPECT_EQ(codes.mid(6, 3), (QStringList{"0050", "0051", "0061"})) << "the electricity rights come first";
    // The rights that the rate tables' periods ask for are offered too.
    for (const char *code : {"1001", "1002", "1003", "1004", "1005", "0064", "1401", "1407"})
        EXPECT_TRUE(codes.contains(QLatin1String(code))) << code;
    EXPECT_EQ(names[codes.indexOf(QStringLiteral("1002"))], QStringLiteral("电价表"));
}

} // namespace
