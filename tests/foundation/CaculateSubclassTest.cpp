// The evaluator's hooks for subclasses (variables found once and asked per
// row, parts, functions of their own), and the bound on nesting that keeps
// self-referring variables and runaway formulas off the stack's end.
#include "CaculateTestSupport.h"

namespace {


// Exercises evaluators derived from CCaculate, which supply the values behind # names and
// functions such as twice. One kind holds a formula per variable, so reading a variable can
// evaluate further formulas, nested inside the first. The other, RowCaculate, gives each name a
// slot and reads a number from the current row. The nesting tests build long formulas with this
// helper and chains or loops of variables, and expect ErrNesting beyond kMaxNesting and right
// values within it.
QString repeated(const char *part, int times)
{
    return QString::fromLatin1(part).repeated(times);
}

// A variable's formula may name other variables: #b is #a*3 = 6, so #b+1 is 7 and twice(#b) is 12.
// #t keeps its quotes inside the formula, which makes it a text, and so negating it is a type
// error.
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

// Programs drop checks that change nothing (a depth check after another, a
// number check after an operator that gives only numbers); the checks that
// matter stay, and the ways of iif still land where they did.
TEST(CaculateSubclass, DroppedChecksKeepTheOutcome)
{
    VariableCaculate calc;
    calc.formulas.insert(QStringLiteral("#a"), QStringLiteral("2"));
    calc.formulas.insert(QStringLiteral("#t"), QStringLiteral(R"("x")"));
    // The first two rows take each way of iif and then add 1: 2*3 + 1 = 7 and -2 + 1 = -1. Plus
    // and minus join texts, so their result may be a text and abs must still check it. A
    // comparison gives a number even when a side is a text, so abs(#t>#a) works.
    const CaculateCase cases[] = {
        {"iif(#a>1, ((#a*3)), (-#a)) + ((1))", "7", N},
        {"iif(#a<1, ((#a*3)), (-#a)) + ((1))", "-1", N},
        {"abs(#t+1)", "", CCaculate::ErrType},
        {"abs(#t-#a)", "", CCaculate::ErrType},
        {"abs(#t*2)", "", CCaculate::ErrType},
        {"abs(-#t)", "", CCaculate::ErrType},
        {"abs(#t>#a)", "1.000000", N},
    };
    for (const CaculateCase &c : cases)
        ExpectCase(calc, c);
}

// Values change per row; names are looked up once per evaluator, and again
// only after the subclass says its names changed.
class RowCaculate : public CCaculate
{
public:
    // A name's position here is its slot, and the column of its value in each row.
    QStringList names{QStringLiteral("#a"), QStringLiteral("#b")};
    QList<QList<double>> rows;
    int row = 0;
    // Counts the calls of FindVariable, found or not, so the test can tell a remembered slot from
    // a new search.
    int lookups = 0;

    int FindVariable(const QString &name) override
    {
        ++lookups;
        const qsizetype slot = names.indexOf(name);
        return slot < 0 ? kNoVariable : int(slot);
    }

    // Reads the row that is current at the time of the call, so one slot serves all rows. The row
    // and slot must lie inside rows, since the element is taken directly.
    bool GetVariable(int slot, CaculateValue &value) override
    {
        value = CaculateValue::computed(rows[row][slot]);
        return true;
    }

    // Slots found earlier refer to the old list. Unless they are forgotten, #a would still read
    // slot 0 after it has moved to slot 1.
    void Rename(const QStringList &renamed)
    {
        names = renamed;
        ForgetVariables();
    }
};

TEST(CaculateSubclass, NamesAreFoundOnceAndValuesAskedPerRow)
{
    RowCaculate calc;
    calc.rows = {{1, 2}, {10, 20}, {0.5, 1.25}};
    // With #a = 1 and #b = 2 the sum is 2 + 2 + 1 = 5. The other rows give 20 + 20 + 10 = 50 and 1
    // + 1.25 + 0.5 = 2.75.
    const CaculateCase perRow[] = {{"#a*2+#b+#a", "5", N}, {"#a*2+#b+#a", "50", N}, {"#a*2+#b+#a", "2.75", N}};
    for (int row = 0; row < 3; ++row) {
        calc.row = row;
        ExpectCase(calc, perRow[row]);
    }
    EXPECT_EQ(calc.lookups, 2) << "one lookup per name";

    // The same formula text in a second evaluator needs its own two lookups; slots found by the
    // first must not leak into it.
    RowCaculate other;
    other.rows = {{7, 8}};
    ExpectCase(other, {"#a*2+#b+#a", "29", N});
    EXPECT_EQ(other.lookups, 2) << "slots are the evaluator's own";

    calc.row = 0;
    ExpectCase(calc, {"#c", "", CCaculate::ErrVariable});
    // #c was missing a moment ago, and that answer must be forgotten as well. It now has slot 0
    // and #a slot 1, so the difference is 1 - 2 = -1, and #b is gone.
    calc.Rename({QStringLiteral("#c"), QStringLiteral("#a")});
    ExpectCase(calc, {"#c-#a", "-1", N});
    ExpectCase(calc, {"#a*2+#b+#a", "", CCaculate::ErrVariable});
}

// A part changes nothing of the evaluator on success; on failure it leaves
// its error, and a preprocessed part its comment.
TEST(CaculateSubclass, PartsLeaveTheEvaluatorAsItWasUnlessTheyFail)
{
    VariableCaculate calc;
    // An error and a comment are planted first, so that a successful part can be seen to touch
    // neither, even though its own text holds the comment {c}.
    calc.m_nError = CCaculate::ErrQuote;
    calc.m_strComment = QStringLiteral("kept");
    CaculateValue value;
    ASSERT_TRUE(calc.EvaluatePart(QStringLiteral("{c}1+1"), value, true));
    EXPECT_EQ(value.text(), QStringLiteral("2"));
    EXPECT_EQ(calc.m_nError, CCaculate::ErrQuote);
    EXPECT_EQ(calc.m_strComment, QStringLiteral("kept"));

    EXPECT_FALSE(calc.EvaluatePart(QStringLiteral("{why}1/0"), value, true));
    EXPECT_EQ(calc.m_nError, CCaculate::ErrDivideByZero);
    EXPECT_EQ(calc.m_strComment, QStringLiteral("why"));
    EXPECT_FALSE(calc.EvaluatePart(QStringLiteral("1/0"), value));
    EXPECT_EQ(calc.m_strComment, QStringLiteral("why")) << "a part without a comment leaves the one there";
}

TEST(CaculateSubclass, PartsHandTheirErrorBack)
{
    VariableCaculate calc;
    calc.formulas.insert(QStringLiteral("#bad"), QStringLiteral("{why}1/0"));
    calc.formulas.insert(QStringLiteral("#note"), QStringLiteral("{why}1"));
    ExpectCase(calc, {"1+#bad", "", CCaculate::ErrDivideByZero});
    ExpectCase(calc, {"abs(#bad)", "", CCaculate::ErrDivideByZero});
    SCOPED_TRACE("parts are not preprocessed");
    ExpectCase(calc, {"#note", "{why}1", CCaculate::kText});
}

TEST(CaculateSubclass, SelfReferenceEndsInAnError)
{
    VariableCaculate calc;
    calc.formulas.insert(QStringLiteral("#self"), QStringLiteral("#self+1"));
    calc.formulas.insert(QStringLiteral("#a"), QStringLiteral("1+#b"));
    calc.formulas.insert(QStringLiteral("#b"), QStringLiteral("abs(#a)"));
    // Each level names itself twice. The first error has to end the evaluation, or the work would
    // double with every level down to the bound.
    calc.formulas.insert(QStringLiteral("#twin"), QStringLiteral("#twin+#twin"));
    for (const char *formula : {"#self", "#a", "2*#b", "#twin"})
        ExpectCase(calc, {formula, "", CCaculate::ErrNesting});
    ExpectCase(calc, {"1+1", "2", N});
}

TEST(CaculateSubclass, DeepNestingEndsInAnError)
{
    const int tooDeep = CCaculate::kMaxNesting + 1;
    // Brackets, the right side of a power, and function calls each nest in their own way, so each
    // needs the bound. The calls go just one level beyond it.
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
    // The brackets and the chain of variables add up: each takes nearly half the bound, and
    // together they stay about ten levels below it.
    const int depth = CCaculate::kMaxNesting / 2 - 5;
    VariableCaculate calc;
    for (int i = 0; i < depth; ++i)
        calc.formulas.insert(QStringLiteral("#v%1").arg(i), QStringLiteral("#v%1+1").arg(i + 1));
    calc.formulas.insert(QStringLiteral("#v%1").arg(depth), QStringLiteral("0"));
    ExpectCase(calc, {"#self", "", CCaculate::ErrVariable});
    // The bytes are held in a named variable because the case receives only a pointer to them.
    // Each variable adds 1 to the next and the last is 0, so #v0 equals depth.
    const QByteArray brackets = (repeated("(", depth) + QStringLiteral("#v0") + repeated(")", depth)).toLatin1();
    ExpectCase(calc, {brackets.constData(), QByteArray::number(depth).constData(), N});
    // Each call doubles, starting from 1, so the result is 2 to the power of the number of calls;
    // the shift is done in 64 bits to hold it.
    const QByteArray calls = (repeated("twice(", depth / 2) + QStringLiteral("1") + repeated(")", depth / 2)).toLatin1();
    ExpectCase(calc, {calls.constData(), QByteArray::number(qint64(1) << (depth / 2)).constData(), N});
}

} // namespace
