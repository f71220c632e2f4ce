// The first page of the form properties sheet, "综合设置": the form's
// title, its kind and number, the number of column-head rows and whether
// page totals are summed per page. It edits the sheet's working copy of
// the form; the number can be changed only for a stored variant of a form
// (an entry the template list made from a stored form).
//
// GUI thread only; the document and the working copy outlive the page.
#pragma once

#include <QWidget>

class CCheckEdit;
class CFormStruct;
class CSpinButton;
class CTqDoc;
class QCheckBox;
class QLabel;
class QLineEdit;

class CTqPublicPage1 : public QWidget
{
    Q_OBJECT

public:
    enum ControlId { IdTitle = 1004, IdTopNum = 1005, IdTopSpin = 1006, IdNumber = 1011, IdKind = 1012,
                     IdPageSum = 1031 };
    // The most column-head rows a form has.
    static constexpr int kMaxTopRows = 10;

    CTqPublicPage1(CTqDoc *doc, CFormStruct *form, QWidget *parent = nullptr);

    // Each time the page shows: the head-row range follows the deepest
    // column-head block, and the controls show the working copy.
    void OnSetActive();
    // The head-row range: the deepest row of any column-head block (at
    // least 1) up to kMaxTopRows.
    void UpdateTopRange();
    // Title, number and page-sum flag into the working copy, and the head
    // rows when they lie in the range. False (with the standard message,
    // the focus on the field) when the number is no whole number.
    bool SaveToForm();
    // The head rows typed, within the spin's range; false otherwise.
    bool ReadTopRows(int &rows) const;
    void FocusNumber();

    CSpinButton *TopSpin() const { return m_topSpin; }

private:
    void LoadFromForm();

    CFormStruct *m_pForm;
    CCheckEdit *m_title = nullptr;
    QLabel *m_kind = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_topRows = nullptr;
    CSpinButton *m_topSpin = nullptr;
    QCheckBox *m_pageSum = nullptr;
};
