/*
 * Converts between the three spellings of a table's place: the path list, the number with its
 * sub-number, and the key text joined by backslashes. ParsePath takes what it is given, while
 * ParseSoundKey checks first and splits afterwards.
 */
#include "BbTreePath.h"

#include "CBbDirItem.h"
#include "ReportTables.h"
#include "text/Gbk.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

namespace {

constexpr QChar kSeparator = u'\\';
constexpr int kNumberDigits = 9;

} // namespace

void BbTreePath::MakePath(QStringList &path, int number, const QString &subNo)
{
    path = QStringList{QString::number(number)};
    // Splitting an empty text would give one empty element, a level that does not exist.
    if (!subNo.isEmpty())
        path += subNo.split(kSeparator);
}

void BbTreePath::ParsePath(const QStringList &path, int &number, QString &subNo)
{
    if (path.isEmpty()) {
        number = -1;
        subNo.clear();
        return;
    }
    number = ReadLeadingInt(path.first());
    subNo = path.mid(1).join(kSeparator);
}

QString BbTreePath::KeyText(int number, const QString &subNo)
{
    return subNo.isEmpty() ? QString::number(number) : QString::number(number) + kSeparator + subNo;
}

bool BbTreePath::ParseSoundKey(const QString &key, int &number, QString &subNo)
{
    if (key.isEmpty() || !CheckNumbering(key, -1, kSeparator))
        return false;
    const qsizetype slash = key.indexOf(kSeparator);
    const QString sub = slash < 0 ? QString() : key.mid(slash + 1);
    // The position of the first separator is the digit count of the report number: 2 for "12\3\1".
    // The sub-number is measured in GBK bytes, not characters.
    if ((slash < 0 ? key.size() : slash) > kNumberDigits || Gbk::byteWidth(sub) > ReportTables::SubNumberWidth)
        return false;
    CBbDirItem::ParseKey(key, number, subNo);
    return true;
}

bool BbTreePath::IsSoundPath(const QStringList &path)
{
    int number = 0;
    QString subNo;
    return ParseSoundKey(path.join(kSeparator), number, subNo);
}
