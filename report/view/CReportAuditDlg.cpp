#include "CReportAuditDlg.h"

#include "ReportCalcRun.h"

#include "res/DialogIds.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "toolkit/lists/ColumnWidth.h"
#include "ui/ControlIds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

namespace {

// How often, at most, the list is brought up to date on the screen while
// a run fills it.
constexpr qint64 kRefreshMs = 100;

// The progress of a run: the wait box's bar, with each row the run lists
// shown in the list as it comes.
class ListingProgress final : public JobProgress
{
public:
    ListingProgress(JobProgress &box, std::function<void()> listed) : m_box(box), m_listed(std::move(listed)) {}

    void start(int steps) override { m_box.start(steps); }
    void setText(const QString &text) override { m_box.setText(text); }
    bool step() override
    {
        m_listed();
        return m_box.step();
    }

private:
    JobProgress &m_box;
    std::function<void()> m_listed;
};

// Each click toggles the choice, which a radio button alone would not.
QRadioButton *StopRadio()
{
    auto *radio = new QRadioButton(QStringLiteral("&E.在公式错误处暂停"));
    radio->setAutoExclusive(false);
    return radio;
}

} // namespace

CReportAuditDlg::CReportAuditDlg(const CTqbbDoc &doc, QWidget *parent)
    : ReportStepDlg(Idd::ReportAudit, StopRadio(), IdStopOnError, IdNext, IdStart, parent), m_run(doc),
      m_strCaption(QStringLiteral("报表审核：") + ReportCalcRun::ReportName(doc)), m_results(new QTreeWidget(this)),
      m_region(new QLabel(this))
{
    SetControlId(m_results, IdResults);
    SetControlId(m_region, IdRegion);
    m_results->setRootIsDecorated(false);
    m_results->setHeaderLabels({QStringLiteral("单元格"), QStringLiteral("说明"), QStringLiteral("结果"),
                                QStringLiteral("审核公式")});
    // The verdict column is wide enough for the evaluator's messages.
    const int widths[] = {50, 200, 150, 200};
    for (int i = 0; i < 4; ++i)
        m_results->setColumnWidth(i, widths[i]);
    m_results->setMinimumSize(620, 260);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_results, 0, 0, 1, 2);
    auto *region = new QHBoxLayout;
    region->addWidget(new QLabel(QStringLiteral("审核区域："), this));
    region->addWidget(m_region, 1);
    layout->addLayout(region, 1, 0, 1, 2);
    layout->addWidget(StopButton(), 2, 0, 1, 2);
    layout->addLayout(ButtonRow(), 3, 0, 1, 2);
}

bool CReportAuditDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(m_strCaption);
    ResetStopOnError();
    m_region->setText(ReportCalcRun::RegionText(m_run.RegionList(), m_run.Columns(), m_run.Rows()));
    UpdateButtons();
    m_run.ShowCurrentCell();
    return true;
}

QTreeWidgetItem *CReportAuditDlg::ShowRow(int index)
{
    const QList<ReportAuditRun::Result> &rows = m_run.Results();
    if (index < 0 || index >= rows.size())
        return nullptr;
    while (m_results->topLevelItemCount() <= index)
        new QTreeWidgetItem(m_results);
    QTreeWidgetItem *item = m_results->topLevelItem(index);
    const ReportAuditRun::Result &row = rows.at(index);
    const QString texts[] = {row.cell, row.comment, row.verdict, row.formula};
    for (int column = 0; column < 4; ++column)
        item->setText(column, texts[column]);
    return item;
}

void CReportAuditDlg::ShowResults()
{
    for (int i = 0; i < m_run.Results().size(); ++i)
        ShowRow(i);
    // The evaluator's messages may be longer than the verdict column.
    ColumnWidth::WidenToContents(m_results, VerdictColumn);
    if (QTreeWidgetItem *last = m_results->topLevelItem(m_run.LastListed())) {
        m_results->setCurrentItem(last);
        m_results->scrollToItem(last);
    }
}

void CReportAuditDlg::ShowListedRow()
{
    QTreeWidgetItem *item = ShowRow(m_run.LastListed());
    if (!item || (m_sinceRefresh.isValid() && m_sinceRefresh.elapsed() < kRefreshMs))
        return;
    // The run holds the event loop: the list is painted now.
    m_results->setCurrentItem(item);
    m_results->scrollToItem(item);
    m_results->repaint();
    m_sinceRefresh.start();
}

void CReportAuditDlg::UpdateButtons()
{
    UpdateStepButtons(m_run.IsDone(), m_run.IsAtStart());
}

void CReportAuditDlg::OnNext()
{
    if (!m_run.IsDone() && m_run.NextCell()) {
        m_run.ShowCurrentCell();
        m_run.EvaluateCell();
        ShowResults();
    }
    UpdateButtons();
}

bool CReportAuditDlg::CheckData()
{
    if (m_run.IsDone())
        return true;
    {
        CWaitBox wait;
        ListingProgress progress(wait, [this] { ShowListedRow(); });
        m_sinceRefresh.invalidate();
        m_run.RunToEnd(StopsOnError(), progress);
    }
    ShowResults();
    UpdateButtons();
    return false;
}
