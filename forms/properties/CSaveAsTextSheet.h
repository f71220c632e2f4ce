// The save-as-text wizard of a form document: three steps (the columns,
// a preview, the file) with Back, Next, Finish and Cancel. Finish writes
// the document's rows as TAB-separated text with CR LF after every row and
// remembers the columns ticked for the next save of the same form; Cancel
// writes and stores nothing.
//
// Modal, one run; the document outlives the wizard. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CSaveAsTextPage1;
class CSaveAsTextPage2;
class CSaveAsTextPage3;
class CTqDoc;
class QLabel;
class QPushButton;
class QStackedWidget;

class CSaveAsTextSheet : public CTqDlg
{
    Q_OBJECT

public:
    enum ButtonId { IdBack = 12323, IdNext = 12324, IdFinish = 12325 };

    CSaveAsTextSheet(CTqDoc *doc, QWidget *parent);

    int CurrentStep() const;
    void OnBack();
    void OnNext();
    // Writes the file; false keeps the wizard open.
    bool OnFinish();

    CSaveAsTextPage1 *Page1() const { return m_page1; }
    CSaveAsTextPage2 *Page2() const { return m_page2; }
    CSaveAsTextPage3 *Page3() const { return m_page3; }
    QPushButton *Button(int id) const;

protected:
    bool OnInitDialog() override;
    bool CheckData() override { return OnFinish(); }

private:
    void EnterStep(int step);
    void UpdateButtons();

    CTqDoc *m_pDoc;
    QString m_strText;
    QLabel *m_title = nullptr;
    QStackedWidget *m_steps = nullptr;
    CSaveAsTextPage1 *m_page1 = nullptr;
    CSaveAsTextPage2 *m_page2 = nullptr;
    CSaveAsTextPage3 *m_page3 = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_finish = nullptr;
};
