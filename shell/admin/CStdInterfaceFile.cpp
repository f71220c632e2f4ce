/*
 * Loads a format file as one text, then takes values from its named sections: the account set
 * first, the calendar after it. Read() stops at the first step that fails, and the calendar comes
 * last because it has no failure of its own. The steps fill the members as they go, so the members
 * are to be used only after Read() has returned true.
 */
#include "CStdInterfaceFile.h"

#include "StdInterfaceFormat.h"
#include "core/BoundedFile.h"
#include "core/MessageBox.h"
#include "util/FileToken.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A format file is a short text; more is no format file.
constexpr qint64 kMaxFormatFileBytes = 16 * 1024 * 1024;

// Returns false in every case, so a check can tell the operator and fail in one statement.
bool Refuse(const QString &message)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

} // namespace

bool CStdInterfaceFile::Read(const QString &folder, const QString &fileName, int openYear)
{
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return Refuse(QStringLiteral("位置:\n%1\n下无格式文件：\n%2").arg(folder, fileName));
    if (!ReadText(path) || !ReadAccountSet(openYear))
        return false;
    ReadCalendar();
    return true;
}

bool CStdInterfaceFile::ReadText(const QString &path)
{
    QFile file;
    if (!BoundedFile::report(BoundedFile::open(file, path, kMaxFormatFileBytes), path, kMaxFormatFileBytes))
        return false;
    ReadFileToken(&file, m_strText, QString());
    // A "\r\n" becomes "\n\n", so such files gain an empty line after each line, and a lone "\r"
    // ends a line too.
    m_strText.replace(u'\r', u'\n');
    return true;
}

bool CStdInterfaceFile::ReadAccountSet(int openYear)
{
    const QString section = GetFormatSection(m_strText, QStringLiteral("帐套"));
    if (section.isEmpty())
        return Refuse(QStringLiteral("格式文件中无帐套信息!"));
    const QString year = GetFormatValue(section, QStringLiteral("会计年度"), 0);
    if (year.isEmpty())
        return Refuse(QStringLiteral("格式文件中无年度信息!"));
    // Only the first four characters count: "20240101" gives 2024. The member is set before the
    // comparison.
    m_nYear = StrToInt(year.left(4));
    if (m_nYear != openYear)
        return Refuse(QStringLiteral("格式文件中的数据年度为：%1,与当前数据文件年度不一致!").arg(m_nYear));
    m_strUnitName = GetFormatValue(section, QStringLiteral("单位名称"), 0);
    m_strSoftwareName = GetFormatValue(section, QStringLiteral("软件名称"), 0);
    m_strSoftwareVersion = GetFormatValue(section, QStringLiteral("软件版本"), 0);
    return true;
}

void CStdInterfaceFile::ReadCalendar()
{
    const QString section = GetFormatSection(m_strText, QStringLiteral("会计月历"));
    // Two characters at most are taken, which bounds the loop at 99 passes whatever the file says;
    // a count of zero or less leaves the list empty.
    const int count = StrToInt(GetFormatValue(section, QStringLiteral("期间数"), 0).left(2));
    m_periods.clear();
    for (int k = 0; k < count; ++k) {
        // The index k picks the k-th line of this key. Each pass appends an entry, so the list's
        // length follows the stated count, not the lines found.
        const QString line = GetFormatValue(section, QStringLiteral("期间"), k);
        CStdInterfacePeriod period;
        period.nPeriod = StrToInt(GetDelimitedField(line, 0, u',', QChar()).left(2));
        period.strStart = GetDelimitedField(line, 1, u',', QChar()).left(8);
        period.strEnd = GetDelimitedField(line, 2, u',', QChar()).left(8);
        period.nFlag = StrToInt(GetDelimitedField(line, 3, u',', QChar()));
        m_periods.append(period);
    }
}

int CStdInterfaceFile::BusinessMonth() const
{
    int month = 12;
    for (const CStdInterfacePeriod &period : m_periods) {
        // Periods may come in any order, since month only falls. With 7 to 12 unopened, period 7
        // lowers 12 to 6 and the later ones exceed 6 and are skipped. An unopened period 1 gives
        // 0; numbers below 1 or above 12 have no effect.
        if (period.nFlag == 0 && period.nPeriod >= 1 && period.nPeriod <= month)
            month = period.nPeriod - 1;
    }
    return month;
}

QString CStdInterfaceFile::Question() const
{
    // One pass of arg(): a "%" in the file's values is not taken for a marker.
    return QStringLiteral("单位名称：%1\n数据年度：%2\n原用软件：%3(%4)\n\n")
               .arg(m_strUnitName, QString::number(m_nYear), m_strSoftwareName, m_strSoftwareVersion)
           + QStringLiteral("导入此数据时,将先删除当前年度数据文件中的数据,继续吗?");
}
