/*
 * Asks for the text to find in one column and offers earlier targets from the registry.
 * OnInitDialog fills the box from LoadHistory, and CheckData takes the text into m_strTarget and
 * hands an unlisted one to SaveHistory. The registry key depends on the title of the parent's
 * window, so windows with the same title share a history.
 */
#include "CListFindDlg.h"

#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"
#include "util/CRegistryKey.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kHistoryRoot = QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\");
const QString kNoCaption = QStringLiteral("Vorlan列表框");

} // namespace

CListFindDlg::CListFindDlg(int column, QWidget *parent)
    : CTqDlg(Idd::ListFind, parent), m_nColumn(column)
{
    setWindowTitle(QStringLiteral("在列表框中查找"));
    BuildControls();
}

void CListFindDlg::BuildControls()
{
    m_comboTarget = new QComboBox(this);
    m_comboTarget->setEditable(true);
    // With Qt's default policy, Enter could add the typed text to the box, and CheckData would
    // then take it for one already in the history.
    m_comboTarget->setInsertPolicy(QComboBox::NoInsert);
    m_comboTarget->setMinimumWidth(200);
    SetControlId(m_comboTarget, IdTarget);

    auto *ok = new QPushButton(QStringLiteral("确认(&S)"), this);
    SetControlId(ok, DlgId::Ok);
    ok->setDefault(true);

    m_labelNote = new QLabel(this);
    SetControlId(m_labelNote, IdNote);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("查找目标"), this), 0, 0);
    layout->addWidget(m_comboTarget, 0, 1);
    layout->addWidget(ok, 0, 2);
    layout->addWidget(m_labelNote, 1, 1, 1, 2);
}

bool CListFindDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_labelNote->setText(QStringLiteral("注：在第 %1 栏中查找").arg(m_nColumn + 1));
    m_comboTarget->addItems(LoadHistory());
    // Set after the items, because filling an empty combo box makes its first item current and
    // would replace the text.
    m_comboTarget->setEditText(m_strTarget);
    return true;
}

bool CListFindDlg::CheckData()
{
    m_strTarget = m_comboTarget->currentText();
    if (m_strTarget.isEmpty())
        return false;
    // This match ignores case: with "Abc" listed, "abc" is searched for as typed but not stored.
    if (m_comboTarget->findText(m_strTarget, Qt::MatchFixedString) < 0)
        SaveHistory(m_strTarget);
    return true;
}

QString CListFindDlg::GetHistoryKey() const
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QString caption = owner ? owner->windowTitle() : QString();
    return kHistoryRoot + (caption.isEmpty() ? kNoCaption : caption);
}

QStringList CListFindDlg::LoadHistory() const
{
    CRegistryKey key;
    QStringList texts;
    QStringList names;
    if (key.Open(HKEY_CURRENT_USER, GetHistoryKey()) == RegistryResult::Success)
        key.EnumValues(&texts, &names, QString());
    return texts;
}

void CListFindDlg::SaveHistory(const QString &target) const
{
    QStringList texts = LoadHistory();
    texts.append(target);
    CRegistryKey key;
    // Failing to store the history is silent and does not stop the search, as CheckData still
    // returns true.
    if (key.Create(HKEY_CURRENT_USER, GetHistoryKey()) != RegistryResult::Success)
        return;
    const int count = qMin(int(texts.size()), kMaxHistory);
    for (int i = 0; i < count; ++i) {
        // Value names count from 1, so with two texts loaded the new one goes under "3".
        if (key.SetString(QString::number(i + 1), texts[i]) != RegistryResult::Success)
            return;
    }
}
