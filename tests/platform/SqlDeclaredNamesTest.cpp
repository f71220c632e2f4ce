// Finding the names that CREATE TABLE and ALTER TABLE ... ADD declare.
#include "sql/SqlDeclaredNames.h"

#include <gtest/gtest.h>

namespace {

// A statement's declarations as one line: "reference=name: col=name, ...".
QString describe(const QString &sql)
{
    // Stays empty when the parser finds no declaration, so the join below gives an empty string.
    // The cases with an empty expected text rely on that.
    QStringList tables;
    for (const SqlDeclaredNames::Table &t : SqlDeclaredNames::parse(sql)) {
        // Stays empty for a table whose columns are not spelled out: CREATE TABLE Copy AS SELECT
        // gives "Copy: ", with nothing after the colon.
        QStringList columns;
        for (const SqlDeclaredNames::Column &c : t.columns)
            columns.append(c.reference == c.name ? c.name : c.reference + u'=' + c.name);
        // The reference is the spelling in the statement, the name the bare declared one. ALTER
        // TABLE declares no table name, so its name is empty and the line starts "OPR=:".
        const QString table = t.reference == t.name ? t.name : t.reference + u'=' + t.name;
        tables.append(table + QStringLiteral(": ") + columns.join(QStringLiteral(", ")));
    }
    return tables.join(QStringLiteral(" | "));
}

// Keys, checks and constraints must not pass for columns, though a column called Checked is one.
// Comments between the keywords are skipped, and a CREATE TABLE inside a quoted or dollar-quoted
// literal declares nothing.
TEST(SqlDeclaredNames, FindsDeclaredTablesAndColumns)
{
    struct Case
    {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"CREATE TABLE SysCsTab (Cs int NOT NULL, CsN smallint, Amount numeric(14, 2) DEFAULT 0, "
         "PRIMARY KEY (Cs, CsN))",
         "SysCsTab: Cs, CsN, Amount"},
        {"create temporary table if not exists \"wxp\".Opr (OPNO char(3), CONSTRAINT pk PRIMARY KEY (OPNO), "
         "Unique (OPNO), check (len(OPNO) > 0), Foreign key (OPNO) references X(Y), Psd varchar(10))",
         "\"wxp\".Opr=Opr: OPNO, Psd"},
        {"CREATE /* note */ TABLE -- note\n T (\"Mixed\"\"Case\" int, Checked int)",
         "T: \"Mixed\"\"Case\"=Mixed\"Case, Checked"},
        {"CREATE TABLE A (X int); CREATE TABLE B (Y int);", "A: X | B: Y"},
        {"CREATE TABLE Copy AS SELECT 1 AS A", "Copy: "},
        {"ALTER TABLE OPR ADD PSD varchar(10)", "OPR=: PSD"},
        {"ALTER TABLE ONLY OPR ADD COLUMN IF NOT EXISTS Psd varchar(10), ADD Remark text, "
         "ADD CONSTRAINT c CHECK (1 = 1)",
         "OPR=: Psd, Remark"},
        {"ALTER TABLE OPR DROP COLUMN PSD", ""},
        {"ALTER TABLE OPR ADD PRIMARY KEY (OPNO)", ""},
        {"INSERT INTO T VALUES ('CREATE TABLE X (Y int)')", ""},
        {"CREATE INDEX I ON T (A)", ""},
        {"CREATE TABLE", ""},
        {"DO $$ BEGIN CREATE TABLE X (Y int); END $$", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

} // namespace
