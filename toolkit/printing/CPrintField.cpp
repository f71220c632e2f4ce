/*
 * Turns a print field into one table row and back, and cuts its text into printed lines. Load and
 * LoadAll both pass the rows they read to FromCsRecord, which resets the field before parsing, so
 * whatever a value lacks keeps its default. Save fills a row through ToCsRecord and adds the group
 * itself before inserting it.
 */
#include "CPrintField.h"

#include "db/CCsRecord.h"
#include "text/Gbk.h"
#include "util/DefaultLogFont.h"
#include "util/NumberText.h"

namespace {

constexpr int kStoredNumbers = 6;

} // namespace

CPrintField::CPrintField()
{
    Reset();
}

void CPrintField::Reset()
{
    LOGFONT font;
    DefaultLogFont(&font);
    m_strName.clear();
    m_strText.clear();
    m_nNumber = 0;
    m_nX = 0;
    m_nY = 0;
    m_nHeight = font.lfHeight;
    m_nWeight = font.lfWeight;
    m_nItalic = font.lfItalic;
    m_nUnderline = font.lfUnderline;
    m_nPrintWidth = 0;
    m_strFace = font.lfFaceName;
}

void CPrintField::ToCsRecord(CCsRecord &row) const
{
    row.m_nCsN = m_nNumber;
    row.m_strCsNa = m_strName;
    // The sixth number packs two members: underline 1 and print width 20 give 201, which
    // FromCsRecord splits into 20 and 1 again. This holds only while the underline stays within 0
    // to 9.
    row.m_strCsVal = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                         .arg(m_nX)
                         .arg(m_nY)
                         .arg(m_nHeight)
                         .arg(m_nWeight)
                         .arg(m_nItalic)
                         .arg(m_nUnderline + 10 * m_nPrintWidth)
                         .arg(m_strFace);
}

void CPrintField::FromCsRecord(const CCsRecord &row)
{
    Reset();
    m_nNumber = row.m_nCsN;
    m_strName = row.m_strCsNa;
    int sixth = 0;
    int *const members[kStoredNumbers] = {&m_nX, &m_nY, &m_nHeight, &m_nWeight, &m_nItalic, &sixth};
    QString rest = row.m_strCsVal;
    int read = 0;
    for (; read < kStoredNumbers; ++read) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0)
            break;
        bool ok = false;
        const int value = ReadLeadingInt(rest.left(blank), &ok);
        // A part that is no number still uses up its place, so its member keeps the default and
        // the later numbers stay aligned.
        if (ok)
            *members[read] = value;
        rest = rest.mid(blank + 1);
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
    }
    // The face is the whole rest, so a name with blanks in it survives.
    if (read == kStoredNumbers && !rest.isEmpty())
        m_strFace = rest;
    m_nPrintWidth = sixth / 10;
    m_nUnderline = sixth % 10;
}

std::optional<bool> CPrintField::Load(int group, int number, CDatabase *db)
{
    CCsRecord row(db);
    const std::optional<bool> found = row.Read(group, number, row);
    // An empty optional equals neither false nor true, so a failed read skips the reset and leaves
    // by the next test.
    if (found == false)
        Reset();
    if (found != true)
        return found;
    FromCsRecord(row);
    return true;
}

std::optional<qsizetype> CPrintField::LoadAll(int group, CPrintFieldArray &fields, CDatabase *db)
{
    CCsRecord store(db);
    QList<CCsRecord> rows;
    if (!store.ReadGroup(group, rows))
        return std::nullopt;
    const qsizetype before = fields.size();
    for (const CCsRecord &row : std::as_const(rows)) {
        // Item 0 of a group is its paper size, not a field.
        if (row.m_nCsN <= 0)
            continue;
        CPrintField field;
        field.FromCsRecord(row);
        fields.append(field);
    }
    return fields.size() - before;
}

void CPrintField::Save(int group, CDatabase *db) const
{
    CCsRecord row(db);
    ToCsRecord(row);
    row.m_nCs = group;
    row.Insert(row);
}

int CPrintField::SplitLines(QStringList &lines) const
{
    lines.clear();
    QString source = m_nNumber >= kFirstUserField ? m_strName : m_strText;
    int width = m_nPrintWidth;
    if (width <= 0)
        width = Gbk::byteWidth(source);
    if (width <= 1)
        width = 2;
    // With width 5, three two-byte characters count 2, 4, 6; the third is put back, giving lines
    // of two and one. An empty text still gives one empty line.
    while (Gbk::byteWidth(source) > width) {
        int bytes = 0;
        qsizetype chars = 0;
        while (bytes < width && chars < source.size()) {
            bytes += Gbk::charWidth(source.at(chars));
            ++chars;
        }
        // A character that would be cut goes to the next line.
        if (bytes > width && chars > 1)
            --chars;
        lines.append(source.left(chars));
        source.remove(0, chars);
    }
    lines.append(source);
    return int(lines.size());
}
