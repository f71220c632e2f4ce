/*
 * Walks a hierarchy one level at a time, with m_strParentKey as the state that says which level
 * the list shows. Moves and changes end in FillList, which reads that key, so the key is set
 * before the call and the selection restored after it. OnInitDialog picks the first level; DoOpen
 * either goes down or, in the picking modes, puts the chosen key into m_strParentKey and closes.
 */
#include "CHierListDlg.h"

#include "CHierList.h"
#include "core/MessageBox.h"
#include "db/CDatabase.h"
#include "db/SiblingDatabase.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CProgressDlg.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/ControlIds.h"
#include "util/TextUtil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <memory>
#include <utility>

CHierListDlg::CHierListDlg(int templateId, int listId, CDatabase *database, int mode, QWidget *parent)
    : CTqDlg(templateId, parent),
      m_nTemplateId(templateId),
      m_nListId(listId),
      m_pDatabase(database),
      m_nMode(mode),
      m_list(new CHierList(this, this))
{
    m_bEnterMovesFocus = false;
    SetControlId(m_list, listId);
    m_list->m_pDatabase = database;
    m_list->SetViewType(CTqListCtrl::LVS_REPORT);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

int CHierListDlg::GetClipboardFormat() const
{
    return CTqListCtrl::kDefaultClipboardFormat;
}

void CHierListDlg::OnChoose()
{
    QDialog::accept();
}

QString CHierListDlg::GetParentKey(const QString &key)
{
    return LeftOfLast(key, QLatin1Char('-'));
}

void CHierListDlg::CopyToClipboard(bool cut)
{
    m_list->CopyOwnKeys(cut);
}

int CHierListDlg::GetClipboardItems(QStringList &keys, bool *cut)
{
    return m_list->TakeOwnKeys(keys, cut);
}

bool CHierListDlg::OnInitDialog()
{
    CWaitBox wait;
    CTqDlg::OnInitDialog();
    if (!BeforeInitList()) {
        EndUnshown();
        return true;
    }
    m_list->Initialize();
    m_list->AddExtendedStyle(CTqListCtrl::LVS_EX_FULLROWSELECT | CTqListCtrl::LVS_EX_GRIDLINES);
    SetupList();

    const QString start = m_strParentKey;
    bool selectStart = false;
    // An invalid start key opens the top level. In mode 1 a key above the lowest level stays the
    // parent, so its children are listed; otherwise the list opens one level up with the key
    // selected, so "A-1-3" in mode 0 shows the level of "A-1".
    if (!start.isEmpty()) {
        if (!IsValidKey(start)) {
            m_strParentKey.clear();
        } else if (!(m_nMode == 1 && !IsLowestLevel(start))) {
            m_strParentKey = GetParentKey(start);
            selectStart = true;
        }
    }
    if (!FillList()) {
        EndUnshown();
        return true;
    }
    if (selectStart)
        m_list->SelectItemByText(start, false);
    else
        SelectRow(0);
    AfterInitList();
    m_list->setFocus();
    return true;
}

void CHierListDlg::SelectRow(int row)
{
    if (row >= 0 && row < m_list->GetItemCount())
        m_list->SelectItemByText(m_list->GetItemText(row, 0), false);
}

void CHierListDlg::OnOK()
{
    if (CanDoCommand(Cmd::Open))
        m_list->OnOpen();
}

void CHierListDlg::DoAdd()
{
    const int selected = m_list->GetSelectedItem();
    QString key = selected >= 0 ? m_list->GetItemText(selected, 0) : QString();
    // Adding repeats until EditItem returns false. The key it leaves is both the row to select and
    // the starting value for the next item.
    while (EditItem(&key, true)) {
        if (FillList())
            m_list->SelectItemByText(key, false);
    }
}

void CHierListDlg::DoModify()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    QString key = m_list->SelectedKey();
    if (EditItem(&key, false) && FillList())
        m_list->SelectItemByText(key, false);
}

void CHierListDlg::DoOpen()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    const QString key = m_list->SelectedKey();
    if (m_nMode >= 2 || (m_nMode == 1 && IsLowestLevel(key))) {
        m_strParentKey = key;
        OnChoose();
    } else if (CanOpen(key)) {
        // Run as a command, so that the dialog's CanDoCommand is asked about going forward as
        // well.
        m_list->executeCommand(Cmd::Forward);
    }
}

void CHierListDlg::DoBack()
{
    if (!m_list->IsCommandEnabled(Cmd::Back))
        return;
    GoBack();
}

void CHierListDlg::GoBack()
{
    const QString oldKey = m_strParentKey;
    const QString newKey = GetParentKey(oldKey);
    // A parent equal to the key itself means there is nowhere further up, so the list is not
    // filled again.
    if (newKey != oldKey && GoTo(newKey))
        m_list->SelectItemByText(oldKey, false);
}

void CHierListDlg::DoForward()
{
    if (m_list->IsCommandEnabled(Cmd::Forward) && GoTo(m_list->SelectedKey()))
        SelectRow(0);
}

bool CHierListDlg::GoTo(const QString &key)
{
    // FillList reads m_strParentKey, so the new key must be in place first; the old one is put
    // back if the level cannot be read.
    const QString shown = std::exchange(m_strParentKey, key);
    if (FillList())
        return true;
    m_strParentKey = shown;
    return false;
}

void CHierListDlg::DoDelete()
{
    QStringList keys;
    if (m_list->GetSelectedKeys(keys) == 0)
        return;
    int index = m_list->GetSelectedItem();
    if (ShowMessage(QStringLiteral("真的要删除吗？"), MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return;
    const qsizetype before = keys.size();
    // Running backwards keeps the indexes still to visit valid while deleted keys are removed;
    // what remains in keys are the items CanDelete refused, which are selected again below.
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        if (!CanDelete(keys[i]))
            continue;
        DeleteItem(keys[i]);
        keys.removeAt(i);
    }
    if (keys.size() == before || !FillList())
        return;
    if (!keys.isEmpty()) {
        m_list->SelectItemsByText(keys);
        return;
    }
    // All selected items are gone here. Deleting the last of three rows leaves index 2 with two
    // rows, so row 1 is selected; deleting a level's only row gives -1, and the dialog goes up
    // unless it is at the top.
    if (index >= m_list->GetItemCount())
        --index;
    if (index >= 0)
        SelectRow(index);
    else if (!m_strParentKey.isEmpty())
        GoBack();
}

void CHierListDlg::DoPaste()
{
    if (!CanDoCommand(Cmd::EditPaste))
        return;
    QStringList keys;
    bool cut = false;
    if (GetClipboardItems(keys, &cut) == 0)
        return;
    // Valid only after GetClipboardItems, since reading the clipboard text is what sets the source
    // identity.
    const QString source = m_list->GetSourceIdentity();
    const QString own = m_list->GetListIdentity();
    // Between databases a cut becomes a copy, so the source items stay.
    if (source != own)
        cut = false;
    if (!CanPasteBelow(m_strParentKey))
        return;
    // The name comes from the clipboard: only a database of the data
    // source is opened.
    auto other = std::make_unique<CDatabase>();
    CDatabase *sourceDb = SiblingDatabase::Open(source, m_pDatabase, *other, SiblingDatabase::Failure::Told);
    if (!sourceDb)
        return;
    const QStringList pasted = PasteKeys(sourceDb, keys, cut);
    // sourceDb may point to this object, so it must not be used from here on.
    other.reset();
    if (cut)
        QGuiApplication::clipboard()->clear();
    if (!pasted.isEmpty() && FillList())
        m_list->SelectItemsByText(pasted);
}

QStringList CHierListDlg::PasteKeys(CDatabase *source, const QStringList &keys, bool cut)
{
    CProgressDlg progress;
    progress.Create(int(keys.size()), nullptr);
    progress.Show();
    // The first key's parent stands for all keys, and keys must not be empty. With keys under
    // "A-1" the prefix is 3 + 1 = 4 characters, so "A-1-3" pasted below "B" becomes "B-3".
    const QString sourceParent = GetParentKey(keys.first());
    const qsizetype prefix = sourceParent.isEmpty() ? 0 : sourceParent.size() + m_strSeparator.size();
    const QString target = m_strParentKey.isEmpty() ? QString() : m_strParentKey + m_strSeparator;
    QStringList pasted;
    for (const QString &key : keys) {
        progress.StepIt();
        QString newKey = target + key.mid(prefix);
        // An item cannot be moved onto itself or below itself. The separator in the last test
        // keeps "A-1" from matching a parent such as "A-10".
        if (cut && CanCut()
            && (newKey == key || m_strParentKey == key || m_strParentKey.startsWith(key + m_strSeparator))) {
            ShowMessage(QStringLiteral("不能剪切：") + key);
            continue;
        }
        if (PasteItem(source, key, &newKey, cut))
            pasted.append(newKey);
    }
    progress.Hide();
    return pasted;
}
