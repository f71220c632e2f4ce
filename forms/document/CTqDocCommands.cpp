// The form document's title, commands, saving and closing.
#include "CTqDoc.h"
#include "FormDocumentHost.h"

#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/ScopedTransaction.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "shell/frame/CTqMainFrm.h"
#include "text/Gbk.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "ui/MdiChildFrame.h"
#include "ui/View.h"

#include <QAbstractItemView>
#include <QDir>
#include <QMdiArea>

namespace {

constexpr int kShownNameBytes = 30;
constexpr int kCutNameBytes = 28;

} // namespace

void CTqDoc::AddCommands()
{
    const auto writable = [this](CommandState &state) { state.enable(!IsReadOnly()); };
    onCommand(Cmd::FileClose, [this] { OnFileClose(); });
    onCommand(
        Cmd::FileSave, [this] { DoFileSave(); }, writable);
    onCommand(
        Cmd::FileSaveAs, [this] { SaveDocData(true); }, writable);
    onCommand(
        Cmd::DocProperties,
        [this] {
            RunPropertiesSheet();
            if (!views().isEmpty())
                views().first()->onUpdate(nullptr, HintFormChanged);
        },
        [this](CommandState &state) { state.enable(m_form.nTopNum != 0 && CanShowProperties()); });
    onCommand(Cmd::SaveAsText, [this] { RunSaveAsTextWizard(); });
}

QString CTqDoc::ShownName(const QString &name)
{
    if (Gbk::byteWidth(name) <= kShownNameBytes)
        return name;
    return Gbk::cutToWidth(name, kCutNameBytes) + QStringLiteral("...");
}

void CTqDoc::SetTitle(const QString &)
{
    setTitle(ShownName(m_entry.sName));
}

bool CTqDoc::onOpenDocument(const QString &)
{
    return false;
}

bool CTqDoc::UpdateReadOnly()
{
    m_bReadOnly = IsReadOnly();
    return m_bReadOnly;
}

bool CTqDoc::IsDataModified(QString &prompt)
{
    prompt.clear();
    return isModified();
}

// There is no floppy drive to propose: the file goes into the home folder,
// named after the form (a path separator in the title would name a folder).
QString CTqDoc::GetDefaultTextFileName() const
{
    QString name = m_form.sFna;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir::home().filePath(name + QStringLiteral(".TXT"));
}

bool CTqDoc::DoFileSave()
{
    if (!SaveDocData(false))
        return false;
    setModified(false);
    updateAllViews(nullptr, HintDataSaved);
    return true;
}

bool CTqDoc::saveModified()
{
    if (m_bCloseConfirmed || UpdateReadOnly())
        return true;
    QString prompt;
    if (!IsDataModified(prompt))
        return true;
    if (prompt.isEmpty())
        prompt = QStringLiteral("当前文档已发生了变化，存盘吗？");
    const int answer = ShowMessage(prompt, MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == IDCANCEL)
        return false;
    return answer != IDYES || DoFileSave();
}

// The frames ask the document again as they close; it has answered.
void CTqDoc::OnFileClose()
{
    if (!saveModified())
        return;
    m_bCloseConfirmed = true;
    const QList<View *> shown = views();
    if (shown.isEmpty()) {
        onCloseDocument();
        deleteLater();
        return;
    }
    for (View *view : shown) {
        QWidget *frame = view;
        while (frame && !qobject_cast<MdiChildFrame *>(frame))
            frame = frame->parentWidget();
        if (frame)
            frame->close();
        else
            view->deleteLater();
    }
}

void CTqDoc::onCloseDocument()
{
    WriteDocParams();
    RefreshModuleList();
    if (!OtherDocumentWindowOpen())
        RestoreMainFrame();
}

// The list is replaced as a whole, so a failed write keeps the old one. A
// list that could not be read when the form was attached is not written
// over: what the document holds is not what was stored.
bool CTqDoc::WriteDocParams()
{
    CDaoDatabase *local = GetLocalDatabase();
    if (!m_bDocParamsRead || !local || !local->IsOpen())
        return false;
    ScopedTransaction transaction(local);
    CCsRecord store(local);
    const bool ok = store.DeleteNumberedList(kParamGroup, m_nFormKind, m_entry.nForm, local)
                    && store.WriteNumberedList(kParamGroup, m_nFormKind, m_entry.nForm, *m_pDocParams, local);
    return transaction.Finish(ok);
}

// The module's template list is refilled (a closed form may have been
// stored anew) and keeps the entry that was selected.
void CTqDoc::RefreshModuleList()
{
    CTqDataType *module = FindModule(m_nModuleNumber);
    if (!module)
        return;
    auto *list = qobject_cast<CTqListCtrl *>(module->m_pModuleWindow);
    const int selected = list ? list->GetSelectedItem() : -1;
    module->RefreshModuleWindow();
    if (!list || selected < 0 || selected >= list->GetItemCount())
        return;
    list->SetItemSelected(selected, true);
    if (QAbstractItemView *view = list->CurrentView())
        view->scrollTo(view->model()->index(selected, 0));
    list->setFocus();
}

bool CTqDoc::OtherDocumentWindowOpen() const
{
    CTqMainFrm *frame = m_pHost ? m_pHost->DocumentMainFrame() : nullptr;
    if (!frame)
        return false;
    for (QMdiSubWindow *window : frame->mdiArea()->subWindowList()) {
        auto *child = qobject_cast<MdiChildFrame *>(window);
        View *view = child ? child->view() : nullptr;
        // A frame without a view is one being destroyed.
        if (view && view->document() != this)
            return true;
    }
    return false;
}

// The opening of the first form hid the main frame's bars and the
// template box and completed its menu; the last form to close brings them
// back.
void CTqDoc::RestoreMainFrame()
{
    CTqMainFrm *frame = m_pHost ? m_pHost->DocumentMainFrame() : nullptr;
    if (!frame)
        return;
    frame->RestoreAfterLastDocument();
}
