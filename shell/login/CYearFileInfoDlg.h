// The identity texts of the open year database: its unit name, legal
// representative, business supervisor and identification code (SYSTAB),
// shown with the year and the database name. OK is offered only when a
// text changed and the unit name and the supervisor are given; it has the
// account connection write them into SYSTAB and hold them.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CAccountDb;
class CCheckEdit;
class QLabel;
class QPushButton;

class CYearFileInfoDlg : public CTqDlg
{
    Q_OBJECT

public:
    CYearFileInfoDlg(CAccountDb *account, QWidget *parent = nullptr);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    CCheckEdit *AddEdit(const QString &label, int id, int width);
    void UpdateOkButton();

    CAccountDb *m_pAccount;
    QLabel *m_year;
    QLabel *m_database;
    CCheckEdit *m_unitName;
    CCheckEdit *m_legalPerson;
    CCheckEdit *m_supervisor;
    CCheckEdit *m_identCode;
    QPushButton *m_ok;
};
