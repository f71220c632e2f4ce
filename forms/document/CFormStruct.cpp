/*
 * Loads, checks and stores a form definition spread over four tables: the list row, the columns,
 * the heading blocks and the head and tail notes. Loads and saves run on the connection and the
 * nFlag and nForm that SetKeys gave. Loading starts with the list row and reads the rest only when
 * that row exists. Storing checks the text widths, then replaces the rows of each table by delete
 * and insert in a transaction. SelectOpenForm moves nForm to the form marked open, so it comes
 * before a load.
 */
#include "CFormStruct.h"

#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/BoundSql.h"
#include "text/Gbk.h"

#include <QStringList>

#include <algorithm>

namespace {

// The page-sum setting has no field of its own in the saved row; this character before the title
// stands for it.
const QChar kPageSumMark(u'\t');

// Widths count GBK bytes, in which a Chinese character takes two: a note label of 20 bytes holds
// ten of them.
bool Wider(const QString &text, int width)
{
    return Gbk::byteWidth(text) > width;
}

// The result is false in every case, so a check can show its message and fail in one expression.
bool Refuse(const QString &message)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

QString Limit(int width)
{
    return QString::number(width);
}

int flagValue(bool flag)
{
    return flag ? 1 : 0;
}

// A row that could not be fetched ends the rows early.
bool FetchedAll(const CTqDbRd &rd)
{
    return rd.GetLastError().isEmpty();
}

} // namespace

// Only the target changes; the definition in memory stays, so it can be stored under other keys.
void CFormStruct::SetKeys(CDatabase *db, int flag, int form)
{
    m_pDatabase = db;
    nFlag = flag;
    nForm = form;
}

// Starts with a blank because it is appended directly to a table name or a select.
QString CFormStruct::KeyCondition() const
{
    return QStringLiteral(" Where nFlag=") + QString::number(nFlag) + QStringLiteral(" And nForm=")
           + QString::number(nForm);
}


// Three results: true for a row found, false for no such row, nullopt for a failed query. The
// fields are reset first, so without a row they hold no values of an earlier form.
std::optional<bool> CFormStruct::LoadListRow()
{
    nOpen = 0;
    nTopNum = 0;
    SetStoredTitle(QString());
    // The first and last counts match the integer and text columns of the select, here two and
    // one; a changed select needs changed counts.
    CTqDbRd rd(2, 0, 1, m_pDatabase);
    if (!rd.Open(QStringLiteral("Select nOpen,nTopNum,RTrim(sFna) From TqFormList") + KeyCondition()))
        return std::nullopt;
    if (rd.IsEOF())
        return false;
    nOpen = rd.m_lValues[0];
    nTopNum = rd.m_lValues[1];
    SetStoredTitle(rd.m_strValues[0]);
    return true;
}

std::optional<qsizetype> CFormStruct::LoadColumns()
{
    m_columns.clear();
    CTqDbRd rd(4, 0, 1, m_pDatabase);
    // SaveColumns writes the list index as nCol, so this order restores the list as it was saved.
    if (!rd.Open(QStringLiteral("Select nType,nFact,nLess,nMore,RTrim(sFormula) From TqFormFormula") + KeyCondition()
                 + QStringLiteral(" Order By nCol")))
        return std::nullopt;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CFormColumn column;
        column.Set(rd.m_lValues[0], rd.m_lValues[1], rd.m_lValues[2], rd.m_lValues[3], rd.m_strValues[0]);
        m_columns.append(column);
    }
    // On nullopt the list may hold the rows read before the failure; callers must not take it for
    // the whole.
    if (!FetchedAll(rd))
        return std::nullopt;
    return m_columns.size();
}

std::optional<qsizetype> CFormStruct::LoadTopWords()
{
    m_topWords.clear();
    CTqDbRd rd(4, 0, 1, m_pDatabase);
    if (!rd.Open(QStringLiteral("Select nCol1,nRow1,nCol2,nRow2,RTrim(sWords) From TqFormTopWord") + KeyCondition()
                 + QStringLiteral(" Order By nCol1,nRow1")))
        return std::nullopt;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CFormTopWord block;
        block.Set(rd.m_lValues[0], rd.m_lValues[1], rd.m_lValues[2], rd.m_lValues[3], rd.m_strValues[0]);
        m_topWords.append(block);
    }
    if (!FetchedAll(rd))
        return std::nullopt;
    return m_topWords.size();
}

// Notes of a row come in the order of their place across the page, the
// per cent in the two low digits of nColPecent.
std::optional<qsizetype> CFormStruct::LoadHeadNotes()
{
    m_headNotes.clear();
    CTqDbRd rd(5, 0, 2, m_pDatabase);
    // Edit length 15 at 30 per cent is stored as 1530, and (100+1530)%100 sorts it by 30.
    if (!rd.Open(QStringLiteral("Select bIsTail,nRow,nColPecent,bIsUse,bIsSystem,RTrim(sNote),RTrim(sWords) "
                                "From TqFormHeadNote")
                 + KeyCondition() + QStringLiteral(" Order By bIsTail,nRow,(100+nColPecent)%100")))
        return std::nullopt;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        const QList<qint32> &n = rd.m_lValues;
        CFormHeadNote note;
        note.Set(n[0] != 0, n[1], n[2], n[3] != 0, n[4] != 0, rd.m_strValues[0], rd.m_strValues[1]);
        m_headNotes.append(note);
    }
    if (!FetchedAll(rd))
        return std::nullopt;
    return m_headNotes.size();
}

std::optional<bool> CFormStruct::LoadDefinition()
{
    const std::optional<bool> stored = LoadListRow();
    // An empty optional also differs from true, so a failed read and a missing row both go back as
    // they are, with the three lists untouched.
    if (stored != true)
        return stored;
    // Tests whether there is a result, not the count: a form without heading blocks gives 0, which
    // is a successful read.
    if (!LoadColumns() || !LoadTopWords() || !LoadHeadNotes())
        return std::nullopt;
    return true;
}

// One key stands for the form in all its tables, for example "form 3 0", so saves of different
// parts of a form ask for the same lock.
QString CFormStruct::LockKey(int flag, int form)
{
    return QStringLiteral("form %1 %2").arg(QString::number(flag), QString::number(form));
}

// Each row lists its values in the order of `columns`; the two key values are put in front here.
// An empty `rows` just deletes what was stored.
bool CFormStruct::ReplaceRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    // StoreDefinition calls this inside its own transaction, so this one may be nested.
    ScopedTransaction transaction(m_pDatabase);
    // The lock comes before the delete, and a failure of either skips the inserts and reaches
    // Finish as false.
    bool ok = transaction.LockRows(LockKey(nFlag, nForm)) && ExecSql(m_pDatabase, QStringLiteral("Delete From ") + table + KeyCondition());
    const QStringList keyed = QStringList{QStringLiteral("nFlag"), QStringLiteral("nForm")} + columns;
    for (qsizetype i = 0; ok && i < rows.size(); ++i) {
        const BoundSql insert = BoundSql::Insert(table, keyed, QVariantList{nFlag, nForm} + rows[i]);
        ok = ExecSql(m_pDatabase, insert);
    }
    return transaction.Finish(ok);
}

// The two sizes differ by one when bPageSum is set and are equal otherwise.
int CFormStruct::TitleWidth() const
{
    // The page-sum marker takes a byte of the column.
    return kTitleWidth - int(GetStoredTitle().size() - sFna.size());
}

bool CFormStruct::TitleFits() const
{
    const int width = TitleWidth();
    // One arg call fills both places, so a title that itself contains "%2" is shown as typed.
    return !Wider(sFna, width) || Refuse(QStringLiteral("表格标题“%1”超过%2个字符！").arg(sFna, Limit(width)));
}

bool CFormStruct::ColumnsFit() const
{
    // Stops at the first column that is too wide; the message counts columns from 1.
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (Wider(m_columns[i].sFormula, CFormColumn::kDescriptorWidth))
            return Refuse(QStringLiteral("第%1栏的定义超过%2个字符！")
                              .arg(QString::number(i + 1), Limit(CFormColumn::kDescriptorWidth)));
    }
    return true;
}

bool CFormStruct::TopWordsFit() const
{
    for (const CFormTopWord &w : m_topWords) {
        if (Wider(w.sWords, CFormTopWord::kWordsWidth))
            return Refuse(QStringLiteral("栏头“%1”超过%2个字符！").arg(w.sWords, Limit(CFormTopWord::kWordsWidth)));
    }
    return true;
}

bool CFormStruct::HeadNotesFit() const
{
    for (const CFormHeadNote &n : m_headNotes) {
        if (Wider(n.sNote, CFormHeadNote::kNoteWidth))
            return Refuse(QStringLiteral("表头表尾的提示“%1”超过%2个字符！").arg(n.sNote, Limit(CFormHeadNote::kNoteWidth)));
        if (Wider(n.sWords, CFormHeadNote::kWordsWidth))
            return Refuse(
                QStringLiteral("表头表尾的内容“%1”超过%2个字符！").arg(n.sWords, Limit(CFormHeadNote::kWordsWidth)));
    }
    return true;
}

bool CFormStruct::StoreDefinition()
{
    // All checks run before the transaction opens, so a message box never waits while it holds the
    // lock. The save methods check again because each can also be called alone.
    if (!TitleFits() || !ColumnsFit() || !TopWordsFit() || !HeadNotesFit())
        return false;
    ScopedTransaction transaction(m_pDatabase);
    const bool ok = ReplaceRows(QStringLiteral("TqFormList"),
                                {QStringLiteral("sFna"), QStringLiteral("nOpen"), QStringLiteral("nTopNum")},
                                {{GetStoredTitle(), nOpen, nTopNum}})
        && SaveColumns() && SaveTopWords() && SaveHeadNotes();
    return transaction.Finish(ok);
}

bool CFormStruct::SaveColumns()
{
    if (!ColumnsFit())
        return false;
    QList<QVariantList> rows;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const CFormColumn &c = m_columns[i];
        // The position in the list becomes nCol, so moving a column within m_columns is enough to
        // move it in the table.
        rows.append({int(i), c.nType, c.nFact, c.nLess, c.nMore, c.sFormula});
    }
    return ReplaceRows(QStringLiteral("TqFormFormula"),
                       {QStringLiteral("nCol"), QStringLiteral("nType"), QStringLiteral("nFact"), QStringLiteral("nLess"),
                        QStringLiteral("nMore"), QStringLiteral("sFormula")},
                       rows);
}

bool CFormStruct::SaveTopWords()
{
    if (!TopWordsFit())
        return false;
    // No position is stored for a block; after a reload the blocks come sorted by nCol1 and nRow1,
    // whatever their order here.
    QList<QVariantList> rows;
    for (const CFormTopWord &w : std::as_const(m_topWords))
        rows.append({w.nCol1, w.nRow1, w.nCol2, w.nRow2, w.sWords});
    return ReplaceRows(QStringLiteral("TqFormTopWord"),
                       {QStringLiteral("nCol1"), QStringLiteral("nRow1"), QStringLiteral("nCol2"), QStringLiteral("nRow2"),
                        QStringLiteral("sWords")},
                       rows);
}

bool CFormStruct::SaveHeadNotes()
{
    if (!HeadNotesFit())
        return false;
    QList<QVariantList> rows;
    for (const CFormHeadNote &n : std::as_const(m_headNotes)) {
        // The values must stay in step with the column names below; the flags are stored as 0 or
        // 1.
        rows.append({flagValue(n.bIsTail), n.nRow, n.nColPecent, flagValue(n.bIsUse), flagValue(n.bIsSystem), n.sNote,
                     n.sWords});
    }
    return ReplaceRows(QStringLiteral("TqFormHeadNote"),
                       {QStringLiteral("bIsTail"), QStringLiteral("nRow"), QStringLiteral("nColPecent"),
                        QStringLiteral("bIsUse"), QStringLiteral("bIsSystem"), QStringLiteral("sNote"),
                        QStringLiteral("sWords")},
                       rows);
}

QString CFormStruct::GetStoredTitle() const
{
    return bPageSum ? kPageSumMark + sFna : sFna;
}

// The reverse of GetStoredTitle: the marker sets bPageSum and is cut off, so sFna holds the bare
// title.
void CFormStruct::SetStoredTitle(const QString &stored)
{
    bPageSum = stored.startsWith(kPageSumMark);
    sFna = bPageSum ? stored.mid(1) : stored;
}

// Counts up to the highest row in use, not the notes: notes in rows 0 and 3 give 4, and no
// matching note gives 0. Without `all`, notes with bIsUse off are passed over.
int CFormStruct::GetNoteRowCount(bool tail, bool all) const
{
    int count = 0;
    for (const CFormHeadNote &note : m_headNotes) {
        if (note.bIsTail == tail && (all || note.bIsUse))
            count = std::max(count, note.nRow + 1);
    }
    return count;
}

bool CFormStruct::StoreAsFirstForm()
{
    // These fields change in memory before the store and stay so if it fails.
    nOpen = 1;
    nForm = 0;
    bPageSum = false;
    return StoreDefinition();
}

// Leaves nForm on the open form and repairs the marks so that one form is open. False means that
// one of the reads failed.
bool CFormStruct::SelectOpenForm()
{
    const QString kind = QStringLiteral(" Where nFlag=") + QString::number(nFlag);
    const std::optional<int> stored = ReadLong(m_pDatabase, QStringLiteral("Select Count(*) From TqFormList") + kind);
    if (!stored)
        return false;
    // With no form stored for this nFlag, the definition in memory becomes form 0.
    if (*stored == 0) {
        StoreAsFirstForm();
        return true;
    }
    QList<int> listed;
    CTqDbRd rd(1, 0, 0, m_pDatabase);
    if (!rd.Open(QStringLiteral("Select nForm From TqFormList") + kind + QStringLiteral(" And nOpen=1 Order By nForm")))
        return false;
    for (; !rd.IsEOF(); rd.MoveNext())
        listed.append(rd.m_lValues[0]);
    if (!FetchedAll(rd))
        return false;
    // Forms exist but none is marked open: form 0 is chosen and marked.
    if (listed.isEmpty()) {
        nForm = 0;
        ExecSql(m_pDatabase, QStringLiteral("Update TqFormList Set nOpen=1") + kind + QStringLiteral(" And nForm=0"));
        return true;
    }
    // The rows come sorted, so the lowest number wins: with 2 and 5 open, 2 stays open and the
    // update clears 5.
    nForm = listed.first();
    if (listed.size() > 1) {
        ExecSql(m_pDatabase, QStringLiteral("Update TqFormList Set nOpen=0") + kind + QStringLiteral(" And nForm<>")
                                 + QString::number(nForm));
    }
    return true;
}

// Here nullopt covers a failed selection as well as a failed load; false still means that the
// chosen form has no list row.
std::optional<bool> CFormStruct::SelectOpenFormAndLoad()
{
    if (!SelectOpenForm())
        return std::nullopt;
    return LoadDefinition();
}

bool CFormStruct::IsEqual(const CFormStruct &other) const
{
    // The sizes must be compared first, since std::equal below takes its length from the first
    // list alone and would run past a shorter second one. The keys count too, so the same content
    // under another nForm is different.
    if (nFlag != other.nFlag || nForm != other.nForm || sFna != other.sFna || nOpen != other.nOpen
        || nTopNum != other.nTopNum || bPageSum != other.bPageSum || m_columns.size() != other.m_columns.size()
        || m_topWords.size() != other.m_topWords.size() || m_headNotes.size() != other.m_headNotes.size())
        return false;
    // Compares in list order, so the same columns in another order are unequal.
    const auto same = [](const auto &a, const auto &b) {
        return std::equal(a.cbegin(), a.cend(), b.cbegin(), [](const auto &x, const auto &y) { return x.IsEqual(y); });
    };
    return same(m_columns, other.m_columns) && same(m_topWords, other.m_topWords)
           && same(m_headNotes, other.m_headNotes);
}
