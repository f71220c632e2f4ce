// Evaluations per second of typical formulas: arithmetic with brackets,
// comparisons with a choice, banded rates and text functions. Where
// muParser is installed, the formulas it can express run through it too,
// each beside ours, parsed and evaluated anew every time as ours are.
#include "eval/CCaculate.h"

#include <benchmark/benchmark.h>

#ifdef TQ_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

struct Formula
{
    const char *name;
    const char *ours;
    // The same computation in muParser's syntax; null when it has no peer.
    const char *muParser;
};

const Formula kFormulas[] = {
    {"arithmetic", "(1.5 + 2.25) * (3 - 4.125) / 7 + 2 ^ 3 - [10 / 4]",
     "(1.5 + 2.25) * (3 - 4.125) / 7 + 2 ^ 3 - (10 / 4)"},
    {"comparison", "iif(120.5 >= 100 && 3 != 4, 120.5 * 0.56, 0) + (7 < 8) - (2 = 2)",
     "(120.5 >= 100 && 3 != 4 ? 120.5 * 0.56 : 0) + (7 < 8) - (2 == 2)"},
    {"math", "abs(-2.5) + sqrt(16) * ln(10) - sin(0.5)", "abs(-2.5) + sqrt(16) * ln(10) - sin(0.5)"},
    {"bands", "caseif(260, 0, 200, 400, 0.5283, 0.5783, 0.8283)", nullptr},
    {"text", "left(trim(\"  电费收入合计  \"), 4) + str(\"ABCDEF\", 2, 3) + formatcode(7, 3) + len(\"中文\")",
     nullptr},
    {"round_money", "money(round(1234.5678, 2)) + num(2024)", nullptr},
};

void evaluateOurs(benchmark::State &state, const char *formula)
{
    CCaculate calc;
    const QString text = QString::fromUtf8(formula);
    QString value;
    int type = 0;
    if (!calc.Evaluate(value, type, text)) {
        state.SkipWithError("the formula fails");
        return;
    }
    for (auto _ : state) {
        calc.Evaluate(value, type, text);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(value.toStdString());
}

#ifdef TQ_HAVE_MUPARSER
void evaluateMuParser(benchmark::State &state, const char *formula)
{
    mu::Parser parser;
    double value = 0.0;
    for (auto _ : state) {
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
        benchmark::RegisterBenchmark((std::string("evaluate/") + formula.name + "/ours").c_str(), evaluateOurs,
                                     formula.ours);
#ifdef TQ_HAVE_MUPARSER
        if (formula.muParser)
            benchmark::RegisterBenchmark((std::string("evaluate/") + formula.name + "/muParser").c_str(),
                                         evaluateMuParser, formula.muParser);
#endif
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
