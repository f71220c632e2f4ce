// Evaluations per second of formulas over variables that change per row,
// the way forms and reports compute a column: ours (variables given as
// numbers, or as texts the way a form's cells are) beside muParser (when
// installed) parsing the formula anew every time and parsing it once and
// evaluating it per row with its variables bound. Two formulas without a
// peer (texts and money) show the functions of our own. Each evaluation
// gives the value's text, as callers store it.
//
// Each benchmark starts with the vector registers' upper halves cleared
// (ClearVectorState): left in use by what ran before (Qt's hashing of the
// formula as it is compiled), they slow the C library's sin and log
// several times, which would charge one side for the other's leftovers.
#include "eval/CCaculate.h"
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

template <bool WithTexts>
void evaluateOurs(benchmark::State &state, const char *formula)
{
    RowCaculate<WithTexts> calc;
    const QString text = QString::fromUtf8(formula);
    QString value;
    int type = 0;
    if (!calc.Evaluate(value, type, text)) {
        state.SkipWithError("the formula fails");
        return;
    }
    ClearVectorState();
    int row = 0;
    for (auto _ : state) {
        calc.SetRow(row);
        row = (row + 1) % kRows;
        calc.Evaluate(value, type, text);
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
    parser.SetExpr(formula);
    double value = 0.0;
    ClearVectorState();
    int row = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k)
            variables[k] = rows()[row].values[k];
        row = (row + 1) % kRows;
        if (ParseEachTime)
            parser.SetExpr(formula);
        value = parser.Eval();
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(value));
}
#endif

} // namespace

int main(int argc, char **argv)
{
    for (const Formula &formula : kFormulas) {
        const std::string name = std::string("evaluate/") + formula.name;
        benchmark::RegisterBenchmark((name + "/ours").c_str(), evaluateOurs<false>, formula.ours);
        benchmark::RegisterBenchmark((name + "/ours_from_texts").c_str(), evaluateOurs<true>, formula.ours);
#ifdef TQ_HAVE_MUPARSER
        if (formula.muParser) {
            benchmark::RegisterBenchmark((name + "/muParser_parse_each").c_str(), evaluateMuParser<true>,
                                         formula.muParser);
            benchmark::RegisterBenchmark((name + "/muParser_parse_once").c_str(), evaluateMuParser<false>,
                                         formula.muParser);
        }
#endif
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
