/*
 * Walks a coded text from left to right, measuring each piece and drawing it too when a start
 * point is given. Walk applies codes to a running look and cuts the text between them into pieces
 * at the indices where drawing changes; SelectPieceColours and DrawRun then handle one piece each.
 * Fill paints what no piece covers: the gaps of spread breaks and the room left and right of the
 * text. The device's background and text colours are read at the start and put back, but the last
 * font selected stays selected.
 */
#include "CodedTextPainter.h"

#include "CodedText.h"
#include "ReportColors.h"

#include "ui/PrintPainter.h"

#include <climits>

namespace {

constexpr QChar kEsc(CodedText::kEsc);

// Visible indices where the walk must stop a piece: the first visible
// character, the ends of a character selection (only when one is drawn) and
// the end.
struct PieceBounds
{
    int firstVisible;
    int lastVisible;
    int lo;
    int hi;
    bool charSelection;

    // The nearest bound still ahead, or INT_MAX when none is left. With a selection from 2 to 5
    // and no other bounds, a walk from 0 stops at 2, then 5, then runs free. An end of -1 is never
    // ahead and so drops out by itself.
    int NextAfter(int visible) const
    {
        int next = INT_MAX;
        for (int bound : {firstVisible, lo, hi, lastVisible}) {
            if (bound > visible && bound < next && (charSelection || (bound != lo && bound != hi)))
                next = bound;
        }
        return next;
    }
};

// The end of the piece that starts at `pos`: the next index that matters,
// never inside a character; one character when a pixel is sought. `bytes`
// is the piece's visible width in bytes.
int PieceEnd(const QString &text, int pos, int runEnd, int visible, int next, bool oneChar, int &bytes)
{
    int at = pos;
    // At least one character is taken, so the walk always advances. A bound inside a two-byte
    // character is passed, which makes `bytes` larger than the distance to it.
    do {
        bytes += CodedText::CharWidth(text, at);
        at += CodedText::CharLength(text, at);
    } while (at < runEnd && visible + bytes < next && !oneChar);
    return at;
}

} // namespace

CodedTextPainter::CodedTextPainter(PrintPainter &dc, const ReportDevice &device) : m_dc(dc), m_device(device)
{
}

QString CodedTextPainter::WithPagesFilledIn(const QString &text) const
{
    if (!text.contains(QChar(CodedText::kPageNumber)) && !text.contains(QChar(CodedText::kPageCount)))
        return text;
    // Filling in comes before the walk, so Walk's indices count the filled text: page 12 takes two
    // bytes, and on the screen the mark takes none.
    QString filled = text;
    filled.replace(QChar(CodedText::kPageNumber),
                   m_device.printing ? QString::number(m_device.pageNumber) : QString());
    filled.replace(QChar(CodedText::kPageCount), m_device.printing ? QString::number(m_device.pageCount) : QString());
    return filled;
}

LOGFONT CodedTextPainter::Scaled(const CellFont &state) const
{
    LOGFONT font = state.font;
    font.lfHeight = qint32(font.lfHeight * m_device.fontScale);
    return font;
}

LOGFONT CodedTextPainter::StartFont() const
{
    return Scaled(CellFont::Default());
}

// Left and right are cut to the clip, and an empty or reversed strip paints nothing, so callers
// need not check whether the text already ran past the clip.
void CodedTextPainter::Fill(int left, int right, const QRect &clip, quint32 colour)
{
    const QRect strip = EdgeRect(qMax(left, clip.x()), clip.y(), qMin(right, RightOf(clip)), BottomOf(clip));
    if (strip.width() > 0 && strip.height() > 0)
        m_dc.FillRect(strip, colour);
}

QSize CodedTextPainter::DrawRun(int x, int y, const QRect &clip, const LOGFONT &font, const QString &run, bool draw)
{
    // The font must be selected before measuring, as the extent depends on it.
    m_dc.SelectFont(font);
    const QSize size = m_dc.GetTextExtent(run);
    if (draw) {
        // The box spans the full clip height, so the opaque background of a piece leaves no stripe
        // above or below lower text. The full size is returned even if the box is empty, which
        // keeps later pieces in place.
        const QRect box = EdgeRect(x, clip.y(), x + size.width(), BottomOf(clip)).intersected(clip);
        if (!box.isEmpty()) {
            const int options = m_device.printing ? PrintPainter::ETO_OPAQUE
                                                  : PrintPainter::ETO_OPAQUE | PrintPainter::ETO_CLIPPED;
            m_dc.ExtTextOut(x, y, options, box, run);
        }
    }
    return size;
}

// A selected cell inverts only the text here and takes the background as given; selected
// characters invert both. With both selections the text colour is inverted twice.
quint32 CodedTextPainter::SelectPieceColours(quint32 text, quint32 background, bool cellSelected, bool charSelected)
{
    if (cellSelected)
        text = ReportColors::Inverted(text);
    if (charSelected) {
        text = ReportColors::Inverted(text);
        background = ReportColors::Inverted(background);
    }
    m_dc.SetTextColor(text);
    m_dc.SetBkColor(background);
    return text;
}

QRect CodedTextPainter::WidenedClip(const QRect &clip, int x, quint32 background)
{
    if (clip.x() >= x)
        return clip;
    const int unit = m_device.lineUnit;
    // With clip edges 10 and 100 and a unit of 1, the widened edges are 9 and 102, while top and
    // bottom move out by 1 each.
    const QRect widened = EdgeRect(clip.x() - unit, clip.y() - unit, RightOf(clip) + 2 * unit, BottomOf(clip) + unit);
    Fill(widened.x(), x, widened, background);
    return widened;
}

CodedTextPainter::Result CodedTextPainter::Walk(const QString &given, const Options &o)
{
    const QString text = WithPagesFilledIn(given);
    const bool drawing = o.start.has_value();
    const bool screen = !m_device.printing;
    const int lo = qMin(o.charFrom, o.charTo);
    const int hi = qMax(o.charFrom, o.charTo);
    const bool charSelection = lo != hi && screen;
    // Visible indices are counted only where something depends on them.
    const bool counting = o.firstVisible > 0 || o.lastVisible >= 0 || o.target >= 0 || charSelection;
    const PieceBounds bounds{o.firstVisible, o.lastVisible, lo, hi, charSelection};
    const quint32 background = m_dc.BkColor();
    const quint32 savedText = m_dc.TextColor();
    const int y = drawing ? o.start->y() : 0;
    int x = drawing ? o.start->x() : 0;
    const QRect clip = drawing ? WidenedClip(o.clip, x, background) : o.clip;

    Result result;
    result.reached = -1;
    CellFont state = CellFont::Default();
    const int size = int(text.size());
    int visible = 0;
    int pos = 0;
    // An end of 0 skips the loop, yet the height is still found and the clip still filled below.
    bool done = o.lastVisible == 0;
    bool drewAny = false;
    while (pos < size && !done) {
        if (text[pos] == kEsc) {
            if (pos + 1 < size && text[pos + 1] == QChar(CodedText::kSpreadBreak)) {
                if (drawing)
                    Fill(x, x + o.spreadGap, clip, background);
                // The gap moves the drawing position but is not added to result.width, which holds
                // the text's width alone.
                x += o.spreadGap;
            }
            pos += CodedText::ApplyCode(text, pos, state);
            continue;
        }
        qsizetype runEnd = text.indexOf(kEsc, pos);
        if (runEnd < 0)
            runEnd = size;
        while (pos < runEnd && !done) {
            // The piece runs to the next index that matters, never ending
            // inside a character; one character when a pixel is sought.
            int bytes = 0;
            // Without counting, the piece is the whole stretch up to the next code and `bytes`
            // stays 0, so `visible` never moves.
            const int end = counting ? PieceEnd(text, pos, int(runEnd), visible, bounds.NextAfter(visible),
                                                o.target >= 0, bytes)
                                     : int(runEnd);
            const QString piece = text.mid(pos, end - pos);
            // Pieces in front of the first visible index are neither measured nor drawn, but their
            // codes have already been applied, so the first drawn character has its proper look.
            const bool before = counting && visible + bytes <= o.firstVisible;
            if (!before) {
                const bool inSelection = charSelection && visible >= lo && visible + bytes <= hi;
                result.colour = SelectPieceColours(state.colour, background, screen && o.cellSelected, inSelection);
                const QSize extent = DrawRun(x, y, clip, Scaled(state), piece, drawing);
                m_dc.SetBkColor(background);
                // Strictly greater, so a pixel on the border belongs to the next character: with
                // characters 8 wide, target 7 finds the first and target 8 the second. The width
                // of the character hit is not added.
                if (o.target >= 0 && result.width + extent.width() > o.target) {
                    result.reached = visible;
                    done = true;
                    break;
                }
                x += extent.width();
                result.width += extent.width();
                result.height = qMax(result.height, extent.height());
                drewAny = true;
                if (!drawing)
                    result.visible += piece;
            }
            visible += bytes;
            pos = end;
            if (o.lastVisible > 0 && visible >= o.lastVisible)
                done = true;
        }
    }
    // No piece was completed, so the look the codes led to supplies height and colour; an empty
    // cell still gets the height of its font.
    if (!drewAny) {
        m_dc.SelectFont(Scaled(state));
        result.height = m_dc.GetTextExtent(QString()).height();
        result.colour = screen && o.cellSelected ? ReportColors::Inverted(state.colour) : state.colour;
    }
    // Still -1 means no character was hit, so the index where the walk ended is reported.
    if (result.reached < 0)
        result.reached = visible;
    if (drawing)
        Fill(x, RightOf(clip), clip, background);
    m_dc.SetTextColor(savedText);
    return result;
}
