/*
 * Edits one group entry for a CBbGroupList and writes it to the list's database. OnInitDialog
 * loads the formats first and then lets ShowRow fill the fields, since the format of the row can
 * only be found among loaded formats. CheckData gathers the fields into an entry, stores it and
 * turns the result into closing or a refusal. The list's entries are only read here; the list
 * fills itself again after the editor has closed.
 */
#include "CBbGroupEditDlg.h"

#include "CBbGroupList.h"

#include "core/MessageBox.h"
#include "report/model/CBbGroupFmtTable.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// The pattern is a path of this system: "/" separates its folders and
// stays allowed; what no file name here should hold is refused.
CBbGroupEditDlg::CBbGroupEditDlg(CBbGroupList *list, bool add, int row)
    : CBbGroupEditorBase(Idd::ReportGroupEdit, list), m_list(list), m_bAdd(add), m_nRow(row),
      m_number(new CCheckEdit(IdNumber, QStringLiteral("STRING DIGIT"), 3, -1, this)), m_format(new QComboBox(this)),
      m_name(new CCheckEdit(IdName, QStringLiteral("MDBSTRING"), 250, -1, this)),
      m_pattern(new CCheckEdit(IdPattern, QStringLiteral("STRING NOT *?\"'|"), 250, -1, this))
{
    SetControlId(m_format, IdFormat);
    m_pattern->setMinimumWidth(360);
    auto *browse = new QPushButton(QStringLiteral("浏览路径..."), this);
    SetControlId(browse, IdBrowse);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CBbGroupEditDlg::OnBrowse);
    auto *layout = new QGridLayout(this);
    const QList<std::pair<const char *, QWidget *>> rows = {
        {"报表序号：", m_number}, {"格 式 组：", m_format}, {"报表名称：", m_name}, {"路径格式：", m_pattern}};
    for (int i = 0; i < rows.size(); ++i) {
        auto *label = new QLabel(QString::fromUtf8(rows[i].first), this);
        label->setBuddy(rows[i].second);
        layout->addWidget(label, i, 0);
        layout->addWidget(rows[i].second, i, 1);
    }
    // Grid row 3 is the row of the path pattern, the last of the four above, so the button must
    // move if the rows are reordered.
    layout->addWidget(browse, 3, 2);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")), 4, 0, 1, 3);
}

bool CBbGroupEditDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(m_bAdd ? QStringLiteral("增加格式组报表") : QStringLiteral("修改格式组报表"));
    const QList<CBbGroupFmtTable::Item> formats =
        CBbGroupFmtTable(m_list->Database(), CBbGroupFmtTable::Formats).Read();
    // Without formats there is nothing to choose, so the dialog ends before any row is shown.
    if (formats.isEmpty()) {
        ShowMessage(QStringLiteral("未定义报表格式组！"));
        EndUnshown();
        return true;
    }
    for (const CBbGroupFmtTable::Item &format : formats) {
        // m_formats runs parallel to the combo box: index i there is the format number
        // m_formats[i]. Both must be filled in the same order.
        m_formats.append(format.nNo);
        m_format->addItem(format.sNa);
    }
    ShowRow();
    return true;
}

void CBbGroupEditDlg::ShowRow()
{
    const QList<CBbGroupEntry> &entries = m_list->Entries();
    // With no row to start from, as with an empty list, the number, name and pattern stay blank
    // and the first format is chosen.
    if (m_nRow < 0 || m_nRow >= entries.size()) {
        m_format->setCurrentIndex(0);
        return;
    }
    const CBbGroupEntry &entry = entries[m_nRow];
    m_pattern->setText(entry.sPth);
    m_name->setText(entry.sNa);
    // A new entry copies the row but not its number: if the last row has number 12, it is offered
    // 13, whichever row was copied.
    m_number->setText(QString::number(m_bAdd ? entries.last().nNo + 1 : entry.nNo));
    m_format->setCurrentIndex(int(m_formats.indexOf(entry.nFormat)));
}

void CBbGroupEditDlg::OnBrowse()
{
    CFolderBrowseDlg browser(m_pattern->text(), this);
    // Cancelling keeps the pattern; a chosen folder replaces the whole text.
    if (browser.DoModal() != QDialog::Accepted)
        return;
    m_pattern->setText(browser.Folder());
    m_pattern->setFocus();
}

bool CBbGroupEditDlg::CheckData()
{
    const int format = m_format->currentIndex();
    if (format < 0)
        return false;
    CBbGroupEntry entry;
    entry.nNo = m_number->text().toInt();
    entry.nFormat = m_formats[format];
    entry.sNa = m_name->text();
    entry.sPth = m_pattern->text();
    const QList<CBbGroupEntry> &entries = m_list->Entries();
    const bool known = m_nRow >= 0 && m_nRow < entries.size();
    // Modify gets the stored number as well as the new one, so an entry can be renumbered from 5
    // to 8. A row outside the list has no stored number and is added instead.
    const BbGroupResult result = m_bAdd || !known ? entry.Add(m_list->Database())
                                                  : entry.Modify(m_list->Database(), entries[m_nRow].nNo);
    switch (result) {
    case BbGroupResult::Ok:
        return Saved(entry.nNo);
    case BbGroupResult::NoEntryName:
        return Refuse(BbGroupMessage(result), m_name);
    case BbGroupResult::NoPattern:
        return Refuse(BbGroupMessage(result), m_pattern);
    case BbGroupResult::Failed:
        return false;
    // The results left over are treated as objections to the number, so the focus goes there.
    default:
        return Refuse(BbGroupMessage(result), m_number);
    }
}
