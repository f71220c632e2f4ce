/*
 * Merges two saves of a report that started from the same image: `base` is that image, `mine` this
 * window's and `theirs` the other save's. The result starts as a copy of `mine` and takes from
 * `theirs` what only the other side changed. Settings are merged part by part; the grid is merged
 * element by element, with ReportGridMap leading from this window's rows and columns back to those
 * of `base`. If the grids cannot be matched that way, one side's grid is taken whole. Changes of
 * the other save that the result loses are collected as texts for the question.
 */
#include "ReportImageMerge.h"

#include "ReportCursor.h"
#include "ReportGridMap.h"

namespace {

// Cells named one by one in the question; more are counted.
constexpr qsizetype kNamedCells = 5;

// Shared by several parts; Overwrites() drops repeats by comparing the text, so each use must have
// the same wording.
const QString kSizes = QStringLiteral("行高栏宽");
const QString kFormats = QStringLiteral("格式");

bool SameGridSize(const CTqbbData &a, const CTqbbData &b)
{
    // The number of texts is compared too, since callers use an index of one image's texts in the
    // other's.
    return a.nRowNum == b.nRowNum && a.nColNum == b.nColNum && a.m_cellTexts.size() == b.m_cellTexts.size();
}

// A text shown in the question, cut where it is long.
QString Quoted(const QString &text)
{
    // A text of 25 characters is shown as its first 20 and the ellipsis; one of exactly 20 is
    // shown whole.
    constexpr qsizetype kShown = 20;
    return QStringLiteral("“%1”").arg(text.size() > kShown ? text.left(kShown) + QStringLiteral("…") : text);
}

// The words for a field or cell that both changed: the stored value beside
// this window's.
QString BothTexts(const QString &what, const QString &theirs, const QString &mine)
{
    return QStringLiteral("%1：现为%2，本窗口为%3").arg(what, Quoted(theirs), Quoted(mine));
}

void CopyPage(const CTqbbData &from, CTqbbData &to)
{
    // The fields here must cover what IsPageEqual() compares, or a change of the other save would
    // count as taken over and yet be missing from the result.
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
    // Alignment and spans are compared and copied as one part, because a span's start from one
    // save must not meet an end from the other.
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
    // The counts go with the arrays laid out by them; copying only some of these would leave an
    // image whose arrays do not fit its grid.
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
                   QList<T> &result, bool theirsWin)
{
    // `result` must already hold the elements of `mine`; new elements and those kept for this side
    // are not written. With base 20, 20, 30, mine 25, 20, 30 and theirs 20, 22, 30 the result is
    // 25, 22, 30 and nothing is overwritten. Had theirs changed the first to 28, it would stay 25
    // and return true, or become 28 with `theirsWin`.
    bool overwrites = false;
    QList<bool> kept(base.size(), false);
    for (qsizetype i = 0; i < mine.size(); ++i) {
        const int o = origins.at(i);
        if (o < 0)
            continue;
        kept[o] = true;
        if (mine.at(i) == base.at(o) || (theirsWin && theirs.at(o) != base.at(o)))
            result[i] = theirs.at(o);
        else if (theirs.at(o) != base.at(o) && theirs.at(o) != mine.at(i))
            overwrites = true;
    }
    // Elements without a counterpart in `mine` were deleted by this window. A change the other
    // save made to one of them is lost whichever side wins, so it is reported even with
    // `theirsWin`.
    for (qsizetype o = 0; o < base.size(); ++o)
        overwrites = overwrites || (!kept.at(o) && theirs.at(o) != base.at(o));
    return overwrites;
}

// A part merged as a whole: taken from the other save unless this side
// changed it (or, with `mineWins`, in any case); where both changed it,
// the other save's with `theirsWin`. True when this window's is kept over
// another change of the other save.
template <class Equal, class Copy>
bool MergePart(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, CTqbbData &result, bool mineWins,
               bool theirsWin, Equal equal, Copy copy)
{
    // Despite its name this does not ask whether `mine` changed. With `mineWins` an untouched part
    // of this window is therefore still reported when it stands over a change of the other save.
    // Otherwise an untouched part is taken from `theirs` below and returns false. Where both sides
    // made the same change it is false and this window's part stays.
    const bool both = !equal(theirs, base) && !equal(theirs, mine);
    if (!mineWins && (equal(mine, base) || (both && theirsWin))) {
        copy(theirs, result);
        return false;
    }
    return both;
}

} // namespace

ReportImageMerge::ReportImageMerge(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                                   const QList<CTqbbDoc::RowColChange> &changes, CTqbbDoc::BothChanged wins)
    : m_result(mine), m_theirsWin(wins == CTqbbDoc::BothChanged::TheirsWin)
{
    m_result.Variables() = mine.Variables();
    // The settings are told whether rows or columns were inserted or deleted, because page setup
    // and breaks then stay this window's.
    MergeSettings(base, mine, theirs, table, !changes.isEmpty());
    if (!MergeGrid(base, mine, theirs, table, changes))
        TakeWholeGrid(base, mine, theirs);
}

QStringList ReportImageMerge::ParentParts(const QString &cell)
{
    // Pads to a fixed number of parts, so that a cell stored without its trailing empty parts
    // compares equal to one stored with them. The child text and whatever follows it are cut off.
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

// Each text field on its own: the other save's where this window left it
// as it was; named with both values where both changed it.
void ReportImageMerge::MergeField(QString CTqbbData::*field, const CTqbbData &base, const CTqbbData &mine,
                                  const CTqbbData &theirs, const QString &what)
{
    if (MergePart(
            base, mine, theirs, m_result, false, m_theirsWin,
            [field](const CTqbbData &a, const CTqbbData &b) { return a.*field == b.*field; },
            [field](const CTqbbData &from, CTqbbData &to) { to.*field = from.*field; }))
        Overwrites(BothTexts(what, theirs.*field, mine.*field));
}

void ReportImageMerge::MergeSettings(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                                     bool moved)
{
    // The name has to be merged before the title, which for a parent report is copied from the
    // merged name further down.
    MergeField(&CTqbbData::sNa, base, mine, theirs, QStringLiteral("报表名称"));
    MergeField(&CTqbbData::sCopyRight, base, mine, theirs, QStringLiteral("报表签名"));
    // A password is never shown.
    if (MergePart(
            base, mine, theirs, m_result, false, m_theirsWin,
            [](const CTqbbData &a, const CTqbbData &b) { return a.sWritePsd == b.sWritePsd && a.sReadPsd == b.sReadPsd; },
            [](const CTqbbData &from, CTqbbData &to) {
                // The two passwords travel as a pair: if one side changed the write password and
                // the other the read password, that counts as a change by both.
                to.sWritePsd = from.sWritePsd;
                to.sReadPsd = from.sReadPsd;
            }))
        Overwrites(QStringLiteral("报表口令"));
    // The title and reporting number are those of the table saved: of
    // another table they are none of this one's. A parent report's title
    // is its name.
    if (table == SameChildTable)
        MergeField(&CTqbbData::m_strTitle, base, mine, theirs, QStringLiteral("子表名称"));
    else if (table == SameTable)
        m_result.m_strTitle = m_result.sNa;
    if (table != OtherTable)
        MergeField(&CTqbbData::srptNo, base, mine, theirs, QStringLiteral("上报表号"));
    // With `moved` this window's page setup is kept even when the other save is to win; a
    // differing change of the other save is then named. The breaks below follow the same rule.
    if (MergePart(
            base, mine, theirs, m_result, moved, m_theirsWin,
            [](const CTqbbData &a, const CTqbbData &b) { return a.IsPageEqual(b); },
            CopyPage))
        Overwrites(QStringLiteral("页面设置"));
    if (MergePart(
            base, mine, theirs, m_result, moved, m_theirsWin,
            [](const CTqbbData &a, const CTqbbData &b) { return a.IsBreaksEqual(b); }, CopyBreaks))
        Overwrites(QStringLiteral("分页"));
    if (MergePart(
            base, mine, theirs, m_result, false, m_theirsWin,
            [](const CTqbbData &a, const CTqbbData &b) { return a.Variables().IsEqual(b.Variables()); },
            [](const CTqbbData &from, CTqbbData &to) { to.Variables() = from.Variables(); }))
        Overwrites(QStringLiteral("变量"));
    // A script changed by both is named as a change of formats, and only once if the grid's
    // formats clash as well.
    if (MergePart(
            base, mine, theirs, m_result, false, m_theirsWin,
            [](const CTqbbData &a, const CTqbbData &b) { return a.m_strScript == b.m_strScript; },
            [](const CTqbbData &from, CTqbbData &to) { to.m_strScript = from.m_strScript; }))
        Overwrites(kFormats);
}

bool ReportImageMerge::MergeGrid(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                                 const QList<CTqbbDoc::RowColChange> &changes)
{
    // The origins index `base` and `theirs` alike, so those two need the same grid. Every reason
    // to give up is checked before the first write, so that TakeWholeGrid() finds the result and
    // the list of overwritten parts without half a grid merge in them.
    if (!SameGridSize(base, theirs) || !base.HasSoundLayout() || !mine.HasSoundLayout() || !theirs.HasSoundLayout())
        return false;
    const ReportGridMap map(changes, base.nColNum, base.nRowNum);
    // The changes must lead exactly from the grid of `base` to this window's. If they do not, the
    // origins would pair the wrong rows and columns.
    if (map.Error() != 0 || map.Rows().size() != mine.nRowNum || map.Columns().size() != mine.nColNum)
        return false;
    CTqbbData &r = m_result;
    bool sizes = MergeElements(base.m_rowHeights, mine.m_rowHeights, theirs.m_rowHeights, map.Rows(), r.m_rowHeights, m_theirsWin);
    // The call stands before `sizes` in the condition: the other way round, a clash in the row
    // heights would skip merging the column widths. The formats below keep the same order.
    sizes = MergeElements(base.m_colWidths, mine.m_colWidths, theirs.m_colWidths, map.Columns(), r.m_colWidths, m_theirsWin) || sizes;
    if (sizes)
        Overwrites(kSizes);
    const QList<int> cells = map.Cells(base.nColNum);
    const QList<int> vertices = map.Vertices(base.nColNum, base.nRowNum);
    bool formats = MergeElements(base.m_backColors, mine.m_backColors, theirs.m_backColors, cells, r.m_backColors, m_theirsWin);
    formats = MergeElements(base.m_numFormats, mine.m_numFormats, theirs.m_numFormats, cells, r.m_numFormats, m_theirsWin) || formats;
    formats = MergeElements(base.m_lineStyles, mine.m_lineStyles, theirs.m_lineStyles, vertices, r.m_lineStyles, m_theirsWin)
        || formats;
    formats = MergeElements(base.m_lineColors, mine.m_lineColors, theirs.m_lineColors, vertices, r.m_lineColors, m_theirsWin)
        || formats;
    // Once rows or columns have changed, alignment and spans stay this window's as a whole, while
    // the other formats are still merged by origin.
    formats = MergePart(base, mine, theirs, r, !changes.isEmpty(), m_theirsWin, SameAlignment, CopyAlignment) || formats;
    if (formats)
        Overwrites(kFormats);
    MergeCells(base, mine, theirs, table, cells);
    return true;
}

void ReportImageMerge::MergeCells(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs, Table table,
                                  const QList<int> &origins)
{
    // Child texts are compared only when both saves are of the same table. For another table the
    // other save's child texts are left out and this window's stay in the cells.
    const bool childValues = table != OtherTable;
    QList<int> both;
    QList<bool> kept(base.m_cellTexts.size(), false);
    // Splits a cell's change in two, the parent's parts and the child text, so that a formula
    // changed in one save and a child value in the other both survive.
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
        // A clash needs three differences: each side from the base and the two from each other. If
        // both changed 5 to 7, there is nothing to ask.
        const bool bothParent = mineParent && theirParent && againstMineParent;
        const bool bothChild = mineChild && theirChild && againstMineChild;
        if ((bothParent || bothChild) && !m_theirsWin)
            both.append(int(i));
        // Each half is chosen on its own. If this window changed the formula and the other save
        // the child value, the first is false and the second true, and the cell is put together
        // from both. A half that clashes comes from the other save only when that one wins.
        const bool theirParentText = theirParent && (!mineParent || (bothParent && m_theirsWin));
        const bool theirChildText = theirChild && (!mineChild || (bothChild && m_theirsWin));
        if (!theirParentText && !theirChildText)
            continue;
        QString cell = CTqbbDoc::WithoutChildText(theirParentText ? t : m);
        const QString child = ChildText(theirChildText ? t : m);
        // An empty child text is not put back, so the cell stays as WithoutChildText() left it.
        if (!child.isEmpty())
            CTqbbDoc::PutCellPart(cell, child, CTqbbData::kChildPart);
        m_result.m_cellTexts.Set(i, cell);
    }
    OverwritesBothChanged(both, mine, theirs, origins, childValues);
    QList<int> deleted;
    // Cells whose row or column this window deleted have no place in the result. Those the other
    // save changed are listed whichever side wins, and named by their position in the base grid,
    // the only one they have.
    for (qsizetype o = 0; o < base.m_cellTexts.size(); ++o) {
        bool parent, child;
        changed(base.m_cellTexts.at(o), theirs.m_cellTexts.at(o), &parent, &child);
        if (!kept.at(o) && (parent || child))
            deleted.append(int(o));
    }
    OverwritesCells(QStringLiteral("本窗口删除的行、栏中的单元格 "), deleted, base.nColNum);
}

void ReportImageMerge::OverwritesBothChanged(const QList<int> &cells, const CTqbbData &mine, const CTqbbData &theirs,
                                             const QList<int> &origins, bool childValues)
{
    static const char *const kParts[] = {"", "的取数公式", "的审核公式", "的子表数据"};
    for (qsizetype k = 0; k < cells.size() && k < kNamedCells; ++k) {
        const int i = cells[k];
        const QString &m = mine.m_cellTexts.at(i);
        // `cells` holds indexes into this window's grid; the other save's text lies at the origin,
        // which differs once rows or columns were inserted before it.
        const QString &t = theirs.m_cellTexts.at(origins.at(i));
        // The first part in which the two differ.
        int part = 0;
        // The walk stops at the child part without comparing it: if no earlier part differs in its
        // visible text, the difference is taken to be there. `kParts` needs an entry for every
        // part number up to kChildPart.
        while (part < CTqbbData::kChildPart && CTqbbDoc::GetPartVisibleText(m, part) == CTqbbDoc::GetPartVisibleText(t, part))
            ++part;
        // Child texts do not count for another table, so the cell is then named without a part.
        if (part == CTqbbData::kChildPart && !childValues)
            part = 0;
        const QString what = QStringLiteral("单元格 %1%2").arg(CTqbbData::CellName(i % mine.nColNum, i / mine.nColNum),
                                                            QString::fromUtf8(kParts[part]));
        m_overwritten.append(BothTexts(what, CTqbbDoc::GetPartVisibleText(t, part), CTqbbDoc::GetPartVisibleText(m, part)));
    }
    // The number is that of all clashing cells, not of the rest: for 8 cells five are named and
    // the line says 8.
    if (cells.size() > kNamedCells)
        m_overwritten.append(QStringLiteral("等%1个单元格").arg(cells.size()));
}

void ReportImageMerge::OverwritesCells(const QString &heading, const QList<int> &cells, int columns)
{
    if (cells.isEmpty())
        return;
    QStringList names;
    // An index is split by the column count of the grid it belongs to: with 3 columns, 7 is column
    // 1, row 2, both counted from 0.
    for (qsizetype k = 0; k < cells.size() && k < kNamedCells; ++k)
        names.append(CTqbbData::CellName(cells[k] % columns, cells[k] / columns));
    QString text = heading + names.join(QStringLiteral("、"));
    if (cells.size() > kNamedCells)
        text += QStringLiteral(" 等%1个").arg(cells.size());
    m_overwritten.append(text);
}

void ReportImageMerge::TakeWholeGrid(const CTqbbData &base, const CTqbbData &mine, const CTqbbData &theirs)
{
    // The size is compared first, so the sizes, formats and texts are compared only between grids
    // of equal size. Any difference from the base keeps this window's whole grid, and the other
    // save's is named as overwritten if it changed too.
    const bool mineChanged = !SameGridSize(base, mine) || !mine.IsSizesEqual(base) || !mine.IsFormatsEqual(base)
        || mine.m_cellTexts != base.m_cellTexts;
    if (mineChanged) {
        if (!SameGridSize(base, theirs) || !theirs.IsSizesEqual(base) || !theirs.IsFormatsEqual(base)
            || theirs.m_cellTexts != base.m_cellTexts)
            Overwrites(QStringLiteral("行栏数"));
        return;
    }
    // Tells whether an index means the same cell in both grids. Only then can this window's child
    // texts be put back into the other save's cells; otherwise the cells are left without child
    // text.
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
    // The result still carries the cursor of this window's grid, which may lie outside the one
    // just taken, so a default cursor replaces it.
    if (!sameGrid)
        ReportCursor().StoreIn(m_result);
}
