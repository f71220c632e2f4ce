/*
 * Turns a report image into the texts and row values that its tables store, and checks that they
 * fit their columns. CellPartRows and ChildValueRows walk the grid and hand each text to
 * AddCellValue, which splits it with ValuePieces. Formats go through FormatText, where an empty
 * result stands for the default. The checks stop at the first text too wide, with a message; no
 * statement is run here.
 */
#include "StoredRows.h"

#include "ReportTables.h"
#include "core/MessageBox.h"
#include "text/Gbk.h"

#include <limits>

namespace {

constexpr int kChunkBytes = 27;

bool Refuse(const QString &message)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

// False, with the message, when the text is wider than its column. No
// value is ever cut: it is refused before anything is written.
bool Fits(const QString &text, int width, const char *message)
{
    // Both arguments go into one arg call, so a %2 inside the text itself is not taken for the
    // width's place.
    return Gbk::byteWidth(text) <= width || Refuse(QString::fromUtf8(message).arg(text, QString::number(width)));
}

// The pairs of a format code other than the background, and the pair
// bbInfo4 keeps no row for.
QList<StoredRows::Pair> CTqbbData::*Pairs(StoredRows::FormatCode code)
{
    using namespace StoredRows;
    switch (code) {
    case LineStyle:
        return &CTqbbData::m_lineStyles;
    case LineColor:
        return &CTqbbData::m_lineColors;
    case Align:
        return &CTqbbData::m_aligns;
    case SpanStart:
        return &CTqbbData::m_spanStarts;
    case SpanEnd:
        return &CTqbbData::m_spanEnds;
    // Background would land here too, though it has no pairs, so callers handle that code first.
    default:
        return &CTqbbData::m_numFormats;
    }
}

StoredRows::Pair StoredPair(StoredRows::FormatCode code)
{
    using namespace StoredRows;
    return code == LineStyle ? kLineStyle : code == NumFormat ? kNumFormat : kNoPair;
}

} // namespace

namespace StoredRows {

BoundSql ReportKey(int nNo)
{
    return {QStringLiteral("nNo=?"), {nNo}};
}

BoundSql ChildKey(int nNo, const QString &sub)
{
    return {QStringLiteral("nNo=? And sSubNo=?"), {nNo, sub}};
}

void KeyVariables(CTqbbData &image, int nNo)
{
    image.Variables().m_nModule = kReportModule;
    image.Variables().m_nReport = nNo;
}

// Works on a copy. A span pair is column, then row, counted from 0: in a grid of 5 columns {5, 0}
// lies outside and becomes kNoPair, for which FormatText gives no text.
CTqbbData SpansAsRead(const CTqbbData &image)
{
    CTqbbData read = image;
    const auto inside = [&](const Pair &pair) {
        return pair.first >= 0 && pair.first < image.nColNum && pair.second >= 0 && pair.second < image.nRowNum;
    };
    for (QList<Pair> *spans : {&read.m_spanStarts, &read.m_spanEnds}) {
        for (Pair &span : *spans) {
            if (!inside(span))
                span = kNoPair;
        }
    }
    return read;
}

QString SubNumber(const QString &sSubNo)
{
    return QString(sSubNo).replace(u'/', u'\\');
}

// Parts count from 0, and a missing one is empty. With | for the separator, part 1 of a|b|c starts
// after the first | and ends before the second, giving b; the child part runs to the end,
// separators included.
QString CellPart(const QString &text, int part)
{
    qsizetype from = 0;
    for (int i = 0; i < part; ++i) {
        from = text.indexOf(CTqbbData::kPartSeparator, from);
        if (from < 0)
            return QString();
        ++from;
    }
    if (part == CTqbbData::kChildPart)
        return text.mid(from);
    const qsizetype to = text.indexOf(CTqbbData::kPartSeparator, from);
    return text.mid(from, to < 0 ? -1 : to - from);
}

QString StoredPart(const QString &text, int part)
{
    return CellPart(text, part).replace(u'\'', kQuoteMark);
}

// Each piece has fewer characters than the one before, so length alone tells their order: 600
// one-byte letters become pieces of 250, 249 and 101. Empty text gives no pieces, the same answer
// as a text that cannot be split, so callers test for it first.
QStringList ValuePieces(const QString &text)
{
    QStringList rows;
    qsizetype from = 0;
    qsizetype shorterThan = std::numeric_limits<qsizetype>::max();
    while (from < text.size()) {
        qsizetype to = from;
        qsizetype characters = 0;
        int bytes = 0;
        while (to < text.size() && characters + 1 < shorterThan) {
            // A surrogate pair stays whole and counts as one character of one byte.
            const bool pair = text[to].isHighSurrogate() && to + 1 < text.size();
            const int width = pair ? 1 : Gbk::charWidth(text[to]);
            if (bytes + width > ReportTables::CellValueWidth)
                break;
            bytes += width;
            ++characters;
            to += pair ? 2 : 1;
        }
        // Blanks at a cut move to the start of the next piece; only the last piece may end in
        // them.
        while (to < text.size() && to > from && text[to - 1].isSpace()) {
            --to;
            --characters;
        }
        // No piece can be made: it was all blanks, or the one before had a single character.
        if (to == from)
            return {};
        rows.append(text.mid(from, to - from));
        shorterThan = characters;
        from = to;
    }
    return rows;
}

bool RefuseCellValue(int row, int column)
{
    return Refuse(QStringLiteral("第%1行第%2列的内容过长！").arg(row).arg(column));
}

// `cell` counts from 0 and the message from 1: cell 7 in a grid of 5 columns is row 2, column 3.
bool AddCellValue(Rows &rows, const QVariantList &head, const QString &text, qsizetype cell, int columns)
{
    const QStringList pieces = ValuePieces(text);
    if (pieces.isEmpty())
        return RefuseCellValue(int(cell / columns + 1), int(cell % columns + 1));
    for (const QString &piece : pieces)
        rows.append(head + QVariantList{piece});
    return true;
}

QString PairText(const Pair &pair)
{
    return QStringLiteral("%1 %2").arg(pair.first).arg(pair.second);
}

QString RectText(const CTqbbData::Rect &rect)
{
    return QStringLiteral("%1 %2 %3 %4").arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom);
}

QString FormatText(const CTqbbData &image, FormatCode code, qsizetype at)
{
    if (code == Background)
        return image.m_backColors[at] == kBackground ? QString() : QString::number(image.m_backColors[at]);
    const Pair value = (image.*Pairs(code))[at];
    return value == StoredPair(code) ? QString() : PairText(value);
}

bool FormatDiffers(const CTqbbData &a, const CTqbbData &b, FormatCode code, qsizetype at)
{
    if (code == Background)
        return a.m_backColors[at] != b.m_backColors[at];
    return (a.*Pairs(code))[at] != (b.*Pairs(code))[at];
}

// The width is tested after a character is added: 14 two-byte characters reach 28 bytes and close
// the chunk, and kChunkEnd comes on top. A larger kChunkBytes must still leave the whole within
// the 30 bytes of bbInfo4.sValue.
QStringList ScriptChunks(const QString &script)
{
    QStringList chunks;
    QString chunk;
    int bytes = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        chunk += script[i];
        bytes += Gbk::charWidth(script[i]);
        if (script[i].isHighSurrogate() && i + 1 < script.size())
            chunk += script[++i];
        if (bytes >= kChunkBytes) {
            chunks.append(chunk + kChunkEnd);
            chunk.clear();
            bytes = 0;
        }
    }
    if (!chunk.isEmpty())
        chunks.append(chunk + kChunkEnd);
    return chunks;
}

// The head gives the column before the row, both counted from 1. On false, `rows` keeps what
// earlier cells added.
bool CellPartRows(const CTqbbData &image, int nNo, Rows *rows)
{
    const int columns = image.nColNum;
    for (qsizetype i = 0; i < image.m_cellTexts.size() && columns > 0; ++i) {
        for (int part = 0; part < 3; ++part) {
            const QString text = StoredPart(image.m_cellTexts[i], part);
            if (!text.isEmpty()
                && !AddCellValue(*rows, {nNo, QString::number(part), int(i % columns) + 1, int(i / columns) + 1},
                                 text, i, columns))
                return false;
        }
    }
    return true;
}

// With dataOnly the whole cell text is the value, otherwise only its child part. Apostrophes stay
// as they are, since the text does not pass through StoredPart.
bool ChildValueRows(const CTqbbData &image, int nNo, const QString &sub, bool dataOnly, Rows *rows)
{
    const int columns = image.nColNum;
    for (qsizetype i = 0; i < image.m_cellTexts.size() && columns > 0; ++i) {
        const QString text = dataOnly ? image.m_cellTexts[i] : CellPart(image.m_cellTexts[i], CTqbbData::kChildPart);
        if (!text.isEmpty()
            && !AddCellValue(*rows, {nNo, sub, int(i % columns) + 1, int(i / columns) + 1}, text, i, columns))
            return false;
    }
    return true;
}

bool HeaderFits(const CTqbbData &image)
{
    using namespace ReportTables;
    // Tested apart from Fits, whose message would show the password.
    const bool passwords =
        Gbk::byteWidth(image.sWritePsd) <= PasswordWidth && Gbk::byteWidth(image.sReadPsd) <= PasswordWidth;
    return Fits(image.sNa, NameWidth, "报表名称“%1”超过%2个字符！")
        && Fits(image.sCopyRight, SignatureWidth, "报表签名“%1”超过%2个字符！")
        && (passwords || Refuse(QStringLiteral("报表口令超过%1个字符！").arg(PasswordWidth)));
}

bool EntryTextsFit(const QString &name, const QString &reportingNo, bool child)
{
    using namespace ReportTables;
    return Fits(name, NameWidth, child ? "子表名称“%1”超过%2个字符！" : "报表名称“%1”超过%2个字符！")
        && Fits(reportingNo, ReportNumberWidth, "上报表号“%1”超过%2个字符！");
}

bool EntryFits(const CTqbbData &image, const QString &sub)
{
    // An empty sub-number means the report itself, named by sNa; a child table is named by
    // m_strTitle.
    return SubNumberFits(sub) && EntryTextsFit(sub.isEmpty() ? image.sNa : image.m_strTitle, image.srptNo, !sub.isEmpty());
}

bool SubNumberFits(const QString &sub)
{
    return Fits(sub, ReportTables::SubNumberWidth, "子表编号“%1”超过%2个字符！");
}

} // namespace StoredRows
