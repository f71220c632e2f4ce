// The format bar of a report window (bar 411, window id 43306): the font
// name (1070), font size (1071) and zoom (1072) boxes and the buttons of
// bold, italic, underline, the twelve alignments and three table-line
// presets. The report views fill and serve the boxes; the bar only holds
// them, with a font of their own, and tells when the list of one of them
// has closed (with a choice or without).
//
// GUI thread only.
#pragma once

#include <QToolBar>

class QComboBox;

class CTqbbFormatBar : public QToolBar
{
    Q_OBJECT

public:
    enum ControlId { IdFontName = 1070, IdFontSize = 1071, IdZoom = 1072 };

    // Buttons run their command through `run`.
    explicit CTqbbFormatBar(const std::function<void(int)> &run, QWidget *parent = nullptr);

    QComboBox *FontNameBox() const { return m_fontName; }
    QComboBox *FontSizeBox() const { return m_fontSize; }
    QComboBox *ZoomBox() const { return m_zoom; }

Q_SIGNALS:
    // The drop-down list of a box closed, by a choice, Esc or a click
    // elsewhere; a choice is told after this by the box's own signals.
    void ListClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *AddBox(int id, int width, bool editable);

    QComboBox *m_fontName;
    QComboBox *m_fontSize;
    QComboBox *m_zoom;
};
