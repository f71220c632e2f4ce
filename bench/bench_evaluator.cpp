// Evaluations per second of formulas over variables that change per row,
// the way forms and reports compute a column: ours (variables given as
// numbers, or as texts the way a form's cells are) beside muParser (when
// installed), each parsing the formula once and evaluating it per row
// (BM_Ours, BM_OursFromTexts; BM_MuParserOnce), and each parsing a new
// text for every row (BM_OursParseEach, BM_MuParserEach): the formula
// with "+0*<n>" added, n cycling through more texts than our compiled-
// formula cache keeps. Two formulas without a peer (texts and money) show
// the functions of our own. Every evaluation gives the value's text, as
// callers store it: muParser's number is written with our writer. The last
// lines give ours over muParser.
//
// Each benchmark starts with the vector registers' upper halves cleared
// (ClearVectorState): left in use by what ran before (Qt's hashing of the
// formula as it is compiled), they slow the C library's sin and log
// several times, which would charge one side for the other's leftovers.
#include "eval/CCaculate.h"
#include "eval/CaculateCache.h"
#include "support/PeerRatio.h"
#include "util/VectorState.h"

#include <benchmark/benchmark.h>

#ifdef TQ_HAVE_MUPARSER
#include <muParser.h>
#endif

#include <array>
#include <vector>

namespace {

struct Formula
{
    const char *name;
    const char *ours;
    // The same computation in muParser's syntax; null when it has no peer.
    const char *muParser;
};

const Formula kFormulas[] = {
    {"arithmetic", "#a * 0.56 + #b - #c / 3 + (#a - #b) * 2", "a * 0.56 + b - c / 3 + (a - b) * 2"},
    {"comparison", "iif(#a >= 100 && #b != 4, #a * 0.56, 0) + (#c < 8) - (#b = 2.5)",
     "(a >= 100 && b != 4 ? a * 0.56 : 0) + (c < 8) - (b == 2.5)"},
    {"math", "abs(#b - #a) + sqrt(#c) * ln(#a + 1) - sin(#b)", "abs(b - a) + sqrt(c) * ln(a + 1) - sin(b)"},
    {"bands", "caseif(#a, 0, 200, 400, 0.5283, 0.5783, 0.8283)",
     "a <= 200 ? a * 0.5283 : a <= 400 ? 200 * 0.5283 + (a - 200) * 0.5783"
     " : 200 * 0.5283 + 200 * 0.5783 + (a - 400) * 0.8283"},
    {"text", "left(trim(\"  电费  \" + #b), 6) + str(#a, 1, 3) + formatcode(#c, 8)", nullptr},
    {"money", "money(round(#a * #c, 2))", nullptr},
};

constexpr int kRows = 1024;

// The values of the variables a, b and c in each row.
struct Row
{
    std::array<double, 3> values;
};

const std::vector<Row> &rows()
{
    static const std::vector<Row> table = [] {
        std::vector<Row> made;
        for (int i = 0; i < kRows; ++i)
            made.push_back({{50.25 + (i * 37 % 500), 0.5 + i % 7, 1 + (i * 13 % 90) / 4.0}});
        return made;
    }();
    return table;
}

// Variables "#a", "#b" and "#c" hold the current row's values: numbers
// as the evaluator computes them, or (WithTexts) number texts, the way a
// form's cells hold them. Names are looked up once per formula.
template <bool WithTexts>
class RowCaculate : public CCaculate
{
public:
    RowCaculate()
    {
        for (const Row &row : rows()) {
            for (int k = 0; k < 3; ++k)
                m_values[k].push_back(WithTexts ? CaculateValue::fromText(NumberText(row.values[k]), kNumber)
                                                : CaculateValue::computed(row.values[k]));
        }
    }

    void SetRow(int row) { m_row = row; }

    int FindVariable(const QString &name) override
    {
        const int k = name.size() == 2 ? name[1].unicode() - 'a' : -1;
        return k >= 0 && k <= 2 ? k : kNoVariable;
    }

    bool GetVariable(int slot, CaculateValue &value) override
    {
        value = m_values[slot][size_t(m_row)];
        return true;
    }

private:
    std::vector<CaculateValue> m_values[3];
    int m_row = 0;
};

// The texts a formula is parsed from: itself, or (each time) as many
// variants of it as three generations of the compiled-formula cache hold,
// so that none is found compiled when it comes round again.
std::vector<std::string> texts(const char *formula, bool each)
{
    if (!each)
        return {formula};
    std::vector<std::string> variants;
    for (qsizetype n = 0; n < 3 * CaculateCache::kGeneration; ++n) {
        std::string variant = "(";
        variant.append(formula).append(")+0*").append(std::to_string(n));
        variants.push_back(std::move(variant));
    }
    return variants;
}

template <bool WithTexts, bool ParseEachTime>
void evaluateOurs(benchmark::State &state, const char *formula)
{
    RowCaculate<WithTexts> calc;
    std::vector<QString> variants;
    for (const std::string &text : texts(formula, ParseEachTime))
        variants.push_back(QString::fromStdString(text));
    QString value;
    int type = 0;
    if (!calc.Evaluate(value, type, variants.front())) {
        state.SkipWithError("the formula fails");
        return;
    }
    ClearVectorState();
    int row = 0;
    size_t variant = 0;
    for (auto _ : state) {
        calc.SetRow(row);
        row = (row + 1) % kRows;
        calc.Evaluate(value, type, variants[variant]);
        variant = (variant + 1) % variants.size();
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(value.toStdString());
}

#ifdef TQ_HAVE_MUPARSER
// Parsed once, or (parseEachTime) anew for every row.
template <bool ParseEachTime>
void evaluateMuParser(benchmark::State &state, const char *formula)
{
    mu::Parser parser;
    double variables[3] = {0, 0, 0};
    parser.DefineVar("a", &variables[0]);
    parser.DefineVar("b", &variables[1]);
    parser.DefineVar("c", &variables[2]);
    const std::vector<std::string> variants = texts(formula, ParseEachTime);
    parser.SetExpr(variants.front());
    QString value;
    ClearVectorState();
    int row = 0;
    size_t variant = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k)
            variables[k] = rows()[row].values[k];
        row = (row + 1) % kRows;
        if (ParseEachTime) {
            parser.SetExpr(variants[variant]);
            variant = (variant + 1) % variants.size();
        }
        value = CCaculate::NumberText(parser.Eval());
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(value.toStdString());
}
#endif

} // namespace

int main(int argc, char **argv)
{
    for (const Formula &formula : kFormulas) {
        const std::string name = std::string("/") + formula.name;
        benchmark::RegisterBenchmark(("BM_Ours" + name).c_str(), evaluateOurs<false, false>, formula.ours);
        benchmark::RegisterBenchmark(("BM_OursFromTexts" + name).c_str(), evaluateOurs<true, false>, formula.ours);
        benchmark::RegisterBenchmark(("BM_OursParseEach" + name).c_str(), evaluateOurs<false, true>, formula.ours);
#ifdef TQ_HAVE_MUPARSER
        if (formula.muParser) {
            benchmark::RegisterBenchmark(("BM_MuParserOnce" + name).c_str(), evaluateMuParser<false>,
                                         formula.muParser);
            benchmark::RegisterBenchmark(("BM_MuParserEach" + name).c_str(), evaluateMuParser<true>,
                                         formula.muParser);
        }
#endif
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PeerRatio::RunAndPrint({{"BM_Ours", "BM_MuParserOnce"},
                            {"BM_OursFromTexts", "BM_MuParserOnce"},
                            {"BM_OursParseEach", "BM_MuParserEach"}});
    benchmark::Shutdown();
    return 0;
}
