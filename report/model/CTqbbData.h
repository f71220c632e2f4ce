// The in-memory image of one report table: the grid of cell texts, the
// formats of every cell and grid line, row heights and column widths, the
// page settings, the view state that travels with a report file, the
// summary script, the passwords and the report's variables.
//
// An image is a value: documents keep a current and a saved one, undo keeps
// copies, the report source reads other reports into one. Copies take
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
// Report tables (ReportTables.h): a report number spread over bbInfo to
// bbInfo7 and TQVAR. `database` names another database of the same data
// source, empty for the connection's own; a name that is no plain database
// name is refused. Writers replace the report's rows of their table in one
// transaction (or under the caller's), so a failure keeps what was stored;
// texts wider than their column are cut to it. Readers skip rows that lie
// outside the grid, so a load always leaves a sound layout.
#pragma once

#include "CReportVarSet.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <utility>

class ArchiveReader;
class ArchiveWriter;
class CDatabase;

class CTqbbData
{
public:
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
    static const char *const Signature;

    CTqbbData();

    QString CellText(int row, int column) const;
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

    // Reads a report file: "KRZ" the whole image, "KRD" the grid and cell
    // texts, any extension the header alone with `headerOnly`. On success
    // the image is replaced by what the file holds (title, reporting
    // number, name and script become empty, the variables the file's).
    bool OpenFile(const QString &path, bool headerOnly = false);
    // Writes the image as a "KRZ" or "KRD" file (extension without regard
    // to case); any other extension is refused before the file is touched.
    bool SaveFile(const QString &path) const;

    bool ReadHeader(ArchiveReader &ar);
    bool ReadData(ArchiveReader &ar);
    bool ReadAll(ArchiveReader &ar);
    void WriteHeader(ArchiveWriter &ar) const;
    bool WriteData(ArchiveWriter &ar) const;
    bool WriteAll(ArchiveWriter &ar) const;

    // The bbInfo row: grid size, name (also the title), signature and
    // passwords; the cell texts are not resized. False when there is no
    // row, the select failed or the counts are unusable (with a message);
    // the image is then unchanged.
    bool ReadBbInfo(const QString &database, int nNo, CDatabase *db);
    // The bbInfo row and the parent's directory row (name, srptNo).
    bool WriteBbInfo(const QString &database, int nNo, CDatabase *db) const;
    // The readers of bbInfo1 to bbInfo4 return the rows read, -1 when the
    // select failed (the statement box was shown).
    // Page settings; a row found also resets the view state.
    int ReadBbInfo1(const QString &database, int nNo, CDatabase *db);
    bool WriteBbInfo1(const QString &database, int nNo, CDatabase *db) const;
    // Page breaks, each list in ascending order; empties the extra regions.
    int ReadBbInfo2(const QString &database, int nNo, CDatabase *db);
    bool WriteBbInfo2(const QString &database, int nNo, CDatabase *db) const;
    // Row heights and column widths, sized to the grid (0 where no row).
    int ReadBbInfo3(const QString &database, int nNo, CDatabase *db);
    bool WriteBbInfo3(const QString &database, int nNo, CDatabase *db) const;
    // Line, cell and number formats over the stored defaults, and the
    // summary script.
    int ReadBbInfo4(const QString &database, int nNo, CDatabase *db);
    bool WriteBbInfo4(const QString &database, int nNo, CDatabase *db) const;
    // Cell-text parts 0 to 2 (parent text, fetch and audit formulas).
    bool ReadBbInfo5(const QString &database, int nNo, CDatabase *db);
    bool WriteBbInfo5(const QString &database, int nNo, CDatabase *db) const;
    // The child texts of one child table and its directory row; in
    // data-only mode the child text is the whole cell text.
    bool ReadBbInfo6(const QString &database, int nNo, const QString &sSubNo, bool dataOnly, CDatabase *db);
    bool WriteBbInfo6(const QString &database, int nNo, const QString &sSubNo, bool dataOnly, CDatabase *db) const;
    // A directory row: the title (for a child) and srptNo.
    bool ReadBbInfo7(const QString &database, int nNo, const QString &sSubNo, CDatabase *db);
    bool WriteBbInfo7(const QString &database, int nNo, const QString &sSubNo, CDatabase *db) const;

    // The whole report (parent, or a child table with `sSubNo`), into a
    // newly constructed image. Data-only reads the grid size and the child
    // values alone, the formats taking their stored defaults. False when
    // the report has no bbInfo row or a select failed.
    bool LoadFromDb(const QString &database, int nNo, const QString &sSubNo, bool dataOnly, CDatabase *db);
    // Replaces every stored row of the report (and of the child table) in
    // one transaction. Saving a child table keeps the reporting number of
    // the parent's directory row.
    bool SaveToDb(const QString &database, int nNo, const QString &sSubNo, bool dataOnly, CDatabase *db);
    // As SaveToDb, writing with `onlyChanged` only the table groups that
    // differ from `previous` (the image as last saved or loaded); a child
    // table's values are always written.
    bool SaveChangesToDb(const CTqbbData &previous, bool onlyChanged, const QString &database, int nNo,
                         const QString &sSubNo, CDatabase *db);
    // The grid size and child values of a report path ("[DB\]5\1"); a
    // report that is not there gives a 0 x 0 image. False for a file path
    // or a failed select.
    bool LoadByPath(const QString &path, CDatabase *db);

    // Comparisons of the table groups, each with what decides its rows.
    bool IsHeaderEqual(const CTqbbData &other) const;
    bool IsPageEqual(const CTqbbData &other) const;
    bool IsBreaksEqual(const CTqbbData &other) const;
    bool IsSizesEqual(const CTqbbData &other) const;
    bool IsFormatsEqual(const CTqbbData &other) const;
    bool IsCellsEqual(const CTqbbData &other) const;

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
    QStringList m_cellTexts;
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

    bool IsLandscape() const { return bIsRowFirst / 2 != 0; }
    // The paper as it lies on its own (the stored order).
    QSize StoredPaper() const { return IsLandscape() ? sizePaper.transposed() : sizePaper; }

    bool ReadFormats(ArchiveReader &ar);
    bool ReadPageAndView(ArchiveReader &ar);
    bool ReadVariables(ArchiveReader &ar);
    bool SpansInsideGrid() const;
    void WriteFormats(ArchiveWriter &ar) const;
    void WritePageAndView(ArchiveWriter &ar) const;
    void WriteVariables(ArchiveWriter &ar) const;

    // -1 failed select or unusable counts, 0 no row, 1 read.
    int ReadBbInfoRow(const QString &database, int nNo, CDatabase *db);
    bool WriteBbInfoRow(const QString &database, int nNo, CDatabase *db) const;
    bool WriteParentEntryName(const QString &database, int nNo, CDatabase *db) const;
    bool WriteHeaderGroup(const QString &database, int nNo, const QString &sSubNo, CDatabase *db) const;
    // Writes the groups that differ from `previous`, every group when null.
    bool WriteGroups(const CTqbbData *previous, bool dataOnly, const QString &database, int nNo,
                     const QString &sSubNo, CDatabase *db);
    bool CanBeSaved(const QString &sSubNo) const;
    void SetSizesToGrid();
    void SetStoredFormats();
    // The grid's element counts with stored defaults and empty cells.
    void SetStoredLayout();
    bool ReadFormatRow(int code, int nx, int ny, const QString &value);

    OwnVariables m_variables;
};
