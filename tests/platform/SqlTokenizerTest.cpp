#include "sql/SqlTokenizer.h"

#include <gtest/gtest.h>

namespace {

const QList<std::pair<QString, QString>> renames = {{QStringLiteral("left"), QStringLiteral("tq_left")}};

TEST(SqlTokenizer, JoiningTokensGivesTheStatementBack)
{
    const QString sql = QStringLiteral("SELECT 'a''b' AS \"x\"\"y\", [q] -- note\n/* c */ FROM T WHERE A=1.5e3");
    EXPECT_EQ(SqlTokenizer::join(SqlTokenizer::tokenize(sql)), sql);
}

TEST(SqlTokenizer, RenamesOnlyCallsOutsideLiteralsAndComments)
{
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
    EXPECT_EQ(SqlTokenizer::numberParameters(QStringLiteral("INSERT INTO T VALUES (?, '?', ?)")),
              QStringLiteral("INSERT INTO T VALUES ($1, '?', $2)"));
}

TEST(SqlTokenizer, UnterminatedLiteralRunsToTheEnd)
{
    const auto tokens = SqlTokenizer::tokenize(QStringLiteral("SELECT 'abc"));
    EXPECT_EQ(tokens.last().kind, SqlToken::Literal);
    EXPECT_EQ(tokens.last().text, QStringLiteral("'abc"));
}

} // namespace
