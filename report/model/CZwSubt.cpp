/*
 * Describes one row of a hierarchical code table to the record base class and keeps the uses of
 * its code in step with it. The kind given at construction picks the row's own table and its entry
 * table, and adds the voucher-template columns for subjects. GetReferences and RenameCode walk
 * largely the same tables: one lists conditions that find uses of the code, the other rewrites the
 * code in place. Both rest on CodeAndBelow, which matches a code together with its subtree.
 */
#include "CZwSubt.h"

#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "shell/frame/CTqDataType.h"

namespace {

const QString kCodeKind = QStringLiteral("SUBT");

// The voucher-template columns of subject codes.
const QList<CZwSubt::Column> kTemplateColumns{
    {QStringLiteral("PM"), QStringLiteral("KNO")},
    {QStringLiteral("AST"), QStringLiteral("KNO")},
    {QStringLiteral("AST"), QStringLiteral("MO")},
    {QStringLiteral("AST"), QStringLiteral("ZO")},
};

// "<column>=<code> Or <column> LIKE '<code>-%'": the code and every code
// below it.
BoundSql CodeAndBelow(const QString &column, const QString &code)
{
    // The dash before the percent sign keeps 10011 out of the subtree of 1001. The two conditions
    // are joined by a bare Or, so a caller that adds an And must put brackets around them.
    return {QStringLiteral("%1=? Or %2").arg(column, SqlLikeParameter(column)),
            {code, SqlLikeEscape(code) + QStringLiteral("-%")}};
}

// The old code replaced by the new one at the front of the column.
BoundSql RenameStatement(const QString &table, const QString &column, const QString &oldCode, const QString &newCode)
{
    // Only as many characters as the old code has are replaced: with 1001 changed to 1201, four
    // characters go and 1001-01 becomes 1201-01. The new code is bound first because its mark
    // stands before those of the condition.
    return BoundSql(QStringLiteral("Update %1 Set %2=stuff(%2,1,%3,?) Where ")
                        .arg(table, column, QString::number(oldCode.size())),
                    {newCode})
           + CodeAndBelow(column, oldCode);
}

} // namespace

CZwSubt::CZwSubt(int kind, QList<Column> moduleColumns) : m_nKind(kind), m_moduleColumns(std::move(moduleColumns))
{
    // Gives the value lists their sizes at once, so the positions of TextField exist before a row
    // is loaded.
    PrepareFieldSpecs();
}

std::unique_ptr<CTqData> CZwSubt::CreateNew() const
{
    // The copy shares the kind and the module columns but holds no values; CheckChange fills one
    // by CopyValues.
    return std::make_unique<CZwSubt>(m_nKind, m_moduleColumns);
}

QString CZwSubt::OwnTable() const
{
    return m_nKind == Subjects ? QStringLiteral("Subt") : QStringLiteral("XM");
}

QString CZwSubt::EntryTable() const
{
    return m_nKind == Subjects ? QStringLiteral("P0") : QStringLiteral("PX");
}

void CZwSubt::GetTableFields(QString &table, QStringList &fields)
{
    table = OwnTable();
    // The order matters: the first three columns are the numbers that PrepareFieldSpecs makes room
    // for, and the nine from KNO to DW follow TextField, with Code at 0 and Dw at 8. A column
    // added here needs its place in both.
    fields = QStringList{QStringLiteral("|CLAS"), QStringLiteral("DLF"), QStringLiteral("DLW"),
                         QStringLiteral("#-#KNO"), QStringLiteral("?NA"), QStringLiteral("OP"),
                         QStringLiteral("FZ"), QStringLiteral("FZN"), QStringLiteral("DL"),
                         QStringLiteral("K0"), QStringLiteral("K1"), QStringLiteral("DW")};
}

void CZwSubt::PrepareFieldSpecs()
{
    m_lValues.resize(3);
    m_dValues.clear();
    m_strValues.resize(9);
}

QList<CZwSubt::Column> CZwSubt::ModuleColumns(const std::vector<std::unique_ptr<CTqDataType>> &modules)
{
    QList<Column> pairs;
    for (const auto &module : modules) {
        QStringList tables;
        QStringList columns;
        module->GetCodeReferences(kCodeKind, tables, columns);
        // Tables and columns belong together by position; when one list is longer, its surplus
        // entries are dropped.
        for (qsizetype i = 0; i < tables.size() && i < columns.size(); ++i)
            pairs.append({tables[i], columns[i]});
    }
    return pairs;
}

// Each reference is a table name followed by its condition, not a complete statement.
void CZwSubt::GetReferences(QList<BoundSql> &references)
{
    const QString code = m_strValues.value(Code);
    const QString kno = QStringLiteral("KNO");
    references.append(EntryTable() + QStringLiteral(" Where ") + CodeAndBelow(kno, code));
    references.append(QStringLiteral("Wbt Where ") + CodeAndBelow(QStringLiteral("HO"), code));
    // The brackets are needed because And binds tighter than Or: without them the OP condition
    // would apply to the code itself but not to the codes below it.
    references.append(OwnTable() + QStringLiteral(" Where OP<>'0' And (") + CodeAndBelow(kno, code)
                      + QStringLiteral(")"));
    if (m_nKind == Subjects) {
        for (const auto &[table, column] : kTemplateColumns)
            references.append(BoundSql(QStringLiteral("%1 Where %2=?").arg(table, column), {code}));
    }
    for (const auto &[table, column] : std::as_const(m_moduleColumns))
        references.append(table + QStringLiteral(" where ") + CodeAndBelow(column, code));
}

void CZwSubt::RenameCode(CDatabase *db, const QString &oldCode)
{
    const QString newCode = m_strValues.value(Code);
    QList<Column> replaced{{EntryTable(), QStringLiteral("KNO")}, {QStringLiteral("Wbt"), QStringLiteral("HO")}};
    if (m_nKind == Subjects)
        replaced.append({QStringLiteral("PzMakerKno"), QStringLiteral("ZWNO")});
    QList<Column> kept;
    if (m_nKind == Subjects)
        kept = kTemplateColumns;
    QList<BoundSql> statements;
    QStringList tables;
    // A table the database lacks holds no code to change; none is changed
    // when one could not be looked for.
    bool looked = true;
    // Queues a statement only for a table that exists. An answer of no skips the table, while no
    // answer at all clears looked, which stops the whole rename further down.
    const auto add = [&](const QString &table, const BoundSql &statement) {
        const std::optional<bool> exists = ReadTableExists(db, table);
        looked = looked && exists.has_value();
        if (!exists.value_or(false))
            return;
        statements.append(statement);
        // AST comes up for two columns, yet it is to be locked only once.
        if (!tables.contains(table, Qt::CaseInsensitive))
            tables.append(table);
    };
    for (const auto &[table, column] : std::as_const(replaced))
        add(table, RenameStatement(table, column, oldCode, newCode));
    // The voucher templates keep what followed the old code.
    for (const auto &[table, column] : std::as_const(kept)) {
        // The text after the old code starts one character past its length: for old code 1001 it
        // is read from position 5, so 1001-01 gives -01 and becomes 1201-01 when the new code is
        // 1201. At most 30 characters of it are kept.
        add(table, BoundSql(QStringLiteral("Update %1 Set %2=?||substr(%2,%3,30) Where ")
                                .arg(table, column, QString::number(oldCode.size() + 1)),
                            {newCode})
                       + CodeAndBelow(column, oldCode));
    }
    for (const auto &[table, column] : std::as_const(m_moduleColumns))
        add(table, RenameStatement(table, column, oldCode, newCode));
    // Nothing has been written so far, so returning here leaves the tables as they were.
    if (!looked)
        return;
    ScopedTransaction transaction(db);
    bool ok = transaction.LockTables(tables);
    // The first statement that fails ends the loop, and Finish is told so through ok.
    for (qsizetype i = 0; ok && i < statements.size(); ++i)
        ok = ExecSql(db, statements[i].text, statements[i].params);
    transaction.Finish(ok);
}

void CZwSubt::SetFieldSpecs(QList<CFieldSpec> &specs)
{
    const struct
    {
        const char *column;
        const char *caption;
        const char *kind;
        int p1;
        int p2;
        int flag;
    } fields[] = {
        {"CLAS", "级次", "NUMBER 1 13", 2, 0, 1},
        {"DLF", "多栏式子目栏方向", "NUMBER -1 1", 1, 0, 1},
        {"DLW", "多栏式子目栏的栏宽", "NUMBER 0 99", 2, 0, 1},
        {"KNO", "账户代码", "CLASSNOSTRING", 13, 25, 0},
        {"NA", "账户名称", "MDBSTRING", 30, 0, 0},
    };
    for (const auto &field : fields) {
        CFieldSpec spec;
        // The captions hold Chinese text and are read as UTF-8; kinds and column names are plain
        // ASCII.
        spec.Set(QString::fromUtf8(field.caption), QString::fromLatin1(field.kind), field.p1, field.p2, field.flag);
        spec.m_strColumn = QString::fromLatin1(field.column);
        specs.append(spec);
    }
}

void CZwSubt::CheckChange(CDatabase *db, const CTqData &before, QString &)
{
    // A change from "0" to "1" passes unchecked; a row that held another value, say "2", goes on
    // to the count below.
    if (m_strValues.value(Fz) != QLatin1String("1") || before.m_strValues.value(Fz) == QLatin1String("0"))
        return;
    // Selected on a copy: the select loads the first row it finds.
    const std::unique_ptr<CTqData> subtree = CreateNew();
    subtree->CopyValues(*this);
    // One row is the code itself, so only a count above 1 means codes below it. A failed select
    // counts as 0 and leaves FZ as it was entered.
    if (subtree->Select(db, 1, false).value_or(0) > 1)
        m_strValues[Fz] = QStringLiteral("0");
}
