// The alignment of the selected cells (IDD 826, "对齐格式"): one of eight
// horizontal codes (the last four merging the range across its columns)
// and one of four vertical codes (the last merging it across its rows).
// An axis whose cells differ opens with no choice and is set only when
// one is made; with several regions selected the merging codes are off.
//
// The caller takes the codes and which axes to set after OK. GUI thread
// only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

#include <array>

class QRadioButton;

class CCellAlignDlg : public CTqDlg
{
    Q_OBJECT

public:
    // Horizontal codes 0 to 7, then vertical codes 0, 1, 2 and 4.
    static constexpr int kFirstHorizontal = 1041;
    static constexpr int kFirstVertical = 1049;

    CCellAlignDlg(int horizontal, int vertical, bool uniformHorizontal, bool uniformVertical, bool severalRegions,
                  QWidget *parent = nullptr);

    int Horizontal() const { return m_nHorizontal; }
    int Vertical() const { return m_nVertical; }
    bool SetsHorizontal() const { return m_bSetHorizontal; }
    bool SetsVertical() const { return m_bSetVertical; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void BuildControls();
    static int VerticalIndex(int code);

    int m_nHorizontal;
    int m_nVertical;
    bool m_bSetHorizontal;
    bool m_bSetVertical;
    bool m_bSeveralRegions;
    std::array<QRadioButton *, 8> m_horizontal{};
    std::array<QRadioButton *, 4> m_vertical{};
};
