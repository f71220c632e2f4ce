#include "CDlReportDataType.h"

#include "DlStatisticsForms.h"
#include "electricity/master/network/CElnetDoc.h"
#include "electricity/master/network/CElnetView.h"

#include "forms/document/CTqDocTemplate.h"
#include "shell/frame/CTqApp.h"

namespace {

constexpr int kModule = 14;
constexpr int kMenu = 322;

struct Report
{
    const char *name;
    IconId icon;
};

// The management reports, form kinds 240 to 245, rights 1402 to 1407; the
// fee statistics of the same groupings (card books in place of offices)
// are kinds 184 to 189 and take the same rights.
const Report kReports[] = {
    {"用电营业管理报表(按营业机构)", IconId::Office},   {"用电营业管理报表(按用电行业)", IconId::Industry},
    {"用电营业管理报表(变电站)", IconId::Substation}, {"用电营业管理报表(按线路)", IconId::Line},
    {"用电营业管理报表(按变压器)", IconId::Transformer}, {"用电营业管理报表(按电价)", IconId::Tariff},
};
const char *const kFeeStatistics[] = {"电量电费统计报表(按卡本)", "电量电费统计报表(按用电行业)",
                                      "电量电费统计报表(变电站)", "电量电费统计报表(按线路)",
                                      "电量电费统计报表(按变压器)", "电量电费统计报表(按电价)"};

// A template of the module whose documents come with their own classes;
// until a kind has them its entry tells that the document cannot be made.
CTqDocTemplate *NewTemplate(FormDocumentHost *host, int formKind, CTqDocTemplate::MakeForm document = {},
                            DocTemplate::MakeView view = {})
{
    auto *docTemplate = new CTqDocTemplate(host, kMenu, std::move(document), std::move(view), {}, formKind, 1);
    docTemplate->m_nModuleNumber = kModule;
    return docTemplate;
}

// A template of the statistics documents, which the customers and fees
// layer makes.
CTqDocTemplate *NewStatisticsTemplate(FormDocumentHost *host, int formKind)
{
    return NewTemplate(
        host, formKind, [formKind] { return DlStatisticsForms::current()->MakeDocument(formKind); },
        [](Document *document) { return DlStatisticsForms::current()->MakeView(document); });
}

} // namespace

void CDlReportDataType::RegisterTemplates()
{
    m_nModuleNumber = kModule;
    m_nMenuId = kMenu;
    m_tabIcon = IconId::Electricity;
    m_strTabLabel = QStringLiteral("数据汇总");
    CTqDocTemplate *network = NewTemplate(
        this, CElnetDoc::kFormKind, [] { return new CElnetDoc; },
        [](Document *doc) -> View * { return new CElnetView(static_cast<CElnetDoc *>(doc)); });
    network->AddEntry(0, QStringLiteral("供电网络表"), QStringLiteral("供电网络表"), true, QStringLiteral("1401"), IconId::Network,
                      0);
    AddTemplate(network);
    // The reports join the application's templates directly, so that the
    // module is listed once.
    for (int k = 0; k < DlStatisticsForms::kKindsEach; ++k) {
        CTqDocTemplate *report = NewStatisticsTemplate(this, DlStatisticsForms::kFirstReportKind + k);
        report->AddEntry(0, QString::fromUtf8(kReports[k].name), QString(), true, QString::number(1402 + k),
                         kReports[k].icon, 0);
        GetTqApp()->AddDocTemplate(report);
    }
    for (int k = 0; k < DlStatisticsForms::kKindsEach; ++k) {
        CTqDocTemplate *statistics = NewStatisticsTemplate(this, DlStatisticsForms::kFirstFeeStatisticsKind + k);
        statistics->AddEntry(0, QString::fromUtf8(kFeeStatistics[k]), QString(), true, QString::number(1402 + k),
                             kReports[k].icon, 0);
        GetTqApp()->AddDocTemplate(statistics);
    }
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
