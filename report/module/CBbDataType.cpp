/*
 * Ties the report module to the shell: registers the report template and the tree window, and
 * turns shell commands into calls on the tree, the dialogs or the report engine. Paths from the
 * shell, the file dialog and the group dialog all meet in OpenReport, which looks up the
 * registered template at each call. RegisterTemplates therefore has to run before a report can
 * open, and CreateModuleWindow before the commands that go through Tree() have an effect.
 */
#include "CBbDataType.h"

#include "ApplicationReportAccount.h"
#include "CBbGroupDlg.h"
#include "CBbGroupFmtDlg.h"
#include "CBbGroupOpenDlg.h"
#include "CTqbbFileDialog.h"
#include "CTqbbTree.h"
#include "ReportModuleDoc.h"

#include "report/model/BbStdInterface.h"
#include "report/model/BbTreePath.h"
#include "report/model/CBbFunctions.h"
#include "report/model/CReportVarSet.h"
#include "report/model/CTqbbDocTemplate.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/ModalRunner.h"
#include "util/CFilePathTool.h"

#include <QDir>
#include <QPointer>

namespace {

// The comparison is exact, so it relies on GetExtension giving the extension in capitals and
// without its dot.
bool IsReportFile(const QString &path)
{
    const QString extension = CFilePathTool::GetExtension(path);
    return extension == QLatin1String("KRZ") || extension == QLatin1String("KRD");
}

} // namespace

CTqbbDoc *CBbDataType::OpenReport(const QString &path, bool database, int number, const QString &subNumber,
                                  bool readOnly)
{
    // Stays null when there is no application or none of its templates is a report template;
    // OpenThrough is called all the same and deals with that case.
    CTqbbDocTemplate *reports = nullptr;
    if (const CTqApp *app = GetTqApp()) {
        for (const auto &docTemplate : app->DocTemplates()) {
            reports = dynamic_cast<CTqbbDocTemplate *>(docTemplate.get());
            if (reports)
                break;
        }
    }
    return CTqbbDocTemplate::OpenThrough(reports, path, database, number, subNumber, readOnly);
}

// Three results: 0 for a path that is not a report file, 1 for an opened report, -1 for a report
// file that could not be opened.
int CBbDataType::OpenDocumentFile(const QString &path)
{
    if (!IsReportFile(path))
        return 0;
    return OpenReport(path, false, -1, QString(), false) ? 1 : -1;
}

bool CBbDataType::MayOpenDocumentFile(const QString &path) const
{
    // Other kinds of file are not this module's to refuse, so it raises no objection to them.
    if (!IsReportFile(path))
        return true;
    if (CTqbbTree *tree = Tree())
        return tree->IsCommandEnabled(Cmd::OpenReportFiles);
    // No tree to ask: its rule, which refuses the administrator every
    // report command.
    const CTqApp *app = GetTqApp();
    return !app || !app->IsAdministrator();
}

CBbDataType::CBbDataType(DocTemplate::MakeView view, DocTemplate::MakeFrame frame)
    : m_makeView(std::move(view)), m_makeFrame(std::move(frame))
{
    // install hands back the host that was current until now; it is kept so that the destructor
    // can put it back.
    m_pPreviousCheckHost = DataCheckHost::install(&m_dataCheckHost);
}

CBbDataType::~CBbDataType()
{
    // Restores the earlier host only while this module's own is still current. A host installed
    // later stays in place instead of being overwritten.
    if (DataCheckHost::current() == &m_dataCheckHost)
        DataCheckHost::install(m_pPreviousCheckHost);
}

void CBbDataType::RegisterTemplates()
{
    m_nModuleNumber = kModuleNumber;
    m_nMenuId = CTqbbDocTemplate::kResourceId;
    m_tabIcon = IconId::Report;
    m_strTabLabel = QStringLiteral("报表");
    // The report windows work in the application's account.
    AddTemplate(m_makeView ? new CTqbbDocTemplate(
                    ApplicationReportAccount::Instance(), [] { return new ReportModuleDoc; }, m_makeView, m_makeFrame)
                           : nullptr);
    // A label stored by the operator wins over the default.
    CTqDataType::RegisterTemplates();
}

CBbDataType *CBbDataType::Current()
{
    // The cast gives null both when no module has the number and when the one found is of another
    // class.
    return dynamic_cast<CBbDataType *>(FindModule(kModuleNumber));
}

CTqbbTree *CBbDataType::Tree() const
{
    return qobject_cast<CTqbbTree *>(m_pModuleWindow);
}

bool CBbDataType::CreateModuleWindow(QWidget *parent)
{
    auto *tree = new CTqbbTree(parent);
    tree->Initialize();
    m_pModuleWindow = tree;
    return true;
}

void CBbDataType::RefreshModuleWindow()
{
    if (CTqbbTree *tree = Tree())
        tree->FillTree();
}

void CBbDataType::ShowReport(int number, const QString &subNumber)
{
    CTqbbTree *tree = Tree();
    if (!tree)
        return;
    QStringList path;
    BbTreePath::MakePath(path, number, subNumber);
    // The path must be remembered before FillTree below, since the filling is what brings the tree
    // back to it.
    tree->RememberPath(path);
    // The tree takes the focus when filled; a report saved from its window
    // keeps it, so that the window's keys go on working there.
    const QPointer<QWidget> focus = tree->window()->focusWidget();
    tree->FillTree();
    // The QPointer has turned null if the filling destroyed the widget, so a dead one is never
    // given the focus.
    if (focus && focus != tree)
        focus->setFocus();
}

void CBbDataType::GetModuleCommands(QStringList &codes, QStringList &names)
{
    // Codes and names are matched by position: an entry added to one list needs its partner at the
    // same place in the other.
    codes << QStringLiteral("01") << QStringLiteral("02") << QStringLiteral("03") << QStringLiteral("04");
    names << QStringLiteral("报表文件组格式设置") << QStringLiteral("报表文件组的格式指定") << QStringLiteral("导出报表")
          << QStringLiteral("载入报表");
}

void CBbDataType::GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables)
{
    // Three lists matched by position. The codes are the item numbers that TransferItem switches
    // on, so both places must change together.
    codes << 0 << 1;
    names << QStringLiteral("报表表样") << QStringLiteral("报表文件组");
    tables << QStringLiteral("bbInfo bbInfo1") << QStringLiteral("FMT1 FMT2 FMT3 SheetTab");
}

void CBbDataType::NewDocument()
{
    if (CTqbbTree *tree = Tree())
        tree->OnAdd();
}

void CBbDataType::OpenDocument()
{
    if (CTqbbTree *tree = Tree())
        tree->OnOpen();
}

namespace {

QWidget *MainWindow()
{
    CTqApp *app = GetTqApp();
    return app ? app->MainFrame() : nullptr;
}

} // namespace

void CBbDataType::OpenByGroup()
{
    CBbGroupOpenDlg dialog(GetAppDatabase(), MainWindow());
    // Cancelling opens nothing. After that, the result of each opening is ignored, so one file
    // that fails does not keep the rest of the group from opening.
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    for (const QString &path : dialog.Paths())
        OpenReport(path, false, -1, QString(), false);
}

void CBbDataType::EditGroups()
{
    CBbGroupDlg dialog(GetAppDatabase(), MainWindow());
    dialog.DoModal();
}

void CBbDataType::EditGroupFormats()
{
    CBbGroupFmtDlg dialog(GetAppDatabase(), MainWindow());
    dialog.DoModal();
}

void CBbDataType::OpenReportFilesDialog()
{
    CTqApp *app = GetTqApp();
    CTqbbFileDialog dialog(app ? app->MainFrame() : nullptr, m_bReadOnly);
    if (ModalRunner::current()->Run(dialog) != QDialog::Accepted)
        return;
    // Remembered only after the dialog is accepted: the next dialog starts with this choice, while
    // a cancelled one leaves it as it was.
    m_bReadOnly = dialog.IsReadOnly();
    for (const QString &path : dialog.selectedFiles())
        OpenReport(path, false, -1, QString(), m_bReadOnly);
}

int CBbDataType::EvaluateFunction(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                                  int &type)
{
    return CBbFunctions::Evaluate(evaluator, name, args, value, type);
}

// The unquoted words (日, 月, 参照栏号, ...) read as texts; the last four
// templates are completed by the user.
void CBbDataType::GetDefaultVariables(CReportVarSet &variables)
{
    constexpr int number = CReportVar::TypeNumber;
    constexpr int text = CReportVar::TypeText;
    constexpr int any = CReportVar::TypeAny;
    // Formulas may use other variables of the table. If zw() gives seven characters followed by
    // 2024, #n takes the last four as the number 2024 and #z1 joins the first seven to 2023. With
    // #y = 2, #y2 gives 3*(2-1)+1 and 3*2, the text "4:6". The type says whether the result is a
    // number, a text or either.
    static const struct
    {
        const char *name;
        const char *formula;
        int type;
        const char *note;
    } defaults[] = {
        {"#z", "zw()", text, "当前年度文件名"},
        {"#z1", "left(zw(),7)+str(#n-1)", text, "上年度文件名"},
        {"#z2", "left(zw(),3)+\"账套号\"+#n", text, "某一账套的当前年度文件名"},
        {"#d", "dir()", text, "当前报表名"},
        {"#d1", "#z1+str(dir(),11)", text, "上年此表名"},
        {"#c", "col()", number, "当前表栏"},
        {"#r", "row()", number, "当前表行"},
        {"#n", "val(right(zw(),4))", number, "当前年"},
        {"#y", "dirn()", number, "当前月(此级表序号为月份数)"},
        {"#h", "dirn(1)", number, "当前表号(一级子表用)"},
        {"#m", "day(#n,#y)", number, "当前月的月末日"},
        {"#ymd", "str(#n)+\"年 \"+#y+\"月 \"+#m+日", text, "年、月、月末日，常用于负债表"},
        {"#ym", "str(#n)+\"年 \"+#y+月", text, "年、月，常用于月报表的报告期"},
        {"#u", "char(col())+row()", text, "当前单元格坐标"},
        {"#t", "get(#u)", any, "当前单元格内容"},
        {"#tc", "get(参照栏号+row())", any, "取参照栏中对应单元格的内容"},
        {"#tr", "get(char(col())+参照行号)", any, "取参照行中对应单元格的内容"},
        {"#sr", "sum(char(col())+起始行号+:+char(col())+终止行号)", number, "起止行固定纵向求和"},
        {"#sc", "sum(起始栏号+row()+:+终止栏号+row())", number, "起止栏固定横向求和"},
        {"#v", "char(horz())+vert()", text, "组函数当前单元格坐标"},
        {"#k", "len(trim(get(#v)))=0", number, "组函数当前单元格内容为空"},
        {"#y1", "\"1:\"+dirt()", text, "第一期至当期(取累计数时常用于作报告期)"},
        {"#y2", "str(3*(#y-1)+1)+\":\"+str(3*#y)", text, "季报报告期变量(当前表号为季数)"},
        {"#ty", "iif(#y<10,num(#y),iif(#y=10,\"十\",\"十\"+right(num(#y),2)))", text, "月份转换变量"},
        {"#jc", "iif(dir(2)=zw(),1,iif(dir(3)=zw(),2,iif(dir(4)=zw(),3,4)))", number, "子表级次(1、2、3、4)"},
    };
    // The table holds plain char literals with Chinese text in them, so name, formula and note are
    // decoded as UTF-8 on the way into the set.
    for (const auto &variable : defaults)
        variables.Add(CReportVar(QString::fromUtf8(variable.name), QString::fromUtf8(variable.formula), variable.type,
                                 QString::fromUtf8(variable.note)));
}

namespace {

// The shell sets the current folder to the chosen one before each call.
int OpenYear()
{
    // Year 0 stands for no running application; export and import pass it on unchecked.
    CTqApp *app = GetTqApp();
    return app ? app->m_accountDb.GetYear() : 0;
}

} // namespace

std::optional<QString> CBbDataType::GetFormatSection()
{
    return BbStdInterface::FormatSection(GetAppDatabase());
}

bool CBbDataType::ExportStdInterface(AtomicFileSet &files)
{
    // The folder is read at this moment, so nothing may change the current path between the
    // shell's setting it and this call, or the files would go elsewhere.
    return BbStdInterface::Export(GetAppDatabase(), OpenYear(), QDir::currentPath(), files);
}

bool CBbDataType::ImportStdInterface(const QString &formatText)
{
    // The section text comes from the caller, while the data files are looked for in the current
    // folder, the same arrangement as in the export.
    return BbStdInterface::Import(GetAppDatabase(), OpenYear(), formatText, QDir::currentPath());
}
