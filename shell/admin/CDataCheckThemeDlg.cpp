/*
 * Edits one theme record in a form that serves both adding and modifying. OnInitDialog fills the
 * fields, or ends the dialog unshown when there is nothing to edit; CheckData writes the theme on
 * OK, and its result decides whether the dialog closes. The number proposed at opening is not
 * reserved, so it is tested again under the lock that pasting in CDataCheckList also takes. A
 * modified theme is replaced by deleting its old row and inserting a new one, not updated in
 * place.
 */
#include "CDataCheckThemeDlg.h"

#include "CDataCheckList.h"
#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/ScopedTransaction.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

CDataCheckThemeDlg::CDataCheckThemeDlg(CDatabase *db, bool isNew, int number, QWidget *parent)
    : CPosSaveDlg(Idd::DataCheckTheme, parent), m_pDatabase(db), m_bNew(isNew), m_nNumber(number),
      m_number(new CCheckEdit(IdNumber, QStringLiteral("STRING DIGIT"), 4, -1, this)),
      m_name(new CCheckEdit(IdName, QStringLiteral("MDBSTRING"), 200, -1, this)),
      m_formula(new CCheckEdit(IdFormula, QStringLiteral("MDBSTRING"), 200, -1, this))
{
    m_formula->setMinimumWidth(420);
    auto *layout = new QGridLayout(this);
    const QList<std::pair<const char *, CCheckEdit *>> rows = {
        {"序号：", m_number}, {"主题：", m_name}, {"公式：", m_formula}};
    for (int i = 0; i < rows.size(); ++i) {
        auto *label = new QLabel(QString::fromUtf8(rows[i].first), this);
        label->setBuddy(rows[i].second);
        layout->addWidget(label, i, 0);
        layout->addWidget(rows[i].second, i, 1);
    }
    // Row 3 is the one after the three fields; a further field above moves it.
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")), 3, 0, 1, 2);
}

int CDataCheckThemeDlg::Number() const
{
    // Reads the edit and not m_nNumber, so after OK the caller gets the number saved, even when
    // the operator changed it.
    return m_number->text().toInt();
}

bool CDataCheckThemeDlg::OnInitDialog()
{
    CPosSaveDlg::OnInitDialog();
    if (m_bNew) {
        setWindowTitle(QStringLiteral("新增数据关系检测主题"));
        const std::optional<int> number = CDataCheckList::NextNumber(m_pDatabase);
        if (!number) {
            EndUnshown();
            return true;
        }
        m_number->setText(QString::number(*number));
        return true;
    }
    setWindowTitle(QStringLiteral("修改数据关系检测主题"));
    CCsRecord theme(m_pDatabase);
    // Three outcomes: true for found, false for no such theme, and no value when the read failed.
    // The test below sends both of the latter to EndUnshown.
    const std::optional<bool> found = theme.Read(CDataCheckList::kGroup, m_nNumber, theme);
    if (found != true) {
        // A theme that could not be read was told by its box alone.
        if (found == false)
            ShowMessage(QStringLiteral("无此主题！"), MsgButtons::Ok, MsgIcon::Stop);
        EndUnshown();
        return true;
    }
    m_number->setText(QString::number(m_nNumber));
    m_name->setText(theme.m_strCsNa);
    m_formula->setText(theme.m_strCsVal);
    return true;
}

// The number is tested and the theme written under one lock, so that two
// workstations cannot give two themes one number.
bool CDataCheckThemeDlg::CheckData()
{
    const int number = Number();
    ScopedTransaction transaction(m_pDatabase);
    // The same lock name as in CDataCheckList::OnPaste, built from the group number; a different
    // text here would let a paste and this dialog choose one number.
    bool ok = transaction.LockRows(QStringLiteral("SysCsTab%1").arg(CDataCheckList::kGroup));
    CCsRecord store(m_pDatabase);
    CCsRecord existing;
    // A number whose theme could not be read is not taken for a free one.
    const std::optional<bool> taken =
        ok && (m_bNew || number != m_nNumber) ? store.Read(CDataCheckList::kGroup, number, existing) : false;
    if (!taken)
        return transaction.Finish(false);
    // The transaction ends before the message box, so the lock is not held while the operator
    // reads it.
    if (*taken) {
        transaction.Finish(false);
        ShowMessage(QStringLiteral("此序号的主题已存在！"), MsgButtons::Ok, MsgIcon::Stop);
        m_number->setFocus();
        return false;
    }
    // The old row goes first, since with an unchanged number it still holds the number to be
    // inserted. Theme 5 saved as 5 skips the search above, deletes 5 and inserts 5; saved as 8, it
    // finds 8 free, deletes 5 and inserts 8.
    if (ok && !m_bNew)
        ok = store.Delete(CDataCheckList::kGroup, m_nNumber);
    CCsRecord theme;
    theme.Set(CDataCheckList::kGroup, number, m_name->text(), m_formula->text());
    ok = ok && store.Insert(theme);
    return transaction.Finish(ok);
}
