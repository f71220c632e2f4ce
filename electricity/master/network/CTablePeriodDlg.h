// The directory of a table kind's periods ("<title>目录"). In the
// selection mode (1) OK chooses the selected period; in maintenance (0) OK
// opens the selected row for a new start month. Cancel after the shown
// period was deleted or moved chooses the latest one instead; when they
// cannot be read it only closes. Periods that cannot be read as it opens
// end it after the notice of the failure.
#pragma once

#include "CDirSheet.h"

#include "toolkit/dialogs/CTqDlg.h"

class CTablePeriodList;

class CTablePeriodDlg : public CTqDlg
{
    Q_OBJECT

public:
    CTablePeriodDlg(int kind, int mode, const QString &month, QWidget *parent = nullptr);

    // The chosen period.
    const CDirSheet &Result() const { return m_result; }
    CTablePeriodList *List() const { return m_list; }

    void OnOK() override;
    void OnCancel() override;
    // Chooses the period of the selected row and closes (selection mode).
    void ChooseSelected();

protected:
    bool OnInitDialog() override;

private:
    int m_nKind;
    int m_nMode;
    QString m_strMonth;
    CDirSheet m_result;
    CTablePeriodList *m_list;
};
