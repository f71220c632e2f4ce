/*
 * Keeps formula variables in a list, finds circular references among them and moves them between
 * the list and the table TQVAR. Load and Take differ only in their statement and meet in ReadRows,
 * which appends and sorts the rows. Save checks the widths first, then deletes and reinserts the
 * set's rows under a lock. m_nModule and m_nReport pick the rows in each case, so they must be set
 * beforehand, and set again after Clear, which zeroes them.
 */
#include "CReportVarSet.h"

#include "core/MessageBox.h"
#include "db/BatchInsert.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "eval/CCaculate.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "text/Gbk.h"

#include <algorithm>
#include <atomic>
#include <tuple>

namespace {

// TQVAR of the connection's own database, or of another database of the
// same data source; false for a name that is no plain database name.
bool VarTableName(const QString &database, CDatabase *db, QString *table)
{
    if (!db || !db->IsOpen())
        return false;
    if (database.isEmpty()) {
        *table = QStringLiteral("TQVAR");
        return true;
    }
    // The name becomes part of the statement text, where it cannot be bound as a value, so it is
    // checked before use. On refusal *table is left as it was.
    if (!SqlEngine::isPlainName(database))
        return false;
    *table = db->engine()->tableName(database, QStringLiteral("TQVAR"));
    return true;
}

// The variable names ("#" and what follows up to an operator, bracket,
// separator or blank) that a formula names outside its quoted texts and
// comments.
QStringList NamesIn(const QString &formula)
{
    // "#" is not among the ends, so "#a#b" is one name, while "#y1+#y" gives "#y1" and "#y".
    static const QString nameEnds = QStringLiteral(" \t\r\n+-*/()[]^!=<&|>\",;:");
    QString text = formula;
    CCaculate stripper;
    // When stripping fails the formula is scanned as it stands, so names inside its comments count
    // too.
    if (!stripper.StripLineComments(text) || !stripper.StripBlockComments(text, 0)
        || !stripper.StripBlockComments(text, 1))
        text = formula;
    QStringList names;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A doubled quote inside a text toggles twice and so leaves the state right; after an
        // unclosed quote no more names are found.
        if (text[i] == u'"') {
            quoted = !quoted;
        } else if (!quoted && text[i] == u'#') {
            qsizetype end = i + 1;
            while (end < text.size() && !nameEnds.contains(text[end]))
                ++end;
            names.append(text.mid(i, end - i));
            // Steps back so that the loop's increment lands on the character that ended the name;
            // if that is a quote, it must still toggle the state.
            i = end - 1;
        }
    }
    return names;
}

} // namespace

void CReportVarSet::Changed()
{
    // One counter serves all sets, so two sets changed separately never carry the same stamp. The
    // first stamp drawn is 1; 0 stays with a set that was never changed.
    static std::atomic<quint64> last{0};
    m_nStamp = ++last;
}

void CReportVarSet::Clear()
{
    m_nModule = 0;
    m_nReport = 0;
    m_nFlag = 0;
    m_vars.clear();
    Changed();
}

int CReportVarSet::Add(const CReportVar &variable)
{
    m_vars.append(variable);
    Changed();
    return int(m_vars.size()) - 1;
}

CReportVar CReportVarSet::GetAt(int index) const
{
    return m_vars.value(index);
}

void CReportVarSet::SetAt(int index, const CReportVar &variable)
{
    if (index >= 0 && index < m_vars.size()) {
        m_vars[index] = variable;
        Changed();
    }
}

void CReportVarSet::RemoveAt(int index)
{
    if (index >= 0 && index < m_vars.size()) {
        m_vars.removeAt(index);
        Changed();
    }
}

// Walks the references from the start with a stack instead of recursion. With #a = "#b+1" and #b =
// "#a", #a is taken first and puts #b on the stack; #b then names #a, the start, and the answer is
// true. A name that is not in the set gives -1, which never equals the start, and is passed over.
bool CReportVarSet::ReachesItself(const QString &name) const
{
    const int start = IndexOf(name);
    if (start < 0)
        return false;
    QList<int> todo{start};
    QList<bool> seen(m_vars.size(), false);
    while (!todo.isEmpty()) {
        const int index = todo.takeLast();
        for (const QString &named : NamesIn(m_vars[index].m_strFormula)) {
            const int next = IndexOf(named);
            if (next == start)
                return true;
            // Each variable is put on the stack at most once, so the walk ends even when it enters
            // a loop that does not contain the start.
            if (next >= 0 && !seen[next]) {
                seen[next] = true;
                todo.append(next);
            }
        }
    }
    return false;
}

QString CReportVarSet::FindLoop() const
{
    // A variable that only leads into a loop is not reported: if #a names #b and #b names itself,
    // the result is "#b", even with #a first in the set.
    for (const CReportVar &variable : m_vars) {
        if (ReachesItself(variable.m_strName))
            return variable.m_strName;
    }
    return {};
}

bool CReportVarSet::IsEqual(const CReportVarSet &other) const
{
    if (m_vars.size() != other.m_vars.size())
        return false;
    for (qsizetype i = 0; i < m_vars.size(); ++i) {
        if (!m_vars[i].IsEqual(other.m_vars[i]))
            return false;
    }
    return true;
}

bool CReportVarSet::HoldsSameAs(const CReportVarSet &other) const
{
    // Sorting whole rows removes the order but keeps duplicates, so a variable held twice here
    // must be held twice there as well.
    auto rows = [](const QList<CReportVar> &vars) {
        QList<std::tuple<QString, QString, int, QString>> rows;
        for (const CReportVar &v : vars)
            rows.append({v.m_strName, v.m_strFormula, v.m_nType, v.m_strNote});
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    return m_vars.size() == other.m_vars.size() && rows(m_vars) == rows(other.m_vars);
}

bool CReportVarSet::Lookup(const QString &name, CReportVar &variable) const
{
    // When the name is missing, the caller's variable keeps its former content.
    const int index = IndexOf(name);
    if (index >= 0)
        variable = m_vars[index];
    return index >= 0;
}

int CReportVarSet::IndexOf(const QString &name) const
{
    const auto found = std::find_if(m_vars.begin(), m_vars.end(),
                                    [&](const CReportVar &candidate) { return candidate.m_strName == name; });
    return found == m_vars.end() ? -1 : int(found - m_vars.begin());
}

bool CReportVarSet::Load(const QString &database, CDatabase *db)
{
    QString table;
    return VarTableName(database, db, &table)
        && ReadRows(QStringLiteral("Select NTYPE, SVAR, SEXP, SNOTE From ") + table + KeyCondition()
                        + QStringLiteral(" Order By SVAR"),
                    db);
}

bool CReportVarSet::Take(const QString &database, CDatabase *db)
{
    QString table;
    return VarTableName(database, db, &table)
        && ReadRows(QStringLiteral("Delete From ") + table + KeyCondition()
                        + QStringLiteral(" Returning NTYPE, SVAR, SEXP, SNOTE"),
                    db);
}

bool CReportVarSet::ReadRows(const QString &statement, CDatabase *db)
{
    // Numbers and texts are numbered separately, each in the order of the select list: NTYPE is
    // m_lValues[0], while SVAR, SEXP and SNOTE are m_strValues[0] to [2]. Both statements must
    // therefore keep that order.
    CTqDbRd rd(1, 0, 3, db);
    if (!rd.Open(statement))
        return false;
    // Only the rows read now are sorted; variables already in the set keep their places in front
    // of them.
    const qsizetype first = m_vars.size();
    for (; !rd.IsEOF(); rd.MoveNext())
        m_vars.append(CReportVar(rd.m_strValues[0], rd.m_strValues[1], rd.m_lValues[0], rd.m_strValues[2]));
    rd.Close();
    // The engines collate differently; names are ordered by their
    // characters so that both give the same order.
    std::stable_sort(m_vars.begin() + first, m_vars.end(),
                     [](const CReportVar &a, const CReportVar &b) { return a.m_strName < b.m_strName; });
    Changed();
    return true;
}

bool CReportVarSet::FitsColumns(QString *offender) const
{
    for (const CReportVar &variable : m_vars) {
        // Widths count GBK bytes, not characters: a Chinese character takes two, so "#" with four
        // of them is 9 bytes and fits a name, with five it is 11 and does not.
        if (Gbk::byteWidth(variable.m_strName) > NameWidth || Gbk::byteWidth(variable.m_strFormula) > FormulaWidth
            || Gbk::byteWidth(variable.m_strNote) > NoteWidth) {
            *offender = variable.m_strName;
            return false;
        }
    }
    return true;
}

QString CReportVarSet::KeyCondition() const
{
    return QStringLiteral(" Where nSoft=%1 And nNo=%2").arg(QString::number(m_nModule), QString::number(m_nReport));
}

// The texts go in bound: a formula or note may hold anything, "%1" too.
bool CReportVarSet::WriteRows(const QString &table, CDatabase *db) const
{
    // The old rows go first, so an empty set simply leaves none behind.
    if (!ExecSql(db, QStringLiteral("Delete From ") + table + KeyCondition()))
        return false;
    BatchInsert insert(db, table, {"nSoft", "nNo", "SVAR", "SEXP", "SNOTE", "NTYPE"});
    // Stops at the first row that fails, and Finish is then skipped; the false result lets Save's
    // transaction end as failed.
    const bool ok = std::all_of(m_vars.begin(), m_vars.end(),
                                [&](const CReportVar &v) {
                                    return insert.Add({m_nModule, m_nReport, v.m_strName, v.m_strFormula,
                                                       v.m_strNote, v.m_nType});
                                })
        && insert.Finish();
    if (!ok)
        insert.ShowFailure();
    return ok;
}

bool CReportVarSet::Save(const QString &database, CDatabase *db)
{
    QString offender;
    if (!FitsColumns(&offender)) {
        ShowMessage(QStringLiteral("变量“%1”的名称、公式或说明过长！").arg(offender), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    QString table;
    if (!VarTableName(database, db, &table))
        return false;
    // A caller that saves a whole report holds its own transaction.
    ScopedTransaction transaction(db);
    // Names the set to be locked, for example "TQVAR 3 12" for report 12.
    const QString rows = QStringLiteral("TQVAR %1 %2").arg(QString::number(m_nModule), QString::number(m_nReport));
    // The lock must come before the delete; if it fails, no row is touched and Finish receives
    // false.
    return transaction.Finish(transaction.LockRows(rows, database) && WriteRows(table, db));
}

void CReportVarSet::LoadDefaults()
{
    // The module adds its variables to this very set, whose numbers stay as they are.
    if (m_nModule != 0) {
        if (CTqDataType *module = FindModule(m_nModule))
            module->GetDefaultVariables(*this);
        return;
    }
    m_nReport = 0;
    m_nFlag = 0;
    // Add appends without looking for the name, so defaults loaded into a filled set come last,
    // and an earlier variable of the same name still wins a lookup.
    Add(CReportVar(QStringLiteral("#z"), QStringLiteral("zw()"), CReportVar::TypeText,
                   QStringLiteral("当前账务数据文件名")));
    Add(CReportVar(QStringLiteral("#y"), QStringLiteral("pzt(1)"), CReportVar::TypeNumber,
                   QStringLiteral("当前业务月")));
    Add(CReportVar(QStringLiteral("#y1"), QStringLiteral("\"1:\"+str(pzt(1))"), CReportVar::TypeText,
                   QStringLiteral("一月至当前业务月")));
}
