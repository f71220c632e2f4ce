// The names under which the column grids of the properties sheet and of
// the save-as-text wizard show a column's attributes: its kind, value
// type, alignment, scale and total, and the row of texts of one column.
// Stateless.
#pragma once

#include <QString>
#include <QStringList>

class CFormColumn;

class CFormColumnTexts
{
public:
    // The smallest and largest scale exponent.
    static constexpr int kMinScale = -6;
    static constexpr int kMaxScale = 6;

    // "固定栏", "公式栏", "运算栏".
    static QString KindName(int kind);
    static bool IsNumberType(const QString &valueType);
    // "数值" for a type word beginning with "NUMBER", else "文字".
    static QString ValueTypeName(const QString &valueType);
    // "居左" for "LEFT" or empty, "居右" for "RIGHT", else "居中".
    static QString AlignmentName(const QString &alignment);
    // The thirteen scale names, exponent -6 first.
    static const QStringList &ScaleNames();
    static QString ScaleName(int scale);
    // "不需要", "垂直求和产生", "水平运算产生".
    static const QStringList &TotalNames();
    // The grid's mark of a total: empty, "√↓" or "√→".
    static QString TotalMark(int total);
    // The grid row of a column numbered `number`: number, name, formula,
    // kind, value type, alignment, display and edit width, decimals at
    // least and at most, scale, and with `withTotal` the total mark.
    static QStringList RowTexts(const CFormColumn &column, int number, bool withTotal);
    // The grid's column captions and widths (with or without the total).
    static QStringList Captions(bool withTotal);
    static QList<int> Widths(bool withTotal);
};
