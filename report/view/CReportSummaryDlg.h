// The report summary dialog: one edit box shows either the summary script
// (CSummaryScript) or the source list, one report path a line, which the
// script generates ("&R.用源报表程序生成源报表") and the operator may edit;
// both texts survive every switch. "汇总(&S)" adds every source of the
// list into a working copy of the target's values (ReportSummaryJob) and
// closes with OK, after which the view writes the sums into the report.
// The script and the options (scale, decimals, clearing) go into the
// report's summary script on "汇总(&S)", and on "取消(&X)" after the
// operator agreed to the change.
#pragma once

#include "ReportSummaryJob.h"
#include "SummaryScriptSettings.h"

#include "toolkit/dialogs/CTqDlg.h"

#include <memory>

class CTqbbDoc;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class CReportSummaryDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdTarget = 1137,
        IdEdit = 1135,
        IdEditScript = 1094,
        IdRunScript = 1093,
        IdEditSources = 1096,
        IdScale = 1069,
        IdDecimals = 1071,
        IdClear = 1067,
    };
    enum EditMode { ShowScript = 0, ShowSources = 1 };

    CReportSummaryDlg(CTqbbDoc &doc, QWidget *parent = nullptr);
    ~CReportSummaryDlg() override;

    // What the target text names the report by: "name\sub-number" in the
    // database, the file path in files.
    static QString TargetText(const CTqbbDoc &doc);
    QString DefaultScript() const;

    void SwitchEditContent(int mode);
    void OnRunScript();
    const QString &Script() const { return m_settings.script; }
    const QString &SourceList() const { return m_strSources; }
    int Mode() const { return m_nMode; }
    // The sums after "汇总(&S)".
    const QStringList &Values() const { return m_job->Values(); }
    int ValuePart() const { return m_nValuePart; }
    // Keeps the script and options in the report; with `ask` only after the
    // operator agreed to a change.
    void SaveScript(bool ask);

    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void ReadControls();
    void RefreshControls();

    CTqbbDoc &m_doc;
    QString m_strStartScript;
    SummaryScriptSettings m_settings;
    QString m_strSources;
    int m_nMode = ShowScript;
    int m_nValuePart;
    std::unique_ptr<ReportSummaryJob> m_job;
    QLabel *m_target;
    QPlainTextEdit *m_edit;
    QPushButton *m_editScript;
    QPushButton *m_editSources;
    QSpinBox *m_scale;
    QSpinBox *m_decimals;
    QCheckBox *m_clear;
};
