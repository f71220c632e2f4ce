/*
 * Leads through three stacked pages, with the index of the stack as the only record of the current
 * step. EnterStep makes the change and UpdateButtons derives the buttons from it. The text is
 * built on entering the preview and kept in m_strText, which OnFinish hands to the last page, so
 * what is written is what was previewed. Ticks can be changed only on the first page, and the way
 * from there to saving leads through the preview again.
 */
#include "CSaveAsTextSheet.h"

#include "CSaveAsTextPage1.h"
#include "CSaveAsTextPage2.h"
#include "CSaveAsTextPage3.h"
#include "CTextColumnList.h"
#include "forms/document/CTqDoc.h"

#include "core/MessageBox.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/ControlIds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Indexed by step, so there must be one title per page; EnterStep converts these narrow strings as
// UTF-8.
const char *const kStepTitles[] = {"第一步：选择输出栏", "第二步：预览", "第三步：保存"};

} // namespace

CSaveAsTextSheet::CSaveAsTextSheet(CTqDoc *doc, QWidget *parent)
    : CTqDlg(Idd::SaveAsText1, parent), m_pDoc(doc)
{
    setWindowTitle(QStringLiteral("保存为文本文档"));
    m_bEnterMovesFocus = false;
    m_steps = new QStackedWidget(this);
    m_page1 = new CSaveAsTextPage1(doc, m_steps);
    // Wider when the column grid needs it to show its columns whole.
    m_steps->setMinimumSize(qMax(840, m_page1->minimumSizeHint().width()), 340);
    m_page2 = new CSaveAsTextPage2(m_steps);
    m_page3 = new CSaveAsTextPage3(doc->GetDefaultTextFileName(), m_steps);
    // The order of adding gives the pages the indexes 0 to 2 that the step tests rely on.
    m_steps->addWidget(m_page1);
    m_steps->addWidget(m_page2);
    m_steps->addWidget(m_page3);
    m_title = new QLabel(this);
    const auto button = [this](const QString &text, int id) {
        auto *b = new QPushButton(text, this);
        SetControlId(b, id);
        return b;
    };
    m_back = button(QStringLiteral("< 上一步(&B)"), IdBack);
    m_next = button(QStringLiteral("下一步(&N) >"), IdNext);
    m_finish = button(QStringLiteral("完成"), IdFinish);
    QPushButton *cancel = button(QStringLiteral("取消"), 2);
    connect(m_back, &QPushButton::clicked, this, &CSaveAsTextSheet::OnBack);
    connect(m_next, &QPushButton::clicked, this, &CSaveAsTextSheet::OnNext);
    connect(m_finish, &QPushButton::clicked, this, &CSaveAsTextSheet::OnOK);
    // Each change of the ticks sets Next again, as the first step needs at least one column.
    connect(m_page1->Grid(), &CTextColumnList::ticksChanged, this, &CSaveAsTextSheet::UpdateButtons);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_back, m_next, m_finish, cancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_steps);
    layout->addLayout(buttons);
}

bool CSaveAsTextSheet::OnInitDialog()
{
    EnterStep(0);
    return CTqDlg::OnInitDialog();
}

int CSaveAsTextSheet::CurrentStep() const
{
    return m_steps->currentIndex();
}

QPushButton *CSaveAsTextSheet::Button(int id) const
{
    return FindControlAs<QPushButton>(this, id);
}

void CSaveAsTextSheet::EnterStep(int step)
{
    // The index changes first because UpdateButtons reads the step from the stack.
    m_steps->setCurrentIndex(step);
    m_title->setText(QString::fromUtf8(kStepTitles[step]));
    // The text follows the ticks of the moment each time the preview shows.
    if (step == 1) {
        m_strText = CSaveAsTextPage2::BuildText(*m_pDoc, m_page1->Grid()->Ticked());
        m_page2->ShowText(m_strText);
    }
    UpdateButtons();
    // Comes after UpdateButtons, which leaves out the test for rows with data and would overwrite
    // this result.
    if (step == 0)
        m_next->setEnabled(m_page1->CanGoOn(true));
}

void CSaveAsTextSheet::UpdateButtons()
{
    const int step = CurrentStep();
    m_back->setEnabled(step > 0);
    // The preview always allows Next, the first page only with a column ticked, and the last page
    // never.
    m_next->setEnabled(step == 1 || (step == 0 && m_page1->CanGoOn(false)));
    m_finish->setEnabled(step == 2);
    m_finish->setDefault(step == 2);
    m_next->setDefault(step < 2);
}

void CSaveAsTextSheet::OnBack()
{
    if (CurrentStep() > 0)
        EnterStep(CurrentStep() - 1);
}

void CSaveAsTextSheet::OnNext()
{
    // The button's state is tested here too, so a call that does not come from a click cannot pass
    // a step the buttons hold back.
    if (m_next->isEnabled() && CurrentStep() < 2)
        EnterStep(CurrentStep() + 1);
}

// The choice is stored once the file is written.
bool CSaveAsTextSheet::OnFinish()
{
    if (CurrentStep() != 2)
        return false;
    {
        // The inner block ends the wait box's life before the success message appears.
        CWaitBox wait;
        if (!m_page3->WriteFile(m_strText))
            return false;
    }
    ShowMessage(QStringLiteral("保存完毕！"), MsgButtons::Ok, MsgIcon::Information);
    CSaveAsTextPage1::StoreChoice(*m_pDoc, m_page1->Grid()->Ticked());
    return true;
}
