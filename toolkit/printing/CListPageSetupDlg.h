// The page setup of a list's printing (IDD 947, "列表视图打印页面设置"):
// title, header and footer texts, row heights, the fonts and colours of the
// four areas, paper, orientation and margins. It shows the paper in
// portrait order and saves the settings into the year database when they
// pass its checks.
//
// The caller sets the list key and the title text of m_set and the
// database before running it. GUI thread only.
#pragma once

#include "CListPrintSet.h"
#include "toolkit/dialogs/CTqDlg.h"

#include <array>

class CCheckEdit;
class CDatabase;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;

class CListPageSetupDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdTitle = 1015, IdHeader = 1016, IdFooter = 1017, IdPaper = 1019, IdTitleHeight = 1021,
        IdHeaderHeight = 1022, IdLeft = 1023, IdTop = 1024, IdBottom = 1025, IdRight = 1026, IdSave = 1027,
        IdTitleFont = 1028, IdHeaderFont = 1029, IdBodyFont = 1030, IdFooterFont = 1031, IdBodyHeight = 1032,
        IdFooterHeight = 1033, IdPortrait = 1034, IdLandscape = 1035
    };

    explicit CListPageSetupDlg(QWidget *parent = nullptr);

    // The font dialog for an area: its font and colour change on OK.
    void OnFontButton(int area);

    CDatabase *m_pDatabase = nullptr;
    QString m_strPaper;
    CListPrintSet m_set;

protected:
    bool OnInitDialog() override;
    // Takes the values, checks them and saves the settings.
    bool CheckData() override;

private:
    void BuildControls();
    QWidget *BuildTexts();
    QWidget *BuildPage();
    // The row heights and margins into the settings; false, with the
    // message and the focus on the field, for one that is empty or a row
    // height that is 0.
    bool TakeNumbers();
    bool TakePaper();

    CCheckEdit *m_editTitle = nullptr;
    QPlainTextEdit *m_editHeader = nullptr;
    QPlainTextEdit *m_editFooter = nullptr;
    std::array<CCheckEdit *, CListPrintSet::AreaCount> m_editHeights{};
    std::array<CCheckEdit *, 4> m_editMargins{};
    QComboBox *m_comboPaper = nullptr;
    QRadioButton *m_radioPortrait = nullptr;
    QRadioButton *m_radioLandscape = nullptr;
};
