#include "CReportCalcDlg.h"

#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"
#include "util/TextUtil.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel *Value(int id, QWidget *parent)
{
    auto *label = new QLabel(parent);
    SetControlId(label, id);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(320);
    return label;
}

} // namespace

CReportCalcDlg::CReportCalcDlg(const CTqbbDoc &doc, QWidget *parent)
    : CTqDlg(Idd::ReportCalc, parent), m_run(doc),
      m_strCaption(QStringLiteral("报表计算：") + ReportCalcRun::ReportName(doc)), m_cell(Value(IdCell, this)),
      m_formula(new QLineEdit(this)), m_result(Value(IdResult, this)), m_hint(Value(IdHint, this)),
      m_region(Value(IdRegion, this)), m_stopOnError(new QCheckBox(QStringLiteral("在公式错误处暂停"), this)),
      m_next(new QPushButton(QStringLiteral("&N.下一个"), this)),
      m_start(new QPushButton(QStringLiteral("&B.开始"), this))
{
    SetControlId(m_formula, IdFormula);
    SetControlId(m_stopOnError, IdStopOnError);
    SetControlId(m_next, IdNext);
    SetControlId(m_start, IdStart);
    auto *cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    SetControlId(cancel, DlgId::Cancel);
    m_bEnterMovesFocus = false;
    m_start->setDefault(true);

    auto *layout = new QGridLayout(this);
    const QString captions[] = {QStringLiteral("单元格："), QStringLiteral("公  式："), QStringLiteral("结  果："),
                                QStringLiteral("提  示："), QStringLiteral("区  域：")};
    QWidget *fields[] = {m_cell, m_formula, m_result, m_hint, m_region};
    for (int i = 0; i < 5; ++i) {
        layout->addWidget(new QLabel(captions[i], this), i, 0);
        layout->addWidget(fields[i], i, 1);
    }
    layout->addWidget(m_stopOnError, 5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 6, 0, 1, 2);

    connect(m_start, &QPushButton::clicked, this, &CTqDlg::OnOK);
    connect(m_next, &QPushButton::clicked, this, &CReportCalcDlg::OnNext);
    connect(m_stopOnError, &QCheckBox::clicked, this, &CReportCalcDlg::OnStopOnError);
}

bool CReportCalcDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(m_strCaption);
    m_bStopOnError = false;
    m_stopOnError->setChecked(false);
    m_region->setText(ReportCalcRun::RegionText(m_run.RegionList(), m_run.Columns(), m_run.Rows()));
    UpdateButtons();
    ShowCurrentCell();
    return true;
}

void CReportCalcDlg::ShowCurrentCell()
{
    m_run.ShowCurrentCell();
    RefreshControls();
}

void CReportCalcDlg::RefreshControls()
{
    m_cell->setText(ColumnLetters(m_run.Column()) + QString::number(m_run.Row() + 1));
    m_formula->setText(m_run.Formula());
    m_result->setText(m_run.Result());
    m_hint->setText(m_run.Hint());
}

void CReportCalcDlg::UpdateButtons()
{
    if (m_run.IsDone()) {
        m_start->setText(QStringLiteral("&S.确认"));
        m_next->setEnabled(false);
        m_formula->setEnabled(false);
    } else {
        m_start->setText(m_run.IsAtStart() ? QStringLiteral("&B.开始") : QStringLiteral("&C.继续"));
    }
}

void CReportCalcDlg::OnStopOnError()
{
    m_bStopOnError = !m_bStopOnError;
    m_stopOnError->setChecked(m_bStopOnError);
}

void CReportCalcDlg::OnNext()
{
    if (!m_run.IsDone() && m_run.NextCell()) {
        ShowCurrentCell();
        m_run.EvaluateCell();
        m_run.CountCell();
        RefreshControls();
    }
    UpdateButtons();
}

void CReportCalcDlg::RunToEnd()
{
    m_run.RunToEnd(m_bStopOnError);
    RefreshControls();
    UpdateButtons();
}

bool CReportCalcDlg::CheckData()
{
    if (m_run.IsDone())
        return true;
    m_run.SetFormula(m_formula->text());
    RunToEnd();
    return false;
}
