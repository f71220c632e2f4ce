// The page setup of a form (IDD 850, "Vorlan软件－页面设置"): paper width
// and length, the line spacing of the body, the four margins (all shown in
// millimetres with one decimal, kept in tenths of a millimetre), the
// orientation, the colours of the table lines and of the outer frame, and
// the font and colour of each area in a list of its own.
//
// It works on the caller's copy of the page settings, which it changes on
// OK only after every value has passed its check; the page is shown as it
// lies (a landscape page wider than long), and choosing the other
// orientation turns the page shown. GUI thread only.
#pragma once

#include "toolkit/desktop/ColorUtil.h"
#include "toolkit/dialogs/CTqDlg.h"

#include "core/LogFont.h"

#include <array>

class CFormPageSet;
class CPageFontList;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFormPageSetupDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdWidth = 1017, IdLength = 1018, IdSpacing = 1038, IdTop = 1019, IdBottom = 1020, IdLeft = 1021,
        IdRight = 1022, IdSpinWidth = 1026, IdSpinLength = 1027, IdSpinSpacing = 1040, IdSpinTop = 1028,
        IdSpinBottom = 1000, IdSpinLeft = 1030, IdSpinRight = 1031, IdPortrait = 1008, IdLandscape = 1009,
        IdFormLine = 1010, IdOutBox = 1011, IdFormLineSwatch = 1001, IdOutBoxSwatch = 1130, IdFontList = 1005,
        IdDefaults = 1041, IdCopy = 1179
    };
    // The seven values, in the order of their checks.
    enum Value { Width = 0, Length, Spacing, Top, Bottom, Left, Right, ValueCount };

    static const QString kTitle;

    CFormPageSetupDlg(CFormPageSet *pPageSet, int nFlag, int nProduct, QWidget *parent = nullptr);

    // The orientation and the seven values into the controls.
    void ShowPageValues();
    // A value typed in millimetres: digits and "." only; false (with 0 for
    // an empty text, -1 for any other character) otherwise.
    static bool ParsePageValue(const QString &text, double &value);
    // One step of the spin of a value (0.1 mm): a negative step increases
    // it. False, with a beep and the value as it was, when the step would
    // leave no room to print.
    bool OnSpin(Value value, int delta);
    void OnColorButton(int id);
    void OnDefaults();
    // Edits the font and colour of an area (0 title, 1 head, 2 body, 3
    // tail) and shows the list again.
    void EditFont(int area);
    void EnableButtons(bool enable);

    QLineEdit *Edit(Value value) const { return m_edits[value]; }
    CPageFontList *FontList() const { return m_fontList; }
    double ValueOf(Value value) const { return m_values[value]; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The colour and font choosers (seams for tests); true for OK.
    virtual bool ChooseColor(COLORREF &color);
    virtual bool ChooseFont(LOGFONT &font, COLORREF &color);

private:
    void BuildControls();
    QWidget *BuildPaper();
    QWidget *BuildMargins();
    void AddValueRow(QGridLayout *grid, Value value, int row);
    QWidget *BuildLines();
    void PaintLineSwatches();
    void TakeValue(Value value);
    void WriteValue(Value value);
    void OnOrientation(bool landscape);
    COLORREF &AreaColor(int area);
    // The first check that fails shows its message with the focus on its
    // field; true when all pass.
    bool CheckValues();

    CFormPageSet *m_pPageSet;
    int m_nFlag;
    int m_nProduct;
    std::array<QLineEdit *, ValueCount> m_edits{};
    std::array<double, ValueCount> m_values{};
    QRadioButton *m_radioPortrait = nullptr;
    QRadioButton *m_radioLandscape = nullptr;
    QWidget *m_swatchFormLine = nullptr;
    QWidget *m_swatchOutBox = nullptr;
    QPushButton *m_btnFormLine = nullptr;
    QPushButton *m_btnOutBox = nullptr;
    QPushButton *m_btnDefaults = nullptr;
    CPageFontList *m_fontList = nullptr;
};
