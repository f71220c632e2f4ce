// The page settings of a printed form or list: paper, margins,
// orientation, row spacing, print-range values, colours, four fonts (title,
// head, body, tail) and the column widths. One record per form flag and
// field mode, kept in three tables of the year database: TQPAGESET (page
// values), TQFONT (fonts) and FIELDWIDTH (column widths).
//
// Sizes are tenths of a millimetre. In memory PageWidth and PageLength are
// as printed (exchanged for landscape); the table holds them in portrait
// order. PageCopies is the orientation flag: non-zero portrait, 0
// landscape. Face names are kept as given (Windows face names such as
// "楷体_GB2312"); the painter matches them to installed fonts.
//
// Statements go through ExecSql and CTqDbRd: a failing one shows the
// statement error box; a load stops there, a save runs the next one. One
// thread at a time.
#pragma once

#include "core/LogFont.h"
#include "db/BoundSql.h"
#include "toolkit/desktop/ColorUtil.h"

#include <QList>
#include <QString>

#include <array>

class CDatabase;

class CFormPageSet
{
public:
    enum FontIndex { TitleFont = 0, HeadFont = 1, BodyFont = 2, TailFont = 3, FontCount = 4 };

    CFormPageSet();
    CFormPageSet(const CFormPageSet &) = default;
    CFormPageSet &operator=(const CFormPageSet &) = default;
    virtual ~CFormPageSet();

    // Unequal unless the 19 page values, the widths and the four fonts are
    // equal; the field mode is not compared.
    bool operator!=(const CFormPageSet &other) const;
    bool operator==(const CFormPageSet &other) const { return !(*this != other); }

    // The built-in page values and fonts; widths and field mode stay.
    void SetBuiltInDefaults();
    // The built-in defaults, then the module's own ones (ToolkitHost).
    void ResetDefaults(int nFlag, const QString &sFieldMode);

    // The stored settings, or the defaults where none are stored; false
    // when they could not be read (after the read's message), so that no
    // one stores the defaults over them.
    bool Load(CDatabase *db, int nFlag, const QString &sFieldMode);
    // Every statement runs (each failure with its box); true when all did.
    bool Save(CDatabase *db, int nFlag, const QString &sFieldMode);

    // The tables of page settings and fonts; false when a statement failed.
    static bool CreateFontTable(CDatabase *db);
    // TQPAGESET, then FIELDWIDTH.
    static bool CreatePageSetTable(CDatabase *db);

    int AllPage;
    int SelectPage;
    int MaxPage;
    int FromPage;
    int ToPage;
    int PageRow;
    int PageWidth;
    int PageLength;
    int PageLeft;
    int PageTop;
    int PageRight;
    int PageBottom;
    int PageCopies;
    COLORREF TopicColor;
    COLORREF HeadColor;
    COLORREF TextColor;
    COLORREF TailColor;
    COLORREF OutBox;
    COLORREF FormLine;
    std::array<LOGFONT, FontCount> m_fonts;
    QString m_strFieldMode;
    QList<uint> m_widths;

private:
    static constexpr int kPageValueCount = 19;
    // The page values in their column order, to read and to write.
    std::array<int, kPageValueCount> PageValues() const;
    void SetPageValues(const std::array<int, kPageValueCount> &values);

    bool LoadPageValues(CDatabase *db, const BoundSql &where, int nFlag, const QString &sFieldMode);
    bool LoadFonts(CDatabase *db, const BoundSql &where);
    bool LoadWidths(CDatabase *db, int nFlag, const QString &sFieldMode);
    static bool CreateFieldWidthTable(CDatabase *db);
};
