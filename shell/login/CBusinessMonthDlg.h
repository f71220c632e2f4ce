// The dialog in which the administrator sets the business-month calendar
// of a year database: the list of its 13 rows, the selected row's name and
// date, and an edit with a button to give the row a new date. A damaged
// calendar is offered its defaults when the dialog opens. Every accepted
// date is stored at once; Enter confirms a typed date and does not close
// the dialog.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CBusinessMonthList;
class CDatabase;
class QLabel;
class QLineEdit;
class QPushButton;

class CBusinessMonthDlg : public CTqDlg
{
    Q_OBJECT

public:
    CBusinessMonthDlg(CDatabase *db, int year, QWidget *parent = nullptr);

    // Stores a row's new date after the modules agreed to the change and
    // were told of it; false when a module refused.
    virtual bool SaveMonthDate(int csn, const QString &newDate, const QString &oldDate);
    // Opens the selected row's date for editing, its day selected.
    void BeginModify();

    CBusinessMonthList *List() const { return m_list; }

protected:
    bool OnInitDialog() override;
    // Enter confirms the date being typed, as "&S.确认" does; the dialog
    // stays open.
    bool CheckData() override;

private:
    void OnSelectionChanged();
    void OnApply();
    void EndModify();

    CDatabase *m_pDb;
    int m_nYear;
    int m_nSelected = -1;
    CBusinessMonthList *m_list;
    QLabel *m_name;
    QLineEdit *m_date;
    QPushButton *m_apply;
};
