/*
 * Turns a form definition, stored or default, into the lists the grid works from. LoadForm drives
 * this: it reads into a copy, empties the derived lists, settles which columns are chosen, then
 * builds shown columns, column facts, expanded formulas and note cells, each step relying on the
 * ones before. Two numberings run through the code: an index into m_columns counts every column, a
 * shown ordinal counts the chosen ones. A column's nType carries both its data-field id (the
 * remainder by kChosen) and, from kChosen upward, the mark that it is chosen.
 */
#include "CTqDoc.h"

#include "forms/templates/CFormsBeingOpened.h"

#include "db/CCsRecord.h"
#include "shell/frame/CTqApp.h"

namespace {

// The longest formula the expansion of column references makes.
constexpr qsizetype kMaxFormulaLength = 32767;

// The first chosen column with the data-field id and its shown ordinal.
const CFormColumn *chosenColumn(const CFormStruct &form, int fieldId, int *ordinal)
{
    int shown = -1;
    for (const CFormColumn &column : form.m_columns) {
        if (column.nType < CFormColumn::kChosen)
            continue;
        ++shown;
        // Both sides are reduced by kChosen, so a caller may pass the bare field id or an nType
        // that still carries the chosen mark.
        if (column.nType % CFormColumn::kChosen == fieldId % CFormColumn::kChosen) {
            *ordinal = shown;
            return &column;
        }
    }
    return nullptr;
}

} // namespace

CTqDoc::CTqDoc(QObject *parent) : Document(parent)
{
    AddCommands();
}

CTqDoc::~CTqDoc() = default;

void CTqDoc::AttachForm()
{
    m_form.SetKeys(m_pDatabase, m_nFormKind, m_entry.nForm);
    m_nHiddenCount = 0;
    CFormsBeingOpened::Add(m_nFormKind);
    const std::optional<qsizetype> params =
        CCsRecord(GetLocalDatabase()).ReadNumberedList(kParamGroup, m_nFormKind, m_entry.nForm, *m_pDocParams);
    m_bDocParamsRead = params.has_value();
    // Runs last, so an override finds the keys set and the parameter list already read.
    LoadDocParams();
}

bool CTqDoc::LoadForm()
{
    // A form that could not be read is not replaced by the default one,
    // and the document keeps the form it shows.
    CFormStruct form = m_form;
    form.SetKeys(m_pDatabase, m_nFormKind, m_entry.nForm);
    const std::optional<bool> read = form.LoadDefinition();
    if (!read)
        return false;
    m_form = form;
    // The steps below append to these lists, so a second load without this would double the shown
    // columns and note rows.
    ClearFormLists();
    const bool stored = *read;
    if (stored) {
        m_entry.bPageSum = m_form.bPageSum;
        ChooseColumns(m_form);
    } else {
        m_entry.bPageSum = false;
        InitDefaultForm(m_form);
        BuildDefaultColumns(m_form);
        BuildDefaultNotes(m_form);
    }
    AdjustForm(m_form);
    // A form without columns still counts as loaded, but its lists stay empty, a default one is
    // not stored, and OnFormLoaded is not called.
    if (m_form.m_columns.isEmpty())
        return true;
    BuildShownLists();
    // Default heads wait until AdjustForm has run, since they use the final chosen columns and
    // nTopNum; storing follows them so that the stored definition includes the heads.
    if (!stored) {
        BuildDefaultColumnHeads(m_form);
        StoreDefaultForm();
    }
    OnFormLoaded(m_form);
    // Facts come after OnFormLoaded, so changes it makes to column descriptors still reach them,
    // and before macro expansion, which rewrites the formulas held in the facts.
    TakeColumnFacts();
    ExpandFormulaMacros();
    BuildNoteCells(true);
    BuildNoteCells(false);
    return true;
}

void CTqDoc::ClearFormLists()
{
    m_nShownCount = 0;
    m_shownWidths.clear();
    m_shownColumns.clear();
    m_columnFacts.clear();
    m_headNotes.clear();
    m_tailNotes.clear();
    m_rows.clear();
    m_rowFlags.clear();
}

void CTqDoc::BuildShownLists()
{
    for (int i = 0; i < m_form.m_columns.size(); ++i) {
        const CFormColumn &column = m_form.m_columns[i];
        if (column.nType >= CFormColumn::kChosen) {
            // nFact packs two widths: 1208 gives a shown width of 12 here and an edit width of 8
            // in TakeColumnFacts.
            m_shownWidths.append(column.nFact / 100);
            m_shownColumns.append(i);
        }
    }
    m_nShownCount = int(m_shownColumns.size());
}

// A definition stored in part would later load as a different form (a
// title without columns shows an empty grid), so it goes in as a whole;
// another workstation that stored it meanwhile is replaced, not doubled.
bool CTqDoc::StoreDefaultForm()
{
    return m_form.StoreDefinition();
}

void CTqDoc::TakeColumnFacts()
{
    // Unchosen columns get facts too, so m_columnFacts is indexed like m_columns, not by shown
    // ordinal; the "@nn" numbers depend on that.
    for (const CFormColumn &column : std::as_const(m_form.m_columns)) {
        ColumnFacts facts;
        QString name;
        column.ParseDescriptor(name, facts.valueType, facts.alignment, facts.kind, facts.formula, facts.scale,
                               facts.total);
        facts.editWidth = column.nFact % 100;
        facts.maxDecimals = column.nMore;
        facts.minDecimals = column.nLess;
        m_columnFacts.append(facts);
    }
}

// "@nn" in a formula stands for the whole formula of column nn (1-based,
// two digits). Columns are expanded in order and in place, so a formula
// inserted for a column is expanded further only by later columns. A
// formula that names others several times grows with every column that
// does the same; one that would pass kMaxFormulaLength keeps its macro
// unexpanded rather than exhaust the memory.
void CTqDoc::ExpandFormulaMacros()
{
    for (int i = 0; i < m_columnFacts.size(); ++i) {
        const QString macro = QStringLiteral("@%1").arg((i + 1) % 100, 2, 10, QLatin1Char('0'));
        const QString inserted = m_columnFacts[i].formula;
        for (int j = 0; j < m_columnFacts.size(); ++j) {
            QString &formula = m_columnFacts[j].formula;
            // A column's reference to itself is not counted and so stays as written.
            const qsizetype uses = j == i ? 0 : formula.count(macro);
            // The resulting length is worked out before anything is built: "@01*2" with "#1*#2"
            // inserted gives 5 + 1 * (5 - 3) = 7 characters.
            if (uses > 0 && formula.size() + uses * (inserted.size() - macro.size()) <= kMaxFormulaLength)
                formula.replace(macro, inserted);
        }
    }
}

void CTqDoc::BuildNoteCells(bool tail)
{
    QList<NoteRow> &rows = tail ? m_tailNotes : m_headNotes;
    // Counting all notes, not just the system ones that become cells, gives a row without cells an
    // empty NoteRow, so a position in the list equals nRow.
    const int count = m_form.GetNoteRowCount(tail, true);
    for (int r = 0; r < count; ++r) {
        NoteRow row;
        for (int n = 0; n < m_form.m_headNotes.size(); ++n) {
            const CFormHeadNote &note = m_form.m_headNotes[n];
            if (note.bIsTail == tail && note.nRow == r && note.bIsSystem) {
                // The cell refers to its note by index, so m_headNotes must keep its order while
                // these rows are in use.
                row.notes.append(n);
                row.texts.append(QString());
                row.flags += QLatin1Char('0');
            }
        }
        rows.append(row);
    }
}

void CTqDoc::ChooseColumns(CFormStruct &form)
{
    QList<int> answers(form.m_columns.size(), 2);
    int chosen = 0;
    for (int i = 0; i < form.m_columns.size(); ++i) {
        CFormColumn &column = form.m_columns[i];
        const int id = column.nType % CFormColumn::kChosen;
        // Columns with field id 0 are not put to IsDefaultColumn; they keep their stored state and
        // their answer of 2.
        if (id != 0) {
            answers[i] = IsDefaultColumn(form, i);
            if (answers[i] != 2)
                column.nType = id + (answers[i] == 1 ? CFormColumn::kChosen : 0);
        }
        if (column.nType >= CFormColumn::kChosen)
            ++chosen;
    }
    if (chosen > 0)
        return;
    // With nothing chosen, the first column not expressly refused is taken: answers 0, 2, 2 make
    // the second column chosen. If every column was answered 0, none is.
    for (int i = 0; i < form.m_columns.size(); ++i) {
        CFormColumn &column = form.m_columns[i];
        if (column.nType % CFormColumn::kChosen == 0 || answers[i] == 2) {
            column.nType = column.nType % CFormColumn::kChosen + CFormColumn::kChosen;
            return;
        }
    }
}

void CTqDoc::BuildDefaultColumnHeads(CFormStruct &form)
{
    if (form.m_columns.isEmpty())
        return;
    form.m_topWords.clear();
    int ordinal = 0;
    for (const CFormColumn &column : std::as_const(form.m_columns)) {
        if (column.nType < CFormColumn::kChosen)
            continue;
        ++ordinal;
        CFormTopWord block;
        // Each block spans the full head height over one column; the second chosen column gets
        // columns 2 to 2, rows 1 to nTopNum.
        block.Set(ordinal, 1, ordinal, form.nTopNum, ColumnName(column));
        form.m_topWords.append(block);
    }
}

void CTqDoc::AddColumnHeads(CFormStruct &form, const QList<int> &fieldIds)
{
    for (const int id : fieldIds) {
        int ordinal = -1;
        const CFormColumn *column = chosenColumn(form, id, &ordinal);
        if (!column)
            continue;
        CFormTopWord block;
        // Head blocks count columns from 1 while chosenColumn counts from 0. Existing blocks are
        // kept, and ids without a chosen column are skipped.
        block.Set(ordinal + 1, 1, ordinal + 1, form.nTopNum, ColumnName(*column));
        form.m_topWords.append(block);
    }
}

QString CTqDoc::ColumnName(const CFormColumn &column)
{
    return column.sFormula.section(QLatin1Char('/'), 0, 0);
}

int CTqDoc::GetChosenColumnOrdinal(int fieldId, const CFormStruct *form) const
{
    int ordinal = -1;
    return chosenColumn(form ? *form : m_form, fieldId, &ordinal) ? ordinal : -1;
}

int CTqDoc::FindColumnById(int fieldId, const CFormStruct *form) const
{
    const CFormStruct &f = form ? *form : m_form;
    for (int i = 0; i < f.m_columns.size(); ++i) {
        // Unchosen columns match as well, so the result indexes m_columns and must not be used as
        // a shown ordinal.
        if (f.m_columns[i].nType % CFormColumn::kChosen == fieldId % CFormColumn::kChosen)
            return i;
    }
    return -1;
}

bool AreColumnsAdjacent(const CTqDoc &doc, const CFormStruct *form, int &first, QList<int> &found,
                        const QList<int> &fieldIds)
{
    if (fieldIds.isEmpty())
        return false;
    const CFormStruct &f = form ? *form : doc.m_form;
    found.clear();
    first = -1;
    QList<int> wanted;
    for (const int id : fieldIds)
        wanted.append(id % CFormColumn::kChosen);
    // Only a gap between two found columns clears this. With chosen ids 5, 7, 9, asking for 9 and
    // 7 gives true, first 1 and found 7, 9; asking for 5 and 9 gives false. Ids that are not
    // chosen are ignored, so when none is found the result is true with first at -1.
    bool unbroken = true;
    int ordinal = -1;
    int last = -1;
    for (const CFormColumn &column : f.m_columns) {
        if (column.nType < CFormColumn::kChosen)
            continue;
        ++ordinal;
        const int id = column.nType % CFormColumn::kChosen;
        if (!wanted.contains(id))
            continue;
        found.append(id);
        if (first < 0)
            first = ordinal;
        else if (ordinal != last + 1)
            unbroken = false;
        last = ordinal;
    }
    return unbroken;
}
