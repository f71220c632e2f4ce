// The lines and background of the selected block (IDD 828, "表线设置"):
// for each side of the frame (top, bottom, left, right) and for the inner
// grid a style (none, thin, thick, dotted, or kept as it is) and a colour
// (or kept), and the block's background colour (or kept), with a preview
// of the block as they would draw it. A side whose lines differ over the
// block opens in its keep state.
//
// The caller takes the setting after OK (GetLineValues). GUI thread only.
#pragma once

#include "ReportTableLines.h"

#include "toolkit/dialogs/CTqDlg.h"

#include <array>

class PaintBox;
class QRadioButton;

class CTableLineDlg : public CTqDlg
{
    Q_OBJECT

public:
    // The sides as the dialog orders them.
    enum Side { Top = 0, Bottom = 1, Left = 2, Right = 3, Grid = 4, SideCount = 5 };
    // The style radios: none, thin, thick, dotted, then keep.
    static constexpr int kKeep = 4;
    enum ControlId {
        IdStyleNone = 1002, IdStyleThin = 1003, IdStyleThick = 1004, IdStyleDotted = 1005, IdBackground = 1009,
        IdLineSample = 1014, IdBackSample = 1015, IdGrid = 1020, IdTop = 1021, IdBottom = 1022, IdLeft = 1023,
        IdRight = 1024, IdStyleKeep = 1025, IdPreview = 1026, IdLineColour = 43003
    };

    CTableLineDlg(const ReportTableLines::Setting &setting, QWidget *parent = nullptr);

    ReportTableLines::Setting GetLineValues() const;

    int CurrentSide() const { return m_nSide; }
    // A click on a side radio, a style radio (0 to 3, kKeep), a colour
    // button (the colour popup at the button).
    void SelectSide(int side);
    void SelectStyle(int style);
    void OnLineColour();
    void OnBackgroundColour();

protected:
    bool OnInitDialog() override;

private:
    struct Colour
    {
        quint32 value = 0;
        bool set = false;
    };

    void BuildControls();
    QWidget *BuildSides();
    QWidget *BuildStyles();
    PaintBox *Sample(int id, const Colour *colour);
    bool ChooseColour(QWidget *at, Colour &colour);
    void ShowSide();
    void PaintPreview(QPainter &painter, const QRect &rect) const;

    int m_nSide = Top;
    std::array<int, SideCount> m_styles{};
    std::array<Colour, SideCount> m_colours{};
    Colour m_background;
    std::array<QRadioButton *, SideCount> m_sideRadios{};
    std::array<QRadioButton *, 5> m_styleRadios{};
    PaintBox *m_lineSample = nullptr;
    PaintBox *m_backSample = nullptr;
    PaintBox *m_preview = nullptr;
};
