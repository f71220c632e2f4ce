// Document-structure files of the template list: the chosen forms with
// their page settings copied into a work database of this run, written as
// a backup archive, and read back into another account set of the same
// program and year.
#include "CTqTemplateList.h"

#include "CFormDataType.h"
#include "CStructureFileBox.h"
#include "FormTemplWorkDb.h"
#include "StoredForm.h"
#include "forms/document/CTqDocTemplate.h"

#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/CTqDbRd.h"
#include "db/CTqMDBBak.h"
#include "db/ScopedTransaction.h"
#include "shell/admin/AppBackupContext.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Local parameter group of the last paths, the export's and the import's.
constexpr int kPathGroup = 9009;
constexpr int kExportPath = 10;
constexpr int kImportPath = 11;
const QString kPathName = QStringLiteral("文档结构文件");
// Restore with the checks of program and year.
constexpr int kCheckedRestore = 2;

QString unitName()
{
    CTqApp *app = GetTqApp();
    return app ? app->m_accountDb.GetUnitName() : QString();
}

// There is no floppy drive to propose: the files go to the home folder
// until one was chosen.
QString proposedPath(const QString &folder)
{
    return QDir(folder).filePath(unitName() + QStringLiteral("文档结构.") + CTqTemplateList::StructureFileExtension());
}

void inform(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Information);
}

// The archive of the work database: written under the name the files
// have always carried, read with the application's program and year.
CTqMDBBak structureArchive(CDatabase *work)
{
    CTqMDBBak archive(work, AppBackupContext());
    archive.m_strDatabase = FormTemplWorkDb::kArchiveName;
    return archive;
}

} // namespace

QString CTqTemplateList::StructureFileExtension()
{
    CTqApp *app = GetTqApp();
    return (app ? app->m_strDataCode : QString()) + QStringLiteral("templ");
}

QString CTqTemplateList::LastPath(int item)
{
    CDaoDatabase *local = GetLocalDatabase();
    if (!local || !local->IsOpen())
        return QString();
    CCsRecord row;
    return CCsRecord(local).Read(kPathGroup, item, row) == true ? row.m_strCsVal : QString();
}

void CTqTemplateList::RememberPath(int item, const QString &path)
{
    CDaoDatabase *local = GetLocalDatabase();
    if (!local || !local->IsOpen())
        return;
    ScopedTransaction transaction(local);
    CCsRecord store(local);
    CCsRecord row;
    row.Set(kPathGroup, item, kPathName, path);
    transaction.Finish(store.Delete(kPathGroup, item) && store.Insert(row));
}

void CTqTemplateList::OnExportStructures()
{
    const QString last = LastPath(kExportPath);
    const QString folder = last.isEmpty() ? QDir::homePath() : QFileInfo(last).absolutePath();
    CStructureFileBox box(CStructureFileBox::Save, StructureFileExtension(), proposedPath(folder), this);
    const QString path = box.Choose();
    if (path.isEmpty())
        return;
    {
        CWaitBox wait;
        FormTemplWorkDb work;
        if (work.Create() && ExportSelected(GetAppDatabase(), work.Database())) {
            CTqMDBBak archive = structureArchive(work.Database());
            if (archive.SaveBackup(path)) {
                wait.Hide();
                inform(QStringLiteral("已成功地将文档结构卸出到文件：%1！").arg(path));
            }
        }
    }
    RememberPath(kExportPath, path);
}

// The rows are counted over all the module's templates. A selected form
// that could not be read fails the export after its box: the file would
// go without it.
bool CTqTemplateList::ExportSelected(CDatabase *source, CDatabase *work)
{
    int copied = 0;
    CFormDataType *module = Module();
    for (int row = 0; module && source && row < GetItemCount(); ++row) {
        int kind = 0;
        FormTemplEntry entry;
        if (!IsItemSelected(row) || !module->GetEntryAt(row, kind, entry))
            continue;
        StoredForm form;
        const std::optional<bool> stored = form.Load(source, kind, entry.nForm);
        if (!stored)
            return false;
        if (*stored && form.StoreAs(work, kind, entry.nForm, form.form.nOpen))
            ++copied;
    }
    if (copied == 0)
        ShowMessage(QStringLiteral("没有卸出文档结构！"), MsgButtons::Ok, MsgIcon::Stop);
    return copied > 0;
}

// A file of another program or year, or no archive at all, is refused
// before the work database takes anything from it.
bool CTqTemplateList::CheckStructureFile(const QString &path, CDatabase *work)
{
    CTqMDBBak archive = structureArchive(work);
    if (archive.LoadBackup(path, 0) && archive.LoadBackup(path, 1))
        return true;
    ShowMessage(QStringLiteral("%1\n\n　　不是本系统本年度的文档结构文件，不能载入！").arg(path), MsgButtons::Ok,
                MsgIcon::Stop);
    return false;
}

void CTqTemplateList::OnImportStructures()
{
    QString proposed = LastPath(kImportPath);
    if (proposed.isEmpty())
        proposed = proposedPath(QDir::homePath());
    CStructureFileBox box(CStructureFileBox::Read, StructureFileExtension(), proposed, this);
    const QString path = box.Choose();
    if (path.isEmpty())
        return;
    {
        CWaitBox wait;
        FormTemplWorkDb work;
        if (work.Create()) {
            wait.Hide();
            const bool read = CheckStructureFile(path, work.Database())
                              && structureArchive(work.Database()).LoadBackup(path, kCheckedRestore);
            if (read && ImportStructures(work.Database(), GetAppDatabase()))
                inform(QStringLiteral("已成功地从文件：%1中载入文档结构！").arg(path));
        }
    }
    RememberPath(kImportPath, path);
}

// Each form keeps its number unless it would replace an entry of the
// module that the operator keeps; then it becomes a new variant of its
// template, under a number no stored form of its kind has. The operator
// is asked about every form first; then all of them are stored in one
// transaction, so that a file is taken whole or not at all.
bool CTqTemplateList::ImportStructures(CDatabase *work, CDatabase *target)
{
    QList<QPair<int, int>> keys;
    CTqDbRd rd(2, 0, 0, work);
    if (!rd.Open(QStringLiteral("Select nFlag,nForm From TqFormList Order By nFlag,nForm")))
        return false;
    for (; !rd.IsEOF(); rd.MoveNext())
        keys.append({rd.m_lValues[0], rd.m_lValues[1]});
    if (keys.isEmpty()) {
        ShowMessage(QStringLiteral("没有可载入的文档结构！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    QList<ImportedForm> forms;
    for (const auto &[kind, number] : std::as_const(keys)) {
        ImportedForm imported;
        const std::optional<bool> loaded = imported.form.Load(work, kind, number);
        if (!loaded)
            return false;
        if (*loaded && PlanImport(imported))
            forms.append(imported);
    }
    ScopedTransaction transaction(target);
    bool stored = true;
    for (qsizetype i = 0; stored && i < forms.size(); ++i)
        stored = StoreImported(target, forms[i]);
    stored = transaction.Finish(stored);
    RefillList();
    if (!stored)
        ShowMessage(QStringLiteral("文档结构没有载入，数据库没有改变！"), MsgButtons::Ok, MsgIcon::Stop);
    return stored;
}

// What becomes of a form that an entry of the module has already: the
// operator replaces the entry's, or keeps it and the form becomes a new
// variant, where its template takes variants. False: the form is left out.
bool CTqTemplateList::PlanImport(ImportedForm &imported)
{
    CFormStruct &form = imported.form.form;
    FormTemplEntry entry;
    CFormDataType *module = Module();
    CTqDocTemplate *owner = module ? module->FindEntryByKey(entry, form.nFlag, form.nForm) : nullptr;
    if (!owner)
        return true;
    const QString name = entry.sName + QStringLiteral("\n\n　　");
    if (ShowMessage(name + QStringLiteral("已存在，覆盖吗？"), MsgButtons::YesNo, MsgIcon::Question) == IDYES) {
        form.nOpen = entry.nMode;
        return true;
    }
    if (owner->m_nOption == 0) {
        inform(name + QStringLiteral("系统不能产生该种文档模扳的复件！"));
        return false;
    }
    if (owner->m_entries.isEmpty()) {
        inform(name + QStringLiteral("文档模扳异常！"));
        return false;
    }
    imported.variantOf = owner;
    form.nOpen = 1;
    return true;
}

// A new variant takes the number after its template's last entry and
// every form stored of its kind, this import's included.
bool CTqTemplateList::StoreImported(CDatabase *target, ImportedForm &imported)
{
    const int kind = imported.form.form.nFlag;
    int number = imported.form.form.nForm;
    if (imported.variantOf) {
        FormTemplEntry added = imported.variantOf->m_entries.last();
        const std::optional<int> free = StoredForm::NextFreeNumber(target, kind, added.nForm);
        if (!free)
            return false;
        number = *free;
        added.nForm = number;
        added.nMode = FormTemplEntry::Stored;
        imported.variantOf->m_entries.append(added);
    }
    return imported.form.StoreAs(target, kind, number, imported.form.form.nOpen);
}
