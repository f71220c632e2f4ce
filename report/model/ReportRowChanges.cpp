/*
 * Turns the difference between the report as it was read and as it is to be saved into SQL
 * statements that touch only the changed rows, and runs them. Plan compares the two images part by
 * part and fills the list of steps; a group with too many steps is marked as whole instead, and
 * its steps are dropped. Run then sends the steps as one batch and compares the number of rows
 * each one changed with what the step expects, which shows whether the stored rows still held what
 * was read. Plan must come before Run, and a plan that returned false is incomplete.
 */
#include "ReportRowChanges.h"

#include "CTqbbData.h"
#include "StoredRows.h"
#include "db/SqlHelpers.h"

#include <algorithm>

namespace {

using namespace StoredRows;

// A group changed in more places than an eighth of its cells (and no
// fewer than this) is written whole: beyond it the statements of one row
// each take longer than the whole group's rows written together. Small
// reports soon reach the least.
constexpr qsizetype kFewestSteps = 32;

// One list of values fills both these columns and the placeholders of kCellKey, so the two orders
// must agree. nx is the column and ny the row, both from 1 for cells; sValue stands last because
// PlanValue appends it to the key's values.
const QStringList kCellColumns{QStringLiteral("nNo"), QStringLiteral("sFlg"), QStringLiteral("nx"), QStringLiteral("ny"),
                               QStringLiteral("sValue")};
const QStringList kChildColumns{QStringLiteral("nNo"), QStringLiteral("sSubNo"), QStringLiteral("nx"),
                                QStringLiteral("ny"), QStringLiteral("sValue")};
const QString kCellKey = QStringLiteral("nNo=? And sFlg=? And nx=? And ny=?");
const QString kChildKey = QStringLiteral("nNo=? And sSubNo=? And nx=? And ny=?");

// A stored value as read compares without its trailing blanks, which
// reading trims.
QString Trimmed(QString text)
{
    // Only spaces are cut, to agree with the rtrim in the statements' conditions.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

// The header is always compared with `headerRead`, even when `moved` is given, because moving rows
// or columns does not change what the stored header row holds. The other parts are compared by
// index, so `moved` must have the grid of `image`.
bool ReportRowChanges::Plan(const CTqbbData &headerRead, const CTqbbData &image, int nNo, const QString &sSubNo,
                            const TableName &table, bool listed, const CTqbbData *moved)
{
    const QString sub = SubNumber(sSubNo);
    // The rows other than the header's as they stand once moved.
    const CTqbbData &read = moved ? *moved : headerRead;
    m_steps.clear();
    std::fill(std::begin(m_whole), std::end(m_whole), false);
    // Found once for both PlanCells and PlanChildValues, so it has to be set before either is
    // called.
    m_changedTexts = image.m_cellTexts.Differing(read.m_cellTexts);
    if (!PlanHeader(headerRead, image, nNo, sub, table, listed))
        return false;
    if (!image.IsPageEqual(read))
        PlanPage(read, image, nNo, table);
    // Page breaks, like the variables below, get no steps of their own: any difference marks the
    // whole group.
    m_whole[Breaks] = !image.IsBreaksEqual(read);
    if (!image.IsSizesEqual(read))
        PlanSizes(read, image, nNo, table);
    if (!image.IsFormatsEqual(read))
        PlanFormats(read, image, nNo, table);
    // Child values are planned only for a child table, that is when the sub number is not empty.
    if (!PlanCells(read, image, nNo, table) || (!sub.isEmpty() && !PlanChildValues(read, image, nNo, sub, table)))
        return false;
    m_whole[Variables] = !image.Variables().IsEqual(read.Variables());
    return true;
}

// Each cell has up to three stored parts, numbered 0 to 2 in sFlg, and only the parts that differ
// get steps. The index runs along the rows: with 5 columns, cell 12 is stored with nx 3 and ny 3.
// The first value that cannot be stored ends the planning.
bool ReportRowChanges::PlanCells(const CTqbbData &read, const CTqbbData &image, int nNo, const TableName &table)
{
    const int columns = image.nColNum;
    const int cells = int(image.m_cellTexts.size());
    const qsizetype first = m_steps.size();
    const QString cellTable = table("bbInfo5");
    for (const qsizetype i : std::as_const(m_changedTexts)) {
        if (read.m_cellTexts.at(i) == image.m_cellTexts.at(i))
            continue;
        for (int part = 0; part < 3; ++part) {
            const QString from = StoredPart(read.m_cellTexts.at(i), part);
            const QString to = StoredPart(image.m_cellTexts.at(i), part);
            const QVariantList values{nNo, QString::number(part), int(i % columns) + 1, int(i / columns) + 1};
            if (from != to && !PlanValue(cellTable, kCellColumns, BoundSql(kCellKey, values), values, from, to, true))
                return RefuseCellValue(int(i / columns) + 1, int(i % columns) + 1);
        }
    }
    Settle(Cells, first, cells);
    return true;
}

// Works as PlanCells does, but with a single part for each cell and the sub number in the key. It
// is settled as a group of its own, so many changed child values do not force the parent cells to
// be written whole.
bool ReportRowChanges::PlanChildValues(const CTqbbData &read, const CTqbbData &image, int nNo, const QString &sub,
                                       const TableName &table)
{
    const int columns = image.nColNum;
    const int cells = int(image.m_cellTexts.size());
    const qsizetype first = m_steps.size();
    const QString childTable = table("bbInfo6");
    for (const qsizetype i : std::as_const(m_changedTexts)) {
        if (read.m_cellTexts.at(i) == image.m_cellTexts.at(i))
            continue;
        const QString from = CellPart(read.m_cellTexts.at(i), CTqbbData::kChildPart);
        const QString to = CellPart(image.m_cellTexts.at(i), CTqbbData::kChildPart);
        const QVariantList values{nNo, sub, int(i % columns) + 1, int(i / columns) + 1};
        if (from != to && !PlanValue(childTable, kChildColumns, BoundSql(kChildKey, values), values, from, to, true))
            return RefuseCellValue(int(i / columns) + 1, int(i % columns) + 1);
    }
    Settle(ChildValues, first, cells);
    return true;
}

// Each field is written only where the window changed it, and meets the
// value the window read there. A child table's title and reporting number
// are its own: the parent's directory row keeps its reporting number and
// takes the report name only.
bool ReportRowChanges::PlanHeader(const CTqbbData &read, const CTqbbData &image, int nNo, const QString &sub,
                                  const TableName &table, bool listed)
{
    // A table not yet listed counts as a changed entry even when its title and number are the
    // same, since its directory row has still to be made.
    const bool headerChanged = !read.IsHeaderEqual(image);
    const bool entryChanged = read.m_strTitle != image.m_strTitle || read.srptNo != image.srptNo || !listed;
    if (!headerChanged && !entryChanged)
        return true;
    const QList<Field> header{Field::Text("sNa", read.sNa, image.sNa),
                              Field::Text("sCopyRight", read.sCopyRight, image.sCopyRight),
                              Field::Text("sWritePsd", read.sWritePsd, image.sWritePsd),
                              Field::Text("sReadPsd", read.sReadPsd, image.sReadPsd),
                              Field::Number("nRowNum", read.nRowNum, image.nRowNum),
                              Field::Number("nColNum", read.nColNum, image.nColNum)};
    // Checked before the first header step is added, so a refusal leaves none behind. HeaderFits
    // is asked only when the header itself changed.
    if ((headerChanged && !HeaderFits(image)) || ((headerChanged || entryChanged) && !EntryFits(image, sub)))
        return false;
    // Without key fields PlanRow plans no insert: the report's row must already be there.
    PlanRow(table("bbInfo"), BoundSql(QStringLiteral("nNo=?"), {nNo}), header, {});
    const QString entries = table("bbInfo7");
    const auto entry = [&](const QString &subNo, const QList<Field> &fields) {
        PlanRow(entries, BoundSql(QStringLiteral("nNo=? And sSubNo=?"), {nNo, subNo}), fields,
                {Field::Number("nNo", nNo, nNo), Field::Text("sSubNo", subNo, subNo)});
    };
    if (sub.isEmpty()) {
        entry(QString(), {Field::Text("sNa", read.sNa, image.sNa), Field::Text("srptNo", read.srptNo, image.srptNo)});
        return true;
    }
    // The equal pair keeps srptNo out of the update; it is listed only so that the row has the
    // column if it must be inserted.
    entry(QString(), {Field::Text("sNa", read.sNa, image.sNa), Field::Text("srptNo", QString(), QString())});
    if (listed) {
        entry(sub, {Field::Text("sNa", read.m_strTitle, image.m_strTitle),
                    Field::Text("srptNo", read.srptNo, image.srptNo)});
        return true;
    }
    // A new child table's first save makes its directory row, as long as
    // no other went in meanwhile.
    const QStringList columns{QStringLiteral("nNo"), QStringLiteral("sSubNo"), QStringLiteral("sNa"),
                              QStringLiteral("srptNo")};
    const QVariantList values{nNo, sub, image.m_strTitle, image.srptNo};
    // When another save has already made the row, this insert changes none, and Run reports
    // Unmatched.
    m_steps.append({BoundSql::InsertIfNone(entries, columns, values,
                                           BoundSql(QStringLiteral(" Where nNo=? And sSubNo=?"), {nNo, sub})),
                    Meets::One,
                    {}});
    return true;
}

// `before` is trimmed because it is met against the trimmed column; `after` is stored as given.
ReportRowChanges::Field ReportRowChanges::Field::Text(const char *column, const QString &before, const QString &after)
{
    return {QString::fromLatin1(column), Trimmed(before), after, true};
}

// The condition reads a null column as 0, so a `before` of 0 also meets a null.
ReportRowChanges::Field ReportRowChanges::Field::Number(const char *column, qint64 before, qint64 after)
{
    return {QString::fromLatin1(column), before, after, false};
}

// Writes and checks only the fields that differ, so another save's change to a different field of
// the row does not get in the way. A name changed from A to B and rows from 10 to 12 give "Set
// sNa=?,nRowNum=? Where nNo=? And rtrim(coalesce(sNa,''))=? And coalesce(nRowNum,0)=?", bound to
// B, 12, the number, A and 10. The two halves are built apart and joined last to keep the bound
// values in that order.
void ReportRowChanges::PlanRow(const QString &table, const BoundSql &key, const QList<Field> &fields,
                               const QList<Field> &keyFields)
{
    BoundSql set(QStringLiteral("Update %1 Set ").arg(table));
    BoundSql meets = BoundSql(QStringLiteral(" Where ")) + key;
    bool changed = false;
    for (const Field &field : fields) {
        if (field.before == field.after)
            continue;
        set = set + BoundSql(QStringLiteral("%1%2=?").arg(changed ? QStringLiteral(",") : QString(), field.column),
                             {field.after});
        meets = meets
            + BoundSql(field.text ? QStringLiteral(" And rtrim(coalesce(%1,''))=?").arg(field.column)
                                  : QStringLiteral(" And coalesce(%1,0)=?").arg(field.column),
                       {field.before});
        changed = true;
    }
    if (!changed)
        return;
    if (keyFields.isEmpty()) {
        m_steps.append({set + meets, Meets::One, {}});
        return;
    }
    // Where the row was not there, it goes in, whole: as long as no other
    // row of its key went in meanwhile.
    QStringList columns;
    QVariantList values;
    for (const QList<Field> &part : {keyFields, fields}) {
        for (const Field &field : part) {
            columns.append(field.column);
            values.append(field.after);
        }
    }
    // The update changes no row in two cases: the key has none, or its row holds other values than
    // were read. The insert tells them apart, as it goes in only in the first case; in the second
    // it changes nothing and Run reports Unmatched.
    m_steps.append({set + meets, Meets::OrInsert,
                    BoundSql::InsertIfNone(table, columns, values, BoundSql(QStringLiteral(" Where ")) + key)});
}

void ReportRowChanges::PlanPage(const CTqbbData &read, const CTqbbData &image, int nNo, const TableName &table)
{
    const auto fields = [](const CTqbbData &page) {
        const QSize paper = page.StoredPaper();
        return QVariantList{RectText(page.rectBound), RectText(page.rectStatic),
                            QStringLiteral("%1 %2").arg(paper.width()).arg(paper.height()), page.bIsRowFirst,
                            page.nScrFact, page.nLpFact};
    };
    const QVariantList before = fields(read);
    const QVariantList after = fields(image);
    QList<Field> page;
    const char *const columns[] = {"rectBound", "rectStatic", "sizePaper", "bIsRowFirst", "nScrFact", "nLpFact"};
    // The column names follow the order of the lambda's list: the first three are texts, the rest
    // numbers. A field added to one must be added at the same place in the other.
    for (int i = 0; i < 6; ++i)
        page.append(i < 3 ? Field::Text(columns[i], before[i].toString(), after[i].toString())
                          : Field::Number(columns[i], before[i].toInt(), after[i].toInt()));
    PlanRow(table("bbInfo1"), BoundSql(QStringLiteral("nNo=?"), {nNo}), page, {Field::Number("nNo", nNo, nNo)});
}

void ReportRowChanges::PlanSizes(const CTqbbData &read, const CTqbbData &image, int nNo, const TableName &table)
{
    const QString sizes = table("bbInfo3");
    const qsizetype first = m_steps.size();
    // nxy counts from 1, so a height changed at index 3 is the row with flag 1 and nxy 4. A size
    // beyond the end of `before` is met as 0, and Run inserts its row when the key has none.
    const auto plan = [&](const QList<qint32> &before, const QList<qint32> &after, const char *flag) {
        for (qsizetype i = 0; i < after.size(); ++i) {
            if (before.value(i) == after[i] && i < before.size())
                continue;
            const QString flagText = QString::fromLatin1(flag);
            PlanRow(sizes, BoundSql(QStringLiteral("nNo=? And sFlg=? And nxy=?"), {nNo, flagText, int(i + 1)}),
                    {Field::Number("nValue", before.value(i), after[i])},
                    {Field::Number("nNo", nNo, nNo), Field::Text("sFlg", flagText, flagText),
                     Field::Number("nxy", i + 1, i + 1)});
        }
    };
    plan(read.m_rowHeights, image.m_rowHeights, "1");
    plan(read.m_colWidths, image.m_colWidths, "0");
    Settle(Sizes, first, image.nRowNum + image.nColNum);
}

void ReportRowChanges::PlanFormats(const CTqbbData &read, const CTqbbData &image, int nNo, const TableName &table)
{
    const QString formats = table("bbInfo4");
    const qsizetype first = m_steps.size();
    // Texts are built only for places that FormatDiffers reports, and a difference that gives the
    // same stored text makes no step.
    const auto plan = [&](FormatCode code, int row, int column, qsizetype at) {
        if (!FormatDiffers(read, image, code, at))
            return;
        const QString from = FormatText(read, code, at);
        const QString to = FormatText(image, code, at);
        const QVariantList values{nNo, QString::number(code), column + 1, row + 1};
        if (from != to)
            PlanValue(formats, kCellColumns, BoundSql(kCellKey, values), values, from, to, false);
    };
    // Both loops go one past the cells because grid lines belong to the corners: 3 rows by 2
    // columns have 12 corners but 6 cells. The last row and column of corners have no cell, hence
    // the skip below.
    for (int r = 0; r <= image.nRowNum; ++r) {
        for (int c = 0; c <= image.nColNum; ++c) {
            for (FormatCode code : {LineStyle, LineColor})
                plan(code, r, c, image.VertexIndex(r, c));
            if (r == image.nRowNum || c == image.nColNum)
                continue;
            for (FormatCode code : kCellCodes)
                plan(code, r, c, image.CellIndex(r, c));
        }
    }
    Settle(Formats, first, int(image.m_cellTexts.size()));
    // The script comes after Settle, so its steps neither count towards the limit nor are dropped
    // by it. When the formats are to be written whole, no script steps are planned.
    if (m_whole[Formats] || image.m_strScript == read.m_strScript)
        return;
    // The old script may fill any number of rows, none included, so its deletion expects no count.
    // The new chunks take its place, numbered from 0 in ny.
    m_steps.append({BoundSql(QStringLiteral("Delete From %1 Where nNo=? And sFlg=?").arg(formats),
                             {nNo, QString::number(Script)}),
                    Meets::Any,
                    {}});
    const QStringList chunks = ScriptChunks(image.m_strScript);
    for (qsizetype k = 0; k < chunks.size(); ++k)
        m_steps.append(
            {BoundSql::Insert(formats, kCellColumns, {nNo, QString::number(Script), 0, int(k), chunks[k]}), Meets::One, {}});
}

// A value may be split over several rows of one key when `pieces` is set. One row to one row is an
// update; any other change deletes the old rows, if there were some, and inserts the new pieces.
// So going from one piece to three takes four steps, and from none to three takes three.
bool ReportRowChanges::PlanValue(const QString &table, const QStringList &columns, const BoundSql &key,
                                 const QVariantList &values, const QString &from, const QString &to, bool pieces)
{
    const auto split = [pieces](const QString &text) {
        return text.isEmpty() ? QStringList() : pieces ? ValuePieces(text) : QStringList{text};
    };
    const QStringList before = split(from);
    const QStringList after = split(to);
    // A text that cannot be split into pieces is refused before any step is added for it.
    if (!to.isEmpty() && after.isEmpty())
        return false;
    const BoundSql where = BoundSql(QStringLiteral(" Where ")) + key;
    const BoundSql value(QStringLiteral(" And rtrim(sValue)=?"), {Trimmed(from)});
    if (before.size() == 1 && after.size() == 1) {
        m_steps.append({BoundSql(QStringLiteral("Update %1 Set sValue=?").arg(table), {after[0]}) + where + value,
                        Meets::One,
                        {}});
        return true;
    }
    if (before.size() == 1)
        m_steps.append({BoundSql(QStringLiteral("Delete From %1").arg(table)) + where + value, Meets::One, {}});
    else if (!from.isEmpty())
        m_steps.append({BoundSql(QStringLiteral("Delete From %1").arg(table)) + where, Meets::Some, {}});
    for (qsizetype i = 0; i < after.size(); ++i) {
        const QVariantList row = values + QVariantList{after[i]};
        // The first of a value where none was finds no row of its key.
        if (i == 0 && from.isEmpty())
            m_steps.append({BoundSql::InsertIfNone(table, columns, row, where), Meets::One, {}});
        else
            m_steps.append({BoundSql::Insert(table, columns, row), Meets::One, {}});
    }
    return true;
}

// Keeps up to an eighth of the cells in steps, but never sets the limit below kFewestSteps: 800
// cells allow 100 steps, 80 cells allow 32 rather than 10. Everything from `first` on is dropped,
// so it must be called before another group adds its steps.
void ReportRowChanges::Settle(Group group, qsizetype first, int cells)
{
    const qsizetype most = std::max<qsizetype>(cells / 8, kFewestSteps);
    if (m_steps.size() - first <= most)
        return;
    m_steps.resize(first);
    m_whole[group] = true;
}

// Unmatched means that a row no longer held what was read, or that a key was taken. It is found
// only once the batch has run, and nothing here takes back what the other steps wrote.
ReportRowChanges::Outcome ReportRowChanges::Run(CDatabase *db, const QList<BoundSql> &after,
                                               std::unique_ptr<SqlRows> *rows) const
{
    QList<BoundSql> batch;
    for (const Step &step : m_steps)
        batch.append(step.sql);
    // The steps go first, so the count at index i belongs to step i; the counts of `after` are not
    // looked at.
    batch += after;
    QList<qint64> changes;
    if (!batch.isEmpty() && !ExecSqlBatch(db, batch, after.isEmpty() ? nullptr : rows, &changes))
        return Outcome::Failed;
    // The keys that an update met in no row get their rows now, each
    // where its key has none: no other statement of the plan names them.
    QList<BoundSql> inserts;
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const qint64 count = changes.value(i);
        switch (m_steps[i].meets) {
        case Meets::One:
            if (count != 1)
                return Outcome::Unmatched;
            break;
        case Meets::Some:
            if (count < 1)
                return Outcome::Unmatched;
            break;
        case Meets::OrInsert:
            // More than one row means the key was not unique. None is not yet a failure: the
            // insert decides.
            if (count > 1)
                return Outcome::Unmatched;
            if (count == 0)
                inserts.append(m_steps[i].insert);
            break;
        case Meets::Any:
            break;
        }
    }
    QList<qint64> inserted;
    if (!inserts.isEmpty() && !ExecSqlBatch(db, inserts, nullptr, &inserted))
        return Outcome::Failed;
    // With no inserts the list is empty and the test holds, so a plan without steps also ends as
    // Written.
    return std::all_of(inserted.begin(), inserted.end(), [](qint64 count) { return count == 1; })
        ? Outcome::Written
        : Outcome::Unmatched;
}
