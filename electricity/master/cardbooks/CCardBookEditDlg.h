// The edit of one card book ("增加卡本", "修改卡本"): the business office's
// code shown, the book number typed (digits, zero-padded to the book
// number length) and the name; OK adds or changes the card book and stays
// open, telling why, when it cannot.
//
// The caller sets the office code before running it; in add mode a name
// put into Record() beforehand is offered. A next number or a card book
// that could not be read opens no dialog: the notice of the failure has
// shown, and no number is proposed from it. GUI thread only.
#pragma once

#include "CKBook.h"

#include "toolkit/dialogs/CPosSaveDlg.h"

class CCheckEdit;
class QLabel;

class CCardBookEditDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    enum ControlId { IdOffice = 1067, IdNumber = 1065, IdName = 1066 };

    CCardBookEditDlg(bool add, const QString &oldCode, QWidget *parent = nullptr);

    void SetOffice(const QString &office) { m_strOffice = office; }
    // The card book as saved (or as offered before the dialog runs).
    CKBook &Record() { return m_record; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    bool Refuse(const QString &message, QWidget *field);

    bool m_bAdd;
    QString m_strOffice;
    QString m_strOldCode;
    CKBook m_record;
    QLabel *m_office;
    CCheckEdit *m_number;
    CCheckEdit *m_name;
};
