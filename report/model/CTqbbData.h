// The in-memory image of one report table: the grid of cell texts, the
// formats of every cell and grid line, row heights and column widths, the
// page settings, the view state that travels with a report file, the
// summary script, the passwords and the report's variables.
//
// An image is a value: documents keep a current and a saved one, undo keeps
// copies for rows and columns inserted or deleted (the arrays are shared
// until written), the report source reads other reports into one. Copies take
// everything but the variables, which stay with their image (a copy starts
// with an empty set, an assignment keeps the target's own); a caller that
// wants them copies Variables() itself.
//
// Layout: per-cell arrays hold nRowNum x nColNum elements, row-major; per
// vertex arrays (nRowNum + 1) x (nColNum + 1), vertex (r, c) being the
// top-left corner of cell (r, c), its pair giving that cell's left
// (vertical) and top (horizontal) border. Lengths on paper are tenths of a
// millimetre, colours 0x00BBGGRR.
//
// A cell text holds up to four parts joined by the byte 0x01: parent text,
// fetch formula, audit formula, child text.
//
// Report files: "*.KRZ" holds the whole image, "*.KRD" the grid size and
// the cell texts; little-endian, texts GBK with a counted length. Reading
// refuses a file that does not hold together with a message and leaves the
// image as it was; writing replaces a file only when all of it was written.
//
// The report tables of a database hold images too: CTqbbDataStore reads
// and writes them there.
#pragma once

#include "CReportVarSet.h"
#include "ReportCellTexts.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <utility>

class ArchiveReader;
class ArchiveWriter;
class AtomicFile;

class CTqbbData
{
public:
    // Joins the parts of a cell text.
    static constexpr QChar kPartSeparator = u'\x01';
    // The child text's part of a cell text.
    static constexpr int kChildPart = 3;

    using Pair = std::pair<qint32, qint32>;
    // Left, top, right, bottom (inclusive for cell ranges).
    struct Rect
    {
        qint32 left = 0;
        qint32 top = 0;
        qint32 right = 0;
        qint32 bottom = 0;
        bool operator==(const Rect &) const = default;
    };

    // A block cell that leaves its target cell as it is.
    static constexpr char UnchangedCell = '\x03';
    // The most vertices ((rows + 1) x (columns + 1)) of a grid read from a
    // file or the report tables; a claim of more is a damaged file or row.
    static constexpr qint64 kMaxVertices = qint64(1) << 22;
    static const char *const Signature;

    CTqbbData();

    // As assignment (the variables stay), with the cell texts brought to
    // `other`'s in place (ReportCellTexts::Take): assigning the list would
    // let go of each of its texts, and the next edit of `other` would copy
    // each again, a cost that grows with the report, not with what changed.
    void TakeImage(CTqbbData &other);

    QString CellText(int row, int column) const;
    // A cell as the operator names it: its column letters and row number,
    // "A1" for column 0, row 0.
    static QString CellName(int column, int row);
    int CellIndex(int row, int column) const { return row * nColNum + column; }
    int VertexIndex(int row, int column) const { return row * (nColNum + 1) + column; }
    // The element counts agree with nRowNum and nColNum.
    bool HasSoundLayout() const;

    CReportVarSet &Variables() { return m_variables.set; }
    const CReportVarSet &Variables() const { return m_variables.set; }

    // The old texts of the cells that differ from `other` over the common
    // area, as a block text (0x03 for an equal cell, TAB between cells, line
    // feed after every row); `range` receives the smallest range holding
    // the differing cells. Empty when nothing differs.
    QString GetChangedBlock(const CTqbbData &other, Rect &range) const;
    // Writes a block text with its top-left cell at (column, row), as far as
    // the grid reaches, and returns the block that undoes it.
    QString ApplyBlock(const QString &block, int column, int row);
    // A block of one cell that gets `cellText`. A cell text holding a TAB,
    // a line feed or 0x03 is escaped inside blocks, so that every text
    // survives a block.
    static QString CellBlock(const QString &cellText);

    // Reads a report file: "KRZ" the whole image, "KRD" the grid and cell
    // texts, any extension the header alone with `headerOnly`. On success
    // the image is replaced by what the file holds (title, reporting
    // number, name and script become empty, the variables the file's).
    bool OpenFile(const QString &path, bool headerOnly = false);
    // Writes the image as a "KRZ" or "KRD" file (extension without regard
    // to case); any other extension is refused before the file is touched.
    bool SaveFile(const QString &path) const;
    // As SaveFile, leaving the written file to the caller's commit (the
    // file named `file->fileName()` is replaced only then); false, with
    // the message, when it could not be written.
    bool WriteFile(AtomicFile *file) const;

    bool ReadHeader(ArchiveReader &ar);
    bool ReadData(ArchiveReader &ar);
    bool ReadAll(ArchiveReader &ar);
    void WriteHeader(ArchiveWriter &ar) const;
    bool WriteData(ArchiveWriter &ar) const;
    bool WriteAll(ArchiveWriter &ar) const;

    // Set in bIsRowFirst; sizePaper is then held exchanged.
    bool IsLandscape() const { return bIsRowFirst / 2 != 0; }
    // The paper as it lies on its own (the order files and tables keep).
    QSize StoredPaper() const { return IsLandscape() ? sizePaper.transposed() : sizePaper; }

    // Comparisons of the table groups, each with what decides its rows.
    bool IsHeaderEqual(const CTqbbData &other) const;
    bool IsPageEqual(const CTqbbData &other) const;
    bool IsBreaksEqual(const CTqbbData &other) const;
    bool IsSizesEqual(const CTqbbData &other) const;
    bool IsFormatsEqual(const CTqbbData &other) const;
    bool IsCellsEqual(const CTqbbData &other) const;
    // Every value the report tables hold of the table alike: each group,
    // the title and reporting number, the cells with their child values,
    // the variables.
    bool IsStoredEqual(const CTqbbData &other) const;

    QString m_strTitle;
    QString srptNo;
    QString m_strScript;
    QString sNa;
    QString sCopyRight;
    QString sWritePsd;
    QString sReadPsd;
    int nRowNum = 0;
    int nColNum = 0;
    QList<qint32> m_rowHeights;
    QList<qint32> m_colWidths;
    QList<Pair> m_lineStyles;
    QList<Pair> m_lineColors;
    QList<qint32> m_backColors;
    QList<Pair> m_aligns;
    QList<Pair> m_spanStarts;
    QList<Pair> m_spanEnds;
    QList<Pair> m_numFormats;
    ReportCellTexts m_cellTexts;
    Rect rectBound;
    Rect rectStatic;
    QSize sizePaper;
    QList<qint32> m_colBreaks;
    QList<qint32> m_rowBreaks;
    // Value mod 2: rows first; value / 2 non-zero: landscape, sizePaper then
    // held exchanged relative to the paper's own size.
    int bIsRowFirst = 0;
    int nScrFact = 100;
    int nLpFact = 100;
    int m_nCurCol = 0;
    int m_nCurRow = 0;
    int m_nEditOffset = 0;
    int m_nCaretChar = 0;
    // 0 one cell, 1 characters of the current cell, 2 cell ranges.
    int m_nSelMode = 0;
    QList<Rect> m_extraRegions;
    Rect m_anchor;
    int m_nSelFrom = 0;
    int m_nSelTo = 0;

private:
    // Holds the variables so that the image's copies leave them behind.
    struct OwnVariables
    {
        OwnVariables() = default;
        OwnVariables(const OwnVariables &) {}
        OwnVariables &operator=(const OwnVariables &) { return *this; }
        CReportVarSet set;
    };

    // The grid size and the cell texts, refused before anything is made
    // for a grid larger than kMaxVertices or than the rest of the file can
    // hold (each cell at least its text's length byte, and with the formats
    // its formats, each vertex its lines).
    bool ReadGrid(ArchiveReader &ar, bool withFormats);
    bool ReadFormats(ArchiveReader &ar);
    bool ReadPageAndView(ArchiveReader &ar);
    bool ReadVariables(ArchiveReader &ar);
    bool SpansInsideGrid() const;
    void WriteFormats(ArchiveWriter &ar) const;
    void WritePageAndView(ArchiveWriter &ar) const;
    void WriteVariables(ArchiveWriter &ar) const;

    OwnVariables m_variables;
};
