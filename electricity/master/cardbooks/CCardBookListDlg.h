// The card books ("卡本表") of one business office at a time, the office
// chosen in a combo box (the list follows when its drop-down closes). In
// maintenance (mode 0) card books are added, changed and deleted through
// the list's right-button menu and keys (Ctrl+N, Enter or Ctrl+M,
// Delete), as in the dialogs of the code tables, and card
// books cut in another account set's list are pasted here: each moves with
// all its customers from that account set under the chosen office, once
// the two account sets are found to fit together (equal integer
// parameters, customer numbers that do not overlap). The clipboard names
// the source; a name the data source does not list is never opened. As a picker (mode 1:
// exactly one card book, mode 2: the first of those selected) OK puts the
// chosen card book into Record().
//
// Without any business office the dialog ends at once as cancelled; so it
// does, after the notice of the failure alone, when the offices or the
// card books cannot be read as it opens. An office whose card books cannot
// be read later is not shown: the combo box goes back to the office
// listed. GUI thread only.
#pragma once

#include "CKBook.h"

#include "toolkit/dialogs/CTqDlg.h"

class CCardBookList;
class QComboBox;

class CCardBookListDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum Mode { Maintain = 0, PickOne = 1, PickFirst = 2 };
    enum ControlId { IdOffices = 1067, IdList = 1097 };

    CCardBookListDlg(int dialogId, int mode, QWidget *parent = nullptr);

    // The chosen card book; its code, set before the dialog runs, chooses
    // the office and the card book shown first.
    CKBook &Record() { return m_record; }
    CCardBookList *List() const { return m_list; }
    QComboBox *Offices() const { return m_offices; }

    // The first office-length characters of the chosen office; empty
    // without one.
    QString CurrentOffice() const;
    // The card books of the chosen office; false, the list as it was, when
    // they could not be read.
    bool FillList();

    void AddCardBook();
    void ModifyCardBook();
    void DeleteCardBook();
    // Moves the card books cut in another account set's list here.
    void PasteCardBooks();

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    // Whether the source account set's parameters and customers allow the
    // move into this one; told when not.
    bool SourceFits(const QString &source);
    // The list follows the office chosen, or the office goes back.
    void OnOfficeChosen();

    int m_nMode;
    CKBook m_record;
    // The combo box's index of the office whose card books are listed.
    int m_nListedOffice = -1;
    QComboBox *m_offices;
    CCardBookList *m_list;
};
