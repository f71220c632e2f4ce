/*
 * Adds a list of source reports into a copy of the target's cell texts and keeps the result only
 * if the run completes. ParseSourceList turns the operator's text into paths, and Run passes each
 * of them to AddSource, which loads it through LoadSource and hands it to one shared ReportSums.
 * Values and Target give the sums after a run that returns Summed. As that result replaces the
 * target's texts, a second Run starts from the sums of the first.
 */
#include "ReportSummaryJob.h"

#include "core/MessageBox.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/ReportSums.h"
#include "shell/frame/CTqApp.h"
#include "util/CFilePathTool.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QSet>

namespace {

const QString kLineBlanks = QStringLiteral(" \n\t\r");

QString SizeLine(int rows, int columns)
{
    return QStringLiteral("\n\t%1行\t%2栏\n").arg(rows).arg(columns);
}

// Paths name the same report whatever the letter case and the slashes.
QString PathKey(const QString &path)
{
    return QString(path).replace(u'/', u'\\').toLower();
}

} // namespace

// An extension decides the kind of source: a path that has one is loaded as a file, and any other
// is split into database, number and sub-number.
bool ReportSummaryJob::LoadSource(const QString &path, CReportSource &source)
{
    // A report file needs no database.
    if (!CFilePathTool::GetExtension(path).isEmpty())
        return source.Load(path, nullptr);
    // The database, the report number, and the sub-number as it stands,
    // backslashes and letters kept.
    const QStringList parts = QString(path).replace(u'/', u'\\').split(u'\\');
    bool number = false;
    // For "db\12\a/b" this gives database "db", number 12 and sub-number "a\b". A missing number
    // reads as an empty string, which toInt refuses. The digits test further on is stricter than
    // toInt, which would also take a sign, as in "+12".
    const int nNo = parts.value(1).toInt(&number);
    CTqbbData image;
    if (parts.size() < 2 || parts[0].isEmpty() || !number || !IsAllDigits(parts[1])
        || !ReportRows::LoadChildValues(image, parts[0], nNo, parts.mid(2).join(u'\\'), GetAppDatabase()))
        return false;
    source.SetData(path, image.nRowNum, image.nColNum, image.m_cellTexts);
    return true;
}

ReportSummaryJob::ReportSummaryJob(const QString &targetText, const QString &targetPath, int rows, int columns,
                                   const QStringList &values, const QList<CTqbbData::Pair> &formats)
    : m_strTargetText(targetText), m_strTargetPath(targetPath), m_formats(formats)
{
    m_target.SetData(targetText, rows, columns, values);
}

QStringList ReportSummaryJob::ParseSourceList(const QString &text)
{
    QString rest = text;
    // Line ends are brought to \n and tabs to blanks before the split, so a tab inside a path
    // becomes a blank as well. Of repeated paths the first spelling is kept, in its place in the
    // list.
    rest.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    rest.replace(u'\r', u'\n');
    rest.replace(u'\t', u' ');
    QStringList paths;
    QSet<QString> seen;
    for (const QString &line : rest.split(u'\n')) {
        const QString path = TrimChars(line, kLineBlanks);
        if (path.isEmpty() || seen.contains(path.toLower()))
            continue;
        seen.insert(path.toLower());
        paths.append(path);
    }
    return paths;
}

ReportSummaryJob::Result ReportSummaryJob::Run(const QStringList &paths, bool clear, int scale, int decimals)
{
    if (!m_strTargetPath.isEmpty()) {
        for (const QString &path : paths) {
            if (PathKey(path) == PathKey(m_strTargetPath)) {
                ShowMessage(QStringLiteral("源报表中含有目标报表本身：\n%1\n不能汇总！").arg(path), MsgButtons::Ok,
                            MsgIcon::Stop);
                return NamesTarget;
            }
        }
    }
    // All work is done on this copy, so the early returns below leave m_target as it was.
    QStringList texts = m_target.m_cellTexts;
    if (clear)
        ClearNumbers(texts);
    // The sums start from the texts after clearing, so a cleared number does not count towards the
    // result.
    ReportSums sums(texts, m_target.m_nRows, m_target.m_nCols, m_formats);
    int added = 0;
    for (const QString &path : paths) {
        const int outcome = AddSource(sums, path, scale, decimals);
        if (outcome < 0)
            return Stopped;
        added += outcome;
    }
    // Sources that the operator skipped or left out count as 0, so a list made up only of these
    // ends here, with the target unchanged even when clearing was asked for.
    if (added == 0) {
        ShowMessage(QStringLiteral("无可汇总的报表！"), MsgButtons::Ok, MsgIcon::Stop);
        return NothingAdded;
    }
    sums.WriteTo(texts);
    m_target.m_cellTexts = texts;
    return Summed;
}

void ReportSummaryJob::ClearNumbers(QStringList &cells) const
{
    // The formats run parallel to the cells; cells beyond the end of the formats are left alone.
    // Words in a numeric cell stay, since only texts that read as numbers are emptied.
    for (qsizetype i = 0; i < cells.size() && i < m_formats.size(); ++i) {
        if (m_formats.at(i).first >= 0 && IsNumericText(cells.at(i), 0, 0))
            cells[i].clear();
    }
}

int ReportSummaryJob::AddSource(ReportSums &sums, const QString &path, int scale, int decimals) const
{
    CReportSource source;
    // A database path that names no report reads as an empty grid.
    if (!LoadSource(path, source) || source.m_nRows <= 0 || source.m_nCols <= 0) {
        // Yes skips this source and goes on with the next; any other answer gives -1, which ends
        // the whole run.
        const int answer = ShowMessage(path + QStringLiteral("\n无法打开此报表！继续吗？"), MsgButtons::YesNo,
                                       MsgIcon::Question);
        return answer == IDYES ? 0 : -1;
    }
    const CReportSource &target = m_target;
    // A source of 5 rows and 4 columns against a target of 5 and 6 is asked about; a refusal
    // leaves out this source only.
    if (source.m_nRows != target.m_nRows || source.m_nCols != target.m_nCols) {
        const QString question = QStringLiteral("源 报 表：") + path + SizeLine(source.m_nRows, source.m_nCols)
            + QStringLiteral("目标报表：") + m_strTargetText + SizeLine(target.m_nRows, target.m_nCols)
            + QStringLiteral("本报表和目标报表的行、栏不相等，\n") + QStringLiteral("\t本报表参与汇总吗？");
        if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES)
            return 0;
    }
    sums.Add(source, scale, decimals);
    return 1;
}
