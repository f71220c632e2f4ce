// What the report tree costs the operator each time its window is
// activated: it reads the report directory again and compares it with what
// it shows, and is rebuilt only when another workstation changed it. The
// directory is a large office's: 100 reports with their twelve month
// tables each, 1,300 entries, in a year database on SQLite.
//
// BM_TreeActivation is the activation of the tree's window with the
// directory as the tree shows it; its peer BM_TreeRefresh is the operator's
// 刷新, which reads the directory and rebuilds every item. The last line
// gives ours over the peer: the activation should cost a fraction of the
// refresh.
#include "db/CDatabase.h"
#include "report/module/CTqbbTree.h"
#include "support/PeerRatio.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kReports = 100;
constexpr int kMonths = 12;

// A data source folder with the year's directory.
struct Directory
{
    QTemporaryDir dir;
    CDatabase db;

    bool Make()
    {
        if (!dir.isValid() || !db.Open({SqlEngineKind::SqliteFolder, dir.path(), {}, {}}, QStringLiteral("master")))
            return false;
        SqlEngine *engine = db.engine();
        if (!engine->createDatabase(QStringLiteral("year")) || !engine->useDatabase(QStringLiteral("year"))
            || !engine->exec(QStringLiteral("CREATE TABLE bbInfo7 (nNo int, sSubNo varchar(15), sNa varchar(100), "
                                            "srptNo varchar(20))"))
            || !engine->begin())
            return false;
        for (int report = 1; report <= kReports; ++report) {
            const QString insert = QStringLiteral("INSERT INTO bbInfo7 VALUES (?, ?, ?, '')");
            bool ok = engine->exec(insert, {report, QString(), QStringLiteral("供电所月报%1").arg(report)});
            for (int month = 1; ok && month <= kMonths; ++month)
                ok = engine->exec(insert, {report, QString::number(month), QStringLiteral("%1月").arg(month)});
            if (!ok)
                return false;
        }
        return engine->commit();
    }
};

std::unique_ptr<Directory> directory;

void BM_TreeActivation(benchmark::State &state)
{
    CTqbbTree tree(&directory->db, nullptr);
    tree.FillTree();
    for (auto _ : state) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&tree, &activate);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = double(tree.topLevelItem(0)->childCount());
}

void BM_TreeRefresh(benchmark::State &state)
{
    CTqbbTree tree(&directory->db, nullptr);
    tree.FillTree();
    for (auto _ : state) {
        tree.OnRefresh();
        QCoreApplication::processEvents();
    }
    state.counters["items"] = double(tree.topLevelItem(0)->childCount());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    directory = std::make_unique<Directory>();
    if (!directory->Make()) {
        fprintf(stderr, "the directory could not be made: %s\n", qPrintable(directory->db.GetLastError()));
        return 1;
    }
    for (auto *benchmark : {benchmark::RegisterBenchmark("BM_TreeActivation", BM_TreeActivation),
                            benchmark::RegisterBenchmark("BM_TreeRefresh", BM_TreeRefresh)})
        benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    PeerRatio::RunAndPrint({{"BM_TreeActivation", "BM_TreeRefresh"}});
    benchmark::Shutdown();
    directory.reset();
    return 0;
}
