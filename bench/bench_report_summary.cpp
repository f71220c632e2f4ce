// Report summary (F8) at the size of the largest report (900 rows of 60
// columns): the sum of 30 source reports against that of one. Loading and
// adding each source should cost the same whatever the number of sources,
// so 30 sources should cost at most 35 times one.
#include "report/view/ReportSummaryJob.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 900;
constexpr int kColumns = 60;
constexpr int kMostSources = 30;

// A child table's data file of numbers, different in every source.
bool WriteSource(const QString &path, int source)
{
    CTqbbData image;
    image.nRowNum = kRows;
    image.nColNum = kColumns;
    QStringList texts;
    texts.reserve(kRows * kColumns);
    for (int i = 0; i < kRows * kColumns; ++i)
        texts.append(i % 17 == 0 ? QString() : QString::number((i + source) % 1000 * 1.25, 'f', 2));
    image.m_cellTexts = texts;
    return image.SaveFile(path);
}

class Sources
{
public:
    Sources()
    {
        for (int s = 0; s < kMostSources; ++s) {
            const QString path = m_dir.filePath(QStringLiteral("%1.KRD").arg(s));
            if (!WriteSource(path, s))
                qFatal("cannot write %s", qPrintable(path));
            m_paths.append(path);
        }
    }
    QStringList First(int count) const { return m_paths.mid(0, count); }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
};

void Summary(benchmark::State &state)
{
    static const Sources sources;
    const QStringList paths = sources.First(int(state.range(0)));
    const QList<CTqbbData::Pair> formats(kRows * kColumns, {2, 2});
    const QStringList empty(kRows * kColumns);
    for (auto _ : state) {
        ReportSummaryJob job(QStringLiteral("target"), QString(), kRows, kColumns, empty, formats);
        if (job.Run(paths, true, 0, 2) != ReportSummaryJob::Summed)
            state.SkipWithError("the summary failed");
        benchmark::DoNotOptimize(job.Values());
    }
    state.counters["sources"] = double(paths.size());
}

} // namespace

BENCHMARK(Summary)->Arg(1)->Arg(kMostSources)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
