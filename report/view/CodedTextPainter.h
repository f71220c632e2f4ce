// Measures and draws a coded cell text run by run on one device: the codes
// switch the font and colour, every run is measured and drawn in one walk,
// so a width measured is the width drawn. The same walk finds the character
// under a pixel position, starts at the first visible character of a text
// scrolled inside its cell, inverts selected characters and fills in the
// page number and count when printing (on the screen they are dropped).
//
// The device's background colour is the background of the text; the start
// point is the left end of the text's bottom line (text aligned TA_BOTTOM).
// GUI thread only; the PrintPainter must outlive the object.
#pragma once

#include "CellFont.h"
#include "ReportDevice.h"

#include <QPoint>
#include <QString>

#include <optional>

class PrintPainter;

class CodedTextPainter
{
public:
    struct Options
    {
        // None: measure only.
        std::optional<QPoint> start;
        QRect clip;
        // Pixels each spread break (ESC I) moves on.
        int spreadGap = 0;
        // Visible indices: the first drawn (those before take no room), and
        // the end (-1 the text's end, 0 nothing at all).
        int firstVisible = 0;
        int lastVisible = -1;
        // A pixel offset from the start whose character is wanted; -1 none.
        int target = -1;
        // The cell is selected: its colours are inverted (not on a printer).
        bool cellSelected = false;
        // Characters between these visible indices are drawn inverted; equal
        // ends select none.
        int charFrom = 0;
        int charTo = 0;
    };

    struct Result
    {
        int width = 0;
        // The tallest run, or the font's height without visible text.
        int height = 0;
        // The visible index where the walk stopped; counted only when a
        // first or last index, a target or selected characters were given.
        int reached = 0;
        // The last text colour drawn.
        quint32 colour = 0;
        // When measuring: the visible characters walked.
        QString visible;
    };

    CodedTextPainter(PrintPainter &dc, const ReportDevice &device);

    Result Walk(const QString &text, const Options &options);
    // The default font at the device's scale.
    LOGFONT StartFont() const;

private:
    QString WithPagesFilledIn(const QString &text) const;
    LOGFONT Scaled(const CellFont &state) const;
    // One run in one font at x (moved on by its width when drawn).
    QSize DrawRun(int x, int y, const QRect &clip, const LOGFONT &font, const QString &run, bool draw);
    void Fill(int left, int right, const QRect &clip, quint32 colour);
    // Sets the device colours of one piece (inverted for a selected cell or
    // selected characters) and returns its text colour.
    quint32 SelectPieceColours(quint32 text, quint32 background, bool cellSelected, bool charSelected);
    // The clip of a text that starts right of the clip's left edge, widened
    // by a line unit, with the part left of the text filled.
    QRect WidenedClip(const QRect &clip, int x, quint32 background);

    PrintPainter &m_dc;
    ReportDevice m_device;
};
