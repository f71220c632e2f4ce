/*
 * Reads, compares and writes one record of page settings, found by form flag and field mode.
 * Values travel by position: kPageColumns, PageValues and SetPageValues share one order, and
 * kFontNumberColumns, fontNumbers and setFontNumbers share another, so a new value needs the same
 * place in all three. Load takes the page values first, then fonts, then widths; Save deletes the
 * old rows and inserts new ones. Both exchange width and length for landscape, between the table's
 * order and the one in memory.
 */
#include "CFormPageSet.h"

#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "text/Gbk.h"
#include "toolkit/ToolkitHost.h"
#include "util/DefaultLogFont.h"

#include <QStringList>

#include <algorithm>

namespace {

// There must be kPageValueCount names here, as the values are matched to them by position alone.
const QStringList kPageColumns = {
    QStringLiteral("AllPage"),    QStringLiteral("SelectPage"), QStringLiteral("MaxPage"),
    QStringLiteral("FromPage"),   QStringLiteral("ToPage"),     QStringLiteral("PageRow"),
    QStringLiteral("PageWidth"),  QStringLiteral("PageLength"), QStringLiteral("PageLeft"),
    QStringLiteral("PageTop"),    QStringLiteral("PageRight"),  QStringLiteral("PageBottom"),
    QStringLiteral("PageCopies"), QStringLiteral("TopicColor"), QStringLiteral("HeadColor"),
    QStringLiteral("TextColor"),  QStringLiteral("TailColor"),  QStringLiteral("OutBox"),
    QStringLiteral("FormLine")};
// Positions in kPageColumns counted from 0, for the exchange in Save; they move if a column is put
// in before them.
constexpr int kWidthColumn = 6;
constexpr int kLengthColumn = 7;

// The integer and byte fields of a font, then its face.
const QStringList kFontNumberColumns = {
    QStringLiteral("lfHeight"),       QStringLiteral("lfWidth"),        QStringLiteral("lfEscapement"),
    QStringLiteral("lfOrientation"),  QStringLiteral("lfWeight"),       QStringLiteral("lfItalic"),
    QStringLiteral("lfUnderline"),    QStringLiteral("lfStrikeOut"),    QStringLiteral("lfCharSet"),
    QStringLiteral("lfOutPrecision"), QStringLiteral("lfClipPrecision"), QStringLiteral("lfQuality"),
    QStringLiteral("lfPitchAndFamily")};
const QString kFaceColumn = QStringLiteral("lfFaceName");

// Begins with a space so that it can follow a statement directly. LoadFonts adds a third condition
// and its parameter at the end, which keeps the placeholders and parameters in step.
BoundSql keyCondition(int nFlag, const QString &sFieldMode)
{
    return {QStringLiteral(" Where nFlag=? And sFieldMode=?"), {nFlag, sFieldMode}};
}

BoundSql fieldWidthCondition(int nFlag, const QString &sFieldMode)
{
    return {QStringLiteral(" Where NFLAG=? And SFIELDMODE=?"), {nFlag, sFieldMode}};
}

QList<qint32> fontNumbers(const LOGFONT &font)
{
    return {font.lfHeight,       font.lfWidth,         font.lfEscapement, font.lfOrientation, font.lfWeight,
            font.lfItalic,       font.lfUnderline,     font.lfStrikeOut,  font.lfCharSet,     font.lfOutPrecision,
            font.lfClipPrecision, font.lfQuality,      font.lfPitchAndFamily};
}

// Needs all 13 numbers in the order of fontNumbers. The byte fields are stored in INT columns and
// are narrowed back here.
void setFontNumbers(LOGFONT *font, const QList<qint32> &n)
{
    font->lfHeight = n[0];
    font->lfWidth = n[1];
    font->lfEscapement = n[2];
    font->lfOrientation = n[3];
    font->lfWeight = n[4];
    font->lfItalic = quint8(n[5]);
    font->lfUnderline = quint8(n[6]);
    font->lfStrikeOut = quint8(n[7]);
    font->lfCharSet = quint8(n[8]);
    font->lfOutPrecision = quint8(n[9]);
    font->lfClipPrecision = quint8(n[10]);
    font->lfQuality = quint8(n[11]);
    font->lfPitchAndFamily = quint8(n[12]);
}

QVariantList numberValues(const QList<qint32> &numbers)
{
    QVariantList values;
    for (qint32 n : numbers)
        values.append(n);
    return values;
}

} // namespace

CFormPageSet::CFormPageSet()
{
    // The page values have no initialisers in the class, so without this call a new object would
    // hold undefined numbers.
    SetBuiltInDefaults();
}

CFormPageSet::~CFormPageSet() = default;

bool CFormPageSet::operator!=(const CFormPageSet &other) const
{
    // Element by element: Qt's list comparison hands memcmp a null pointer
    // when one of two empty lists never had storage.
    const bool sameWidths = std::equal(m_widths.cbegin(), m_widths.cend(), other.m_widths.cbegin(),
                                       other.m_widths.cend());
    return PageValues() != other.PageValues() || !sameWidths || m_fonts != other.m_fonts;
}

void CFormPageSet::SetBuiltInDefaults()
{
    const COLORREF text = WindowTextColor();
    // In column order: all pages, 25 for PageRow, paper of 210 x 297 mm, four margins of 20 mm,
    // PageCopies 1 for portrait, then the window text colour for all six colours.
    SetPageValues({1, 0, 5, 1, 1, 25, 2100, 2970, 200, 200, 200, 200, 1, int(text), int(text), int(text),
                   int(text), int(text), int(text)});
    const struct
    {
        // Negative, which in a LOGFONT means the height of the characters without the leading
        // inside the cell.
        int height;
        const char *face;
    } fonts[FontCount] = {{-29, "黑体"}, {-14, "楷体_GB2312"}, {-14, "宋体"}, {-14, "楷体_GB2312"}};
    for (int i = 0; i < FontCount; ++i) {
        // Fills the whole font first; height and face are then laid over it, so this has to stay
        // ahead of them.
        DefaultLogFont(&m_fonts[i]);
        m_fonts[i].lfHeight = fonts[i].height;
        m_fonts[i].lfFaceName = QString::fromUtf8(fonts[i].face);
    }
}

void CFormPageSet::ResetDefaults(int nFlag, const QString &sFieldMode)
{
    // Goes first so that the module starts from a complete record and can change just the values
    // it cares about.
    SetBuiltInDefaults();
    ToolkitHost::current()->GetDefaultPageSet(nFlag, sFieldMode, *this);
}

std::array<int, CFormPageSet::kPageValueCount> CFormPageSet::PageValues() const
{
    return {AllPage,    SelectPage, MaxPage,         FromPage,       ToPage,         PageRow,
            PageWidth,  PageLength, PageLeft,        PageTop,        PageRight,      PageBottom,
            PageCopies, int(TopicColor), int(HeadColor), int(TextColor), int(TailColor), int(OutBox),
            int(FormLine)};
}

void CFormPageSet::SetPageValues(const std::array<int, kPageValueCount> &v)
{
    AllPage = v[0];
    SelectPage = v[1];
    MaxPage = v[2];
    FromPage = v[3];
    ToPage = v[4];
    PageRow = v[5];
    PageWidth = v[6];
    PageLength = v[7];
    PageLeft = v[8];
    PageTop = v[9];
    PageRight = v[10];
    PageBottom = v[11];
    PageCopies = v[12];
    TopicColor = COLORREF(v[13]);
    HeadColor = COLORREF(v[14]);
    TextColor = COLORREF(v[15]);
    TailColor = COLORREF(v[16]);
    OutBox = COLORREF(v[17]);
    FormLine = COLORREF(v[18]);
}

bool CFormPageSet::Load(CDatabase *db, int nFlag, const QString &sFieldMode)
{
    // Three outcomes: no answer ends the load, a missing table is created so that LoadWidths has
    // something to read, and an existing one is used as it is.
    const std::optional<bool> widthTable = ReadTableExists(db, QStringLiteral("FIELDWIDTH"));
    if (!widthTable)
        return false;
    if (!*widthTable)
        CreateFieldWidthTable(db);
    const BoundSql where = keyCondition(nFlag, sFieldMode);
    // Page values come before fonts because the defaults set for a missing page row also reset the
    // four fonts, which would wipe out fonts already read. After a false return the object may
    // hold a mix of old, default and stored values.
    if (!LoadPageValues(db, where, nFlag, sFieldMode) || !LoadFonts(db, where))
        return false;
    m_strFieldMode = sFieldMode;
    return LoadWidths(db, nFlag, sFieldMode);
}

bool CFormPageSet::LoadPageValues(CDatabase *db, const BoundSql &where, int nFlag, const QString &sFieldMode)
{
    CTqDbRd rd(kPageValueCount, 0, 0, db);
    const bool read = rd.Open(QStringLiteral("Select ") + kPageColumns.join(u',') + QStringLiteral(" From TQPAGESET")
                                  + where.text,
                              where.params);
    // A failed read and a missing row both leave the defaults, but only the failure returns false.
    // The caller can thus tell "nothing stored" from "could not be read".
    if (!read || rd.IsEOF()) {
        ResetDefaults(nFlag, sFieldMode);
        return read;
    }
    std::array<int, kPageValueCount> values;
    std::copy(rd.m_lValues.cbegin(), rd.m_lValues.cend(), values.begin());
    SetPageValues(values);
    // A stored 2100 x 2970 becomes 2970 x 2100 for landscape. Defaults have returned above and are
    // not exchanged.
    if (PageCopies == 0)
        std::swap(PageWidth, PageLength);
    return true;
}

bool CFormPageSet::LoadFonts(CDatabase *db, const BoundSql &where)
{
    CTqDbRd rd(int(kFontNumberColumns.size()), 0, 1, db);
    // The text is the same for all four fonts; just the parameter for nOrd changes, from 0 to 3,
    // the values of FontIndex.
    const QString select = QStringLiteral("Select ") + kFontNumberColumns.join(u',') + u',' + kFaceColumn
                           + QStringLiteral(" From TQFONT") + where.text + QStringLiteral(" And nOrd=?");
    for (int i = 0; i < FontCount; ++i) {
        if (!rd.Open(select, where.params + QVariantList{i}))
            return false;
        // A font without a row keeps what the object already holds: the built-in or module default
        // if the page values were just reset.
        if (rd.IsEOF())
            continue;
        setFontNumbers(&m_fonts[i], rd.m_lValues);
        m_fonts[i].lfFaceName = Gbk::cutToWidth(rd.m_strValues[0], LOGFONT::kFaceBytes);
    }
    return true;
}

bool CFormPageSet::LoadWidths(CDatabase *db, int nFlag, const QString &sFieldMode)
{
    // Emptied before the query, so a failed read does not leave the widths of another form behind.
    m_widths.clear();
    CTqDbRd rd(1, 0, 0, db);
    // The place in the list is the field number, and Save writes it as NFIELD. Only the order of
    // NFIELD counts here, as the number itself is not read.
    const BoundSql select = QStringLiteral("Select NWIDTH From FIELDWIDTH") + fieldWidthCondition(nFlag, sFieldMode)
                            + QStringLiteral(" Order By NFIELD");
    if (!rd.Open(select.text, select.params))
        return false;
    for (; !rd.IsEOF(); rd.MoveNext())
        m_widths.append(uint(rd.m_lValues[0]));
    // A row that could not be fetched ends the rows early.
    return rd.GetLastError().isEmpty();
}

bool CFormPageSet::Save(CDatabase *db, int nFlag, const QString &sFieldMode)
{
    bool ok = true;
    // ExecSql stands before ok in the condition on purpose: the other way round, the first failure
    // would skip all later statements.
    const auto run = [db, &ok](const BoundSql &statement) { ok = ExecSql(db, statement) != 0 && ok; };
    run(QStringLiteral("Delete From TQPAGESET") + keyCondition(nFlag, sFieldMode));
    run(QStringLiteral("Delete From TQFONT") + keyCondition(nFlag, sFieldMode));
    // The widths have to be deleted too, as a list now shorter would leave rows of the old one
    // behind.
    run(QStringLiteral("Delete From FIELDWIDTH") + fieldWidthCondition(nFlag, sFieldMode));

    const QVariantList key{nFlag, sFieldMode};
    std::array<int, kPageValueCount> values = PageValues();
    // Exchanged in the copy only, so the object keeps its size as printed: 2970 x 2100 is stored
    // as 2100 x 2970.
    if (PageCopies == 0)
        std::swap(values[kWidthColumn], values[kLengthColumn]);
    run(BoundSql::Insert(QStringLiteral("TQPAGESET"), QStringList{QStringLiteral("nFlag"), QStringLiteral("sFieldMode")}
                                                          + kPageColumns,
                         key + numberValues(QList<qint32>(values.cbegin(), values.cend()))));
    // The same order as the values below: the key, the font's index, the 13 numbers, the face.
    const QStringList fontColumns = QStringList{QStringLiteral("nFlag"), QStringLiteral("sFieldMode"),
                                                QStringLiteral("nOrd")}
                                    + kFontNumberColumns + QStringList{kFaceColumn};
    for (int i = 0; i < FontCount; ++i) {
        run(BoundSql::Insert(QStringLiteral("TQFONT"), fontColumns,
                             key + QVariantList{i} + numberValues(fontNumbers(m_fonts[i]))
                                 + QVariantList{m_fonts[i].lfFaceName}));
    }
    const QStringList widthColumns{QStringLiteral("NFLAG"), QStringLiteral("SFIELDMODE"), QStringLiteral("NFIELD"),
                                   QStringLiteral("NWIDTH")};
    for (int i = 0; i < m_widths.size(); ++i)
        run(BoundSql::Insert(QStringLiteral("FIELDWIDTH"), widthColumns, key + QVariantList{i, qint64(m_widths[i])}));
    return ok;
}

bool CFormPageSet::CreateFontTable(CDatabase *db)
{
    QStringList columns = {QStringLiteral("nFlag INT"), QStringLiteral("sFieldMode VARCHAR(20)"),
                           QStringLiteral("nOrd INT")};
    // Uses the list that the Select and the Insert use, so a column added there is also in a newly
    // created table.
    for (const QString &column : kFontNumberColumns)
        columns.append(column + QStringLiteral(" INT"));
    columns.append(kFaceColumn + QStringLiteral(" VARCHAR(60)"));
    return ExecSql(db, QStringLiteral("Create Table TQFONT(%1)").arg(columns.join(u','))) != 0;
}

bool CFormPageSet::CreatePageSetTable(CDatabase *db)
{
    QStringList columns = {QStringLiteral("nFlag INT"), QStringLiteral("sFieldMode VARCHAR(20)")};
    for (const QString &column : kPageColumns)
        columns.append(column + QStringLiteral(" INT"));
    const bool made = ExecSql(db, QStringLiteral("Create Table TQPAGESET(%1)").arg(columns.join(u','))) != 0;
    // The second table is created before `made` is looked at, so a failure of the first does not
    // keep it from being tried.
    return CreateFieldWidthTable(db) && made;
}

bool CFormPageSet::CreateFieldWidthTable(CDatabase *db)
{
    return ExecSql(db, QStringLiteral("Create Table FIELDWIDTH(NFLAG INT,SFIELDMODE VARCHAR(20),NFIELD INT,NWIDTH INT)"))
           != 0;
}
