/*
 * Moves a script, a source list and three options between the controls and the members m_settings
 * and m_strSources, and sums the listed reports with a ReportSummaryJob. ReadControls stores the
 * edit box under the text that m_nMode names and RefreshControls shows that text, so a switch
 * reads, changes the mode and then refreshes. OnInitDialog builds the job that CheckData runs and
 * Values() reads, so it must come before both. SaveScript hands the changed script to the
 * document.
 */
#include "CReportSummaryDlg.h"

#include "CSummarySourceSearch.h"
#include "ReportCalcRun.h"

#include "core/MessageBox.h"
#include "report/model/CTqbbDoc.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "ui/ControlIds.h"
#include "util/TextUtil.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QString kBlanks = QStringLiteral(" \r\n\t");

// The scale and the decimals change by their arrows only; the scale shows
// the divisor's name.
class ScaleSpinBox : public QSpinBox
{
public:
    ScaleSpinBox(QWidget *parent, int highest, bool named) : QSpinBox(parent), m_bNamed(named)
    {
        setRange(0, highest);
        lineEdit()->setReadOnly(true);
    }

protected:
    QString textFromValue(int value) const override
    {
        // The value is the power of ten of the divisor: 0 leaves the sums as they are, 3 shows
        // "一千倍", a thousand times. The table has seven names, so kMaxScale must not rise above 6
        // without a new entry.
        static const char *const names[] = {"不缩小", "十  倍", "一百倍", "一千倍", "一万倍", "十万倍", "百万倍"};
        if (!m_bNamed)
            return QString::number(value);
        return QString::fromUtf8(names[qBound(0, value, SummaryScriptSettings::kMaxScale)]);
    }

private:
    bool m_bNamed;
};

// Gives an empty code when there is no application object, so callers need no test of their own.
QString DataCode()
{
    const CTqApp *app = GetTqApp();
    return app ? app->m_strDataCode : QString();
}

} // namespace

// Parses the stored script into text and options, and keeps the stored text itself as the mark by
// which SaveScript detects a change. The value part, child or parent text, is what OnInitDialog
// reads the cells by.
CReportSummaryDlg::CReportSummaryDlg(CTqbbDoc &doc, QWidget *parent)
    : CTqDlg(Idd::ReportSummary, parent), m_doc(doc), m_strStartScript(doc.Image().m_strScript),
      m_settings(SummaryScriptSettings::FromStored(doc.Image().m_strScript)),
      m_nValuePart(doc.m_bIsChild ? CTqbbDoc::EditChildText : CTqbbDoc::EditParentText), m_target(new QLabel(this)),
      m_edit(new QPlainTextEdit(this)), m_editScript(new QPushButton(QStringLiteral("&E.编辑“源报表生成程序”"), this)),
      m_editSources(new QPushButton(QStringLiteral("&F.编辑参与汇总的源报表"), this)),
      m_scale(new ScaleSpinBox(this, SummaryScriptSettings::kMaxScale, true)),
      m_decimals(new ScaleSpinBox(this, SummaryScriptSettings::kMaxDecimals, false)),
      m_clear(new QCheckBox(QStringLiteral("&Q.清空目标表"), this))
{
    setWindowTitle(QStringLiteral("报表汇总"));
    auto *runScript = new QPushButton(QStringLiteral("&R.用源报表程序生成源报表"), this);
    auto *ok = new QPushButton(QStringLiteral("汇总(&S)"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    SetControlId(m_target, IdTarget);
    SetControlId(m_edit, IdEdit);
    SetControlId(m_editScript, IdEditScript);
    SetControlId(runScript, IdRunScript);
    SetControlId(m_editSources, IdEditSources);
    SetControlId(m_scale, IdScale);
    SetControlId(m_decimals, IdDecimals);
    SetControlId(m_clear, IdClear);
    SetControlId(ok, DlgId::Ok);
    SetControlId(cancel, DlgId::Cancel);
    m_bEnterMovesFocus = false;
    ok->setDefault(true);
    m_edit->setMinimumSize(520, 260);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *layout = new QGridLayout(this);
    auto *target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("目标报表："), this));
    target->addWidget(m_target, 1);
    layout->addLayout(target, 0, 0, 1, 4);
    layout->addWidget(m_edit, 1, 0, 1, 4);
    layout->addWidget(m_editScript, 2, 0);
    layout->addWidget(runScript, 2, 1);
    layout->addWidget(m_editSources, 2, 2);
    auto *scaleLabel = new QLabel(QStringLiteral("&A.缩小倍数："), this);
    auto *decimalsLabel = new QLabel(QStringLiteral("&B.小数位数："), this);
    scaleLabel->setBuddy(m_scale);
    decimalsLabel->setBuddy(m_decimals);
    layout->addWidget(scaleLabel, 3, 0);
    layout->addWidget(m_scale, 3, 1);
    layout->addWidget(decimalsLabel, 4, 0);
    layout->addWidget(m_decimals, 4, 1);
    layout->addWidget(m_clear, 5, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 6, 0, 1, 4);

    connect(m_editScript, &QPushButton::clicked, this, [this] { SwitchEditContent(ShowScript); });
    connect(m_editSources, &QPushButton::clicked, this, [this] { SwitchEditContent(ShowSources); });
    connect(runScript, &QPushButton::clicked, this, &CReportSummaryDlg::OnRunScript);
}

CReportSummaryDlg::~CReportSummaryDlg() = default;

QString CReportSummaryDlg::TargetText(const CTqbbDoc &doc)
{
    if (!doc.m_bInDatabase)
        return doc.m_bIsChild ? doc.m_strChildPath : doc.m_strParentPath;
    if (doc.nNo < 1)
        return QString();
    // A report named A with sub-number 01 gives A\01; without a sub-number the name stands alone.
    const QString name = doc.Image().sNa;
    return doc.sSubNo.isEmpty() ? name : name + u'\\' + doc.sSubNo;
}

QString CReportSummaryDlg::DefaultScript() const
{
    return CSummaryScript::DefaultScript(DataCode());
}

bool CReportSummaryDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    // A script of nothing but blanks counts as missing. The start text takes the default as well,
    // so that SaveScript compares with the default and not with the blank text.
    if (TrimChars(m_settings.script, kBlanks).isEmpty()) {
        m_settings.script = DefaultScript();
        m_strStartScript = m_settings.script;
    }
    m_target->setText(TargetText(m_doc));
    QStringList values;
    m_doc.GetCellPartArray(values, m_nValuePart);
    const CTqbbData &image = m_doc.Image();
    // The list may name the target by its database path.
    const QString ownPath = m_doc.m_bInDatabase ? ReportCalcRun::ReportName(m_doc) : QString();
    // The job takes the report's size, texts and number formats as they stand on opening. Values()
    // dereferences this pointer without a test.
    m_job = std::make_unique<ReportSummaryJob>(TargetText(m_doc), ownPath, image.nRowNum, image.nColNum, values,
                                               image.m_numFormats);
    m_scale->setValue(m_settings.scale);
    m_decimals->setValue(m_settings.decimals);
    m_clear->setChecked(m_settings.clear);
    m_nMode = ShowScript;
    RefreshControls();
    return true;
}

// Must run before m_nMode changes; afterwards the script would land in the source list, or the
// list in the script. The options are read in either mode.
void CReportSummaryDlg::ReadControls()
{
    (m_nMode == ShowScript ? m_settings.script : m_strSources) = m_edit->toPlainText();
    m_settings.scale = m_scale->value();
    m_settings.decimals = m_decimals->value();
    m_settings.clear = m_clear->isChecked();
}

void CReportSummaryDlg::RefreshControls()
{
    m_edit->setPlainText(m_nMode == ShowScript ? m_settings.script : m_strSources);
    m_editScript->setEnabled(m_nMode != ShowScript);
    m_editSources->setEnabled(m_nMode != ShowSources);
}

void CReportSummaryDlg::SwitchEditContent(int mode)
{
    ReadControls();
    m_nMode = mode;
    RefreshControls();
}

// Reads the controls first, so that the script runs as it stands in the box, then replaces the
// whole list: paths typed in earlier are dropped.
void CReportSummaryDlg::OnRunScript()
{
    ReadControls();
    m_strSources.clear();
    const CSummarySourceSearch::Target target{DataCode(), m_doc.nNo, m_doc.sSubNo};
    CSummarySourceSearch search(GetAppDatabase(), target);
    QStringList paths;
    // The paths found before an error are listed as well.
    search.FindSources(m_settings.script, true, paths);
    for (const QString &path : std::as_const(paths))
        m_strSources += path + QStringLiteral("\r\n");
    // The mode is set directly, not by SwitchEditContent: that would read the box again and, with
    // the list on show, overwrite the new paths with the old ones.
    m_nMode = ShowSources;
    RefreshControls();
}

bool CReportSummaryDlg::CheckData()
{
    // Besides showing the list, this reads the box and the options, so the job below works with
    // what is on the screen.
    SwitchEditContent(ShowSources);
    const QStringList paths = ReportSummaryJob::ParseSourceList(m_strSources);
    if (paths.isEmpty()) {
        ShowMessage(QStringLiteral("无可汇总的报表！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (m_doc.nNo < 0 || m_doc.sSubNo.isEmpty()) {
        ShowMessage(QStringLiteral("目标表号有误！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    // Any result but Summed keeps the dialog open, and the script stays unsaved.
    if (m_job->Run(paths, m_settings.clear, m_settings.scale, m_settings.decimals) != ReportSummaryJob::Summed)
        return false;
    SaveScript(false);
    return true;
}

// Compares the text that WithPrefix makes from the settings with the start text; when they are
// equal it returns without a question and without touching the report.
void CReportSummaryDlg::SaveScript(bool ask)
{
    ReadControls();
    const QString prefixed = m_settings.WithPrefix();
    if (prefixed == m_strStartScript)
        return;
    // The question comes only with ask set; any answer but yes leaves the report as it was.
    if (ask
        && ShowMessage(QStringLiteral("汇总程序被改变，认可吗？"), MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return;
    CTqbbData edited = m_doc.Image();
    edited.m_strScript = SummaryScriptSettings::ToStored(prefixed, DefaultScript());
    m_doc.ChangeSettings(edited);
    // Moves the mark, so a second call without further edits finds nothing to save.
    m_strStartScript = prefixed;
}

// The question decides about the script alone; the dialog closes after either answer.
void CReportSummaryDlg::OnCancel()
{
    SaveScript(true);
    CTqDlg::OnCancel();
}
