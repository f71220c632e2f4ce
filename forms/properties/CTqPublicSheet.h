// "文档属性", the properties sheet of a form: four pages (general
// settings, columns, column heads, head and tail notes) over a working
// copy of the form's stored definition, taken from the form tables when
// the form is stored there and from the document otherwise.
//
// Nothing is written until OK has passed its checks (title, head rows,
// the column-head blocks, a new number not taken); then the definition
// replaces the stored one, its page settings follow a new number, all in
// one transaction that takes the form's lock first, so a failure leaves
// the stored form as it was. The open document takes the new form, and the
// module's template list is refilled when the number or the title changed.
//
// Modal, one run; the document outlives the sheet. GUI thread only.
#pragma once

#include "forms/document/CFormStruct.h"

#include "toolkit/dialogs/CTqDlg.h"

class CTqDoc;
class CTqPublicPage1;
class CTqPublicPage2;
class CTqPublicPage3;
class CTqPublicPage4;
class QTabWidget;

class CTqPublicSheet : public CTqDlg
{
    Q_OBJECT

public:
    CTqPublicSheet(CTqDoc *doc, const QString &caption, QWidget *parent, int firstPage);

    CFormStruct &Working() { return m_form; }
    QTabWidget *Tabs() const { return m_tabs; }
    CTqPublicPage1 *Page1() const { return m_page1; }
    CTqPublicPage2 *Page2() const { return m_page2; }
    CTqPublicPage3 *Page3() const { return m_page3; }
    CTqPublicPage4 *Page4() const { return m_page4; }
    void ShowPage(int page);

    // Whether the column-head blocks cover the head (head rows x chosen
    // columns) once each; the warning to ask about when they do not.
    static bool CheckColumnHeads(const CFormStruct &form, QString &warning);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    // False when the stored form could not be read.
    bool LoadWorkingCopy();
    void OnPageChanged(int page);
    // Whether the kind already has a stored form or a module entry of the
    // number; none when the stored forms could not be read.
    [[nodiscard]] std::optional<bool> NumberTaken(int number) const;
    // The definition in place of the stored form `oldForm`, one transaction.
    bool Store(int oldForm);
    // The page settings of the kept form under the new number.
    void MovePageSettings(int oldForm);
    void MoveDocParams(int oldForm);
    void ReselectTemplate();

    CTqDoc *m_pDoc;
    CFormStruct m_form;
    bool m_bFormRead = false;
    int m_nFirstPage;
    int m_nCurrentPage = -1;
    QTabWidget *m_tabs = nullptr;
    CTqPublicPage1 *m_page1 = nullptr;
    CTqPublicPage2 *m_page2 = nullptr;
    CTqPublicPage3 *m_page3 = nullptr;
    CTqPublicPage4 *m_page4 = nullptr;
};
