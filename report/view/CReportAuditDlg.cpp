#include "CReportAuditDlg.h"

#include "ReportCalcRun.h"

#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

CReportAuditDlg::CReportAuditDlg(const CTqbbDoc &doc, QWidget *parent)
    : CTqDlg(Idd::ReportAudit, parent), m_run(doc),
      m_strCaption(QStringLiteral("报表审核：") + ReportCalcRun::ReportName(doc)), m_results(new QTreeWidget(this)),
      m_region(new QLabel(this)), m_stopOnError(new QRadioButton(QStringLiteral("&E.在公式错误处暂停"), this)),
      m_next(new QPushButton(QStringLiteral("&N.下一个"), this)),
      m_start(new QPushButton(QStringLiteral("&B.开始"), this))
{
    SetControlId(m_results, IdResults);
    SetControlId(m_region, IdRegion);
    SetControlId(m_stopOnError, IdStopOnError);
    SetControlId(m_next, IdNext);
    SetControlId(m_start, IdStart);
    auto *cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    SetControlId(cancel, DlgId::Cancel);
    m_bEnterMovesFocus = false;
    m_start->setDefault(true);
    // Each click toggles the choice, which a radio button alone would not.
    m_stopOnError->setAutoExclusive(false);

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
    layout->addWidget(m_stopOnError, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);

    connect(m_start, &QPushButton::clicked, this, &CTqDlg::OnOK);
    connect(m_next, &QPushButton::clicked, this, &CReportAuditDlg::OnNext);
    connect(m_stopOnError, &QRadioButton::clicked, this, &CReportAuditDlg::OnStopOnError);
}

bool CReportAuditDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(m_strCaption);
    m_bStopOnError = false;
    m_stopOnError->setChecked(false);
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
    if (QTreeWidgetItem *last = m_results->topLevelItem(m_run.LastListed())) {
        m_results->setCurrentItem(last);
        m_results->scrollToItem(last);
    }
}

void CReportAuditDlg::UpdateButtons()
{
    if (m_run.IsDone()) {
        m_start->setText(QStringLiteral("&S.确认"));
        m_next->setEnabled(false);
    } else {
        m_next->setEnabled(true);
        m_start->setText(m_run.IsAtStart() ? QStringLiteral("&B.开始") : QStringLiteral("&C.继续"));
    }
}

void CReportAuditDlg::OnStopOnError()
{
    m_bStopOnError = !m_bStopOnError;
    m_stopOnError->setChecked(m_bStopOnError);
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
    m_run.RunToEnd(m_bStopOnError);
    ShowResults();
    UpdateButtons();
    return false;
}
