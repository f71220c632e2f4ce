// The template list's commands on stored variants: its right-button menu,
// adding a copy of a template's form, deleting stored variants, and
// pasting a form copied in this or another year database's list.
#include "CTqTemplateList.h"

#include "CFormDataType.h"
#include "DeleteStoredForm.h"
#include "StoredForm.h"
#include "forms/document/CTqDocTemplate.h"

#include "core/MessageBox.h"
#include "db/CAppDatabase.h"
#include "db/SiblingDatabase.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QRegularExpression>

namespace {

void refuse(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
}

// A key "kind number" as the list copies it: two whole numbers and one
// blank between them.
bool parseKey(const QString &key, int &kind, int &number)
{
    static const QRegularExpression pattern(QStringLiteral("^(-?\\d{1,9}) (-?\\d{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(key);
    if (!match.hasMatch())
        return false;
    kind = match.captured(1).toInt();
    number = match.captured(2).toInt();
    return true;
}

} // namespace

void CTqTemplateList::RegisterListCommands()
{
    const auto byRule = [this](CommandState &state) { state.enable(IsCommandEnabled(state.id)); };
    onCommand(Cmd::AddFormVariant, [this] { OnAddVariant(); }, byRule);
    onCommand(Cmd::ExportStructures, [this] { OnExportStructures(); }, byRule);
    onCommand(Cmd::ImportStructures, [this] { OnImportStructures(); }, byRule);
    onCommand(Cmd::DocProperties, [this] {
        if (CFormDataType *module = Module())
            module->ShowSelectedProperties();
    }, byRule);
    onCommand(Cmd::TemplateBox, [] { ShowTemplateBox(!IsTemplateBoxVisible()); });
    onCommand(Cmd::RenameModule, [] {
        CTqApp *app = GetTqApp();
        if (app && app->MainFrame() && app->MainFrame()->TemplateBox())
            app->MainFrame()->TemplateBox()->OnRenameModule();
    });
}

// Modify and cut leave the menu; the list's own commands take the place
// of cut.
void CTqTemplateList::OnPrepareContextMenu(QMenu *popup)
{
    QAction *cut = nullptr;
    for (QAction *action : popup->actions()) {
        const int command = action->data().toInt();
        if (command == Cmd::EditCut)
            cut = action;
        else if (command == Cmd::Modify)
            popup->removeAction(action);
    }
    const struct
    {
        int command;
        const char *text;
    } items[] = {
        {Cmd::AddFormVariant, "增加文档模板(&A)"}, {Cmd::DocProperties, "文档属性 ..."},
        {Cmd::ExportStructures, "卸出文档结构 ..."}, {Cmd::ImportStructures, "载入文档结构 ..."},
        {0, nullptr}, {Cmd::RenameModule, "修改模块标签标题 ..."},
        {Cmd::TemplateBox, "关闭文档模板框(&X)"}, {0, nullptr},
    };
    for (const auto &item : items) {
        QAction *action = new QAction(popup);
        if (item.command == 0) {
            action->setSeparator(true);
        } else {
            action->setText(QString::fromUtf8(item.text));
            action->setData(item.command);
        }
        popup->insertAction(cut, action);
    }
    if (cut) {
        popup->removeAction(cut);
        delete cut;
    }
}

void CTqTemplateList::SelectEntry(int kind, int number)
{
    CFormDataType *module = Module();
    const int row = module ? module->IndexOfEntry(kind, number) : -1;
    if (row < 0)
        return;
    SelectOnly(row);
    setFocus();
}

// The copy takes a number above every stored form of the kind.
void CTqTemplateList::OnAddVariant()
{
    CFormDataType *module = Module();
    CDatabase *db = GetAppDatabase();
    int kind = 0;
    FormTemplEntry entry;
    CTqDocTemplate *form = module && db ? module->GetEntryAt(GetSelectedItem(), kind, entry) : nullptr;
    if (!form || form->m_entries.isEmpty())
        return;
    const int source = form->m_entries.last().nForm;
    StoredForm copy;
    if (copy.Load(db, kind, source) != true)
        return;
    const std::optional<int> number = StoredForm::NextFreeNumber(db, kind, source);
    if (!number)
        return;
    copy.MarkAsCopy();
    if (!copy.StoreAs(db, kind, *number, 1))
        return;
    RefillList();
    SelectEntry(kind, *number);
}

// Only stored variants go; the registered entries of the selection stay
// selected.
void CTqTemplateList::OnDelete()
{
    if (ShowMessage(QStringLiteral("真的要删除文档模扳吗？"), MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return;
    CDatabase *db = GetAppDatabase();
    QList<int> kept;
    int deleted = 0;
    for (int row = 0; row < GetItemCount(); ++row) {
        FormTemplEntry entry;
        if (!IsItemSelected(row) || !EntryOfRow(row, &entry))
            continue;
        if (entry.nMode != FormTemplEntry::Registered && db && DeleteStoredForm(m_rowKinds.value(row), entry.nForm, db))
            ++deleted;
        else
            kept.append(row - deleted);
    }
    RefillList();
    for (int row = 0; row < GetItemCount(); ++row)
        SetItemSelected(row, kept.contains(row));
    if (QAbstractItemView *view = CurrentView(); view && !kept.isEmpty())
        view->scrollTo(view->model()->index(kept.first(), 0));
    setFocus();
}

CDatabase *CTqTemplateList::OpenSourceDatabase(const QString &identity, CAppDatabase &other) const
{
    return SiblingDatabase::Open(identity, GetAppDatabase(), other, SiblingDatabase::Failure::Told);
}

// A form from another year database keeps its number, replacing the
// module's entry of that number when the operator agrees; within the same
// database the copy takes a new number.
void CTqTemplateList::OnPaste()
{
    QStringList keys;
    bool cut = false;
    int kind = 0;
    int number = 0;
    if (GetClipboardItems(keys, &cut) != 1 || !parseKey(keys.first(), kind, number))
        return;
    CFormDataType *module = Module();
    CAppDatabase other;
    CDatabase *source = OpenSourceDatabase(GetSourceIdentity(), other);
    CDatabase *target = GetAppDatabase();
    if (!module || !source)
        return;
    StoredForm copy;
    const std::optional<bool> stored = copy.Load(source, kind, number);
    if (stored != true) {
        if (stored == false)
            refuse(QStringLiteral("源文档模板尚未存盘，无法粘帖！"));
        return;
    }
    const bool sameDatabase = source == target;
    FormTemplEntry entry;
    int targetNumber = number;
    int open = 1;
    if (!sameDatabase && module->FindEntryByKey(entry, kind, number)) {
        if (ShowMessage(QStringLiteral("该文档模扳已存在，覆盖吗？"), MsgButtons::YesNo, MsgIcon::Question) != IDYES)
            return;
        // A registered entry's form stays unlisted, so it is not listed
        // twice.
        open = entry.nMode;
    } else {
        CTqDocTemplate *form = module->FindEntryByKey(entry, kind, 0);
        if (!form) {
            refuse(QStringLiteral("系统不能接受该种文档模扳！"));
            return;
        }
        if (form->m_nOption == 0) {
            refuse(QStringLiteral("系统不能产生该种文档模扳的复件！"));
            return;
        }
        if (sameDatabase && form->m_entries.isEmpty()) {
            refuse(QStringLiteral("文档模扳异常！"));
            return;
        }
        const std::optional<bool> taken = sameDatabase ? true : StoredForm::IsStored(target, kind, number);
        // The number of a stored form is never taken from a read that
        // failed: the copy would replace that form.
        if (!taken)
            return;
        if (*taken) {
            const std::optional<int> free =
                StoredForm::NextFreeNumber(target, kind, sameDatabase ? form->m_entries.last().nForm : number);
            if (!free)
                return;
            targetNumber = *free;
        }
        if (sameDatabase)
            copy.MarkAsCopy();
    }
    if (!copy.StoreAs(target, kind, targetNumber, open))
        return;
    RefillList();
    SelectEntry(kind, targetNumber);
}
