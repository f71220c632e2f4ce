// The expression evaluator: operators, values, brackets, tokens, comments
// and prefixes, errors and the argument helpers.
#include "CaculateTestSupport.h"

#include <QLocale>

#include <clocale>

namespace {


// Feeds formulas to a plain CCaculate and checks the text, type and error each leaves. Most tests
// run a table through one evaluator, so a good formula often follows a failed one and must not be
// disturbed by it. The preprocessing tests set m_bPreprocess and the prefix members before
// Evaluate, and these settings hold for later calls on the same object. The steps beneath
// Evaluate, such as stripping comments, taking a prefix and splitting arguments, are also called
// on their own.
TEST(Caculate, OperatorsAndValues)
{
    // A number that is zero has the empty text, and so has a false comparison of numbers, while a
    // false comparison of texts gives "0". A lone literal keeps its writing (1.50), but a
    // calculated number loses its trailing zeros (2.50*2 is 5). Numbers closer than a small
    // tolerance are equal, so 1.00000005>1 is false. The sign binds before the power, -2^2 = 4,
    // and powers group from the right, 2^3^2 = 2^9. Comparisons group from the left: 3>2>1 becomes
    // 1>1.
    const CaculateCase cases[] = {
        {"1 + 2 * 3", "7", N},
        {"(1+2)*3", "9", N},
        {"10-2-3", "5", N},
        {"2*3/4", "1.5", N},
        {"2.50*2", "5", N},
        {"1-1", "", N},
        {"1/3", "0.333333", N},
        {"-2/3", "-0.666667", N},
        {"1.50", "1.50", N},
        {".5", ".5", N},
        {"2>1", "1", N},
        {"1>2", "", N},
        {"3>2>1", "", N},
        {R"("b">"a")", "1", N},
        {R"("a">"b")", "0", N},
        {"1=1.00000005", "1", N},
        {"1>=1.00000005", "", N},
        {"1.00000005>1", "", N},
        {"1.00000005>=1", "1", N},
        {"1!=2", "1", N},
        {"2<=2", "1", N},
        {R"(1+"a")", "1a", T},
        {R"(1.50+"a")", "1.5a", T},
        {R"("x"+1.50)", "x1.5", T},
        {R"("1"=1)", "1", N},
        {R"("1.0"=1)", "0", N},
        {R"("ab"-"cd")", "ab-cd", T},
        {R"("a"*2)", "", CCaculate::ErrType},
        {R"("a"||"b")", "", CCaculate::ErrType},
        {R"(!"a")", "", CCaculate::ErrType},
        {"-2^2", "4", N},
        {"2^3^2", "512", N},
        {"2^-1", "0.5", N},
        {"0^0", "", CCaculate::ErrPower},
        {"0^2", "", N},
        {"7/0", "", CCaculate::ErrDivideByZero},
        {R"(7/"a")", "", CCaculate::ErrDivideByZero},
        {"1 || 0 && 0", "", N},
        {"!0", "1", N},
        {"!0.00000001", "1", N},
        {"!=1", "", N},
        {"--1", "", CCaculate::ErrSymbol},
        {"abc", "abc", T},
        {"12abc", "12abc", T},
        {R"("")", "", T},
        {"", "", N},
        {"   ", "", N},
        {"1 2", "1", N},
        {"1+", "1", N},
        {"abs (1)", "abs", T},
    };
    CCaculate calc;
    for (const CaculateCase &c : cases)
        ExpectCase(calc, c);
}

// Text comparisons order the GBK bytes: 啊 (B0A1) sorts before 一 (D2BB),
// though its Unicode value is higher.
TEST(Caculate, TextsCompareAsGbkBytes)
{
    // The lead byte of a two-byte GBK character lies above the ASCII range, so 中 sorts after z. A
    // text that is the beginning of another sorts before it.
    const CaculateCase cases[] = {
        {R"("啊"<"一")", "1", N},
        {R"("中">"z")", "1", N},
        {R"("ab"<"abc")", "1", N},
        {R"("中文"="中文")", "1", N},
    };
    CCaculate calc;
    for (const CaculateCase &c : cases)
        ExpectCase(calc, c);
}

TEST(Caculate, SyntaxErrors)
{
    // Round and square brackets may close each other. A missing closing bracket has its own code
    // after a function name, different from that of a plain bracket. A bracket inside quotes
    // closes nothing, so abs(")") gets the text ) and fails on its type; that row needs the x
    // delimiter because its text contains the usual end of a raw string. Function names are
    // case-sensitive: ABS is unknown.
    const CaculateCase cases[] = {
        {"(1+2]", "3", N},
        {"[2]*(3]", "6", N},
        {"(1", "", CCaculate::ErrBracket},
        {"1)", "", CCaculate::ErrBracket},
        {"()", "", CCaculate::ErrSymbol},
        {"*3", "", CCaculate::ErrSymbol},
        {"1<>2", "", CCaculate::ErrSymbol},
        {"1 & 2", "", CCaculate::ErrOperator},
        {"1 | 2", "", CCaculate::ErrOperator},
        {R"("abc)", "", CCaculate::ErrQuote},
        {"abs(1", "", CCaculate::ErrNoClosingBracket},
        {R"x(abs(")"))x", "", CCaculate::ErrType},
        {"#a.b", "", CCaculate::ErrIllegalName},
        {"#", "", CCaculate::ErrVariable},
        {"#x", "", CCaculate::ErrVariable},
        {"f.g(1)", "", CCaculate::ErrIllegalName},
        {"unknown(1)", "", CCaculate::ErrFunction},
        {"ABS(1)", "", CCaculate::ErrFunction},
    };
    CCaculate calc;
    for (const CaculateCase &c : cases)
        ExpectCase(calc, c);
}

// Overflowing numbers are refused instead of turning into the empty text
// of zero.
TEST(Caculate, OverflowIsAnError)
{
    // A 1 with 400 zeros is 1e400, beyond the largest double of about 1.8e308. Alone it passes
    // through as written; the product needs its value, and only then does it fail.
    const QString huge = QStringLiteral("1") + QString(400, QLatin1Char('0'));
    const CaculateCase cases[] = {
        {"10^400", "", CCaculate::ErrPower},
        {"(-8)^0.5", "", CCaculate::ErrPower},
    };
    CCaculate calc;
    for (const CaculateCase &c : cases)
        ExpectCase(calc, c);
    QString value;
    int type = 0;
    EXPECT_FALSE(calc.Evaluate(value, type, huge + QStringLiteral("*10")));
    EXPECT_EQ(calc.m_nError, CCaculate::ErrNumber);
    ASSERT_TRUE(calc.Evaluate(value, type, huge));
    EXPECT_EQ(value, huge) << "a literal keeps its written form";
}

TEST(Caculate, PreprocessingCommentsAndPrefix)
{
    struct Row
    {
        const char *formula;
        const char *text;
        // The number before the colon, or 0 when the formula has none.
        int prefix;
        const char *comment;
    };
    // A prefix is one or two digits, so 123:4 stays a text. Of several comments of one kind the
    // last is kept, and one in braces wins over one between slashes and stars. A // comment is
    // dropped without being kept. A brace or block comment that is never closed runs to the end of
    // the formula. Comment signs inside quotes are ordinary text.
    const Row rows[] = {
        {"3: 1+1", "2", 3, ""},
        {"  12:1+1", "2", 12, ""},
        {"123:4", "123:4", 0, ""},
        {"a:4", "a:4", 0, ""},
        {"{note}1+1 // more", "2", 0, "note"},
        {"1{a}+{b}2", "3", 0, "b"},
        {"1+1 {open", "2", 0, "open"},
        {R"("a//b"+1)", "a//b1", 0, ""},
        {R"("/*"+"{x}")", "/*{x}", 0, ""},
        {"1 /* x */ + 2", "3", 0, " x "},
        {"1 /* x", "1", 0, " x"},
        {"/*a*/1/*b*/", "1", 0, "b"},
        {"{braces}1 /* slashes */", "1", 0, "braces"},
        {"2: // nothing", "", 2, ""},
    };
    CCaculate calc;
    calc.m_bPreprocess = true;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.formula);
        QString value;
        int type = 0;
        ASSERT_TRUE(calc.Evaluate(value, type, QString::fromUtf8(row.formula))) << calc.m_nError;
        EXPECT_EQ(value.toStdString(), row.text);
        EXPECT_EQ(calc.m_nFoundPrefix, row.prefix);
        EXPECT_EQ(calc.GetComment().toStdString(), row.comment);
    }
}

TEST(Caculate, PreprocessingFailuresAndMatching)
{
    CCaculate calc;
    QString value;
    int type = 0;
    EXPECT_FALSE(calc.Evaluate(value, type, QStringLiteral("1 /* x */ + 2")));
    EXPECT_EQ(calc.m_nError, CCaculate::ErrSymbol) << "without preprocessing a comment is no comment";

    calc.m_bPreprocess = true;
    // The quote never closes, so what looks like a comment lies inside a text. Cutting it off as a
    // comment would hide the real mistake.
    for (const char *unclosed : {R"("a // b)", R"("a /* b)", R"("a { b)"}) {
        EXPECT_FALSE(calc.Evaluate(value, type, QString::fromUtf8(unclosed))) << unclosed;
        EXPECT_EQ(calc.m_nError, CCaculate::ErrQuote) << unclosed;
    }

    calc.m_bMatchPrefix = true;
    calc.m_nWantedPrefix = 2;
    // The old value shows that a formula with the wrong prefix still writes its result: the
    // evaluation succeeds with an empty number, not with the 5 behind the prefix.
    value = QStringLiteral("stale");
    ASSERT_TRUE(calc.Evaluate(value, type, QStringLiteral("1: 5")));
    EXPECT_EQ(value, QString());
    EXPECT_EQ(type, N);
    EXPECT_EQ(calc.m_nFoundPrefix, 1);
    ASSERT_TRUE(calc.Evaluate(value, type, QStringLiteral("2: 5")));
    EXPECT_EQ(value, QStringLiteral("5"));
    EXPECT_EQ(calc.m_nError, 0) << "a new evaluation clears the last error";
}

TEST(Caculate, PreprocessingStepsOnTheirOwn)
{
    CCaculate calc;
    QString text = QStringLiteral(R"(1 + "//" // c)");
    ASSERT_TRUE(calc.StripLineComments(text));
    // The // inside the quotes stays, and so does the space before the real comment.
    EXPECT_EQ(text, QStringLiteral(R"(1 + "//" )"));
    text = QStringLiteral("a/*b*/c/*d*/e");
    ASSERT_TRUE(calc.StripBlockComments(text, 0));
    EXPECT_EQ(text, QStringLiteral("ace"));
    EXPECT_EQ(calc.m_strComment, QStringLiteral("d")) << "the last block comment";
    // Leading blanks and a leading zero are accepted, and the prefix goes from the text together
    // with its colon. When there is no prefix, as with 1a:x below, the text must stay untouched.
    text = QStringLiteral(" 07:x");
    EXPECT_EQ(CCaculate::TakeNumberPrefix(text), 7);
    EXPECT_EQ(text, QStringLiteral("x"));
    text = QStringLiteral("1a:x");
    EXPECT_EQ(CCaculate::TakeNumberPrefix(text), 0);
    EXPECT_EQ(text, QStringLiteral("1a:x"));
}

TEST(Caculate, EvaluateNumber)
{
    CCaculate calc;
    // Starts at 9, so the zero below must have been written by the call. The text of 1-1 is empty,
    // but its number is still 0.
    double number = 9.0;
    ASSERT_TRUE(calc.EvaluateNumber(number, QStringLiteral("1-1")));
    EXPECT_EQ(number, 0.0);
    ASSERT_TRUE(calc.EvaluateNumber(number, QStringLiteral("5/2")));
    EXPECT_EQ(number, 2.5);
    EXPECT_FALSE(calc.EvaluateNumber(number, QStringLiteral(R"("a")")));
    EXPECT_EQ(calc.m_nError, CCaculate::ErrType);
    // A failure sets the number to 0 and does not leave the 2.5 of the call before.
    EXPECT_EQ(number, 0.0);
}

TEST(Caculate, ErrorMessages)
{
    // The codes are written as plain numbers, so renumbering the constants would show up here. An
    // unknown negative code such as -200 still counts as an error but has no message.
    const std::pair<int, const char *> messages[] = {
        {-1, "括号出错！"},
        {-2, "除数为零！"},
        {-3, "数字出错！"},
        {-4, "函数名或变量名中有非法字符！"},
        {-5, "函数无右括号！"},
        {-6, "变量名出错！"},
        {-7, "函数名出错！"},
        {-8, "符号出错！"},
        {-9, "运算符号出错！"},
        {-10, "幂运算出错！"},
        {-11, "函数参数数目过少！"},
        {-12, "函数参数数目过多！"},
        {-13, "引号不配对！"},
        {-14, "数据类型不匹配！"},
        {-15, "数学函数的定义域出错！"},
        {-16, "公式嵌套层数过多！"},
        {-200, ""},
        {0, ""},
    };
    CCaculate calc;
    for (const auto &[code, text] : messages) {
        calc.m_nError = code;
        int got = 1;
        QString message;
        EXPECT_EQ(calc.GetError(got, message), code < 0) << code;
        EXPECT_EQ(got, code);
        EXPECT_EQ(message.toStdString(), text);
    }
}

TEST(Caculate, ArgumentsSplitAtTopLevelCommas)
{
    // Blank text holds no arguments, yet a single comma makes two, even if both are blank. Commas
    // inside quotes or either kind of bracket do not split, and a quoted bracket does not open a
    // level.
    const std::pair<const char *, int> counts[] = {
        {"", 0}, {" \t\r\n", 0}, {"a", 1}, {" , ", 2}, {"a,b", 2},
        {"f(a,b),c", 2}, {R"("a,b",c)", 2}, {"[1,2],3", 2}, {R"("(",1)", 2},
    };
    for (const auto &[args, n] : counts)
        EXPECT_EQ(CCaculate::CountArgs(QString::fromUtf8(args)), n) << args;

    int start = 0;
    int end = 0;
    EXPECT_EQ(CCaculate::GetArg(QStringLiteral("a, b ,c"), 1, start, end), QStringLiteral(" b "));
    // The start is the first byte after the comma and the end is one past the last byte, blanks
    // included: " b " covers 2, 3 and 4.
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    // 中 takes bytes 0 and 1 and the comma byte 2, so 文 runs from 3 up to 5.
    EXPECT_EQ(CCaculate::GetArg(QStringLiteral("中,文"), 1, start, end), QStringLiteral("文"));
    EXPECT_EQ(start, 3) << "positions count GBK bytes";
    EXPECT_EQ(end, 5);
    // An index past the last argument gives an empty text. The start of -1 tells this apart from
    // an argument that is merely empty.
    EXPECT_EQ(CCaculate::GetArg(QStringLiteral("a,b"), 2, start, end), QString());
    EXPECT_EQ(start, -1);

    CCaculate calc;
    EXPECT_TRUE(calc.CheckArgCount(QStringLiteral("1,2"), 2));
    EXPECT_FALSE(calc.CheckArgCount(QStringLiteral("1"), 2));
    EXPECT_EQ(calc.m_nError, CCaculate::ErrTooFewArgs);
    EXPECT_FALSE(calc.CheckArgRange(QStringLiteral("1,2,3"), 0, 2));
    EXPECT_EQ(calc.m_nError, CCaculate::ErrTooManyArgs);
}

// Numbers are written and read with the point whatever the locale; the
// C library's locale is switched too where the machine has a comma locale.
TEST(Caculate, NumbersIgnoreTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Copied into a string because later setlocale calls may overwrite the text the pointer refers
    // to.
    const std::string cLocale = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null for a locale that is not installed, so the loop stops at the first
    // one that takes. If none does, the Qt default is still German.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    const CaculateCase cases[] = {
        {"1/4", "0.25", N},
        {"abs(-2.5)", "2.500000", N},
        {R"(val("2.5")+1)", "3.5", N},
        {"round(1234.5678, 2)", "1234.57", N},
        {"caseif(1.5, 0, 1, 0.5, 2)", "1.500000", N},
    };
    CCaculate calc;
    for (const CaculateCase &c : cases)
        ExpectCase(calc, c);
    // Both locales belong to the whole process and would otherwise carry over into the tests that
    // run after this one.
    std::setlocale(LC_NUMERIC, cLocale.c_str());
    QLocale::setDefault(previous);
}

} // namespace
