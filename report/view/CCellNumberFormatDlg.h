// The numeric format of the selected cells (IDD 833, titled with the
// program's name): a number with at least and at most so many decimals
// (0 to 6), or text.
// It opens on the current cell's format; a selection whose cells differ
// opens in the keep state ("保持原状"), which changes nothing. The spins
// beep at their limits: the minimum never passes the maximum. A preview
// shows sample numbers as the format would show them.
//
// The caller takes the result with Keep() and GetDecimals() after OK.
// GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class PaintBox;
class ReportSpinButton;

class CCellNumberFormatDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdKeep = 1025, IdPreview = 1026, IdLeast = 1045, IdLeastSpin = 1049, IdMost = 1050, IdMostSpin = 1051,
        IdNumeric = 1092, IdText = 1093
    };
    static constexpr int kMostDecimals = 6;

    // A negative `least` is text type.
    CCellNumberFormatDlg(int least, int most, bool uniform, QWidget *parent = nullptr);

    bool Keep() const { return m_bKeep; }
    // (least, most) decimals; (-1, 0) for text.
    std::pair<int, int> GetDecimals() const { return {m_nLeast, m_nMost}; }

    // The lines of the preview for a format.
    static QStringList PreviewLines(int least, int most, bool text);

    // A click on the keep box, a type radio, one step of a spin (up -1);
    // false with a beep at a limit.
    void OnKeep();
    void OnType();
    bool OnLeastSpin(int delta);
    bool OnMostSpin(int delta);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void BuildControls();
    void ShowDecimals();
    void EnableSpins();
    void PaintPreview(QPainter &painter, const QRect &rect) const;

    int m_nLeast;
    int m_nMost;
    bool m_bUniform;
    bool m_bNumeric;
    bool m_bKeep = false;
    QCheckBox *m_keep = nullptr;
    QRadioButton *m_numeric = nullptr;
    QRadioButton *m_text = nullptr;
    QLineEdit *m_least = nullptr;
    QLineEdit *m_most = nullptr;
    ReportSpinButton *m_leastSpin = nullptr;
    ReportSpinButton *m_mostSpin = nullptr;
    PaintBox *m_preview = nullptr;
};
