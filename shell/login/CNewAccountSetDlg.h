// The dialog that creates an account set or a further year of one, or
// gives an account set another number.
//
// Mode 1 creates the year database "data code + set number + year": its
// system tables are made, then either copied from the nearest other year
// of the set (SYSTAB, operators, rights, forms, parameters, variables and
// the modules' tables; the calendar moved by the years between) or, for
// the first year of a set, seeded. Mode 0 renames every year database of a
// set (or the one year given) to the new set number. The dialog checks
// the numbers and asks; CAccountSetStore does the work.
//
// The caller copies the data-source settings into m_dsnInfo before it runs
// and takes them back after OK: their database is the new year database
// after a creation, "master" otherwise.
#pragma once

#include "CAccountSetStore.h"
#include "db/CAppDatabase.h"
#include "db/CDsnInfo.h"
#include "toolkit/dialogs/CPosSaveDlg.h"

class CCheckEdit;

class CNewAccountSetDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    enum Mode { RenameSet = 0, NewSetOrYear = 1 };

    // `name`: empty, a set number, or a set number followed by a year.
    CNewAccountSetDlg(int mode, const QString &name, QWidget *parent = nullptr);

    CDsnInfo m_dsnInfo;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    QString DataCode() const;
    void ProposeNumbers();
    bool CreateYearDatabase(const QString &number, int year);
    // The work on the data source, with the settings as they are now.
    CAccountSetStore Store();
    bool Refuse(const QString &text, QWidget *focus);

    int m_nMode;
    QString m_strFormerNumber;
    QString m_strYear;
    CAppDatabase m_server;
    CCheckEdit *m_number;
    CCheckEdit *m_year;
};
