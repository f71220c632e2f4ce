/*
 * Drives a ReportCalcRun from a dialog and mirrors its state in the fields. The run holds the cell
 * position, formula, result and hint, and RefreshControls copies them to the screen after each
 * step. The OK button arrives in CheckData, which hands the possibly edited formula to the run and
 * goes on to the end or a pause, while OnNext does a single cell. UpdateButtons follows each of
 * these so that the buttons match the run.
 */
#include "CReportCalcDlg.h"

#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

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
    : ReportStepDlg(Idd::ReportCalc, new QCheckBox(QStringLiteral("在公式错误处暂停")), IdStopOnError, IdNext, IdStart,
                    parent),
      m_run(doc), m_strCaption(QStringLiteral("报表计算：") + ReportCalcRun::ReportName(doc)),
      m_cell(Value(IdCell, this)), m_formula(new QLineEdit(this)), m_result(Value(IdResult, this)),
      m_hint(Value(IdHint, this)), m_region(Value(IdRegion, this))
{
    SetControlId(m_formula, IdFormula);
    auto *layout = new QGridLayout(this);
    const QString captions[] = {QStringLiteral("单元格："), QStringLiteral("公  式："), QStringLiteral("结  果："),
                                QStringLiteral("提  示："), QStringLiteral("区  域：")};
    QWidget *fields[] = {m_cell, m_formula, m_result, m_hint, m_region};
    for (int i = 0; i < 5; ++i) {
        layout->addWidget(new QLabel(captions[i], this), i, 0);
        layout->addWidget(fields[i], i, 1);
    }
    layout->addWidget(StopButton(), 5, 1);
    layout->addLayout(ButtonRow(), 6, 0, 1, 2);
}

bool CReportCalcDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(m_strCaption);
    ResetStopOnError();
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
    m_cell->setText(CTqbbData::CellName(m_run.Column(), m_run.Row()));
    m_formula->setText(m_run.Formula());
    m_result->setText(m_run.Result());
    m_hint->setText(m_run.Hint());
}

void CReportCalcDlg::UpdateButtons()
{
    UpdateStepButtons(m_run.IsDone(), m_run.IsAtStart());
    if (m_run.IsDone())
        m_formula->setEnabled(false);
}

void CReportCalcDlg::OnNext()
{
    if (!m_run.IsDone() && m_run.NextCell()) {
        ShowCurrentCell();
        // The cell is already on screen before it is evaluated; the second refresh then brings its
        // result and hint.
        m_run.EvaluateCell();
        m_run.CountCell();
        RefreshControls();
    }
    UpdateButtons();
}

void CReportCalcDlg::RunToEnd()
{
    m_run.RunToEnd(StopsOnError());
    RefreshControls();
    UpdateButtons();
}

bool CReportCalcDlg::CheckData()
{
    // Only a finished run lets OK close the dialog; any other press runs on and returns false to
    // keep it open.
    if (m_run.IsDone())
        return true;
    // Taken before the run moves on, since RefreshControls overwrites the field with the run's own
    // formula.
    m_run.SetFormula(m_formula->text());
    RunToEnd();
    return false;
}
