#include "CReportAuditDlg.h"

#include "ReportCalcRun.h"

#include "res/DialogIds.h"
#include "toolkit/lists/ColumnWidth.h"
#include "ui/ControlIds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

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

void CReportAuditDlg::ShowResults()
{
    const QList<ReportAuditRun::Result> &rows = m_run.Results();
    for (int i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *item = m_results->topLevelItem(i);
        if (!item)
            item = new QTreeWidgetItem(m_results);
        const QString texts[] = {rows[i].cell, rows[i].comment, rows[i].verdict, rows[i].formula};
        for (int column = 0; column < 4; ++column)
            item->setText(column, texts[column]);
    }
    // The evaluator's messages may be longer than the verdict column.
    ColumnWidth::WidenToContents(m_results, VerdictColumn);
    if (QTreeWidgetItem *last = m_results->topLevelItem(m_run.LastListed())) {
        m_results->setCurrentItem(last);
        m_results->scrollToItem(last);
    }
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
    m_run.RunToEnd(StopsOnError());
    ShowResults();
    UpdateButtons();
    return false;
}
