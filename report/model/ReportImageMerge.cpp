#include "ReportImageMerge.h"

#include "CTqbbDoc.h"
#include "ReportCursor.h"

namespace {

constexpr QChar kPartSeparator = QChar(1);
constexpr int kChildPart = 3;
// Cells named one by one in the question; more are counted.
constexpr qsizetype kNamedCells = 5;

bool SameGridSize(const CTqbbData &a, const CTqbbData &b)
{
    return a.nRowNum == b.nRowNum && a.nColNum == b.nColNum && a.m_cellTexts.size() == b.m_cellTexts.size();
}

bool SameNameAndPasswords(const CTqbbData &a, const CTqbbData &b)
{
    return a.sNa == b.sNa && a.sCopyRight == b.sCopyRight && a.sWritePsd == b.sWritePsd && a.sReadPsd == b.sReadPsd;
}

void CopyNameAndPasswords(const CTqbbData &from, CTqbbData &to)
{
    to.sNa = from.sNa;
    to.sCopyRight = from.sCopyRight;
    to.sWritePsd = from.sWritePsd;
    to.sReadPsd = from.sReadPsd;
}

void CopyPage(const CTqbbData &from, CTqbbData &to)
{
    to.bIsRowFirst = from.bIsRowFirst;
    to.nScrFact = from.nScrFact;
    to.nLpFact = from.nLpFact;
    to.rectBound = from.rectBound;
    to.rectStatic = from.rectStatic;
    to.sizePaper = from.sizePaper;
}

void CopyBreaks(const CTqbbData &from, CTqbbData &to)
{
    to.m_colBreaks = from.m_colBreaks;
    to.m_rowBreaks = from.m_rowBreaks;
}

void CopySizes(const CTqbbData &from, CTqbbData &to)
{
    to.m_rowHeights = from.m_rowHeights;
    to.m_colWidths = from.m_colWidths;
}

void CopyFormats(const CTqbbData &from, CTqbbData &to)
{
    to.m_lineStyles = from.m_lineStyles;
    to.m_lineColors = from.m_lineColors;
    to.m_backColors = from.m_backColors;
    to.m_aligns = from.m_aligns;
    to.m_spanStarts = from.m_spanStarts;
    to.m_spanEnds = from.m_spanEnds;
    to.m_numFormats = from.m_numFormats;
    to.m_strScript = from.m_strScript;
}

void CopyGrid(const CTqbbData &from, CTqbbData &to)
{
    to.nRowNum = from.nRowNum;
    to.nColNum = from.nColNum;
    CopySizes(from, to);
    CopyFormats(from, to);
    to.m_cellTexts = from.m_cellTexts;
}

// A part changed only by one side is taken from it; one both changed to
// different ends is this window's, and named.
template <class Equal, class Copy>
void MergePart(const QString &name, const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs,
               CTqbbData &result, QStringList &overwritten, Equal equal, Copy copy)
{
    if (equal(mine, base))
        return;
    if (!equal(theirs, base) && !equal(theirs, mine))
        overwritten.append(name);
    copy(mine, result);
}

} // namespace

ReportImageMerge::ReportImageMerge(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs)
    : m_result(theirs)
{
    m_result.Variables() = theirs.Variables();
    MergeSettings(base, mine, theirs);
    MergeGrid(base, mine, theirs);
    TakeOwnParts(mine);
}

QStringList ReportImageMerge::ParentParts(const QString &cell)
{
    QStringList parts = cell.split(kPartSeparator).mid(0, kChildPart);
    while (parts.size() < kChildPart)
        parts.append(QString());
    return parts;
}

void ReportImageMerge::MergeSettings(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs)
{
    MergePart(QStringLiteral("表名和口令"), base, mine, theirs, m_result, m_overwritten, SameNameAndPasswords,
              CopyNameAndPasswords);
    MergePart(
        QStringLiteral("页面设置"), base, mine, theirs, m_result, m_overwritten,
        [](const CTqbbData &a, const CTqbbData &b) { return a.IsPageEqual(b); }, CopyPage);
    MergePart(
        QStringLiteral("分页"), base, mine, theirs, m_result, m_overwritten,
        [](const CTqbbData &a, const CTqbbData &b) { return a.IsBreaksEqual(b); }, CopyBreaks);
    MergePart(
        QStringLiteral("变量"), base, mine, theirs, m_result, m_overwritten,
        [](const CTqbbData &a, const CTqbbData &b) { return a.Variables().IsEqual(b.Variables()); },
        [](const CTqbbData &from, CTqbbData &to) { to.Variables() = from.Variables(); });
}

void ReportImageMerge::MergeGrid(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs)
{
    if (SameGridSize(base, mine) && SameGridSize(base, theirs)) {
        MergePart(
            QStringLiteral("行高栏宽"), base, mine, theirs, m_result, m_overwritten,
            [](const CTqbbData &a, const CTqbbData &b) { return a.IsSizesEqual(b); }, CopySizes);
        MergePart(
            QStringLiteral("格式"), base, mine, theirs, m_result, m_overwritten,
            [](const CTqbbData &a, const CTqbbData &b) { return a.IsFormatsEqual(b); }, CopyFormats);
        MergeCells(base, mine, theirs);
        return;
    }
    // Rows or columns came or went on one side: the grid of this window
    // goes in whole when it changed anything on it, its child values too.
    const bool mineChanged = !SameGridSize(base, mine) || !mine.IsSizesEqual(base) || !mine.IsFormatsEqual(base)
        || mine.m_cellTexts != base.m_cellTexts;
    if (!mineChanged)
        return;
    m_overwritten += SameGridSize(base, theirs) ? GridChanges(base, theirs) : QStringList(QStringLiteral("行栏数"));
    CopyGrid(mine, m_result);
}

void ReportImageMerge::MergeCells(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs)
{
    QList<qsizetype> both;
    for (qsizetype i = 0; i < mine.m_cellTexts.size(); ++i) {
        const QStringList mineParts = ParentParts(mine.m_cellTexts.at(i));
        const QStringList baseParts = ParentParts(base.m_cellTexts.at(i));
        if (mineParts == baseParts)
            continue;
        const QStringList theirParts = ParentParts(theirs.m_cellTexts.at(i));
        if (theirParts != baseParts && theirParts != mineParts)
            both.append(i);
        m_result.m_cellTexts[i] = mine.m_cellTexts.at(i);
    }
    if (both.isEmpty())
        return;
    QStringList names;
    for (qsizetype k = 0; k < both.size() && k < kNamedCells; ++k)
        names.append(QStringLiteral("第%1行第%2栏").arg(both[k] / mine.nColNum + 1).arg(both[k] % mine.nColNum + 1));
    QString cells = QStringLiteral("单元格 ") + names.join(QStringLiteral("、"));
    if (both.size() > kNamedCells)
        cells += QStringLiteral(" 等%1个").arg(both.size());
    m_overwritten.append(cells);
}

void ReportImageMerge::TakeOwnParts(const CTqbbData &mine)
{
    m_result.m_strTitle = mine.m_strTitle;
    m_result.srptNo = mine.srptNo;
    const bool sameGrid = SameGridSize(m_result, mine);
    for (qsizetype i = 0; i < m_result.m_cellTexts.size(); ++i) {
        QString &cell = m_result.m_cellTexts[i];
        cell = CTqbbDoc::WithoutChildText(cell);
        const QString own = sameGrid ? CTqbbDoc::GetPartVisibleText(mine.m_cellTexts.at(i), kChildPart) : QString();
        if (!own.isEmpty())
            CTqbbDoc::PutCellPart(cell, own, kChildPart);
    }
    (sameGrid ? ReportCursor::Of(mine) : ReportCursor()).StoreIn(m_result);
}

QStringList ReportImageMerge::GridChanges(const CTqbbData &base, const CTqbbData &other)
{
    QStringList changes;
    if (!other.IsSizesEqual(base))
        changes.append(QStringLiteral("行高栏宽"));
    if (!other.IsFormatsEqual(base))
        changes.append(QStringLiteral("格式"));
    for (qsizetype i = 0; i < other.m_cellTexts.size(); ++i) {
        if (ParentParts(other.m_cellTexts.at(i)) != ParentParts(base.m_cellTexts.at(i))) {
            changes.append(QStringLiteral("单元格"));
            break;
        }
    }
    return changes;
}
