// The evaluator's built-in functions.
#include "CaculateTestSupport.h"

#include "eval/ChineseNumbers.h"

#include <QDateTime>

#include <cmath>

namespace {


// Runs the built-in functions through formulas, mostly from tables whose rows give a formula, the
// text it must yield and either its type or the error code it must leave. This helper sends a
// whole table through one evaluator, so each row meets whatever state the row before it left,
// failures included. White space, random amounts and the clock do not fit a table, and those tests
// call Evaluate themselves. The money writing is checked twice: directly through ChineseMoney, and
// through formulas that reach it from different kinds of value.
void expectAll(std::initializer_list<CaculateCase> cases)
{
    CCaculate calc;
    for (const CaculateCase &c : cases)
        ExpectCase(calc, c);
}

// An error in the way iif does not take stays unseen: iif(1, 2, 1/0) is 2, while 1/0 as the
// condition fails. An argument left blank counts as missing, even when it is the way not taken, as
// in iif(0, 1, ).
TEST(CaculateFunctions, ConditionalAndBands)
{
    // The band functions take an amount, the lower bounds, then as many rates. caseif adds up band
    // by band: 250 over bounds 0, 100, 200 at 0.5, 0.8, 1 is 50 + 80 + 50 = 180. An amount under
    // the first bound takes the first rate, so -10 gives -5. caseone gives only the rate of the
    // amount's band, and a bound itself still belongs to the band below it: 100 gives 0.5, not
    // 0.8.
    expectAll({
        {"iif(1, 2, 1/0)", "2", N},
        {R"(iif(0, "x", "y"))", "y", T},
        {"iif(1>2, 1, 2)", "2", N},
        {"iif(, 1, 2)", "", CCaculate::ErrTooFewArgs},
        {"iif(0, 1, )", "", CCaculate::ErrTooFewArgs},
        {"iif(1, 2)", "", CCaculate::ErrTooFewArgs},
        {"iif(1, 2, 3, 4)", "", CCaculate::ErrTooManyArgs},
        {R"(iif("a", 1, 2))", "", CCaculate::ErrType},
        {"iif(1/0, 1, 2)", "", CCaculate::ErrDivideByZero},
        {"caseif()", "0", N},
        {"caseif(5, 1)", "", CCaculate::ErrTooFewArgs},
        {"caseif(5)", "5", N},
        {"caseif(5.50)", "5.50", N},
        {"caseif(-10, 0, 100, 0.5, 0.8)", "-5.000000", N},
        {"caseif(150, 0, 100, 0.5, 0.8)", "90.000000", N},
        {"caseif(250, 0, 100, 200, 0.5, 0.8, 1)", "180.000000", N},
        {"caseone(150, 0, 100, 0.5, 0.8)", "0.800000", N},
        {"caseone(50, 0, 100, 0.5, 0.8)", "0.500000", N},
        {"caseone(100, 0, 100, 0.5, 0.8)", "0.500000", N},
        {R"(caseif("a"))", "", CCaculate::ErrType},
        {R"(caseone(5, 0, "x"))", "", CCaculate::ErrType},
    });
}

// Lengths and positions count GBK bytes, so "中文a" is 2 + 2 + 1 = 5. The emoji is not in GBK and
// counts as one. A character cut in half is dropped: left("中文", 3) keeps 中 and loses half of 文,
// and str("中文ab", 1, 2) covers two halves and gives nothing.
TEST(CaculateFunctions, TextFunctions)
{
    // A number enters a text function as its plain text, so 1.50 has length 3 and 0, whose text is
    // empty, has length 0. Positions lose their fraction (2.9 is 2) and a negative start is taken
    // as 0. val reads the number a text begins with and stops where it ends: "2e" gives 2. strrepl
    // does not search what it has put in, or "aaa" with "a" to "aa" would never end. formatcode
    // pads to a width in bytes, so 中 at width 4 gets two zeros.
    expectAll({
        {"len(1.50)", "3", N},
        {"len(0)", "0", N},
        {R"(len("中文a"))", "5", N},
        {R"(val("abc"))", "", N},
        {R"(val("12abc"))", "12", N},
        {R"(val(" 3.5x"))", "3.5", N},
        {R"(val("1e3"))", "1000", N},
        {R"(val("2e"))", "2", N},
        {R"(val("-.5"))", "-0.5", N},
        {R"(val("+7"))", "7", N},
        {R"(val("1e-400"))", "", N},
        {R"(val("1e400"))", "", CCaculate::ErrNumber},
        {"str(12345, 1, 2)", "23", T},
        {"str(12345, 2.9)", "345", T},
        {"str(1.50)", "1.5", T},
        {R"(str("abcdef", 2))", "cdef", T},
        {R"(str("abcdef", 1, 2))", "bc", T},
        {R"(str("abc", 5))", "", T},
        {R"(str("abc", -1, 2))", "ab", T},
        {R"(str("abc", "x"))", "", CCaculate::ErrType},
        {"str()", "", CCaculate::ErrTooFewArgs},
        {"str(1, 2, 3, 4)", "", CCaculate::ErrTooManyArgs},
        {"left(12345, -1)", "", T},
        {"left(12345, 2)", "12", T},
        {"right(12345, 9)", "12345", T},
        {"right(12345, 2)", "45", T},
        {"left(1, 2, 3)", "", CCaculate::ErrTooManyArgs},
        {R"(str("中文ab", 2))", "文ab", T},
        {R"(str("中文ab", 1, 2))", "", T},
        {R"(left("中文", 3))", "中", T},
        {R"(right("中文", 3))", "文", T},
        {R"(str("😀中", 1))", "中", T},
        {R"(left("😀中", 1))", "😀", T},
        {R"(len("😀中"))", "3", N},
        {R"(trim("  a b "))", "a b", T},
        {R"(triml("  a "))", "a ", T},
        {R"(trimr(" a  "))", " a", T},
        {"trim(5)", "5", T},
        {R"(strrepl("a-b-c", "-", "+"))", "a+b+c", T},
        {R"(strrepl("aaa", "a", "aa"))", "aaaaaa", T},
        {R"(strrepl(1.50, "5", "7"))", "1.70", T},
        {R"(strrepl("abc", "", "x"))", "abc", T},
        {R"(strrepl("abc", , "x"))", "", CCaculate::ErrTooFewArgs},
        {"formatcode(7, 3)", "007", T},
        {R"(formatcode(7, 3, "x"))", "xx7", T},
        {R"(formatcode("中", 4))", "00中", T},
        {"formatcode(1234, 3)", "", 0},
        {R"(formatcode(1234, 3, "x"))", "", 0},
        {R"(formatcode(7, 3, "xy"))", "", 0},
        {"formatcode(1, 5000)", "", 0},
        {"formatcode(7)", "", CCaculate::ErrTooFewArgs},
        {"formatcode(7, )", "", CCaculate::ErrTooFewArgs},
        {"formatcode(7, 3, )", "", CCaculate::ErrTooFewArgs},
        {R"(formatcode(7, "a"))", "", CCaculate::ErrType},
    });
}

// These literals are not raw strings, so real tabs, line ends and form feeds stand inside the
// quoted text. In a raw string the formula would hold backslashes and letters instead.
TEST(CaculateFunctions, TrimDropsLineEnds)
{
    CCaculate calc;
    QString value;
    int type = 0;
    ASSERT_TRUE(calc.Evaluate(value, type, QStringLiteral("trim(\"\t a\r\n\")")));
    EXPECT_EQ(value, QStringLiteral("a"));
    ASSERT_TRUE(calc.Evaluate(value, type, QStringLiteral("trimr(\"a\v\f \")")));
    EXPECT_EQ(value, QStringLiteral("a"));
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. A result of zero has the empty
// text, so rounding 0.0000001 to six places gives "". num drops the fraction and writes digit by
// digit, without units.
TEST(CaculateFunctions, RoundingAndChineseNumbers)
{
    expectAll({
        {"round(2.456, 2)", "2.46", N},
        {"round(2.5, 2)", "2.50", N},
        {"round(2.5)", "3", N},
        {"round(-2.5)", "-3", N},
        {"round(2.4999, 1, 3)", "2.5", N},
        {"round(1234567.891, 2)", "1234567.89", N},
        {"round(0.0000001, 6)", "", N},
        {"round()", "", CCaculate::ErrTooFewArgs},
        {"round(1, 2, 3, 4)", "", CCaculate::ErrTooManyArgs},
        {R"(round("a"))", "", CCaculate::ErrType},
        {"round(1, 1000000000)", "", CCaculate::ErrDomain},
        {"num(-12.7)", "-一二", T},
        {"num(2014)", "二○一四", T},
        {"num(0)", "○", T},
        {R"(num("a"))", "", CCaculate::ErrType},
        {"money(0.004)", "", T},
        {"money(-0.01)", "负壹分", T},
        {"money(-0.005)", "壹分", T},
        {"money(1234.56)", "壹仟贰佰叁拾肆元伍角陆分", T},
        {"money(1000000000000)", "", CCaculate::ErrDomain},
        // The longest writings held in the value itself, and the first
        // amount beyond them.
        {"money(round(-999999.99, 2))", "负玖拾玖万玖仟玖佰玖拾玖元玖角玖分", T},
        {"money(round(-909090.9, 2))", "负玖拾万零玖仟零玖拾元零玖角整", T},
        {"money(round(1000000, 2))", "壹佰万元整", T},
    });
}

// 零 stands once for a gap between written digits, as in 1001 or 1.05, and 整 closes an amount that
// has no fen. An amount under one yuan leaves 元 out, and one that rounds to no fen at all gives an
// empty text yet still succeeds.
TEST(CaculateFunctions, MoneyText)
{
    const std::pair<double, const char *> amounts[] = {
        {1234.56, "壹仟贰佰叁拾肆元伍角陆分"},
        {100, "壹佰元整"},
        {0.5, "伍角整"},
        {0.05, "伍分"},
        {1.05, "壹元零伍分"},
        {10.5, "壹拾元零伍角整"},
        {1001, "壹仟零壹元整"},
        {101000, "壹拾万零壹仟元整"},
        {100000000, "壹亿元整"},
        {200050000, "贰亿零伍万元整"},
        {-3, "负叁元整"},
        {0.004, ""},
        {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    };
    for (const auto &[amount, text] : amounts) {
        // Starts as false, so that the success below can only come from the call; the refusal
        // after the loop starts from true for the same reason.
        bool ok = false;
        EXPECT_EQ(ChineseMoney(amount, &ok).toStdString(), text) << amount;
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_EQ(ChineseMoney(1e12, &ok), QString());
    EXPECT_FALSE(ok) << "no unit above 仟亿";
}

// money of a rounded amount takes its fen from the rounding itself, of a
// whole one from the integer: the writing is the one its number gives
// (val makes it a plain number, which money reads).
TEST(CaculateFunctions, MoneyOfRoundedAndWholeAmountsIsThatOfTheirNumbers)
{
    CCaculate calc;
    // The seed is fixed and the unsigned arithmetic wraps at 64 bits, so every run tries the same
    // 3000 amounts.
    quint64 state = 20241215;
    for (int i = 0; i < 3000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits make a fraction from 0 up to but not including 1, which is then scaled
        // by a power of two from -4 to 39. The result stays below 2^39, about 5.5e11, and so under
        // the 1e12 at which money refuses.
        const double magnitude = std::ldexp(double(state >> 11) / double(quint64(1) << 53), int(state % 44) - 4);
        const QString x = QString::number(i % 2 ? -magnitude : magnitude, 'f', 6);
        const QString rounded = i % 4 == 3 ? QStringLiteral("round(%1, %2, 2)").arg(x).arg(i % 3)
                                           : QStringLiteral("round(%1, %2)").arg(x).arg(i % 3);
        // The second amount is the length of the number's text, a small whole number: "12.345678"
        // gives 9.
        for (const QString &amount : {rounded, QStringLiteral("len(\"%1\")").arg(x)}) {
            QString direct;
            QString viaNumber;
            int type = 0;
            SCOPED_TRACE(amount.toStdString());
            const bool ok = calc.Evaluate(direct, type, QStringLiteral("money(%1)").arg(amount));
            // Success is compared too, so both ways must also fail alike.
            ASSERT_EQ(calc.Evaluate(viaNumber, type, QStringLiteral("money(val(%1))").arg(amount)), ok);
            EXPECT_EQ(direct, viaNumber);
        }
    }
}

// date() reads the clock in Coordinated Universal Time; a run across
// midnight UTC may see two dates, so each is compared with the date read
// just before it.
TEST(CaculateFunctions, DateInUtc)
{
    CCaculate calc;
    QString value;
    int type = 0;
    const QDate today = QDateTime::currentDateTimeUtc().date();
    ASSERT_TRUE(calc.Evaluate(value, type, QStringLiteral("date()")));
    EXPECT_EQ(value, today.toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(type, T);
    // The argument picks the part: 1 gives the month and 7 the day. 0.9 gives the year, so it is
    // cut to 0 and not rounded up to 1. The parts are numbers and carry no leading zero, unlike
    // the eight digits of date().
    ASSERT_TRUE(calc.Evaluate(value, type, QStringLiteral("date(1)")));
    EXPECT_EQ(value, QString::number(today.month()));
    EXPECT_EQ(type, N);
    ASSERT_TRUE(calc.Evaluate(value, type, QStringLiteral("date(0.9)")));
    EXPECT_EQ(value, QString::number(today.year()));
    ASSERT_TRUE(calc.Evaluate(value, type, QStringLiteral("date(7)")));
    EXPECT_EQ(value, QString::number(today.day()));
    ExpectCase(calc, {"date(1, 2)", "", CCaculate::ErrTooManyArgs});
    ExpectCase(calc, {R"(date("a"))", "", CCaculate::ErrType});
}

// Results are written with six decimals. Values very near zero count as zero, so sign(0.00000001)
// is 0 and sqrt(-0.0000001) is no domain error, while sqrt(-0.5) is. Angles are in radians:
// arctg(1) is a quarter of pi, 0.785398. An error inside the argument comes out unchanged, as
// abs(1/0) shows.
TEST(CaculateFunctions, Mathematics)
{
    expectAll({
        {"abs(-2)", "2.000000", N},
        {"absz(-3)", "0.000000", N},
        {"absz(3)", "3.000000", N},
        {"absf(-3)", "3.000000", N},
        {"sign(0.00000001)", "0.000000", N},
        {"sign(-5)", "-1.000000", N},
        {"sqrt(4)", "2.000000", N},
        {"sqrt(-0.0000001)", "0.000000", N},
        {"sqrt(-0.5)", "", CCaculate::ErrDomain},
        {"ln(0)", "", CCaculate::ErrDomain},
        {"log(-1)", "", CCaculate::ErrDomain},
        {"log(100)", "2.000000", N},
        {"exp(0)", "1.000000", N},
        {"exp(1000)", "", CCaculate::ErrDomain},
        {"sin(0)", "0.000000", N},
        {"cos(0)", "1.000000", N},
        {"tg(0)", "0.000000", N},
        {"ctg(0)", "", CCaculate::ErrDomain},
        {"arcsin(2)", "", CCaculate::ErrDomain},
        {"arccos(1)", "0.000000", N},
        {"arctg(1)", "0.785398", N},
        {"abs(abs(-1)-3)", "2.000000", N},
        {"abs(1/0)", "", CCaculate::ErrDivideByZero},
        {R"(abs("a"))", "", CCaculate::ErrType},
        {"abs()", "", CCaculate::ErrTooFewArgs},
        {"abs(1, 2)", "", CCaculate::ErrTooManyArgs},
    });
}

} // namespace
