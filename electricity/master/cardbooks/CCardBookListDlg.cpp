/*
 * Shows one office's card books and either maintains them or lets one be chosen. The combo box
 * drives the list: CurrentOffice() cuts the code from the chosen text, FillList() reads that
 * office's books, and add, modify, delete and paste refill the list after their work and set the
 * selection again by code. m_nListedOffice remembers which office the rows belong to, so that the
 * combo box can go back after a failed read. A paste must first pass SourceFits(), then moves the
 * books one by one through DlFeeJobs.
 */
#include "CCardBookListDlg.h"

#include "CCardBookEditDlg.h"
#include "CCardBookList.h"
#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "db/CAppDatabase.h"
#include "db/SiblingDatabase.h"
#include "db/SqlHelpers.h"
#include "electricity/master/codes/CDepart.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/DlFeeJobs.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

int OfficeCodeLength()
{
    return DlIntParam(DlSystemParams::OfficeLength);
}

void Tell(const QString &message)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
}

} // namespace

CCardBookListDlg::CCardBookListDlg(int dialogId, int mode, QWidget *parent)
    : CTqDlg(dialogId, parent), m_nMode(mode), m_offices(new QComboBox(this)), m_list(new CCardBookList(mode, this))
{
    SetControlId(m_offices, IdOffices);
    SetControlId(m_list, IdList);
    auto *label = new QLabel(QStringLiteral("&Y.营业机构："), this);
    label->setBuddy(m_offices);
    m_list->setMinimumSize(340, 280);
    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_offices, 0, 1);
    layout->addWidget(m_list, 1, 0, 1, 2);
    // As in the dialogs of the code tables: the card books are kept, OK
    // changing the selected one, until the dialog is closed; a picker
    // chooses with OK.
    auto *buttons = new QDialogButtonBox(this);
    if (mode != Maintain)
        SetControlId(buttons->addButton(QStringLiteral("&O.确定"), QDialogButtonBox::AcceptRole), DlgId::Ok);
    SetControlId(buttons->addButton(mode == Maintain ? QStringLiteral("&X.关闭") : QStringLiteral("&X.取消"),
                                    QDialogButtonBox::RejectRole),
                 DlgId::Cancel);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // The activated signal comes from the user's choice, not from setCurrentIndex(), so setting
    // the office in code does not fill the list a second time.
    connect(m_offices, &QComboBox::activated, this, &CCardBookListDlg::OnOfficeChosen);
}

bool CCardBookListDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("卡本表"));
    m_list->Initialize();
    m_list->AddExtendedStyle(CTqListCtrl::LVS_EX_GRIDLINES | CTqListCtrl::LVS_EX_FULLROWSELECT);
    m_list->SetViewType(CTqListCtrl::LVS_REPORT);
    m_list->InsertColumns({QStringLiteral("代码"), QStringLiteral("名称")}, {100, 200});
    const std::optional<int> offices = CDepart::FillCombo(m_offices);
    if (!offices || *offices == 0) {
        // An empty optional does not equal 0, so a failed read is not reported as a missing office
        // table.
        if (offices == 0)
            Tell(QStringLiteral("尚未录入营业机构表！"));
        EndUnshown();
        return true;
    }
    // An empty KNO, or an office that is not in the combo box, leaves the first office chosen.
    const QString office = m_record.KNO.left(OfficeCodeLength());
    int chosen = 0;
    for (int i = 0; i < m_offices->count(); ++i) {
        if (m_offices->itemText(i).startsWith(office)) {
            chosen = i;
            break;
        }
    }
    m_offices->setCurrentIndex(chosen);
    if (!FillList()) {
        EndUnshown();
        return true;
    }
    // Selecting must wait for FillList(), which rebuilds the rows.
    m_list->SelectItemByText(m_record.KNO, false);
    // The list takes the keys (Ctrl+N, Enter, Delete) as the code tables'
    // lists do; Alt+Y goes to the office.
    m_list->setFocus();
    return true;
}

QString CCardBookListDlg::CurrentOffice() const
{
    return m_offices->currentIndex() < 0 ? QString() : m_offices->currentText().left(OfficeCodeLength());
}

bool CCardBookListDlg::FillList()
{
    // The books are read into a local list first; the rows and m_nListedOffice change after the
    // read has succeeded. Without an office nothing is read and the list is just emptied.
    const QString office = CurrentOffice();
    QList<CKBook> books;
    if (!office.isEmpty() && !CKBook::LoadByPrefix(office, books))
        return false;
    m_nListedOffice = m_offices->currentIndex();
    m_list->DeleteAllItems();
    for (const CKBook &book : std::as_const(books))
        m_list->AddRow({book.KNO, book.NA}, 0);
    return true;
}

void CCardBookListDlg::OnOfficeChosen()
{
    if (!FillList())
        m_offices->setCurrentIndex(m_nListedOffice);
}

bool CCardBookListDlg::CheckData()
{
    if (m_nMode == Maintain) {
        ModifyCardBook();
        // False keeps the dialog open after the change.
        return false;
    }
    const int selected = m_list->GetSelectedCount();
    // PickOne wants exactly one row, PickFirst one or more.
    if (m_nMode == PickOne ? selected != 1 : selected < 1)
        return false;
    // The rows hold just code and name, so the record is loaded by its code; a failed load refuses
    // the OK.
    return m_record.Load(m_list->GetItemText(m_list->GetSelectedItem(), 0));
}

void CCardBookListDlg::AddCardBook()
{
    const QString office = CurrentOffice();
    if (office.isEmpty())
        return;
    QString offered;
    if (m_list->GetSelectedItem() >= 0) {
        CKBook selected;
        // The selected book's name is offered for the new one, so adding stops when that book
        // could not be read.
        if (selected.Find(m_list->GetItemText(m_list->GetSelectedItem(), 0)) == CKBook::Lookup::Unread)
            return;
        offered = selected.NA;
    }
    // Each run proposes the next free code with the name last offered.
    for (;;) {
        // A new dialog per turn runs OnInitDialog() again, which asks for a next code that takes
        // the book just saved into account. Cancelling it is the way out of the loop.
        CCardBookEditDlg edit(true, QString(), this);
        edit.SetOffice(office);
        edit.Record().NA = offered;
        if (edit.DoModal() != QDialog::Accepted)
            return;
        FillList();
        m_list->SelectItemByText(edit.Record().KNO, false);
        offered = edit.Record().NA;
    }
}

void CCardBookListDlg::ModifyCardBook()
{
    const QString office = CurrentOffice();
    if (m_list->GetSelectedCount() != 1 || office.isEmpty())
        return;
    CCardBookEditDlg edit(false, m_list->GetItemText(m_list->GetSelectedItem(), 0), this);
    edit.SetOffice(office);
    if (edit.DoModal() != QDialog::Accepted)
        return;
    FillList();
    // The code may have been changed in the dialog, so the row is looked up by the saved one.
    m_list->SelectItemByText(edit.Record().KNO, false);
}

void CCardBookListDlg::DeleteCardBook()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    const int item = m_list->GetSelectedItem();
    if (!CKBook().Delete(m_list->GetItemText(item, 0))) {
        ActionNotice::ShowWorkFailure(QStringLiteral("该卡本已被引用，不能删除！"));
        return;
    }
    FillList();
    const int count = m_list->GetItemCount();
    if (count == 0)
        return;
    // The selection goes to a neighbour of the deleted row. With item 2 of 5 deleted, 4 rows
    // remain and row 2 is now the one that followed. With item 0 deleted and one row left, item -
    // 1 gives -1, which max() raises to 0.
    const int next = std::max(0, item >= count - 1 ? item - 1 : item);
    m_list->SelectItemByText(m_list->GetItemText(next, 0), false);
}

bool CCardBookListDlg::SourceFits(const QString &source)
{
    CDatabase opened;
    CDatabase *other = SiblingDatabase::Open(source, GetAppDatabase(), opened, SiblingDatabase::Failure::Told);
    if (!other)
        return false;
    DlSystemParams theirs;
    if (!theirs.Load(other))
        return false;
    CDlDataType::ReloadParams();
    const DlSystemParams &ours = GetDlDataType()->Params();
    // Codes are cut by lengths held in these parameters, OfficeLength and AccountBookLength among
    // them; with different lengths a moved code would be split in the wrong place. One difference
    // is enough to refuse.
    for (int i = 0; i < DlSystemParams::kIntCount; ++i) {
        if (theirs.ints.value(i) != ours.ints.value(i)) {
            Tell(QStringLiteral("源账套和目标账套的“%1”不一致！").arg(DlSystemParams::Name(DlSystemParams::Integer, i)));
            return false;
        }
    }
    CWaitBox wait;
    // A range that could not be read stops the move as one that overlaps
    // would: its error box has shown.
    const QString lowest = QStringLiteral("Min(HO) From UserInfo");
    const QString highest = QStringLiteral("Max(HO) From UserInfo");
    // The second read is skipped once the first has failed, so testing the second result covers
    // both.
    const std::optional<QString> low = ReadCountString(other, lowest);
    const std::optional<QString> high = low ? ReadCountString(other, highest) : std::nullopt;
    if (!high)
        return false;
    // An empty minimum or maximum means that the source has no customers.
    if (low->isEmpty() || high->isEmpty()) {
        Tell(QStringLiteral("无用户可移动！"));
        return false;
    }
    CDatabase *db = GetAppDatabase();
    const std::optional<QString> ourLow = ReadCountString(db, lowest);
    const std::optional<QString> ourHigh = ourLow ? ReadCountString(db, highest) : std::nullopt;
    if (!ourHigh)
        return false;
    // Two ranges overlap when each begins no later than the other ends. Ours 1000 to 1999 against
    // theirs 1500 to 2500 is refused; against 2000 to 2999 it passes, since 2000 is above 1999.
    // The source's whole range counts, not just the customers of the cut books. An empty table of
    // ours cannot overlap. The values are compared as text, which follows number order when they
    // have equal length.
    if (!ourLow->isEmpty() && *ourLow <= *high && *low <= *ourHigh) {
        Tell(QStringLiteral("移入后户号所在片段重叠！"));
        return false;
    }
    return true;
}

// A card book that fails to move has told why; the next one still moves.
void CCardBookListDlg::PasteCardBooks()
{
    QStringList codes;
    bool cut = false;
    // Rows that were copied rather than cut are ignored without a message.
    if (m_list->GetClipboardItems(codes, &cut) == 0 || !cut)
        return;
    const QString source = m_list->GetSourceIdentity();
    if (source.compare(GetAppDatabase()->GetDatabaseName(), Qt::CaseInsensitive) == 0) {
        Tell(QStringLiteral("不能在同账套下执行此操作！"));
        return;
    }
    const QString office = CurrentOffice();
    if (office.isEmpty() || !SourceFits(source))
        return;
    CWaitBox wait;
    for (QString &code : codes) {
        if (code.left(OfficeCodeLength()) == office) {
            Tell(QStringLiteral("不能在同一个营业机构下移动卡本！"));
            return;
        }
        DlFeeJobs::current()->MoveCardBook(GetAppDatabase(), code, office, source);
        // Mirrors the move in the caller's list: 01005 moved to office 02 becomes 02005.
        // SelectItemsByText() below needs the new codes to find the moved rows.
        code = office + code.mid(office.size());
    }
    FillList();
    m_list->SelectItemsByText(codes);
}
