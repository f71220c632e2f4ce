// The colour popup (IDD 827): 16 colour swatches in two columns of eight,
// each with its name, and the buttons "保持原状" (leave the colour as it
// is) and "取消选择". It opens at a given screen point below a control, or
// above the control when there is no room below, and closes as soon as a
// swatch is clicked. The swatch of the current colour is highlighted.
//
// DoModal answers QDialog::Accepted with IsChosen() after a swatch click,
// Accepted without it after "保持原状", Rejected after "取消选择". It runs
// through the modal runner (ModalRunner). GUI thread only.
#pragma once

#include "toolkit/desktop/ColorUtil.h"

#include <QDialog>

#include <array>

class QFrame;

class CColorPopupDlg : public QDialog
{
    Q_OBJECT

public:
    enum ControlId { IdSwatches = 1002, IdKeep = 1008 };
    static constexpr int kColorCount = 16;
    // The 16 colours, left column first.
    static const std::array<COLORREF, kColorCount> &Colors();
    static const QStringList &ColorNames();

    // `current` -1 (or any colour not among the 16): nothing highlighted.
    CColorPopupDlg(COLORREF current, int x, int y, int controlHeight, QWidget *parent = nullptr);

    // Places the popup and runs it.
    int DoModal();

    bool IsChosen() const { return m_bChosen; }
    COLORREF ResultColor() const { return m_result; }
    int HighlightIndex() const { return m_nHighlight; }
    // The swatch rectangle of a colour, in client coordinates.
    QRect SwatchRect(int index) const;
    // The swatch under a client point; -1 for none.
    int SwatchAt(const QPoint &point) const;

    // Moves the popup to its point, above the control when it would pass
    // the bottom of the screen.
    void Place();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void BuildControls();
    void OnKeep();

    int m_x;
    int m_y;
    int m_nControlHeight;
    int m_nHighlight = -1;
    COLORREF m_result;
    bool m_bChosen = false;
    QFrame *m_frame = nullptr;
};
