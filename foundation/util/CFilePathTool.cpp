/*
 * Takes paths apart, looks for report and data files on disk, and reads cell texts that carry
 * attribute codes or tabs and line feeds. The path functions are plain text work; the searches
 * build on them, first turning "\" into "/", and then ask the file system. CutTextToWidth
 * alternates between skipping codes, measured by CodeLength, and taking runs of visible
 * characters. The two grid functions count tabs and line feeds in a single pass.
 */
#include "CFilePathTool.h"

#include "AsciiUpper.h"

#include "text/Gbk.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QChar escape(27);
const QChar fieldSeparator(28);

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

qsizetype lastSeparator(const QString &path)
{
    // Gives -1 when neither separator occurs, which the callers rely on in their comparisons.
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// A file path with "/" as its only separator.
QString filePath(QString path)
{
    return path.replace(u'\\', u'/');
}

// The path without an extension that follows its last separator.
QString withoutExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A point inside a folder name is no extension: "a.b/c" stays whole, while "a.b/c.d" becomes
    // "a.b/c".
    return dot > lastSeparator(path) ? path.left(dot) : path;
}

// base + "." + extension when that file exists, in capitals or in small
// letters; empty otherwise.
QString existingFile(const QString &base, const QString &extension)
{
    for (const QString &candidate : {base + u'.' + extension, base + u'.' + extension.toLower()}) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

bool findBelow(const QString &folder, const QString &pattern, QSet<QString> &visited, QString *found)
{
    // The added "/" matters for the root folder, which FindFileBelow passes as an empty text; an
    // empty QDir path would mean the current folder.
    const QDir dir(folder + u'/');
    // Canonical paths resolve symbolic links, so a link back to a folder above ends here instead
    // of recursing without end.
    if (visited.contains(dir.canonicalPath()))
        return false;
    visited.insert(dir.canonicalPath());
    const QStringList files = dir.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    if (!files.isEmpty()) {
        *found = folder + u'/' + files.first();
        return true;
    }
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &sub : folders) {
        if (findBelow(folder + u'/' + sub, pattern, visited, found))
            return true;
    }
    return false;
}

} // namespace

int CFilePathTool::CodeLength(const QString &text, int pos)
{
    if (pos + 1 >= text.size())
        return 1;
    const QChar letter = text[pos + 1];
    // The range up to "I" takes in digits and control characters, so ESC followed by another ESC
    // is one code of two characters.
    if (letter.unicode() <= u'I' || letter.unicode() >= 0x80) {
        const bool pair = letter.isHighSurrogate() && pos + 2 < text.size() && text[pos + 2].isLowSurrogate();
        return pair ? 3 : 2;
    }
    if (letter == u'O' || letter == u'P' || letter == u'Q') {
        // With ESC at 0, "P" at 1 and FS at 4, the code is 5 characters long, the FS included.
        const qsizetype end = text.indexOf(fieldSeparator, pos + 2);
        return end < 0 ? 1 : int(end - pos + 1);
    }
    return 1;
}

namespace {

// Takes visible characters of text[pos, end) while `visible` is below
// `width`; returns where it stopped.
qsizetype takeVisible(const QString &text, qsizetype pos, qsizetype end, int width, int &visible)
{
    // A run that fits is taken in one step; the loop below measures character by character just
    // when the limit falls inside the run. With a width of 3, two Chinese characters measure 4, so
    // the loop takes the first (2), is still below 3, takes the second and ends at 4.
    const int whole = Gbk::byteWidth(text.mid(pos, end - pos));
    if (visible + whole <= width) {
        visible += whole;
        return end;
    }
    while (pos < end && visible < width) {
        const bool pair = text[pos].isHighSurrogate() && pos + 1 < end && text[pos + 1].isLowSurrogate();
        // A character outside the basic plane is written as one "?".
        visible += pair ? 1 : Gbk::charWidth(text[pos]);
        pos += pair ? 2 : 1;
    }
    return pos;
}

} // namespace

QString CFilePathTool::GetExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot < lastSeparator(path))
        return {};
    return AsciiUpper(path.mid(dot + 1));
}

QString CFilePathTool::GetTitle(const QString &path)
{
    const QString stem = withoutExtension(path);
    return stem.mid(lastSeparator(stem) + 1);
}

QString CFilePathTool::GetDirectory(const QString &path)
{
    QString text = path;
    if (!text.isEmpty() && isSeparator(text.back()))
        text.chop(1);
    const qsizetype last = lastSeparator(text);
    // After the chop, a separator at the end means the text ended with two of them, as in "a//".
    if (last < 0 || last == text.size() - 1)
        return {};
    const QString directory = text.left(last);
    if (!directory.isEmpty() && isSeparator(directory.back()))
        return {};
    return directory;
}

QString CFilePathTool::FindReportFile(const QString &path)
{
    QString current = withoutExtension(filePath(path));
    // For "/r/a/b.KRZ" the candidates are "/r/a/b.KRZ" and "/r/a.KRZ"; then the folder above "/r"
    // is empty and the walk ends. The path gets shorter each round, so the loop terminates.
    for (;;) {
        const QString name = current.mid(current.lastIndexOf(u'/') + 1);
        if (name.isEmpty())
            return {};
        current = GetDirectory(current);
        if (current.isEmpty())
            return {};
        const QString found = existingFile(current + u'/' + name, QStringLiteral("KRZ"));
        if (!found.isEmpty())
            return found;
    }
}

bool CFilePathTool::FindDataFiles(const QString &reportPath)
{
    const QString path = filePath(reportPath);
    const QString directory = GetDirectory(path);
    // A report without a folder has its data beside it in the current folder.
    QString dataFolder = directory.isEmpty() ? GetTitle(path) : directory + u'/' + GetTitle(path);
    if (!existingFile(dataFolder, QStringLiteral("KRD")).isEmpty())
        return true;
    // The same text serves as the base of the KRD file and as the folder to search; the path found
    // is dropped.
    return FindFileBelow(QStringLiteral("*.KRD"), &dataFolder);
}

bool CFilePathTool::FindFileBelow(const QString &pattern, QString *folder)
{
    if (folder->isEmpty())
        return false;
    QString start = filePath(*folder);
    if (start.endsWith(u'/'))
        start.chop(1);
    for (QChar c : QStringLiteral(" #%;/\\")) {
        if (pattern.contains(c))
            return false;
    }
    QSet<QString> visited;
    // The search runs on the copy in `start`, so `folder` can receive the result and stays
    // unchanged when nothing is found.
    return findBelow(start, pattern, visited, folder);
}

int CFilePathTool::CutTextToWidth(QString &text, int &width)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    int visible = 0;
    QString out;
    // With ESC "A" "ab" ESC "B" "cd" and a width of 3, the codes are skipped, "ab" and then "c"
    // are taken, and the result is 7 of the 8 characters. CodeLength gives at least 1 and does not
    // reach past the end, so the position advances and stays within the text.
    while (pos < size) {
        while (pos < size && text[pos] == escape)
            pos += CodeLength(text, int(pos));
        if (pos >= size || width <= 0)
            break;
        qsizetype end = text.indexOf(escape, pos);
        if (end < 0)
            end = size;
        const qsizetype stop = takeVisible(text, pos, end, width, visible);
        out += text.mid(pos, stop - pos);
        pos = stop;
        if (visible >= width)
            break;
    }
    text = out;
    width = visible;
    return int(pos);
}

void CFilePathTool::GetTextGridSize(const QString &text, int *rows, int *columns)
{
    int lineFeeds = 0;
    int tabs = 0;
    int mostTabs = 0;
    for (QChar c : text) {
        // Taken before the character is counted, so a line's tabs are recorded before its line
        // feed resets them.
        mostTabs = qMax(mostTabs, tabs);
        if (c == u'\n') {
            ++lineFeeds;
            tabs = 0;
        } else if (c == u'\t') {
            ++tabs;
        }
    }
    if (lineFeeds == 0 && tabs == 0) {
        *rows = 1;
        *columns = 1;
        return;
    }
    *rows = lineFeeds;
    *columns = mostTabs + 1;
}

QString CFilePathTool::GetTextGridCell(const QString &text, int row, int column)
{
    int r = 0;
    int c = 0;
    QString cell;
    for (QChar ch : text) {
        if (ch == u'\n') {
            // The wanted row is over, so the rest of the text need not be read. For "a\tb\nc\td",
            // row 1 and column 0 give "c".
            if (r == row)
                break;
            ++r;
            c = 0;
        } else if (ch == u'\t') {
            ++c;
        } else if (r == row && c == column) {
            cell += ch;
        }
    }
    return cell;
}
