// How the values of a report image lie in the rows of the report tables
// (ReportTables.h): a cell's text parts and child value in rows of at most
// CellValueWidth bytes, the formats as codes of bbInfo4 over their stored
// defaults, the summary script in chunks, and the texts that must fit
// their columns. Both the writers of whole tables and the writer of a
// save's changes (ReportRowChanges) build their rows here, so that both
// store a value alike. The checks refuse what cannot be stored with a
// message, before anything is written.
#pragma once

#include "CTqbbData.h"
#include "db/BoundSql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace StoredRows {

// The module whose variables a report's are (TQVAR's nSoft).
constexpr int kReportModule = 3;

using Pair = CTqbbData::Pair;
using Rows = QList<QVariantList>;

// Stands for a single quote in bbInfo5.
constexpr QChar kQuoteMark = u'\x0F';
// Ends every script chunk, so that the chunk's own trailing blanks survive
// the trimming of texts on read.
inline const QString kChunkEnd = QStringLiteral(" \x0F");

// The formats a cell or vertex has when bbInfo4 holds no row for it.
constexpr Pair kLineStyle{1, 1};
constexpr Pair kNoPair{0, 0};
constexpr qint32 kBackground = 0xFFFFFF;
constexpr Pair kNumFormat{2, 2};

// The sFlg codes of bbInfo4.
enum FormatCode { LineStyle, LineColor, Background, Align, SpanStart, SpanEnd, NumFormat, Script };
// The codes of a cell, after those of its vertex.
constexpr FormatCode kCellCodes[] = {Background, Align, SpanStart, SpanEnd, NumFormat};

// A sub-number with every slash a backslash.
QString SubNumber(const QString &sSubNo);
// The key of a report's rows, its number bound; of a child table's, its
// number and sub-number.
BoundSql ReportKey(int nNo);
BoundSql ChildKey(int nNo, const QString &sub);
// The image's variables become report nNo's of the report module.
void KeyVariables(CTqbbData &image, int nNo);
// The merged ranges as the readers take them: one that names a cell
// outside the grid (rows moved under it) reads as none.
CTqbbData SpansAsRead(const CTqbbData &image);
// Part 0 to 2 of a cell text, or with 3 the child text after the third
// separator; empty when the text has fewer parts.
QString CellPart(const QString &text, int part);
// The text of a cell part as bbInfo5 keeps it.
QString StoredPart(const QString &text, int part);
// A cell value in rows of at most CellValueWidth GBK bytes, for bbInfo5
// and bbInfo6, whose readers join a cell's rows longest first: so every
// row has fewer characters than the one before, and none but the last ends
// in a blank, which reading trims. Empty when the text cannot be split so.
QStringList ValuePieces(const QString &text);
// The rows of one cell's value (`head` followed by each piece), or false
// after the message when it cannot be stored.
bool AddCellValue(Rows &rows, const QVariantList &head, const QString &text, qsizetype cell, int columns);
// Refuses the value of the cell in that row and column (1-based) as too
// long: false, after the message.
bool RefuseCellValue(int row, int column);

QString PairText(const Pair &pair);
QString RectText(const CTqbbData::Rect &rect);
// The text of format `code` (a line, cell or number format, not the
// script) of cell or vertex `at` as bbInfo4 keeps it, empty when the value
// is the stored default (no row).
QString FormatText(const CTqbbData &image, FormatCode code, qsizetype at);
// Whether format `code` of cell or vertex `at` differs between the two
// images (of the same grid).
bool FormatDiffers(const CTqbbData &a, const CTqbbData &b, FormatCode code, qsizetype at);
// Chunks of at least 27 GBK bytes (the last may be shorter) that never
// split a character, each ended as bbInfo4 keeps it.
QStringList ScriptChunks(const QString &script);

// The rows of bbInfo5 (parts 0 to 2) and of bbInfo6 (the child values, the
// whole text in data-only mode), or false after the message that names a
// value too long.
bool CellPartRows(const CTqbbData &image, int nNo, Rows *rows);
bool ChildValueRows(const CTqbbData &image, int nNo, const QString &sub, bool dataOnly, Rows *rows);

// Whether the texts fit their columns, else false after the message that
// names the first that does not: those of the bbInfo row, of a directory
// row, a sub-number.
bool HeaderFits(const CTqbbData &image);
bool EntryTextsFit(const QString &name, const QString &reportingNo, bool child);
bool EntryFits(const CTqbbData &image, const QString &sub);
bool SubNumberFits(const QString &sub);

} // namespace StoredRows
