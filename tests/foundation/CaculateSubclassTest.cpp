// The evaluator's hooks for subclasses, and the bound on nesting that keeps
// self-referring variables and runaway formulas off the stack's end.
#include "CaculateTestSupport.h"

namespace {


QString repeated(const char *part, int times)
{
    return QString::fromLatin1(part).repeated(times);
}

TEST(CaculateSubclass, VariablesAndFunctionsReachTheSubclass)
{
    VariableCaculate calc;
    calc.formulas.insert(QStringLiteral("#a"), QStringLiteral("2"));
    calc.formulas.insert(QStringLiteral("#b"), QStringLiteral("#a*3"));
    calc.formulas.insert(QStringLiteral("#t"), QStringLiteral(R"("x")"));
    const CaculateCase cases[] = {
        {"#b+1", "7", N},
        {"twice(#b)", "12", N},
        {"abs(twice(#a))", "4.000000", N},
        {"iif(#a>1, #t, 0)", "x", CCaculate::kText},
        {"-#t", "", CCaculate::ErrType},
        {"#c", "", CCaculate::ErrVariable},
        {"thrice(1)", "", CCaculate::ErrFunction},
        {"twice(1, 2)", "", CCaculate::ErrTooManyArgs},
    };
    for (const CaculateCase &c : cases)
        ExpectCase(calc, c);
}

TEST(CaculateSubclass, FreshEvaluatorsHandTheirErrorBack)
{
    VariableCaculate calc;
    calc.formulas.insert(QStringLiteral("#bad"), QStringLiteral("{why}1/0"));
    calc.formulas.insert(QStringLiteral("#note"), QStringLiteral("{why}1"));
    ExpectCase(calc, {"1+#bad", "", CCaculate::ErrDivideByZero});
    ExpectCase(calc, {"abs(#bad)", "", CCaculate::ErrDivideByZero});
    SCOPED_TRACE("fresh evaluators do not preprocess");
    ExpectCase(calc, {"#note", "{why}1", CCaculate::kText});
}

TEST(CaculateSubclass, SelfReferenceEndsInAnError)
{
    VariableCaculate calc;
    calc.formulas.insert(QStringLiteral("#self"), QStringLiteral("#self+1"));
    calc.formulas.insert(QStringLiteral("#a"), QStringLiteral("1+#b"));
    calc.formulas.insert(QStringLiteral("#b"), QStringLiteral("abs(#a)"));
    calc.formulas.insert(QStringLiteral("#twin"), QStringLiteral("#twin+#twin"));
    for (const char *formula : {"#self", "#a", "2*#b", "#twin"})
        ExpectCase(calc, {formula, "", CCaculate::ErrNesting});
    ExpectCase(calc, {"1+1", "2", N});
}

TEST(CaculateSubclass, DeepNestingEndsInAnError)
{
    const int tooDeep = CCaculate::kMaxNesting + 1;
    const QString cases[] = {
        repeated("(", 5000) + QStringLiteral("1") + repeated(")", 5000),
        repeated("2^", 5000) + QStringLiteral("1"),
        repeated("abs(", tooDeep) + QStringLiteral("1") + repeated(")", tooDeep),
        repeated("iif(1,", tooDeep) + QStringLiteral("1") + repeated(",0)", tooDeep),
    };
    VariableCaculate calc;
    for (const QString &formula : cases) {
        QString value;
        int type = 0;
        EXPECT_FALSE(calc.Evaluate(value, type, formula)) << formula.left(20).toStdString();
        EXPECT_EQ(calc.m_nError, CCaculate::ErrNesting) << formula.left(20).toStdString();
    }
}

// Nesting well inside the bound still works, after an error as before it.
TEST(CaculateSubclass, NestingWithinTheBoundWorks)
{
    const int depth = CCaculate::kMaxNesting / 2 - 5;
    VariableCaculate calc;
    for (int i = 0; i < depth; ++i)
        calc.formulas.insert(QStringLiteral("#v%1").arg(i), QStringLiteral("#v%1+1").arg(i + 1));
    calc.formulas.insert(QStringLiteral("#v%1").arg(depth), QStringLiteral("0"));
    ExpectCase(calc, {"#self", "", CCaculate::ErrVariable});
    const QByteArray brackets = (repeated("(", depth) + QStringLiteral("#v0") + repeated(")", depth)).toLatin1();
    ExpectCase(calc, {brackets.constData(), QByteArray::number(depth).constData(), N});
    const QByteArray calls = (repeated("twice(", depth / 2) + QStringLiteral("1") + repeated(")", depth / 2)).toLatin1();
    ExpectCase(calc, {calls.constData(), QByteArray::number(qint64(1) << (depth / 2)).constData(), N});
}

} // namespace
