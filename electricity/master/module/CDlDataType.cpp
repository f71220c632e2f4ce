#include "CDlDataType.h"

#include "DlFormulaFunction.h"
#include "DlStatisticsForms.h"
#include "DlYearEndCarryOver.h"
#include "db/CDatabase.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/printing/CFormPageSet.h"

#include <utility>

namespace {

// The head and body font height of the statistics, in the units of the
// page settings' fonts, and their margins left and right (0.1 mm): the
// columns of figures that the reports and statistics show by default, each
// column at least as many characters wide as its width, fit across an A4
// page at 7 (a money column a total such as "12,345,678.90"), with room to
// spare between margins of 10 mm.
constexpr int kStatisticsFontHeight = -7;
constexpr int kStatisticsSideMargin = 100;

} // namespace

CDlDataType::CDlDataType()
{
    SetDefaultParams();
}

void CDlDataType::SeedTables(CDatabase *db, int)
{
    SaveDefaultPageSets(db, {145, 146, 147});
}

void CDlDataType::GetSharedRights(QStringList &codes, QStringList &names)
{
    static const char *const rights[][2] = {
        {"0050", "系统参数"},     {"0051", "供电网络"}, {"0061", "分公司"},           {"0052", "营业机构"},
        {"0053", "用电行业"},     {"0054", "卡本"},     {"0055", "关联银行"},         {"0056", "电价类别"},
        {"0057", "力率档次"},     {"0058", "变压器型号"}, {"0059", "电能表型号"},     {"0060", "卸出银行托收用户数据"},
        {"0062", "生成上报汇总数据"}, {"0063", "接受上报汇总数据"}, {"0064", "户号维护"}, {"0065", "按卡本跨账套折并数据"},
        // The periods of the rate tables are changed under these rights, so
        // the rights list must offer them to be granted.
        {"1001", "功率因数调整电费比率表"}, {"1002", "电价表"}, {"1003", "变耗表(按容量)"},
        {"1004", "变耗表(按用电量)"},       {"1005", "电能表表损表"},
    };
    for (const auto &right : rights) {
        codes << QString::fromUtf8(right[0]);
        names << QString::fromUtf8(right[1]);
    }
}

void CDlDataType::GetCodeReferences(const QString &kind, QStringList &tables, QStringList &columns)
{
    if (kind != QLatin1String("OPR"))
        return;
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

TransferOutcome CDlDataType::TransferItem(int digit, int item, CDatabase *source, CDatabase *target,
                                          JobProgress &progress)
{
    if (digit * 100 + item != 1)
        return TransferOutcome::Whole();
    if (!source)
        return TransferOutcome::Not(QString());
    return DlYearEndCarryOver::Run(target, source->GetDatabaseName(), progress);
}

int CDlDataType::EvaluateFunction(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                                  int &type)
{
    return DlFormulaFunction::current()->Evaluate(evaluator, name, args, value, type);
}

// The statistics print their columns of figures across the page in a
// smaller head and body font between narrower margins; other forms keep
// the built-in defaults.
void CDlDataType::GetDefaultPageSet(int formFlag, const QString &, CFormPageSet &pageSet)
{
    if (!DlStatisticsForms::IsReportKind(formFlag) && !DlStatisticsForms::IsFeeStatisticsKind(formFlag))
        return;
    if (pageSet.PageCopies != 0) {
        std::swap(pageSet.PageWidth, pageSet.PageLength);
        pageSet.PageCopies = 0;
    }
    pageSet.PageLeft = pageSet.PageRight = kStatisticsSideMargin;
    pageSet.m_fonts[CFormPageSet::HeadFont].lfHeight = kStatisticsFontHeight;
    pageSet.m_fonts[CFormPageSet::BodyFont].lfHeight = kStatisticsFontHeight;
}

void CDlDataType::GetParamNames(QStringList &intNames, QStringList &realNames, QStringList &textNames) const
{
    DlSystemParams::GetNames(intNames, realNames, textNames);
}

void CDlDataType::SetDefaultParams()
{
    m_params.SetDefaults();
}

void CDlDataType::LoadParams(CDatabase *db)
{
    TakeParams(m_params, db ? db : GetAppDatabase());
}

void CDlDataType::ReloadParams()
{
    CTqApp *app = GetTqApp();
    if (!app)
        return;
    for (const auto &module : app->Modules()) {
        if (auto *electricity = dynamic_cast<CDlDataType *>(module.get()))
            electricity->TakeParams(DlSystemParams(), GetAppDatabase());
    }
}

// Parameters that could not be read keep the values in use: codes are
// never cut to the defaults' lengths.
void CDlDataType::TakeParams(DlSystemParams params, CDatabase *db)
{
    if (params.Load(db))
        m_params = params;
}

CDlDataType *GetDlDataType()
{
    CTqApp *app = GetTqApp();
    if (!app)
        return nullptr;
    for (const auto &module : app->Modules()) {
        if (auto *electricity = dynamic_cast<CDlDataType *>(module.get()))
            return electricity;
    }
    return nullptr;
}

int DlIntParam(int index)
{
    const CDlDataType *module = GetDlDataType();
    return module ? module->IntParam(index) : DlSystemParams().ints.value(index);
}

double DlRealParam(int index)
{
    const CDlDataType *module = GetDlDataType();
    return module ? module->RealParam(index) : DlSystemParams().reals.value(index);
}

QString DlTextParam(int index)
{
    const CDlDataType *module = GetDlDataType();
    return module ? module->TextParam(index) : DlSystemParams().texts.value(index);
}
