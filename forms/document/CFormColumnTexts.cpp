/*
 * Turns the attributes of a column into the texts of its grid row. RowTexts lets CFormColumn take
 * the descriptor apart and passes kind, value type, alignment, scale and total to the naming
 * methods. RowTexts, Captions and Widths give the same cells in the same order, so a cell added to
 * one belongs at the same place in the other two, with the total last.
 */
#include "CFormColumnTexts.h"

#include "CFormColumn.h"

#include <QList>

QString CFormColumnTexts::KindName(int kind)
{
    // A kind outside the enum is named like FixedColumn.
    switch (kind) {
    case CFormColumn::FormulaColumn: return QStringLiteral("公式栏");
    case CFormColumn::ComputedColumn: return QStringLiteral("运算栏");
    default: return QStringLiteral("固定栏");
    }
}

bool CFormColumnTexts::IsNumberType(const QString &valueType)
{
    return valueType.startsWith(QLatin1String("NUMBER"));
}

QString CFormColumnTexts::ValueTypeName(const QString &valueType)
{
    return IsNumberType(valueType) ? QStringLiteral("数值") : QStringLiteral("文字");
}

QString CFormColumnTexts::AlignmentName(const QString &alignment)
{
    if (alignment.isEmpty() || alignment == QLatin1String("LEFT"))
        return QStringLiteral("居左");
    if (alignment == QLatin1String("RIGHT"))
        return QStringLiteral("居右");
    return QStringLiteral("居中");
}

const QStringList &CFormColumnTexts::ScaleNames()
{
    // Built once and shared by reference. The index is the exponent less kMinScale, so the order
    // must not change.
    static const QStringList names = {
        QStringLiteral("百万分之一"), QStringLiteral("十万分之一"), QStringLiteral("万分之一"),
        QStringLiteral("千分之一"),   QStringLiteral("百分之一"),   QStringLiteral("十分之一"),
        QStringLiteral("原数"),       QStringLiteral("十倍"),       QStringLiteral("百倍"),
        QStringLiteral("千倍"),       QStringLiteral("万倍"),       QStringLiteral("十万倍"),
        QStringLiteral("百万倍")};
    return names;
}

// A scale outside the names (a damaged descriptor) shows no name.
QString CFormColumnTexts::ScaleName(int scale)
{
    // Scale -2 gives index 4, "百分之一", and 0 gives index 6, "原数"; value() returns an empty string
    // for an index outside the list, where operator[] would be invalid.
    return ScaleNames().value(scale - kMinScale);
}

const QStringList &CFormColumnTexts::TotalNames()
{
    // The index is the CFormColumn::Total value, so the order follows that enum.
    static const QStringList names = {QStringLiteral("不需要"), QStringLiteral("垂直求和产生"),
                                      QStringLiteral("水平运算产生")};
    return names;
}

QString CFormColumnTexts::TotalMark(int total)
{
    switch (total) {
    case CFormColumn::SumDown: return QStringLiteral("√↓");
    case CFormColumn::ComputeAcross: return QStringLiteral("√→");
    default: return QString();
    }
}

QStringList CFormColumnTexts::RowTexts(const CFormColumn &column, int number, bool withTotal)
{
    QString name, valueType, alignment, formula;
    int kind = 0, scale = 0, total = 0;
    column.ParseDescriptor(name, valueType, alignment, kind, formula, scale, total);
    // nFact packs two widths, display width x 100 + edit width: 1215 shows as 12 and 15.
    QStringList texts = {QString::number(number),
                         name,
                         formula,
                         KindName(kind),
                         ValueTypeName(valueType),
                         AlignmentName(alignment),
                         QString::number(column.nFact / 100),
                         QString::number(column.nFact % 100),
                         QString::number(column.nLess),
                         QString::number(column.nMore),
                         ScaleName(scale)};
    if (withTotal)
        texts << TotalMark(total);
    return texts;
}

QStringList CFormColumnTexts::Captions(bool withTotal)
{
    QStringList captions = {QStringLiteral("栏序"),     QStringLiteral("栏名称"),     QStringLiteral("栏公式"),
                            QStringLiteral("栏类型"),   QStringLiteral("值类型"),     QStringLiteral("对齐方式"),
                            QStringLiteral("显示宽度"), QStringLiteral("编辑宽度"),   QStringLiteral("至少小数位"),
                            QStringLiteral("至多小数位"), QStringLiteral("放缩因子")};
    if (withTotal)
        captions << QStringLiteral("合计栏");
    return captions;
}

QList<int> CFormColumnTexts::Widths(bool withTotal)
{
    QList<int> widths = {50, 100, 100, 50, 50, 60, 60, 60, 75, 75, 75};
    // Eleven widths stand above, one for each caption; the twelfth goes with the total's caption.
    if (withTotal)
        widths << 70;
    return widths;
}
