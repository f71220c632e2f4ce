#include "ReportImageMerge.h"

#include "ReportCursor.h"
#include "ReportGridMap.h"

namespace {

// Cells named one by one in the question; more are counted.
constexpr qsizetype kNamedCells = 5;

const QString kSizes = QStringLiteral("行高栏宽");
const QString kFormats = QStringLiteral("格式");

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

bool SameAlignment(const CTqbbData &a, const CTqbbData &b)
{
    return a.m_aligns == b.m_aligns && a.m_spanStarts == b.m_spanStarts && a.m_spanEnds == b.m_spanEnds;
}

void CopyAlignment(const CTqbbData &from, CTqbbData &to)
{
    to.m_aligns = from.m_aligns;
    to.m_spanStarts = from.m_spanStarts;
    to.m_spanEnds = from.m_spanEnds;
}

void CopyGrid(const CTqbbData &from, CTqbbData &to)
{
    to.nRowNum = from.nRowNum;
    to.nColNum = from.nColNum;
    to.m_rowHeights = from.m_rowHeights;
    to.m_colWidths = from.m_colWidths;
    to.m_lineStyles = from.m_lineStyles;
    to.m_lineColors = from.m_lineColors;
    to.m_backColors = from.m_backColors;
    CopyAlignment(from, to);
    to.m_numFormats = from.m_numFormats;
    to.m_cellTexts = from.m_cellTexts;
}

QString ChildText(const QString &cell)
{
    return CTqbbDoc::GetPartVisibleText(cell, CTqbbData::kChildPart);
}

// The elements of one array, `origins` giving for each element of `mine`
// the one of `base` and `theirs` it stands for (-1 for a new one). An
// element this side left as it was takes the other save's value; true
// when this side changed one that the other changed otherwise, or deleted
// one that the other changed.
template <typename T>
bool MergeElements(const QList<T> &base, const QList<T> &mine, const QList<T> &theirs, const QList<int> &origins,
                   QList<T> &result)
{
    bool overwrites = false;
    QList<bool> kept(base.size(), false);
    for (qsizetype i = 0; i < mine.size(); ++i) {
        const int o = origins.at(i);
        if (o < 0)
            continue;
        kept[o] = true;
        if (mine.at(i) == base.at(o))
            result[i] = theirs.at(o);
        else if (theirs.at(o) != base.at(o) && theirs.at(o) != mine.at(i))
            overwrites = true;
    }
    for (qsizetype o = 0; o < base.size(); ++o)
        overwrites = overwrites || (!kept.at(o) && theirs.at(o) != base.at(o));
    return overwrites;
}

// A part merged as a whole: taken from the other save unless this side
// changed it (or, with `mineWins`, in any case); true when the other save
// changed it otherwise.
template <class Equal, class Copy>
bool MergePart(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, CTqbbData &result, bool mineWins,
               Equal equal, Copy copy)
{
    if (!mineWins && equal(mine, base)) {
        copy(theirs, result);
        return false;
    }
    return !equal(theirs, base) && !equal(theirs, mine);
}

} // namespace

ReportImageMerge::ReportImageMerge(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                                   const QList<CTqbbDoc::RowColChange> &changes)
    : m_result(mine)
{
    m_result.Variables() = mine.Variables();
    MergeSettings(base, mine, theirs, !changes.isEmpty());
    if (!MergeGrid(base, mine, theirs, table, changes))
        TakeWholeGrid(base, mine, theirs);
}

QStringList ReportImageMerge::ParentParts(const QString &cell)
{
    QStringList parts = cell.split(CTqbbData::kPartSeparator).mid(0, CTqbbData::kChildPart);
    while (parts.size() < CTqbbData::kChildPart)
        parts.append(QString());
    return parts;
}

void ReportImageMerge::Overwrites(const QString &part)
{
    if (!m_overwritten.contains(part))
        m_overwritten.append(part);
}

void ReportImageMerge::MergeSettings(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, bool moved)
{
    if (MergePart(base, mine, theirs, m_result, false, SameNameAndPasswords, CopyNameAndPasswords))
        Overwrites(QStringLiteral("表名和口令"));
    if (MergePart(
            base, mine, theirs, m_result, moved, [](const CTqbbData &a, const CTqbbData &b) { return a.IsPageEqual(b); },
            CopyPage))
        Overwrites(QStringLiteral("页面设置"));
    if (MergePart(
            base, mine, theirs, m_result, moved,
            [](const CTqbbData &a, const CTqbbData &b) { return a.IsBreaksEqual(b); }, CopyBreaks))
        Overwrites(QStringLiteral("分页"));
    if (MergePart(
            base, mine, theirs, m_result, false,
            [](const CTqbbData &a, const CTqbbData &b) { return a.Variables().IsEqual(b.Variables()); },
            [](const CTqbbData &from, CTqbbData &to) { to.Variables() = from.Variables(); }))
        Overwrites(QStringLiteral("变量"));
    if (MergePart(
            base, mine, theirs, m_result, false,
            [](const CTqbbData &a, const CTqbbData &b) { return a.m_strScript == b.m_strScript; },
            [](const CTqbbData &from, CTqbbData &to) { to.m_strScript = from.m_strScript; }))
        Overwrites(kFormats);
}

bool ReportImageMerge::MergeGrid(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                                 const QList<CTqbbDoc::RowColChange> &changes)
{
    if (!SameGridSize(base, theirs) || !base.HasSoundLayout() || !mine.HasSoundLayout() || !theirs.HasSoundLayout())
        return false;
    const ReportGridMap map(changes, base.nColNum, base.nRowNum);
    if (map.Error() != 0 || map.Rows().size() != mine.nRowNum || map.Columns().size() != mine.nColNum)
        return false;
    CTqbbData &r = m_result;
    bool sizes = MergeElements(base.m_rowHeights, mine.m_rowHeights, theirs.m_rowHeights, map.Rows(), r.m_rowHeights);
    sizes = MergeElements(base.m_colWidths, mine.m_colWidths, theirs.m_colWidths, map.Columns(), r.m_colWidths) || sizes;
    if (sizes)
        Overwrites(kSizes);
    const QList<int> cells = map.Cells(base.nColNum);
    const QList<int> vertices = map.Vertices(base.nColNum, base.nRowNum);
    bool formats = MergeElements(base.m_backColors, mine.m_backColors, theirs.m_backColors, cells, r.m_backColors);
    formats = MergeElements(base.m_numFormats, mine.m_numFormats, theirs.m_numFormats, cells, r.m_numFormats) || formats;
    formats = MergeElements(base.m_lineStyles, mine.m_lineStyles, theirs.m_lineStyles, vertices, r.m_lineStyles)
        || formats;
    formats = MergeElements(base.m_lineColors, mine.m_lineColors, theirs.m_lineColors, vertices, r.m_lineColors)
        || formats;
    formats = MergePart(base, mine, theirs, r, !changes.isEmpty(), SameAlignment, CopyAlignment) || formats;
    if (formats)
        Overwrites(kFormats);
    MergeCells(base, mine, theirs, table, cells);
    return true;
}

void ReportImageMerge::MergeCells(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                                  const QList<int> &origins)
{
    const bool childValues = table == SameTable;
    QList<int> both;
    QList<bool> kept(base.m_cellTexts.size(), false);
    const auto changed = [childValues](const QString &from, const QString &to, bool *parent, bool *child) {
        *parent = ParentParts(to) != ParentParts(from);
        *child = childValues && ChildText(to) != ChildText(from);
    };
    for (qsizetype i = 0; i < mine.m_cellTexts.size(); ++i) {
        const int o = origins.at(i);
        if (o < 0)
            continue;
        kept[o] = true;
        const QString &b = base.m_cellTexts.at(o);
        const QString &m = mine.m_cellTexts.at(i);
        const QString &t = theirs.m_cellTexts.at(o);
        bool mineParent, mineChild, theirParent, theirChild, againstMineParent, againstMineChild;
        changed(b, m, &mineParent, &mineChild);
        changed(b, t, &theirParent, &theirChild);
        changed(m, t, &againstMineParent, &againstMineChild);
        if ((mineParent && theirParent && againstMineParent) || (mineChild && theirChild && againstMineChild))
            both.append(int(i));
        const bool theirParentText = !mineParent && theirParent;
        const bool theirChildText = !mineChild && theirChild;
        if (!theirParentText && !theirChildText)
            continue;
        QString cell = CTqbbDoc::WithoutChildText(theirParentText ? t : m);
        const QString child = ChildText(theirChildText ? t : m);
        if (!child.isEmpty())
            CTqbbDoc::PutCellPart(cell, child, CTqbbData::kChildPart);
        m_result.m_cellTexts.Set(i, cell);
    }
    OverwritesCells(QStringLiteral("单元格 "), both, mine.nColNum);
    QList<int> deleted;
    for (qsizetype o = 0; o < base.m_cellTexts.size(); ++o) {
        bool parent, child;
        changed(base.m_cellTexts.at(o), theirs.m_cellTexts.at(o), &parent, &child);
        if (!kept.at(o) && (parent || child))
            deleted.append(int(o));
    }
    OverwritesCells(QStringLiteral("本窗口删除的行、栏中的单元格 "), deleted, base.nColNum);
}

void ReportImageMerge::OverwritesCells(const QString &heading, const QList<int> &cells, int columns)
{
    if (cells.isEmpty())
        return;
    QStringList names;
    for (qsizetype k = 0; k < cells.size() && k < kNamedCells; ++k)
        names.append(CTqbbData::CellName(cells[k] % columns, cells[k] / columns));
    QString text = heading + names.join(QStringLiteral("、"));
    if (cells.size() > kNamedCells)
        text += QStringLiteral(" 等%1个").arg(cells.size());
    m_overwritten.append(text);
}

void ReportImageMerge::TakeWholeGrid(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs)
{
    const bool mineChanged = !SameGridSize(base, mine) || !mine.IsSizesEqual(base) || !mine.IsFormatsEqual(base)
        || mine.m_cellTexts != base.m_cellTexts;
    if (mineChanged) {
        if (!SameGridSize(base, theirs) || !theirs.IsSizesEqual(base) || !theirs.IsFormatsEqual(base)
            || theirs.m_cellTexts != base.m_cellTexts)
            Overwrites(QStringLiteral("行栏数"));
        return;
    }
    const bool sameGrid = SameGridSize(theirs, mine);
    CopyGrid(theirs, m_result);
    m_result.m_cellTexts.EditAll([&](QStringList &texts) {
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QString &cell = texts[i];
            cell = CTqbbDoc::WithoutChildText(cell);
            const QString own = sameGrid ? ChildText(mine.m_cellTexts.at(i)) : QString();
            if (!own.isEmpty())
                CTqbbDoc::PutCellPart(cell, own, CTqbbData::kChildPart);
        }
    });
    if (!sameGrid)
        ReportCursor().StoreIn(m_result);
}
