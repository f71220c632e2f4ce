// The find and replace dialog of the form views (IDD 851, "查找", "替换"
// in replace mode): the text to find and, for replacing, its replacement,
// each offered with the texts used before, and whether a cell must match
// the text whole. OK hands them to the view.
//
// The histories are SysCsTab rows of the view's year database, shared by
// every form view and operator of the account set and year: group 1000 the
// texts found, 1001 the texts replaced, 1002 their replacements (CsN 0 the
// newest, at most 51 kept), 1003 item 0 the whole-match box ("1" or "0").
// A text already in the list (letter case ignored) keeps its place.
//
// Modal, on the stack of one command. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CSecondView;
class QCheckBox;
class QComboBox;
class QLabel;

class CFormFindDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdFind = 1000, IdReplace = 1001, IdWholeMatch = 1004, IdReplaceLabel = 1005 };
    enum HistoryGroup { FoundTexts = 1000, ReplacedTexts = 1001, Replacements = 1002, WholeMatchFlag = 1003 };
    static constexpr int kMaxHistoryNumber = 50;
    static constexpr int kMaxTextLength = 200;

    CFormFindDlg(CSecondView *view, bool findOnly, QWidget *parent = nullptr);

    // The texts as they start (the view's current text) and as OK took them.
    QString m_strFind;
    QString m_strReplace;

    // The group's texts, newest first, into the box; the first chosen when
    // the text is empty.
    void FillHistory(int group, const QString &text, QComboBox *combo);
    // A text the box does not offer yet becomes the group's newest.
    void AddToHistory(int group, const QString &text, QComboBox *combo);

protected:
    bool OnInitDialog() override;
    // An empty text to find keeps the dialog open.
    bool CheckData() override;

private:
    void BuildControls();
    // Group 1003 item 0 replaced by the box's state.
    void StoreWholeMatch(bool whole);

    CSecondView *m_pView;
    bool m_bFindOnly;
    QComboBox *m_comboFind = nullptr;
    QComboBox *m_comboReplace = nullptr;
    QLabel *m_labelReplace = nullptr;
    QCheckBox *m_checkWhole = nullptr;
};
