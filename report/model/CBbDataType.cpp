/*
 * Ties the report module to the shell: it registers the document template, makes the module's tree
 * window, lists its commands and transfer tables, and opens report files. Files named by path and
 * files picked in the dialog both end in OpenReportDocument, which looks up the report template
 * among those the application holds.
 */
#include "CBbDataType.h"

#include "CTqbbDocTemplate.h"
#include "CTqbbFileDialog.h"

#include "core/MessageBox.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/ModalRunner.h"
#include "toolkit/lists/CTqTreeCtrl.h"
#include "util/CFilePathTool.h"

CTqbbDoc *CBbDataType::OpenReportDocument(const QString &path, bool database, int number, const QString &subNumber,
                                          bool readOnly)
{
    if (const CTqApp *app = GetTqApp()) {
        for (const auto &docTemplate : app->DocTemplates()) {
            // The first report template decides: its result is returned even when null, so the box
            // below appears only when there is no application or no such template.
            if (auto *reports = dynamic_cast<CTqbbDocTemplate *>(docTemplate.get()))
                return reports->OpenReport(path, database, number, subNumber, readOnly, true);
        }
    }
    ShowMessage(QStringLiteral("没有安装报表处理模块！"), MsgButtons::Ok, MsgIcon::Stop);
    return nullptr;
}

int CBbDataType::OpenDocumentFile(const QString &path)
{
    const QString extension = CFilePathTool::GetExtension(path);
    // 0 leaves the file to others, 1 means opened, and -1 means it is a report file that did not
    // open.
    if (extension != QLatin1String("KRZ") && extension != QLatin1String("KRD"))
        return 0;
    return OpenReportDocument(path, false, -1, QString(), false) ? 1 : -1;
}

CBbDataType::CBbDataType(DocTemplate::MakeView view, DocTemplate::MakeFrame frame)
    : m_makeView(std::move(view)), m_makeFrame(std::move(frame))
{
}

void CBbDataType::RegisterTemplates()
{
    m_nModuleNumber = kModuleNumber;
    m_nMenuId = CTqbbDocTemplate::kResourceId;
    m_strTabLabel = QStringLiteral("报表");
    // Without a view factory a null template is handed on, and the label and menu settings above
    // still hold.
    AddTemplate(m_makeView ? new CTqbbDocTemplate(nullptr, m_makeView, m_makeFrame) : nullptr);
    // A label stored by the operator wins over the default.
    CTqDataType::RegisterTemplates();
}

bool CBbDataType::CreateModuleWindow(QWidget *parent)
{
    // The parent widget owns the tree, as Qt deletes children with their parent; m_pModuleWindow
    // only refers to it.
    auto *tree = new CTqTreeCtrl(parent);
    tree->Initialize();
    m_pModuleWindow = tree;
    return true;
}

void CBbDataType::GetModuleCommands(QStringList &codes, QStringList &names)
{
    // Codes and names pair by position, so "03" is the export; a new command must be added to both
    // lists at the same place.
    codes << QStringLiteral("01") << QStringLiteral("02") << QStringLiteral("03") << QStringLiteral("04");
    names << QStringLiteral("报表文件组格式设置") << QStringLiteral("报表文件组的格式指定") << QStringLiteral("导出报表")
          << QStringLiteral("载入报表");
}

void CBbDataType::GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables)
{
    codes << 0 << 1;
    names << QStringLiteral("报表表样") << QStringLiteral("报表文件组");
    // One string per code, with the table names separated by spaces: code 1 takes the four tables
    // from FMT1 to SheetTab.
    tables << QStringLiteral("bbInfo bbInfo1") << QStringLiteral("FMT1 FMT2 FMT3 SheetTab");
}

void CBbDataType::OpenDocument()
{
    OpenReportFilesDialog();
}

void CBbDataType::OpenReportFilesDialog()
{
    CTqApp *app = GetTqApp();
    CTqbbFileDialog dialog(app ? app->MainFrame() : nullptr, m_bReadOnly);
    if (ModalRunner::current()->Run(dialog) != QDialog::Accepted)
        return;
    // Kept only after the dialog is accepted, and offered again as the starting choice next time.
    m_bReadOnly = dialog.IsReadOnly();
    // Results are ignored, so a file that does not open does not keep the rest from being tried.
    for (const QString &path : dialog.selectedFiles())
        OpenReportDocument(path, false, -1, QString(), m_bReadOnly);
}
