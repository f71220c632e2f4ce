#include "PeerRatio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include <unistd.h>

namespace {

struct Times
{
    double real = 0.0;
    double cpu = 0.0;
};

// The console's report, keeping each run's time per iteration by name: of
// a repeated benchmark, the median of its repetitions, which the library
// reports after them.
class RecordingReporter final : public benchmark::ConsoleReporter
{
public:
    // Colour only on a terminal: a log or a pipe gets lines that grep finds.
    RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && !run.error_occurred)
                m_times[run.run_name.str()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, Times> &times() const { return m_times; }

private:
    std::map<std::string, Times> m_times;
};

// "BM_Check/10000/iterations:2/real_time" gives "BM_Check" and "/10000":
// the run's settings are no arguments.
std::pair<std::string, std::string> NameAndArguments(const std::string &run)
{
    const size_t slash = run.find('/');
    std::string arguments;
    for (size_t at = slash; at != std::string::npos;) {
        const size_t next = run.find('/', at + 1);
        const std::string part = run.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (part.find(':') == std::string::npos && part.find("_time") == std::string::npos)
            arguments += part;
        at = next;
    }
    return {run.substr(0, slash), arguments};
}

} // namespace

void PeerRatio::RunAndPrint(const std::vector<Pair> &pairs)
{
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<std::pair<std::string, std::string>, Times> byArguments;
    for (const auto &[run, times] : reporter.times())
        byArguments[NameAndArguments(run)] = times;
    for (const Pair &pair : pairs) {
        for (const auto &[key, ours] : byArguments) {
            if (key.first != pair.ours)
                continue;
            const auto peer = byArguments.find({pair.peer, key.second});
            if (peer == byArguments.end() || peer->second.real <= 0.0 || peer->second.cpu <= 0.0)
                continue;
            std::printf("ratio %s / %s%s: %.3f wall, %.3f CPU\n", pair.ours.c_str(), pair.peer.c_str(),
                        key.second.c_str(), ours.real / peer->second.real, ours.cpu / peer->second.cpu);
        }
    }
    std::fflush(stdout);
}
