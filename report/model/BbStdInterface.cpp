#include "BbStdInterface.h"

#include "CBbDirItem.h"
#include "CTqbbData.h"
#include "CTqbbDataStore.h"
#include "CTqbbDoc.h"
#include "ReportTables.h"
#include "core/AtomicFileSet.h"
#include "core/BoundedFile.h"
#include "core/FieldLineReader.h"
#include "core/MessageBox.h"
#include "core/MessageHold.h"
#include "db/SqlHelpers.h"
#include "shell/admin/StdInterfaceFormat.h"
#include "text/Gbk.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>

namespace {

const QString kSection = QStringLiteral("报表");
const QString kTrimmed = QStringLiteral(" \n\t\r");
const QString kMonthName = QStringLiteral("月");

// The fields of a data line, in the order the export writes them.
enum Field { Year, Period, Row, Column, Type, Value, FieldCount };
const std::array<QString, FieldCount> kFieldNames = {
    QStringLiteral("会计年度"), QStringLiteral("会计期间"), QStringLiteral("行号"),
    QStringLiteral("列号"),     QStringLiteral("类型"),     QStringLiteral("值")};

constexpr int kRowHeight = 70;
constexpr int kColumnWidth = 400;
constexpr int kEmptyRows = 10;
constexpr int kEmptyColumns = 4;
// The export writes a few megabytes for the largest report and keeps long
// cell texts whole in one line; a file far beyond that is refused rather
// than read into memory.
constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;
// A number field of a data line takes a few bytes; a longer one holds no
// number the import reads.
constexpr qsizetype kNumberBytes = 64;
// A GBK character takes at most two bytes: a value of more bytes than this
// has more characters than a cell holds.
constexpr qsizetype kValueBytes = 2 * CTqbbDataStore::kMaxCellValueLength;
// The child tables a report may get from its file. The program itself gives
// a report at most one child table per unit of the unit table, and twelve
// months; more than this, each a table of its own in the directory and the
// tree, is no report's data but a file made to fill the database.
constexpr int kMaxChildTables = 1000;

QString DataFileName(int number)
{
    return QStringLiteral("报表%1.txt").arg(number);
}

// The parent reports, in the order the section and the files both take;
// none after the box of a read that failed.
std::optional<CBbDirItemArray> ParentReports(CDatabase *db)
{
    const std::optional<bool> directory = ReadTableExists(db, QStringLiteral("bbInfo7"));
    if (!directory)
        return std::nullopt;
    CBbDirItemArray parents;
    if (*directory && !CBbDirItem::LoadList(QStringLiteral("Where sSubNo='' Order by nNo"), parents, db))
        return std::nullopt;
    return parents;
}

// A text in one line of a file whose lines are split at TAB and line
// breaks: those become blanks.
QString OneLine(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

// A report name in the section: a comma would end the name early and a
// "[" the section, so they are written in their full-width forms.
QString SectionName(const QString &name)
{
    QString text = OneLine(name);
    return text.replace(u',', u'，').replace(u'[', u'［').replace(u']', u'］');
}

// What a cell gives the data file: its parent text without codes, or its
// child text where the parent text is blank.
QString CellValue(const QString &cellText)
{
    const QString parent = CTqbbDoc::GetPartVisibleText(cellText, 0);
    return OneLine(parent.trimmed().isEmpty() ? CTqbbDoc::GetPartVisibleText(cellText, 3) : parent);
}

QByteArray ChildTableLines(const CTqbbData &image, int year, const QString &subNo)
{
    QByteArray lines;
    const int columns = image.nColNum;
    for (qsizetype k = 0; columns > 0 && k < image.m_cellTexts.size(); ++k) {
        const QString value = CellValue(image.m_cellTexts[k]);
        const bool text = image.m_numFormats.value(k).first < 0 || !IsNumericText(value, 0, 0);
        lines += Gbk::encode(QString::asprintf("%d\t", year) + subNo
                             + QString::asprintf("\t%d\t%d\t%d\t", int(k / columns) + 1, int(k % columns) + 1,
                                                 text ? 2 : 1)
                             + value + QStringLiteral("\r\n"));
    }
    return lines;
}

// The positions of the fields in a data line, -1 where the section names
// none; false when a field the import needs has none.
bool ReadFieldPositions(const QString &section, int fieldCount, std::array<int, FieldCount> &positions)
{
    positions.fill(-1);
    for (int n = 0; n < fieldCount; ++n) {
        const QString field = GetFormatValue(section, QStringLiteral("字段"), n);
        const int position = ReadLeadingInt(GetDelimitedField(field, 1, u',', QChar()).left(3));
        const QString name = GetDelimitedField(field, 0, u',', QChar());
        const auto named = std::find(kFieldNames.begin(), kFieldNames.end(), name);
        if (named != kFieldNames.end() && position >= 0 && position < fieldCount)
            positions[named - kFieldNames.begin()] = position;
    }
    return std::all_of(positions.begin() + Period, positions.end(), [](int position) { return position >= 0; });
}

// A cell that a data line places: its child table (the period), row and
// column, and its value.
struct PlacedCell
{
    int period;
    int row;
    int column;
    QStringView value;
};
using PlaceCell = std::function<void(const PlacedCell &)>;

class DataFileReader
{
public:
    DataFileReader(int year, int fieldCount, const std::array<int, FieldCount> &positions)
        : m_year(year), m_fieldCount(fieldCount), m_positions(positions), m_fieldLimits(fieldCount, 0)
    {
        for (int field = Year; field < FieldCount; ++field) {
            const int position = positions[field];
            const qsizetype limit = field == Value ? kValueBytes : kNumberBytes;
            if (position >= 0 && field != Type)
                m_fieldLimits[position] = std::max(m_fieldLimits[position], limit);
        }
    }

    // Reads every line (lines end at "\n" or "\r") one at a time and gives
    // `place` each cell with a value, in the order of the file; counts the
    // lines that cannot be placed in `skipped`. False, after telling why,
    // when the file is there but cannot be read, a value is longer than a
    // cell holds (judged as it is read: the reading stops there, having
    // kept no more of it than a cell holds), or its lines would make more
    // child tables than a report holds.
    bool Read(const QString &path, const PlaceCell &place, int &skipped) const
    {
        skipped = 0;
        QFile file;
        const BoundedFile::Status status = BoundedFile::open(file, path, kMaxFileBytes);
        if (status == BoundedFile::Unreadable)
            return Unreadable(path);
        if (!BoundedFile::report(status, path, kMaxFileBytes))
            return false;
        FieldLineReader lines(&file, kMaxFileBytes, m_fieldLimits);
        Grid grid;
        while (lines.next()) {
            switch (ReadLine(lines, grid, place)) {
            case Line::Placed:
                break;
            case Line::Skipped:
                ++skipped;
                break;
            case Line::TooLong:
                return false;
            case Line::TooManyChildTables:
                ShowMessage(QStringLiteral("文件“%1”中的数据要建立的子表多于%2个，一张报表容纳不下，不能导入！")
                                .arg(path, QString::number(kMaxChildTables)),
                            MsgButtons::Ok, MsgIcon::Stop);
                return false;
            }
        }
        if (lines.tooLarge())
            return BoundedFile::report(BoundedFile::TooLarge, path, kMaxFileBytes);
        return !lines.failed() || Unreadable(path);
    }

private:
    enum class Line { Placed, Skipped, TooLong, TooManyChildTables };

    // What the lines placed so far make of the report.
    struct Grid
    {
        int rows = 0;
        int columns = 0;
        QSet<int> children;
    };

    static bool Unreadable(const QString &path)
    {
        ShowMessage(QStringLiteral("文件“%1”无法读取！").arg(path), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }

    QString FieldOf(const FieldLineReader &line, Field field) const
    {
        return Gbk::decode(line.field(m_positions[field]));
    }

    // A blank line is placed as nothing. Skipped: another field count or
    // year, a number field too long for a number, or no child table, row or
    // column the store can hold.
    Line ReadLine(const FieldLineReader &line, Grid &grid, const PlaceCell &place) const
    {
        if (line.blank())
            return Line::Placed;
        if (line.fieldCount() != m_fieldCount)
            return Line::Skipped;
        for (Field field : {Year, Period, Row, Column}) {
            if (m_positions[field] >= 0 && line.cut(m_positions[field]))
                return Line::Skipped;
        }
        if (m_positions[Year] >= 0 && ReadLeadingInt(TrimChars(FieldOf(line, Year), kTrimmed).left(4)) != m_year)
            return Line::Skipped;
        // The period is the child table's number: a month, a quarter or a
        // unit's code, as the export wrote it.
        const int period = ReadLeadingInt(TrimChars(FieldOf(line, Period), kTrimmed));
        const int row = ReadLeadingInt(FieldOf(line, Row));
        const int column = ReadLeadingInt(FieldOf(line, Column));
        const qint64 rows = std::max(grid.rows, row);
        const qint64 columns = std::max(grid.columns, column);
        if (period < 1 || row < 1 || column < 1 || (rows + 1) * (columns + 1) > CTqbbData::kMaxVertices)
            return Line::Skipped;
        // The store keeps a long value whole, over several rows, up to what
        // a cell holds: a longer one stops the reading.
        const bool cut = line.cut(m_positions[Value]);
        const QString value = cut ? QString() : FieldOf(line, Value);
        if (cut || !CTqbbDataStore::CellValueFits(value)) {
            CTqbbDataStore::RefuseCellValue(row, column);
            return Line::TooLong;
        }
        if (value.isEmpty())
            return Line::Placed;
        if (!grid.children.contains(period)) {
            if (grid.children.size() >= kMaxChildTables)
                return Line::TooManyChildTables;
            grid.children.insert(period);
        }
        grid.rows = int(rows);
        grid.columns = int(columns);
        place({period, row, column, value});
        return Line::Placed;
    }

    int m_year;
    int m_fieldCount;
    std::array<int, FieldCount> m_positions;
    // The bytes kept of each field of a line: none of the fields not read.
    QList<qsizetype> m_fieldLimits;
};

// The values of one child table as compact as the file holds them: the
// cells in the order of the file, each with the end of its value in one
// text of all the values. The last line for a cell wins.
struct ImportedChild
{
    struct Cell
    {
        qint32 row;
        qint32 column;
        qint32 end;
    };
    QList<Cell> cells;
    QString values;
};

// The values of one data file by child table, and its size.
struct ImportedReport
{
    QMap<int, ImportedChild> children;
    int rows = 0;
    int columns = 0;
};

// What the first reading of a data file finds of a child table: its
// cells with a value and their length.
struct ChildMeasure
{
    qsizetype cells = 0;
    qsizetype length = 0;
};

// A data file the section names, and the report it makes.
struct ImportedFile
{
    int number = 0;
    QString name;
    QString path;
    QMap<int, ChildMeasure> measure;
};

// The first reading: tells of the lines the file skips, and refuses a file
// that cannot be read whole before anything is written.
bool MeasureFile(const DataFileReader &reader, ImportedFile &file)
{
    int skipped = 0;
    const auto count = [&](const PlacedCell &cell) {
        ChildMeasure &child = file.measure[cell.period];
        ++child.cells;
        child.length += cell.value.size();
    };
    if (!reader.Read(file.path, count, skipped))
        return false;
    if (skipped > 0) {
        ShowMessage(QStringLiteral("文件“%1”中有%2行数据的格式、年度或位置不对，未导入！")
                        .arg(file.path, QString::number(skipped)),
                    MsgButtons::Ok, MsgIcon::Warning);
    }
    return true;
}

// The second reading, into room made to the measure of the first, so that
// a report takes about what its file takes.
bool ReadFile(const DataFileReader &reader, const ImportedFile &file, ImportedReport &report)
{
    int skipped = 0;
    const auto keep = [&](const PlacedCell &cell) {
        ImportedChild &child = report.children[cell.period];
        if (child.cells.isEmpty()) {
            const ChildMeasure measure = file.measure.value(cell.period);
            child.cells.reserve(measure.cells);
            child.values.reserve(measure.length);
        }
        child.values += cell.value;
        child.cells.append({cell.row, cell.column, qint32(child.values.size())});
        report.rows = std::max(report.rows, cell.row);
        report.columns = std::max(report.columns, cell.column);
    };
    return reader.Read(file.path, keep, skipped);
}

// The parent report with its sizes and its child tables, together.
bool StoreReport(CDatabase *db, int number, const QString &name, const ImportedReport &report)
{
    CTqbbData image;
    image.nRowNum = report.rows < 1 ? kEmptyRows : report.rows;
    image.nColNum = report.columns < 1 ? kEmptyColumns : report.columns;
    image.sNa = name;
    image.m_strTitle = name;
    image.m_rowHeights = QList<qint32>(image.nRowNum, kRowHeight);
    image.m_colWidths = QList<qint32>(image.nColNum, kColumnWidth);
    return CTqbbDataStore(db).WriteReport(number, [&](const ReportRowWriter &rows) {
        bool ok = rows.WriteBbInfo(image, number) && rows.WriteBbInfo3(image, number);
        image.m_strTitle = kMonthName;
        for (auto child = report.children.constBegin(); ok && child != report.children.constEnd(); ++child) {
            QStringList texts(qsizetype(image.nRowNum) * image.nColNum);
            qint32 start = 0;
            for (const ImportedChild::Cell &cell : child->cells) {
                texts[image.CellIndex(cell.row - 1, cell.column - 1)] = child->values.mid(start, cell.end - start);
                start = cell.end;
            }
            image.m_cellTexts = std::move(texts);
            ok = rows.WriteBbInfo6(image, number, QString::number(child.key()), true);
        }
        return ok;
    });
}

} // namespace

std::optional<QString> BbStdInterface::FormatSection(CDatabase *db)
{
    const std::optional<CBbDirItemArray> parents = ParentReports(db);
    if (!parents)
        return std::nullopt;
    QString section = QStringLiteral("[报表]\n报表数=%1\n").arg(parents->size());
    for (const CBbDirItem &parent : *parents)
        section += QStringLiteral("报表名=%1,%2\n").arg(SectionName(parent.sNa), DataFileName(parent.nNo));
    section += QStringLiteral("字段数=%1\n").arg(int(FieldCount));
    for (int field = 0; field < FieldCount; ++field)
        section += QStringLiteral("字段=%1,%2,2\n").arg(kFieldNames[field]).arg(field);
    return section;
}

bool BbStdInterface::Export(CDatabase *db, int year, const QString &folder, AtomicFileSet &files)
{
    const std::optional<CBbDirItemArray> parents = ParentReports(db);
    if (!parents)
        return false;
    const ReportRows store(db);
    for (const CBbDirItem &parent : *parents) {
        const QString path = QDir(folder).filePath(DataFileName(parent.nNo));
        AtomicFile *file = files.add(path);
        if (!file) {
            ShowMessage(QStringLiteral("文件“%1”无法写入！").arg(path), MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
        CBbDirItemArray children;
        if (!CBbDirItem::LoadList(QStringLiteral("Where nNo=%1 And sSubNo<>'' Order by sSubNo").arg(parent.nNo),
                                  children, db))
            return false;
        for (const CBbDirItem &child : std::as_const(children)) {
            if (child.sSubNo.contains(u'\\'))
                continue;
            // A child table gone since the list was read is left out; one
            // whose load told a failure stops the export.
            MessageHold told;
            CTqbbData image;
            const bool loaded = store.LoadFromDb(image, parent.nNo, child.sSubNo, false);
            if (told.count() > 0) {
                told.showFirst();
                return false;
            }
            if (loaded)
                file->write(ChildTableLines(image, year, child.sSubNo));
        }
    }
    return true;
}

bool BbStdInterface::Import(CDatabase *db, int year, const QString &formatText, const QString &folder)
{
    const QString section = GetFormatSection(formatText, kSection);
    const int fieldCount = ReadLeadingInt(GetFormatValue(section, QStringLiteral("字段数"), 0).left(3));
    std::array<int, FieldCount> positions{};
    if (section.isEmpty() || fieldCount <= 3 || !ReadFieldPositions(section, fieldCount, positions))
        return true;
    const DataFileReader reader(year, fieldCount, positions);
    QList<ImportedFile> files;
    const int count = std::min(ReadLeadingInt(GetFormatValue(section, QStringLiteral("报表数"), 0)),
                               int(section.count(QStringLiteral("报表名="))));
    for (int i = 0; i < count; ++i) {
        const QString entry = GetFormatValue(section, QStringLiteral("报表名"), i);
        const QString name =
            Gbk::cutToWidth(TrimChars(GetDelimitedField(entry, 0, u',', QChar()), kTrimmed), ReportTables::NameWidth);
        const QString fileName = TrimChars(GetDelimitedField(entry, 1, u',', QChar()), kTrimmed);
        // The files lie in the folder: a name that leads elsewhere names no
        // file of it.
        const QFileInfo file(QDir(folder).filePath(fileName));
        if (fileName.isEmpty() || QFileInfo(fileName).fileName() != fileName || !file.exists() || file.isDir())
            continue;
        files.append({i + 1, name, file.filePath(), {}});
        if (!MeasureFile(reader, files.last()))
            return false;
    }
    if (!ReportTables::Create(db))
        return false;
    for (const ImportedFile &file : std::as_const(files)) {
        ImportedReport report;
        if (!ReadFile(reader, file, report) || !StoreReport(db, file.number, file.name, report))
            return false;
    }
    return true;
}
