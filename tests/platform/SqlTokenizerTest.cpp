/*
 * Checks that splitting SQL into tokens loses nothing, and that the rewrites for function names,
 * parameter marks and backslash literals change only their own targets. Each case compares plain
 * text, so no database is involved.
 */
#include "sql/SqlTokenizer.h"

#include <gtest/gtest.h>

namespace {

const QList<std::pair<QString, QString>> renames = {{QStringLiteral("left"), QStringLiteral("tq_left")}};

TEST(SqlTokenizer, JoiningTokensGivesTheStatementBack)
{
    // Doubled quotes, a bracketed name, both comment styles and a line break would each show a
    // dropped or normalised character.
    const QString sql = QStringLiteral("SELECT 'a''b' AS \"x\"\"y\", [q] -- note\n/* c */ FROM T WHERE A=1.5e3");
    EXPECT_EQ(SqlTokenizer::join(SqlTokenizer::tokenize(sql)), sql);
}

TEST(SqlTokenizer, RenamesOnlyCallsOutsideLiteralsAndComments)
{
    // A name is matched in any case but needs a following parenthesis, so LEFT JOIN stays;
    // qualified or quoted names stay too.
    struct Case
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"SELECT left(A, 2)", "SELECT tq_left(A, 2)"},
        {"SELECT LEFT (A, 2)", "SELECT tq_left (A, 2)"},
        {"SELECT 'left(' || A", "SELECT 'left(' || A"},
        {"SELECT A FROM T LEFT JOIN U ON 1=1", "SELECT A FROM T LEFT JOIN U ON 1=1"},
        {"SELECT x.left(1) -- left(", "SELECT x.left(1) -- left("},
        {"SELECT \"left\"(1)", "SELECT \"left\"(1)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SqlTokenizer::renameFunctions(QLatin1String(c.in), renames), QLatin1String(c.out)) << c.in;
}

TEST(SqlTokenizer, NumbersParameterMarksOutsideLiterals)
{
    // The quoted mark takes no number, so the last one becomes $2, not $3.
    EXPECT_EQ(SqlTokenizer::numberParameters(QStringLiteral("INSERT INTO T VALUES (?, '?', ?)")),
              QStringLiteral("INSERT INTO T VALUES ($1, '?', $2)"));
}

TEST(SqlTokenizer, BackslashLiteralsBecomeEscapeStrings)
{
    // Doubling the backslashes under E keeps the value. In 'x\'' the backslash is ordinary and ''
    // is a quote, so the literal runs on past DELETE.
    struct Case
    {
        const char *in;
        const char *out;
    } cases[] = {
        {R"(SELECT 'a\b', 'c')", R"(SELECT E'a\\b', 'c')"},
        {R"(INSERT INTO T VALUES ('x\''); DELETE FROM T; --'))", R"(INSERT INTO T VALUES (E'x\\''); DELETE FROM T; --'))"},
        {R"(SELECT E'it\'s \\', '\')", R"(SELECT E'it\'s \\', E'\\')"},
        {R"(SELECT $$a\b'$$, $q$'\'$q$)", R"(SELECT $$a\b'$$, $q$'\'$q$)"},
        {R"(SELECT N'a\b', U&'d\0061' -- '\')", R"(SELECT N'a\b', U&'d\0061' -- '\')"},
        {"SELECT $1, 'plain'", "SELECT $1, 'plain'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SqlTokenizer::escapeBackslashLiterals(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
    // Index 2, because the space after SELECT is a token itself.
    const auto tokens = SqlTokenizer::tokenize(QStringLiteral("SELECT $f$ a; 'b $f$;"));
    EXPECT_EQ(tokens[2].kind, SqlToken::Literal);
    EXPECT_EQ(tokens[2].text, QStringLiteral("$f$ a; 'b $f$"));
}

TEST(SqlTokenizer, UnterminatedLiteralRunsToTheEnd)
{
    const auto tokens = SqlTokenizer::tokenize(QStringLiteral("SELECT 'abc"));
    EXPECT_EQ(tokens.last().kind, SqlToken::Literal);
    EXPECT_EQ(tokens.last().text, QStringLiteral("'abc"));
}

} // namespace
