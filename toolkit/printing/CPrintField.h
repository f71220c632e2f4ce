// One print field of overlay printing (text printed at a fixed place on
// pre-printed paper): its position in tenths of a millimetre from the top
// left of the printable area, its font and its print width in bytes per
// line. A field is one SysCsTab row of its print item's group in the year
// database: item = the field number (1000 and above: fields the operator
// added), name = the field name, value = "%d %d %d %d %d %d %s" of x, y,
// height, weight, italic, underline + 10 x print width, and face.
//
// The font height is in units of about 0.01 inch (2.5394735772853 tenths
// of a millimetre). A plain value, copied whole.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CCsRecord;
class CDatabase;

class CPrintField;
using CPrintFieldArray = QList<CPrintField>;

class CPrintField
{
public:
    static constexpr int kFirstUserField = 1000;

    CPrintField();

    // Every member back to its default (the default print font).
    void Reset();

    // Item, name and value of the field's row; the caller sets the group.
    void ToCsRecord(CCsRecord &row) const;
    // The field of a row. Numbers are read up to the first one that no
    // blank follows; the rest after six numbers is the face.
    void FromCsRecord(const CCsRecord &row);

    // The field (group, number): whether there is its row, the defaults
    // and number 0 when there is none; none, the field unchanged, when it
    // could not be read (the statement box has shown).
    [[nodiscard]] std::optional<bool> Load(int group, int number, CDatabase *db);
    // Appends the fields of the group (rows with an item above 0, by item)
    // and returns how many; none, nothing appended, when they could not be
    // read (the statement box has shown).
    [[nodiscard]] static std::optional<qsizetype> LoadAll(int group, CPrintFieldArray &fields, CDatabase *db);
    // Inserts the field's row; an older row of the number stays.
    void Save(int group, CDatabase *db) const;

    // The printed lines: the text (the name for a user field) cut into
    // lines of the print width in GBK bytes, never inside a character.
    int SplitLines(QStringList &lines) const;

    QString m_strName;
    QString m_strText;
    int m_nNumber;
    int m_nX;
    int m_nY;
    int m_nHeight;
    int m_nWeight;
    int m_nItalic;
    int m_nUnderline;
    int m_nPrintWidth;
    QString m_strFace;
};
