// Random and mutated formulas: whatever the text, an evaluation returns a
// value of a known type or a known error, and never hangs. The seed is
// fixed, so a failure repeats.
#include "CaculateTestSupport.h"

#include <QElapsedTimer>
#include <QStringList>

#include <random>

namespace {

const QStringList kPieces = {
    "0", "1", "7", "12.5", ".", "00", "99999999999999999999", "1e5", "+", "-", "*", "/", "^", "(", ")", "[", "]",
    "!", "=", "<", ">", "<=", ">=", "!=", "&&", "||", "&", "|", "\"", "\"x\"", "\"中文\"", ",", " ", "\t", "\n",
    "#a", "#t", "#s", "#loop", "#", "#a.b", "abs(", "iif(", "caseif(", "caseone(", "strrepl(", "formatcode(",
    "round(", "len(", "val(", "str(", "left(", "right(", "trim(", "triml(", "trimr(", "date(", "money(", "num(",
    "sqrt(", "ln(", "ctg(", "exp(", "twice(", "f(", "//", "/*", "*/", "{", "}", "3:", "中", "abc", "_",
};

const QStringList kSeeds = {
    "1 + 2 * (3 - 4) / 5",
    "iif(#a > 2, \"big\", \"small\") + str(\"abcdef\", 1, 2)",
    "caseif(#a * 100, 0, 100, 200, 0.5, 0.8, 1) - caseone(150, 0, 100, 0.5, 0.8)",
    "round(2.456, 2) + len(\"中文\") ^ 2 >= formatcode(7, 3)",
    "2: money(1234.56) + num(2014) {note} // rest",
    "strrepl(trim(\" a b \"), \" \", \"-\") = \"a-b\" && !0 || [1]",
    "abs(sin(1)) + sqrt(4) * ln(10) / ctg(1) - arctg(left(\"12345\", 2))",
    "twice(#t) + val(right(#a, 1)) /* block */ + date(1)",
};

QString piece(std::mt19937 &random)
{
    return kPieces.at(random() % kPieces.size());
}

QString randomFormula(std::mt19937 &random)
{
    QString formula;
    const int length = 1 + int(random() % 24);
    for (int i = 0; i < length; ++i)
        formula += piece(random);
    return formula;
}

QString mutated(std::mt19937 &random)
{
    QString formula = kSeeds.at(random() % kSeeds.size());
    const int mutations = 1 + int(random() % 4);
    for (int i = 0; i < mutations && !formula.isEmpty(); ++i) {
        const qsizetype at = qsizetype(random() % formula.size());
        switch (random() % 4) {
        case 0:
            formula.insert(at, piece(random));
            break;
        case 1:
            formula.remove(at, 1 + qsizetype(random() % 6));
            break;
        case 2:
            formula.insert(at, formula.mid(qsizetype(random() % formula.size()), qsizetype(random() % 12)));
            break;
        default:
            formula.truncate(at);
            break;
        }
    }
    return formula;
}

TEST(CaculateFuzz, EveryFormulaEndsInAValueOrAnError)
{
    std::mt19937 random(20240617);
    VariableCaculate calc;
    calc.formulas.insert(QStringLiteral("#a"), QStringLiteral("1+2"));
    calc.formulas.insert(QStringLiteral("#t"), QStringLiteral("\"x\"+#a"));
    calc.formulas.insert(QStringLiteral("#s"), QStringLiteral("#s"));
    calc.formulas.insert(QStringLiteral("#loop"), QStringLiteral("abs(#loop)"));
    QElapsedTimer timer;
    qint64 slowest = 0;
    int failures = 0;
    for (int i = 0; i < 4000; ++i) {
        const QString formula = i % 2 == 0 ? randomFormula(random) : mutated(random);
        SCOPED_TRACE(formula.toStdString());
        calc.m_bPreprocess = i % 3 == 0;
        QString value;
        int type = 0;
        timer.start();
        const bool ok = calc.Evaluate(value, type, formula);
        slowest = qMax(slowest, timer.elapsed());
        if (ok) {
            EXPECT_TRUE(type == CCaculate::kNumber || type == CCaculate::kText) << type;
        } else {
            ++failures;
            EXPECT_TRUE(calc.m_nError == 0 || !CCaculate::ErrorMessage(calc.m_nError).isEmpty()) << calc.m_nError;
        }
    }
    // A hang guard, not a speed target: a single formula never takes long.
    EXPECT_LT(slowest, 2000);
    EXPECT_GT(failures, 0);
    EXPECT_LT(failures, 4000);
}

} // namespace
