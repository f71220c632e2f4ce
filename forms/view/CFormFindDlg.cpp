/*
 * Asks for the texts of a search or a replacement and passes them to the form view. The
 * constructor takes the proposed text from the view and builds the controls, OnInitDialog fills
 * them from the stored histories, and CheckData takes the result on OK. The find-only flag selects
 * the history groups, the controls shown and the view's fields that are set. The histories and the
 * whole-match flag live in the view's database, so without one the dialog opens with empty lists
 * and stores nothing.
 */
#include "CFormFindDlg.h"

#include "CSecondView.h"

#include "db/CCsRecord.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CWinPosStore.h"
#include "ui/ControlIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QComboBox *historyBox(QWidget *parent, int id)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // With automatic insertion, Enter could add the typed text to the list. AddToHistory would
    // then find it there, take it for an old one and not store it.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(260);
    combo->lineEdit()->setMaxLength(CFormFindDlg::kMaxTextLength);
    SetControlId(combo, id);
    return combo;
}

// Writers of one group of the parameter store take turns.
QString HistoryLock(int group)
{
    return QStringLiteral("SysCsTab:%1").arg(group);
}

} // namespace

CFormFindDlg::CFormFindDlg(CSecondView *view, bool findOnly, QWidget *parent)
    : CTqDlg(Idd::FormFind, parent), m_pView(view), m_bFindOnly(findOnly)
{
    setWindowTitle(QStringLiteral("查找"));
    m_strFind = view ? view->GetInitialFindText() : QString();
    // In replace mode the text to find is also proposed as its replacement, ready to be edited.
    if (!findOnly)
        m_strReplace = m_strFind;
    BuildControls();
}

void CFormFindDlg::BuildControls()
{
    m_comboFind = historyBox(this, IdFind);
    m_comboReplace = historyBox(this, IdReplace);
    m_labelReplace = new QLabel(QStringLiteral("替 换 成"), this);
    m_labelReplace->setBuddy(m_comboReplace);
    SetControlId(m_labelReplace, IdReplaceLabel);
    m_checkWhole = new QCheckBox(QStringLiteral("全部匹配"), this);
    SetControlId(m_checkWhole, IdWholeMatch);
    auto *findLabel = new QLabel(QStringLiteral("查找目标"), this);
    findLabel->setBuddy(m_comboFind);

    QDialogButtonBox *buttons = CreateOkCancelBox(QStringLiteral("确认(&S)"), QStringLiteral("取消(&X)"));
    buttons->setOrientation(Qt::Vertical);
    SetDefaultId(DlgId::Ok);

    auto *layout = new QGridLayout(this);
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(m_comboFind, 0, 1);
    layout->addWidget(m_labelReplace, 1, 0);
    layout->addWidget(m_comboReplace, 1, 1);
    layout->addWidget(m_checkWhole, 2, 1);
    layout->addWidget(buttons, 0, 2, 3, 1);
}

bool CFormFindDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    if (m_bFindOnly) {
        FillHistory(FoundTexts, m_strFind, m_comboFind);
        m_comboReplace->hide();
        m_labelReplace->hide();
    } else {
        FillHistory(ReplacedTexts, m_strFind, m_comboFind);
        FillHistory(Replacements, m_strReplace, m_comboReplace);
        setWindowTitle(QStringLiteral("替换"));
    }
    CDatabase *db = m_pView ? m_pView->Database() : nullptr;
    // Without a database or a stored flag the box starts unticked.
    m_checkWhole->setChecked(db && CCsRecord(db).GetNumber(WholeMatchFlag, 0) != 0);
    CWinPosStore::Instance().Restore(Idd::FormFind, this);
    // This has to follow FillHistory, whose index of -1 clears the edit line.
    if (!m_strFind.isEmpty())
        m_comboFind->setEditText(m_strFind);
    if (!m_bFindOnly && !m_strReplace.isEmpty())
        m_comboReplace->setEditText(m_strReplace);
    // The text proposed is selected, so that what the operator types
    // replaces it.
    m_comboFind->lineEdit()->selectAll();
    m_comboFind->setFocus();
    return true;
}

void CFormFindDlg::FillHistory(int group, const QString &text, QComboBox *combo)
{
    CDatabase *db = m_pView ? m_pView->Database() : nullptr;
    if (!db)
        return;
    QList<CCsRecord> rows;
    // A history that could not be read (its box has shown) offers none.
    if (!CCsRecord(db).ReadGroup(group, rows, nullptr, db))
        return;
    for (const CCsRecord &row : std::as_const(rows))
        combo->addItem(row.m_strCsVal);
    // Adding the first item to an empty combo box selects it. The -1 undoes that when a text is
    // proposed, while an empty text leaves the newest entry chosen.
    combo->setCurrentIndex(text.isEmpty() && combo->count() > 0 ? 0 : -1);
}

// The group's numbers move up by one and the oldest beyond the limit go,
// as one change that another workstation's waits for.
void CFormFindDlg::AddToHistory(int group, const QString &text, QComboBox *combo)
{
    CDatabase *db = m_pView ? m_pView->Database() : nullptr;
    // Duplicates are looked for in the box as it was filled at opening, not in the table. Empty
    // texts, such as an empty replacement, are not kept.
    if (!db || text.isEmpty() || combo->findText(text, Qt::MatchFixedString) >= 0)
        return;
    ScopedTransaction transaction(db);
    bool ok = transaction.LockRows(HistoryLock(group));
    // With a full list, numbers 0 to 50 become 1 to 51, the delete removes 51, and the new text
    // takes the freed 0, which leaves 51 rows again. The shift has to come before the insert, or
    // two rows would carry number 0.
    ok = ok && ExecSql(db, QStringLiteral("Update SysCsTab Set CsN=CsN+1 Where Cs=%1").arg(group));
    ok = ok
         && ExecSql(db, QStringLiteral("Delete From SysCsTab Where Cs=%1 And CsN>%2").arg(group).arg(kMaxHistoryNumber));
    CCsRecord row;
    row.Set(group, 0, QString(), text);
    ok = ok && CCsRecord(db).Insert(row, nullptr, db);
    transaction.Finish(ok);
}

void CFormFindDlg::StoreWholeMatch(bool whole)
{
    // The view is used without a test here, so callers need one, as CheckData makes sure.
    CDatabase *db = m_pView->Database();
    if (!db)
        return;
    ScopedTransaction transaction(db);
    CCsRecord store(db);
    CCsRecord row;
    row.Set(WholeMatchFlag, 0, QString(), whole ? QStringLiteral("1") : QStringLiteral("0"));
    // The old row is deleted before the new one is inserted, both under the group's lock, so that
    // the group keeps one item 0.
    transaction.Finish(transaction.LockRows(HistoryLock(WholeMatchFlag)) && store.Delete(WholeMatchFlag, 0, nullptr, db)
                       && store.Insert(row, nullptr, db));
}

bool CFormFindDlg::CheckData()
{
    m_strFind = m_comboFind->currentText();
    if (m_strFind.isEmpty())
        return false;
    if (m_bFindOnly) {
        // The outcome of storing the history is not looked at, so a failure there does not stop
        // the search.
        AddToHistory(FoundTexts, m_strFind, m_comboFind);
    } else {
        m_strReplace = m_comboReplace->currentText();
        AddToHistory(ReplacedTexts, m_strFind, m_comboFind);
        AddToHistory(Replacements, m_strReplace, m_comboReplace);
    }
    const bool whole = m_checkWhole->isChecked();
    // Finding and replacing have separate fields in the view, so one does not overwrite the
    // other's text. The whole-match flag is shared by both.
    if (m_pView) {
        if (m_bFindOnly) {
            m_pView->m_strFind = m_strFind;
        } else {
            m_pView->m_strReplaceFind = m_strFind;
            m_pView->m_strReplaceWith = m_strReplace;
        }
        m_pView->m_bWholeMatch = whole;
        StoreWholeMatch(whole);
    }
    CWinPosStore::Instance().Remember(Idd::FormFind, this);
    return true;
}
