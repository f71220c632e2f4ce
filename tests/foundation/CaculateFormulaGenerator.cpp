/*
 * Writes random formula texts by three routes taken in turn: loose token sequences, damaged copies
 * of fixed formulas, and mostly well-formed nested expressions. The first two may leave quotes,
 * brackets or comments unclosed. The routes share the generator's state, and each step of it
 * alters what later calls return, so a formula depends on the calls made before it.
 */
#include "CaculateFormulaGenerator.h"

#include <iterator>

// A splitmix64 step: the state moves on by a fixed odd constant and only the returned copy is
// mixed, so equal starting states give equal sequences.
quint64 CaculateFormulaGenerator::nextRandom()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

QString CaculateFormulaGenerator::next()
{
    switch (m_count++ % 3) {
    case 0: return randomPieces();
    case 1: return mutated();
    default: return numberExpression(0);
    }
}

// Function names carry their opening bracket while the closing one is a separate piece, so calls
// are often left open. A repeated entry is drawn more often, as "-" is here.
QString CaculateFormulaGenerator::piece()
{
    static const QStringList pieces = {
        "0", "1", "7", "12.5", ".", "00", "99999999999999999999", "1e5", "0.0000005", "1048576.0078125", "2.675",
        "-", "+", "-", "*", "/", "^", "(", ")", "[", "]", "!", "=", "<", ">", "<=", ">=", "!=", "&&", "||", "&",
        "|", "\"", "\"x\"", "\"中文\"", "\" 1.5\"", ",", " ", "\t", "\n", "#a", "#t", "#s", "#loop", "#n", "#v",
        "#w", "#x", "#e", "#", "#a.b", "abs(", "absz(", "absf(", "sign(", "iif(", "caseif(", "caseone(",
        "strrepl(", "formatcode(", "round(", "len(", "val(", "str(", "left(", "right(", "trim(", "triml(",
        "trimr(", "money(", "num(", "sqrt(", "ln(", "log(", "exp(", "sin(", "tg(", "ctg(", "arcsin(", "twice(",
        "cat(", "f(", "//", "/*", "*/", "{", "}", "3:", "中", "abc", "_",
    };
    return pieces.at(qsizetype(below(quint64(pieces.size()))));
}

QString CaculateFormulaGenerator::randomPieces()
{
    QString formula;
    const quint64 length = 1 + below(24);
    for (quint64 i = 0; i < length; ++i)
        formula += piece();
    return formula;
}

QString CaculateFormulaGenerator::mutated()
{
    static const QStringList seeds = {
        "1 + 2 * (3 - 4) / 5",
        "iif(#a > 2, \"big\", \"small\") + str(\"abcdef\", 1, 2)",
        "caseif(#a * 100, 0, 100, 200, 0.5, 0.8, 1) - caseone(150, 0, 100, 0.5, 0.8)",
        "round(2.456, 2) + len(\"中文\") ^ 2 >= formatcode(7, 3)",
        "2: money(1234.56) + num(2014) {note} // rest",
        "strrepl(trim(\" a b \"), \" \", \"-\") = \"a-b\" && !0 || [1]",
        "abs(sin(1)) + sqrt(4) * ln(10) / ctg(1) - arctg(left(\"12345\", 2))",
        "twice(#t) + val(right(#a, 1)) /* block */ + cat(#v, 1/3, \"a,b\")",
        "#n * 3 - 1/3*3 + round(#m, 2, 4) - #v / #w + len(#x) + #e",
        "round(1/7, 8, 3) + round(-0.00000005, 8) + 2.675 * 100 / 7 - 1048576.0078125",
    };
    QString formula = seeds.at(qsizetype(below(quint64(seeds.size()))));
    const quint64 mutations = 1 + below(4);
    // Truncating at 0 or removing everything can empty the text; the loop then stops, since there
    // is no position left to draw.
    for (quint64 i = 0; i < mutations && !formula.isEmpty(); ++i) {
        const qsizetype at = qsizetype(below(quint64(formula.size())));
        switch (below(4)) {
        case 0:
            formula.insert(at, piece());
            break;
        case 1:
            formula.remove(at, 1 + qsizetype(below(6)));
            break;
        case 2:
            // Copies up to 11 characters of the formula into itself; mid() stops at the end of the
            // text, and a length of 0 changes nothing.
            formula.insert(at, formula.mid(qsizetype(below(quint64(formula.size()))), qsizetype(below(12))));
            break;
        default:
            formula.truncate(at);
            break;
        }
    }
    return formula;
}

// A decimal literal of up to 12 digits with the point anywhere.
QString CaculateFormulaGenerator::decimal()
{
    QString digits;
    const quint64 length = 1 + below(12);
    for (quint64 i = 0; i < length; ++i)
        digits += QChar(u'0' + char16_t(below(10)));
    // One value more than there are places for the point, so that some literals stay whole: with 3
    // digits, 0 gives ".123", 3 gives "123." and 4 adds no point.
    const quint64 point = below(length + 2);
    if (point <= length)
        digits.insert(qsizetype(point), u'.');
    return digits;
}

// Mostly well-formed: functions get a count of arguments they take.
QString CaculateFormulaGenerator::numberExpression(int depth)
{
    static const QStringList operators = {"+", "-", "*", "/", "^", "=", ">", ">=", "<", "!=", "&&", "||"};
    static const QStringList prefixes = {"-", "!", "+", "#n*", "#v+", "#e-", "#m/"};
    struct Function
    {
        const char *name;
        int minimum;
        int maximum;
    };
    static const Function functions[] = {
        {"abs", 1, 1}, {"round", 1, 3}, {"val", 1, 1},  {"str", 1, 3},  {"len", 1, 1},     {"sqrt", 1, 1},
        {"ln", 1, 1},  {"iif", 3, 3},   {"caseif", 1, 5}, {"money", 1, 1}, {"twice", 1, 1}, {"sign", 1, 1},
        {"left", 1, 2}, {"exp", 1, 1},  {"sin", 1, 1},  {"caseone", 3, 5}, {"formatcode", 2, 2}, {"cat", 1, 2},
    };
    // At depth 0 the choice is 3 to 9, so a whole formula is never a bare literal. Below that it
    // is 0 to 9, and from depth 5 on always 0, which ends the recursion.
    const quint64 choice = depth > 4 ? 0 : below(depth == 0 ? 7 : 10) + (depth == 0 ? 3 : 0);
    if (choice < 3)
        return decimal();
    if (choice < 6) {
        // Powers stay small, or almost every one overflows.
        const quint64 op = below(quint64(operators.size()));
        // Index 4 is "^" in the operators list, so the two must change together. Its exponent is a
        // whole number from 0 to 6; other operators get a full expression.
        const QString right = op == 4 ? QString::number(below(7)) : numberExpression(depth + 1);
        return numberExpression(depth + 1) + operators.at(qsizetype(op)) + right;
    }
    if (choice == 6)
        return u'(' + numberExpression(depth + 1) + u')';
    if (choice == 7)
        return prefixes.at(qsizetype(below(quint64(prefixes.size())))) + numberExpression(depth + 1);
    const Function &function = functions[below(std::size(functions))];
    // Both bounds are included: "round" with 1 and 3 gets one, two or three arguments. The first
    // is written before the loop, so every minimum must be at least 1.
    const int count = function.minimum + int(below(quint64(function.maximum - function.minimum + 1)));
    QString args = numberExpression(depth + 1);
    for (int i = 1; i < count; ++i)
        args += u',' + numberExpression(depth + 1);
    return QLatin1StringView(function.name) + u'(' + args + u')';
}
