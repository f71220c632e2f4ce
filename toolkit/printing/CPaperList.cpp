/*
 * Fills a combo box with common paper sizes, shows a given size in it and reads width and length
 * back from such a text.
 */
#include "CPaperList.h"

#include "util/NumberText.h"

#include <QComboBox>

const QStringList &CPaperList::Entries()
{
    static const QStringList entries = {
        QStringLiteral("3556 x 2794 宽行打印纸"), QStringLiteral("2100 x 2970 A4纸"),
        QStringLiteral("2970 x 4200 A3纸"),       QStringLiteral("1480 x 2100 A5纸"),
        QStringLiteral("1820 x 2570 B5纸"),       QStringLiteral("2600 x 3680 8开"),
        QStringLiteral("1840 x 2600 16开"),       QStringLiteral("1400 x 2030 大32开")};
    return entries;
}

void CPaperList::Fill(QComboBox *combo)
{
    combo->clear();
    combo->addItems(Entries());
}

QString CPaperList::Show(QComboBox *combo, int width, int length)
{
    QString text = QStringLiteral("%1 x %2").arg(width).arg(length);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text)) {
            combo->setCurrentIndex(i);
            return combo->itemText(i);
        }
    }
    text += QStringLiteral(" 自定义");
    // Resetting the index also empties the edit field, so the custom text has to be set
    // afterwards.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    return text;
}

// Reads the first two runs of digits: "2100 x 2970 A4纸" returns 2100 and sets *length to 2970,
// without reaching the 4 of A4. Text that does not start with a number gives nullopt. Without a
// second number *length keeps its value, so the caller must set it beforehand.
std::optional<int> CPaperList::ReadSize(const QString &text, int *length)
{
    QString rest = text;
    while (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    const int width = ReadLeadingInt(rest);
    const QString digits = QString::number(width);
    if (!rest.startsWith(digits))
        return std::nullopt;
    qsizetype at = digits.size();
    while (at < rest.size() && !(rest.at(at) >= QLatin1Char('0') && rest.at(at) <= QLatin1Char('9')))
        ++at;
    qsizetype end = at;
    while (end < rest.size() && rest.at(end) >= QLatin1Char('0') && rest.at(end) <= QLatin1Char('9'))
        ++end;
    if (end > at)
        *length = ReadLeadingInt(rest.mid(at, end - at));
    return width;
}
