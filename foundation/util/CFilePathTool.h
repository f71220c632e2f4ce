// Paths, report files and the texts of report cells and grids, shared by
// the report module, list printing and the file dialogs.
//
// The path parts (GetExtension, GetTitle, GetDirectory) read "/" and "\"
// alike as separators and return parts of the path as given, so the
// separators stay the caller's; they serve file paths and the database
// report paths (DB\12\3\4) alike. The report-file searches work on file
// paths: "\" in a given path separates folders too, the paths they give
// back use "/", and the extensions KRZ and KRD are found in capitals or in
// small letters.
//
// Widths count GBK bytes (a Chinese character counts 2). The tool has no
// state: its operations are static, so a caller may keep an object or call
// them on the class. Thread-safe.
#pragma once

#include <QString>

class CFilePathTool
{
public:
    virtual ~CFilePathTool() = default;

    // The text after the last point, ASCII letters in capitals; empty when
    // there is no point or the last point comes before the last separator.
    static QString GetExtension(const QString &path);
    // The last component without its extension.
    static QString GetTitle(const QString &path);
    // After one trailing separator is dropped, the part before the last
    // separator; empty when there is none, when the last separator ends the
    // text, or when the part still ends with a separator. So "/a/b/" gives
    // "/a" and "/a" gives "".
    static QString GetDirectory(const QString &path);

    // The full report file (KRZ) that a path belongs to: without its
    // extension, the path's last component c and the folder f above it give
    // the candidate f/c.KRZ; the walk goes up one folder at a time and ends
    // with an empty text when the folder above becomes empty.
    static QString FindReportFile(const QString &path);
    // Whether a report file D/X.KRZ has data: the file D/X.KRD, or any
    // *.KRD file in the folder D/X or below it.
    static bool FindDataFiles(const QString &reportPath);
    // The first file matching `pattern` (letter case ignored) in `folder`
    // or, depth first, in its sub-folders, name order at each level; on
    // success `folder` receives its path. False for an empty folder and for
    // a pattern holding any of " #%;/\". Folders reached twice through
    // links are searched once.
    static bool FindFileBelow(const QString &pattern, QString *folder);

    // Cuts a cell text that may hold attribute codes to `width` visible
    // bytes. A code is ESC (27) and a second character: ESC with a character
    // up to "I" or outside ASCII takes two characters, ESC with "O", "P" or
    // "Q" runs up to and including the next FS (28) (ESC alone without one),
    // ESC with anything else is ESC alone. Codes are consumed greedily, also
    // with a width of 0 or less, where only the leading codes go; visible
    // characters are taken until the width is reached, a Chinese character
    // that straddles it is taken whole, and the cut stops there before any
    // codes that follow, or at the end of the text.
    // On return `text` holds the visible characters taken, `width` their
    // byte count; the result is the number of characters of the given text
    // that were consumed (codes and visible characters), so that
    // text.left(result) is the raw part that corresponds to them.
    static int CutTextToWidth(QString &text, int &width);
    // The characters of the attribute code that starts at `pos` (an ESC),
    // as CutTextToWidth reads codes; 1 for an ESC that ends the text.
    static int CodeLength(const QString &text, int pos);

    // Rows and columns of a text of cells (tab between cells, line feed
    // after rows): rows is the number of line feeds, columns one more than
    // the most tabs on a line, a tab that ends the text not counted; a text
    // with no line feed and no tab on its last line is 1 by 1.
    static void GetTextGridSize(const QString &text, int *rows, int *columns);
    // The cell after `row` line feeds and `column` tabs of its line, up to
    // the next tab or line feed (a carriage return stays in it); empty when
    // there is no such cell.
    static QString GetTextGridCell(const QString &text, int row, int column);
};
