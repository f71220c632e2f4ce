/*
 * Fills the list from entries that live in the templates, not in the list: RefillList renews the
 * stored ones through AppendEntriesFromTable, then adds one row per entry. A row is mapped back to
 * its entry by its index, through the module's GetEntryAt, so a change to the entries needs a
 * refill before rows are used again. m_bFilling tells the list's own ticks from the operator's,
 * which KeepChecks undoes. New and open are handed to the module found by its number.
 */
#include "CTqTemplateList.h"

#include "CFormDataType.h"
#include "forms/document/CTqDocTemplate.h"

#include "db/CTqDbRd.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>

namespace {

const QChar kPageSumTitleMark(u'\t');

} // namespace

CTqTemplateList::CTqTemplateList(int moduleNumber, QWidget *parent) : CTqListCtrl(parent), m_nModuleNumber(moduleNumber)
{
    SetControlId(this, kControlId);
    AddExtendedStyle(LVS_EX_CHECKBOXES);
    Initialize();
    InsertColumns({QStringLiteral("文档模板"), QStringLiteral("模板号"), QStringLiteral("序号"), QStringLiteral("功能说明")},
                  {250, 60, 40, 600});
    RegisterListCommands();
    connect(CurrentView()->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) { KeepChecks(from.row(), to.row()); });
    // The flag starts true and falls only here, so data changes made during construction are
    // ignored by KeepChecks.
    m_bFilling = false;
}

void CTqTemplateList::KeepChecks(int first, int last)
{
    if (m_bFilling)
        return;
    // SetCheck can change the model's data again; the flag stops that signal from re-entering
    // here.
    m_bFilling = true;
    for (int row = first; row <= last && row < GetItemCount(); ++row) {
        FormTemplEntry entry;
        if (EntryOfRow(row, &entry) && GetCheck(row) != entry.bValid)
            SetCheck(row, entry.bValid);
    }
    m_bFilling = false;
}

QList<CTqDocTemplate *> CTqTemplateList::Templates() const
{
    return CFormDataType::Templates(m_nModuleNumber);
}

// The last entry is the pattern: its right, its icon and whatever else is not set below pass to
// each variant. Without an entry or a database the result is 0, which counts as read; only a
// failed query gives no value.
std::optional<qsizetype> CTqTemplateList::AppendEntriesFromTable(CTqDocTemplate *docTemplate, CDatabase *db)
{
    if (docTemplate->m_entries.isEmpty() || !db)
        return 0;
    const FormTemplEntry prototype = docTemplate->m_entries.last();
    CTqDbRd rd(1, 0, 1, db);
    const QString sql = QStringLiteral("Select nForm,Rtrim(sFna) From TqFormList Where nFlag=%1 And nOpen<>0 "
                                       "Order By nForm")
                            .arg(docTemplate->m_nFormKind);
    if (!rd.Open(sql))
        return std::nullopt;
    // Collected apart, so that a read failing midway leaves m_entries as it was.
    QList<FormTemplEntry> read;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        FormTemplEntry entry = prototype;
        const QString title = rd.m_strValues[0];
        // Numbers and strings are indexed separately, so nForm and sFna are both at 0.
        entry.nForm = rd.m_lValues[0];
        // A leading tab is a flag, not text: a tab followed by "Sales" sets bPageSum and leaves
        // the name "Sales".
        entry.bPageSum = title.startsWith(kPageSumTitleMark);
        entry.sName = entry.bPageSum ? title.mid(1) : title;
        entry.sTitle = entry.sName;
        entry.bValid = true;
        entry.nMode = FormTemplEntry::Stored;
        read.append(entry);
    }
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return std::nullopt;
    docTemplate->m_entries += read;
    return read.size();
}

void CTqTemplateList::RefillList()
{
    m_bFilling = true;
    const QList<CTqDocTemplate *> templates = Templates();
    bool unread = false;
    for (CTqDocTemplate *form : templates) {
        if (form->m_nOption == 0)
            continue;
        QList<FormTemplEntry> shown;
        // The stored entries go out first, so that they are not doubled and the pattern is the
        // last registered entry; shown keeps them for a failed read.
        form->m_entries.removeIf([&shown](const FormTemplEntry &entry) {
            if (entry.nMode == FormTemplEntry::Registered)
                return false;
            shown.append(entry);
            return true;
        });
        // Tests for a value, not for a count: 0 variants is a successful read and drops the old
        // ones.
        if (!AppendEntriesFromTable(form, GetAppDatabase())) {
            form->m_entries += shown;
            unread = true;
        }
    }
    CreateImageLists();
    RefreshIdentity();
    DeleteAllItems();
    m_rowKinds.clear();
    m_rowForms.clear();
    for (CTqDocTemplate *form : templates) {
        for (FormTemplEntry &entry : form->m_entries) {
            const int row = GetItemCount();
            AddRow({entry.sName, QString::number(form->m_nFormKind), QString::number(entry.nForm), entry.sTitle}, row);
            // Overrides the bValid set while reading; KeepChecks later restores ticks from this
            // value.
            entry.bValid = HasRight(entry.sRight);
            SetCheck(row, entry.bValid);
            SetItemGreyed(row, !entry.bValid);
            m_rowKinds.append(form->m_nFormKind);
            m_rowForms.append(entry.nForm);
        }
    }
    // Comes after all entries and gets no kind or form number: with 5 entries it is row 5, for
    // which EntryOfRow finds nothing.
    if (unread)
        AddRow({kUnreadNote, QString(), QString(), QString()}, -1);
    m_bFilling = false;
}

CFormDataType *CTqTemplateList::Module() const
{
    return dynamic_cast<CFormDataType *>(FindModule(m_nModuleNumber));
}

bool CTqTemplateList::EntryOfRow(int row, FormTemplEntry *entry) const
{
    CFormDataType *module = Module();
    int formKind = 0;
    return module && module->GetEntryAt(row, formKind, *entry);
}

int CTqTemplateList::GetSelectedKeys(QStringList &keys)
{
    keys.clear();
    // The second bound leaves out the note row, which has no key. Kind 12, number 3 gives "12 3".
    for (int row = 0; row < GetItemCount() && row < m_rowKinds.size(); ++row) {
        if (IsItemSelected(row))
            keys << QStringLiteral("%1 %2").arg(m_rowKinds[row]).arg(m_rowForms[row]);
    }
    return int(keys.size());
}

bool CTqTemplateList::CanDoCommand(int id)
{
    FormTemplEntry entry;
    const bool one = GetSelectedCount() == 1 && EntryOfRow(GetSelectedItem(), &entry);
    switch (id) {
    case Cmd::New:
        return one && entry.bValid && !entry.bNeedsData;
    case Cmd::Open:
    case Cmd::DocProperties:
        return one && entry.bValid;
    case Cmd::Delete:
        // A multiple selection may include registered entries; OnDelete passes over those.
        return GetSelectedCount() > 1 || (one && entry.nMode != FormTemplEntry::Registered);
    case Cmd::AddFormVariant: {
        CFormDataType *module = Module();
        int kind = 0;
        // EntryOfRow does not return the template, so it is looked up again for its m_nOption.
        const CTqDocTemplate *form = one && module ? module->GetEntryAt(GetSelectedItem(), kind, entry) : nullptr;
        return form && form->m_nOption != 0;
    }
    case Cmd::ExportStructures:
        return GetSelectedCount() > 0;
    default:
        return true;
    }
}

QString CTqTemplateList::GetClipboardFormat() const
{
    return ControlClipboardText::Format(kClipboardFormat);
}

QString CTqTemplateList::GetListIdentity() const
{
    // The name goes with copied rows and lets OnPaste find their source database.
    CAppDatabase *db = GetAppDatabase();
    return db && db->IsOpen() ? db->GetDatabaseName() : QString();
}

void CTqTemplateList::GetIcons(QList<IconId> &ids)
{
    // The same walk as in RefillList, one id per entry, so the ids stand in row order.
    for (CTqDocTemplate *form : Templates()) {
        for (const FormTemplEntry &entry : std::as_const(form->m_entries))
            ids.append(entry.nIconId);
    }
}

void CTqTemplateList::OnAdd()
{
    if (CTqDataType *module = FindModule(m_nModuleNumber))
        module->NewDocument();
}

void CTqTemplateList::OnOpen()
{
    if (CTqDataType *module = FindModule(m_nModuleNumber))
        module->OpenDocument();
}
