// The list of the business-month calendar in its dialog: one row per
// calendar row (the month's name and its date), at most 13. A new date for
// a row is checked against the data year, the month's days and the next
// row before the dialog stores it.
//
// Its menu offers modify and the list's general commands; open means
// modify. GUI thread only.
#pragma once

#include "CMonthArray.h"
#include "toolkit/lists/CTqListCtrl.h"

class CDatabase;

class CBusinessMonthList : public CTqListCtrl
{
    Q_OBJECT

public:
    explicit CBusinessMonthList(QWidget *parent = nullptr);

    void SetCalendar(CDatabase *db, int year);
    // Reads the calendar rows again and shows them.
    void Reload();
    const CMonthArray &Rows() const { return m_rows; }

    // Takes the date text for the row at that index: refused with a message
    // when it is no date of the row's place in the data year or does not
    // come before the next row's date (after the row before for the year
    // end), silently when the row does not exist or keeps its date, or when
    // the dialog does not store it. True once stored and shown.
    bool ApplyDate(int row, const QString &text);

    QString GetListIdentity() const override;
    void GetIcons(QList<IconId> &ids) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    void OnModify() override;
    void OnOpen() override { OnModify(); }

private:
    // The message that refuses the date, empty when it fits its row.
    QString CheckDate(int row, const QString &text) const;

    CMonthArray m_rows;
    int m_nYear = 0;
    CDatabase *m_pDb = nullptr;
};
