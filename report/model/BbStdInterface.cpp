#include "BbStdInterface.h"

#include "CBbDirItem.h"
#include "CTqbbData.h"
#include "CTqbbDataStore.h"
#include "CTqbbDoc.h"
#include "ReportTables.h"
#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/MessageBox.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "shell/admin/StdInterfaceFormat.h"
#include "text/Gbk.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <array>
#include <utility>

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

QString DataFileName(int number)
{
    return QStringLiteral("报表%1.txt").arg(number);
}

// The parent reports, in the order the section and the files both take.
CBbDirItemArray ParentReports(CDatabase *db)
{
    CBbDirItemArray parents;
    if (TableExists(db, QStringLiteral("bbInfo7")))
        CBbDirItem::LoadList(QStringLiteral("Where sSubNo='' Order by nNo"), parents, db);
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

// The values of one data file, by child table (the period) and then by
// (row, column); the last line for a cell wins.
struct ImportedReport
{
    QMap<int, QMap<std::pair<int, int>, QString>> children;
    int rows = 0;
    int columns = 0;
};

class DataFileReader
{
public:
    DataFileReader(int year, int fieldCount, const std::array<int, FieldCount> &positions)
        : m_year(year), m_fieldCount(fieldCount), m_positions(positions)
    {
    }

    // Every line whole (lines end at "\n" or "\r"); the lines that cannot
    // be placed are counted and told. False, after telling why, when the
    // file is there but cannot be read.
    bool Read(const QString &path, ImportedReport &report) const
    {
        QByteArray bytes;
        const BoundedFile::Status status = BoundedFile::readAll(path, kMaxFileBytes, bytes);
        if (status == BoundedFile::Unreadable) {
            ShowMessage(QStringLiteral("文件“%1”无法读取！").arg(path), MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
        if (!BoundedFile::report(status, path, kMaxFileBytes))
            return false;
        int skipped = 0;
        for (qsizetype from = 0, end = 0; from < bytes.size(); from = end + 1) {
            end = LineEnd(bytes, from);
            skipped += ReadLine(Gbk::decode(bytes.mid(from, end - from)), report) ? 0 : 1;
        }
        if (skipped > 0) {
            ShowMessage(QStringLiteral("文件“%1”中有%2行数据的格式、年度或位置不对，未导入！")
                            .arg(path, QString::number(skipped)),
                        MsgButtons::Ok, MsgIcon::Warning);
        }
        return true;
    }

private:
    static qsizetype LineEnd(const QByteArray &bytes, qsizetype from)
    {
        while (from < bytes.size() && bytes[from] != '\n' && bytes[from] != '\r')
            ++from;
        return from;
    }

    QString FieldOf(const QStringList &fields, Field field) const { return fields[m_positions[field]]; }

    // False for a line that is not blank and cannot be placed: another
    // field count or year, or no child table, row or column the store can
    // hold.
    bool ReadLine(const QString &line, ImportedReport &report) const
    {
        if (line.trimmed().isEmpty())
            return true;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != m_fieldCount)
            return false;
        if (m_positions[Year] >= 0 && ReadLeadingInt(TrimChars(FieldOf(fields, Year), kTrimmed).left(4)) != m_year)
            return false;
        // The period is the child table's number: a month, a quarter or a
        // unit's code, as the export wrote it.
        const int period = ReadLeadingInt(TrimChars(FieldOf(fields, Period), kTrimmed));
        const int row = ReadLeadingInt(FieldOf(fields, Row));
        const int column = ReadLeadingInt(FieldOf(fields, Column));
        const qint64 rows = std::max(report.rows, row);
        const qint64 columns = std::max(report.columns, column);
        if (period < 1 || row < 1 || column < 1 || (rows + 1) * (columns + 1) > CTqbbData::kMaxVertices)
            return false;
        // The store keeps a long value whole, over several rows.
        const QString value = FieldOf(fields, Value);
        if (value.isEmpty())
            return true;
        report.children[period][{row, column}] = value;
        report.rows = int(rows);
        report.columns = int(columns);
        return true;
    }

    int m_year;
    int m_fieldCount;
    std::array<int, FieldCount> m_positions;
};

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
    const CTqbbDataStore store(db);
    ScopedTransaction transaction(db);
    bool ok = store.WriteBbInfo(image, number) && store.WriteBbInfo3(image, number);
    image.m_strTitle = kMonthName;
    for (auto child = report.children.constBegin(); ok && child != report.children.constEnd(); ++child) {
        image.m_cellTexts = QStringList(qsizetype(image.nRowNum) * image.nColNum);
        for (auto cell = child->constBegin(); cell != child->constEnd(); ++cell)
            image.m_cellTexts[image.CellIndex(cell.key().first - 1, cell.key().second - 1)] = cell.value();
        ok = store.WriteBbInfo6(image, number, QString::number(child.key()), true);
    }
    return transaction.Finish(ok);
}

void ReportNotWritten(const QString &path)
{
    ShowMessage(QStringLiteral("文件“%1”无法写入！").arg(path), MsgButtons::Ok, MsgIcon::Stop);
}

} // namespace

QString BbStdInterface::FormatSection(CDatabase *db)
{
    const CBbDirItemArray parents = ParentReports(db);
    QString section = QStringLiteral("[报表]\n报表数=%1\n").arg(parents.size());
    for (const CBbDirItem &parent : parents)
        section += QStringLiteral("报表名=%1,%2\n").arg(SectionName(parent.sNa), DataFileName(parent.nNo));
    section += QStringLiteral("字段数=%1\n").arg(int(FieldCount));
    for (int field = 0; field < FieldCount; ++field)
        section += QStringLiteral("字段=%1,%2,2\n").arg(kFieldNames[field]).arg(field);
    return section;
}

void BbStdInterface::Export(CDatabase *db, int year, const QString &folder)
{
    const CTqbbDataStore store(db);
    for (const CBbDirItem &parent : ParentReports(db)) {
        const QString path = QDir(folder).filePath(DataFileName(parent.nNo));
        AtomicFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            ReportNotWritten(path);
            return;
        }
        CBbDirItemArray children;
        CBbDirItem::LoadList(QStringLiteral("Where nNo=%1 And sSubNo<>'' Order by sSubNo").arg(parent.nNo), children,
                             db);
        for (const CBbDirItem &child : std::as_const(children)) {
            CTqbbData image;
            if (child.sSubNo.contains(u'\\') || !store.LoadFromDb(image, parent.nNo, child.sSubNo, false))
                continue;
            file.write(ChildTableLines(image, year, child.sSubNo));
        }
        // A file that cannot be written stops the export: the files after
        // it would fail the same way (a full disk, a folder not writable).
        if (!file.commit()) {
            ReportNotWritten(path);
            return;
        }
    }
}

bool BbStdInterface::Import(CDatabase *db, int year, const QString &formatText, const QString &folder)
{
    const QString section = GetFormatSection(formatText, kSection);
    const int fieldCount = ReadLeadingInt(GetFormatValue(section, QStringLiteral("字段数"), 0).left(3));
    std::array<int, FieldCount> positions{};
    if (section.isEmpty() || fieldCount <= 3 || !ReadFieldPositions(section, fieldCount, positions))
        return true;
    if (!ReportTables::Create(db))
        return false;
    const DataFileReader reader(year, fieldCount, positions);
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
        ImportedReport report;
        if (!reader.Read(file.filePath(), report) || !StoreReport(db, i + 1, name, report))
            return false;
    }
    return true;
}
