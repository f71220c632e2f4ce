// The font dialog (IDD 830, "字体"): face, size, bold, italic, underline,
// strike-out and colour of one font, or of a group of differently
// formatted items, where every property can stay unchanged.
//
// Properties are named by font-change codes, ESC (27) and a letter: face
// O, size P, colour Q, bold G/H (on/off), italic A/B, underline C/D,
// strike-out E/F. The caller's keep text puts each property it names in
// the unchanged state; after OK, GetResult writes the properties that were
// set into the caller's font and colour and lists their codes. The size is
// the font's height as the plain number of the size list (12, 16, ...).
// GUI thread only.
#pragma once

#include "CTqDlg.h"
#include "core/LogFont.h"
#include "toolkit/desktop/ColorUtil.h"

#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;
class QTabBar;

class CFontSetDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdFaces = 1000, IdSizes = 1001, IdOn = 1007, IdOff = 1008, IdKeep = 1009, IdTabs = 1010,
        IdPreview = 1016, IdColorButton = 1032, IdColorSample = 1033
    };
    // The tab properties.
    enum Property { Bold = 0, Italic = 1, Underline = 2, StrikeOut = 3, PropertyCount = 4 };
    // The three states of a tab property, as the radio buttons show them.
    enum State { On = 0, Off = 1, Keep = 2 };

    static const QChar kEscape;
    // The text the preview writes.
    static const QString kPreviewText;
    // The sizes of the size list, in their order.
    static const QStringList &Sizes();
    // The faces of the face lists: the default face of cell text, then the
    // font families of the screen, each once.
    static QStringList Faces();

    CFontSetDlg(const LOGFONT &font, COLORREF colour, const QString &keep, QWidget *parent = nullptr);

    // After OK: writes the chosen properties and lists their codes in
    // `changed`; the others stay as the caller has them.
    void GetResult(LOGFONT *font, COLORREF *colour, QString *changed) const;

    // The state of a tab property.
    State PropertyState(int property) const;
    // The current tab; makes its state show in the radio buttons.
    void SetCurrentTab(int tab);
    // A radio button's state for the current tab, as a click gives it.
    void SetState(State state);
    // The colour button: the colour popup under the colour sample.
    void OnColorButton();

    bool IsColorSet() const { return m_bColorSet; }
    COLORREF Color() const { return m_color; }
    // The font the preview writes with, and its colour.
    LOGFONT PreviewFont() const;
    COLORREF PreviewColor() const;
    // What the colour sample shows: its colour and, in the unchanged
    // state, the text "保持原状".
    COLORREF SampleColor();
    QString SampleText() const;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void BuildControls();
    void FillFaces();
    void ShowTabState();
    void UpdatePreview();

    LOGFONT m_font;
    QString m_strSize;
    QString m_strFace;
    QString m_strKeep;
    int m_nTab = 0;
    COLORREF m_color = 0;
    COLORREF m_callerColor = 0;
    bool m_bColorChanged = false;
    bool m_bFaceChanged = false;
    bool m_bSizeChanged = false;
    bool m_bColorSet = true;
    std::array<bool, PropertyCount> m_bOn{};
    std::array<bool, PropertyCount> m_bOff{};
    std::array<bool, PropertyCount> m_bKeep{};

    QWidget *m_preview = nullptr;
    QTabBar *m_tabs = nullptr;
    QComboBox *m_comboSizes = nullptr;
    QComboBox *m_comboFaces = nullptr;
    QWidget *m_colorSample = nullptr;
    QPushButton *m_colorButton = nullptr;
    std::array<QRadioButton *, 3> m_radios{};
};
