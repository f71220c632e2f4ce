// The list of a table kind's periods (start month, operator) in the period
// dialog. The operator with the kind's right starts a new period (a row
// whose start month is typed in place), and moves or deletes the latest
// period when it is his own; in the selection mode opening a row chooses
// it. An in-place edit begins only where modify is allowed; its end writes
// the row through CDirSheet. Clipboard commands are refused.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

class QLineEdit;

class CTablePeriodList : public CTqListCtrl
{
    Q_OBJECT

public:
    CTablePeriodList(int kind, int mode, QWidget *parent = nullptr);

    // The kind's periods, in start order; false, the rows left as they
    // were, when they could not be read.
    bool Fill();

    // Opens the first column of the row for typing, with that text; false
    // when modify is not allowed for the selection.
    bool BeginLabelEdit(int row, const QString &text);
    // Ends the open edit, taking its text when `accept` (a new row left
    // without a text disappears).
    void EndLabelEdit(bool accept);
    QLineEdit *LabelEditor() const { return m_editor; }

    void GetIcons(QList<IconId> &ids) override { ids.append(IconId::Calendar); }
    bool CanDoCommand(int id) override;
    void OnOpen() override;
    void OnAdd() override;
    void OnModify() override;
    void OnDelete() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnEndLabelEdit(int row, const QString &text);
    void SelectOnly(int row);
    bool IsLastRowOwn() const;

    int m_nKind;
    int m_nMode;
    QLineEdit *m_editor = nullptr;
    int m_nEditRow = -1;
};
