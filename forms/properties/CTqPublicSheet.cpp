/*
 * Edits a private copy of a form on four pages and, on OK, checks it and puts it in place of the
 * stored one. The pages hold a pointer to m_form, so what one page changes the others see when
 * they are next activated. CheckData drives the end: it collects the general page, validates,
 * calls Store for the transaction, and after that moves the local parameters, reloads the document
 * and refreshes the template list. A false return at any check keeps the sheet open.
 */
#include "CTqPublicSheet.h"

#include "CTqPublicPage1.h"
#include "CTqPublicPage2.h"
#include "CTqPublicPage3.h"
#include "CTqPublicPage4.h"
#include "forms/document/CTqDoc.h"
#include "forms/templates/CFormDataType.h"
#include "forms/templates/DeleteStoredForm.h"

#include "core/MessageBox.h"
#include "db/CDaoDatabase.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/printing/CFormPageSet.h"
#include "util/TextUtil.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

CTqPublicSheet::CTqPublicSheet(CTqDoc *doc, const QString &caption, QWidget *parent, int firstPage)
    : CTqDlg(Idd::PublicPage1, parent), m_pDoc(doc), m_nFirstPage(firstPage)
{
    setWindowTitle(caption);
    m_bEnterMovesFocus = false;
    // The working copy is loaded before the pages are built, because the general page reads its
    // head rows and texts in its constructor.
    m_bFormRead = LoadWorkingCopy();
    m_tabs = new QTabWidget(this);
    // Room for the grids' columns without scrolling.
    m_tabs->setMinimumSize(800, 360);
    m_page1 = new CTqPublicPage1(doc, &m_form, m_tabs);
    m_page2 = new CTqPublicPage2(doc, &m_form, m_tabs);
    m_page3 = new CTqPublicPage3(doc, &m_form, m_tabs);
    m_page4 = new CTqPublicPage4(doc, &m_form, m_tabs);
    m_tabs->addTab(m_page1, QStringLiteral("综合设置"));
    m_tabs->addTab(m_page2, QStringLiteral("栏 属 性"));
    m_tabs->addTab(m_page3, QStringLiteral("栏头属性"));
    m_tabs->addTab(m_page4, QStringLiteral("表头表尾属性"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("确定"), QStringLiteral("取消")));
    // Connected after the tabs are added, since adding the first one already changes the current
    // index; OnInitDialog activates the first page instead.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CTqPublicSheet::OnPageChanged);
}

// The stored definition when there is one (with the document's choice of
// columns), else the document's own form.
bool CTqPublicSheet::LoadWorkingCopy()
{
    const CFormStruct &own = m_pDoc->m_form;
    m_form.SetKeys(m_pDoc->m_pDatabase, own.nFlag, own.nForm);
    // Three outcomes: true is a stored form, false is none stored, and empty is a failed read. The
    // last two both fall back to the document's form, but only the failed read makes this method
    // return false.
    const std::optional<bool> stored = m_form.LoadDefinition();
    if (stored == true)
        m_pDoc->ChooseColumns(m_form);
    else
        m_form = own;
    return stored.has_value();
}

bool CTqPublicSheet::OnInitDialog()
{
    // Changes to a form that could not be read would be stored over it.
    if (!m_bFormRead)
        EndUnshown();
    ShowPage(m_nFirstPage);
    // Called directly because the tab widget signals only a changed index, so opening on page 0
    // would otherwise activate nothing. m_nCurrentPage is still -1 at the first activation, which
    // keeps the general page from being saved before it was shown.
    OnPageChanged(m_tabs->currentIndex());
    return CTqDlg::OnInitDialog();
}

void CTqPublicSheet::ShowPage(int page)
{
    m_tabs->setCurrentIndex(std::clamp(page, 0, m_tabs->count() - 1));
}

// The general page keeps what was typed on it when another page shows; a
// number that is no whole number keeps the general page shown.
void CTqPublicSheet::OnPageChanged(int page)
{
    if (m_nCurrentPage == 0 && page != 0 && !m_page1->SaveToForm()) {
        // The tabs have already switched when the signal arrives, so the general page is brought
        // back. With signals on, that would re-enter this method and OnSetActive would overwrite
        // the mistyped number with the old one.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(0);
        return;
    }
    m_nCurrentPage = page;
    switch (page) {
    case 0: m_page1->OnSetActive(); break;
    case 1: m_page2->OnSetActive(); break;
    case 2: m_page3->OnSetActive(); break;
    case 3: m_page4->OnSetActive(); break;
    default: break;
    }
}

// Counts the cells of all blocks and compares them with head rows times chosen columns. With 2
// rows and 3 chosen columns, a block over column 1, rows 1 to 2 (2 cells), one over columns 2 to 3
// of row 1 (2 cells) and two single cells in row 2 make 6, which passes. The warning is set only
// when the result is false.
bool CTqPublicSheet::CheckColumnHeads(const CFormStruct &form, QString &warning)
{
    int chosen = 0;
    for (const CFormColumn &column : form.m_columns)
        chosen += column.nType >= CFormColumn::kChosen ? 1 : 0;
    QSet<QPair<int, int>> cells;
    qsizetype count = 0;
    bool repeated = false;
    for (const CFormTopWord &b : form.m_topWords) {
        if (b.nCol2 < b.nCol1 || b.nRow2 < b.nRow1) {
            warning = QStringLiteral("警告：栏头单元格定义存在不合适的矩形块\n左上角(%1,%2)，右下角(%3,%4)！！\n存盘吗？")
                          .arg(b.nCol1).arg(b.nRow1).arg(b.nCol2).arg(b.nRow2);
            return false;
        }
        for (int col = b.nCol1; col <= b.nCol2; ++col) {
            for (int row = b.nRow1; row <= b.nRow2; ++row) {
                repeated = repeated || cells.contains({col, row});
                cells.insert({col, row});
                ++count;
            }
        }
    }
    // Tested before the total, since a cell counted twice could make up for one left out.
    if (repeated) {
        warning = QStringLiteral("警告：栏头单元格定义存在重复矩形块！！ 存盘吗？");
        return false;
    }
    if (count != qsizetype(form.nTopNum) * chosen) {
        warning = QStringLiteral("警告：栏头单元块未定义完备！ 存盘吗？");
        return false;
    }
    return true;
}

std::optional<bool> CTqPublicSheet::NumberTaken(int number) const
{
    CFormStruct probe;
    probe.SetKeys(m_pDoc->m_pDatabase, m_form.nFlag, number);
    const std::optional<bool> stored = probe.LoadListRow();
    // Both a taken number and a failed read end the search here; only a clear "not stored" goes on
    // to the module's own entries.
    if (stored != false)
        return stored;
    auto *module = dynamic_cast<CFormDataType *>(FindModule(m_pDoc->m_nModuleNumber));
    FormTemplEntry entry;
    return module && module->FindEntryByKey(entry, m_form.nFlag, number);
}

bool CTqPublicSheet::CheckData()
{
    if (!m_page1->SaveToForm()) {
        ShowPage(0);
        return false;
    }
    if (TrimMode(m_form.sFna, 2)) {
        ShowMessage(QStringLiteral("标题名称不能为空，返回修改。"));
        return false;
    }
    int rows = 0;
    // The blocks may have changed since the general page was last shown. If one now reaches row 3,
    // the range becomes 3 to 10 before the typed number is checked against it.
    m_page1->UpdateTopRange();
    if (!m_page1->ReadTopRows(rows)) {
        ShowMessage(QStringLiteral("栏头行数不合适，返回修改。"));
        return false;
    }
    m_form.nTopNum = rows;
    QString warning;
    if (!CheckColumnHeads(m_form, warning) && ShowMessage(warning, MsgButtons::YesNo) != IDYES)
        return false;
    const CFormStruct &own = m_pDoc->m_form;
    // The old number and both comparisons are kept in locals because own refers to the document's
    // form, which ReloadForm may replace before they are used below.
    const int oldForm = own.nForm;
    const bool renumbered = m_form.nForm != oldForm;
    const bool retitled = m_form.sFna != own.sFna;
    // Asked only for a new number, since an unchanged one would find the form itself. An empty
    // answer means the stored forms could not be read, and the sheet stays open.
    const std::optional<bool> taken = renumbered ? NumberTaken(m_form.nForm) : false;
    if (!taken)
        return false;
    if (*taken) {
        ShowMessage(QStringLiteral("文档模板的序号已被使用，返回修改！"), MsgButtons::Ok, MsgIcon::Stop);
        ShowPage(0);
        m_page1->FocusNumber();
        return false;
    }
    // The comparison is with the document's form; when nothing differs, OK closes the sheet
    // without writing.
    if (m_form.IsDifferent(own)) {
        if (!Store(oldForm))
            return false;
        // Done only once Store has succeeded, because the local parameter file is outside its
        // transaction.
        if (renumbered)
            MoveDocParams(oldForm);
        if (!m_pDoc->views().isEmpty())
            m_pDoc->ReloadForm(m_form.nForm);
    }
    if (renumbered || retitled)
        ReselectTemplate();
    return true;
}

void CTqPublicSheet::MovePageSettings(int oldForm)
{
    const QString tail = QStringLiteral(" Set SFIELDMODE=? WHERE nFlag=? AND SFIELDMODE=?");
    // The values follow the order of the placeholders: new number, kind, old number. These tables
    // keep the form number as text.
    const QVariantList values{QString::number(m_form.nForm), m_form.nFlag, QString::number(oldForm)};
    for (const char *table : {"TQPAGESET", "TQFONT", "FIELDWIDTH"})
        ExecSql(m_form.m_pDatabase, QStringLiteral("Update ") + QLatin1String(table) + tail, values);
}

// The writers of both numbers wait for each other, in one order so that
// two sheets never wait on each other.
bool CTqPublicSheet::Store(int oldForm)
{
    CDatabase *db = m_pDoc->m_pDatabase;
    m_pDoc->ChooseColumns(m_form);
    m_form.SetKeys(db, m_form.nFlag, m_form.nForm);
    const QString mode = QString::number(m_form.nForm);
    ScopedTransaction transaction(db);
    bool ok = true;
    // Changing 7 to 3 and changing 3 to 7 both lock 3 first and then 7.
    for (int number : {std::min(oldForm, m_form.nForm), std::max(oldForm, m_form.nForm)})
        ok = ok && transaction.LockRows(CFormStruct::LockKey(m_form.nFlag, number));
    if (ok && oldForm != m_form.nForm)
        MovePageSettings(oldForm);
    // The settings are loaded under the new number, so MovePageSettings has to come first. They
    // are read before the stored form is deleted and saved again after the new definition is
    // stored. Each step runs only if those before it succeeded, and Finish receives the combined
    // result.
    CFormPageSet pageSet;
    ok = ok && pageSet.Load(db, m_form.nFlag, mode);
    ok = ok && DeleteStoredForm(m_form.nFlag, oldForm, db) && m_form.StoreDefinition()
         && pageSet.Save(db, m_form.nFlag, mode);
    return transaction.Finish(ok);
}

// The document parameter list lives in the local parameter file, apart
// from the form; it follows the number once the form has moved.
void CTqPublicSheet::MoveDocParams(int oldForm)
{
    CDaoDatabase *local = GetLocalDatabase();
    if (!local || !local->IsOpen())
        return;
    ExecSql(local, QStringLiteral("Update SysCsTab Set CsNa=? Where Cs=? And CsN=? And CsNa=?"),
            {QString::number(m_form.nForm), CTqDoc::kParamGroup, m_form.nFlag, QString::number(oldForm)});
}

void CTqPublicSheet::ReselectTemplate()
{
    auto *module = dynamic_cast<CFormDataType *>(FindModule(m_pDoc->m_nModuleNumber));
    if (!module)
        return;
    // The list is refilled before the row is looked up and selected, so that the selection is made
    // in the new rows. IndexOfEntry counts the module's entries, not the list's items, hence the
    // check against the item count.
    module->RefreshModuleWindow();
    auto *list = qobject_cast<CTqListCtrl *>(module->m_pModuleWindow);
    const int row = module->IndexOfEntry(m_form.nFlag, m_form.nForm);
    if (!list || row < 0 || row >= list->GetItemCount())
        return;
    list->SelectOnly(row);
    if (QAbstractItemView *view = list->CurrentView())
        view->scrollTo(view->model()->index(row, 0));
    list->setFocus();
}
