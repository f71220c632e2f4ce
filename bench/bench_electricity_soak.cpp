// Load held by one shared PostgreSQL data source, measured: a number of
// processes, each a workstation of the office logged into the same year,
// repeat for a bounded time a mix of the office's writes (the fee check's
// repair of a card book's month, report saves, code-table edits, the
// acceptance of an upload file) and reads (dl() values of the summary
// rows, fee statistics). At the end the year is checked: no code, period,
// node or fee month is there twice, every calculated fee record matches its
// per-category rows, and every stored report reads back whole, from one
// save. It prints the operations per second, each kind's count and times,
// the slowest operation and every error a workstation met.
//
//   bench_electricity_soak --connection "host=/tmp/pg dbname=soak user=postgres"
//                          --processes 20 --seconds 600 [--customers 2000] [--pause 1000]
//
// Without --pause each workstation runs its operations back to back, which
// is more than an office does: 20 of them keep every core of an 8-core
// machine busy whatever the locks, and an operation's time then grows with
// the number of processes for want of CPU. --pause gives each workstation
// a clerk's pause between operations, drawn evenly between a half and one
// and a half times the milliseconds given (the same mean, never in step);
// with the pause the times measure what the workstations do to each other
// (locks, the server's shared work), not how many fit on the cores. A
// second is a short pause for a clerk, and enough on 8 cores: back to
// back, an operation takes about 0.2 s on the mean at 2 processes (a card
// book's fees 0.3 s when they were calculated rather than repaired, an
// acceptance 2 s), so that with the pause 20
// workstations keep about 3 cores busy, the server's share included
// (see bench/soak.sh).
//
// The connection names an empty PostgreSQL database that the run may fill;
// bench/soak.sh makes a throw-away cluster for it. Not a Google benchmark:
// its own main, run by hand.
#include "core/MessageBox.h"
#include "data/ElectricityDataGenerator.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "db/SystemTables.h"
#include "electricity/billing/CDlDfJobs.h"
#include "electricity/billing/CDlSumExchange.h"
#include "electricity/billing/DlSummaryUploadCommands.h"
#include "electricity/billing/CUserInfoVersions.h"
#include "electricity/billing/DlFeeCheck.h"
#include "electricity/billing/DlPeriodConditions.h"
#include "electricity/billing/DlReportFunction.h"
#include "electricity/master/codes/CDepart.h"
#include "electricity/master/codes/CUserClass.h"
#include "electricity/master/module/CDlReportApp.h"
#include "report/model/CCaculateChild.h"
#include "report/model/CTqbbDataStore.h"
#include "report/module/ApplicationReportAccount.h"
#include "shell/frame/CTqDataType.h"
#include "store/DataSourceList.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

const QString kYear = QStringLiteral("wxp00012024");
const QString kOfficeYear = QStringLiteral("wxp00022024");
const QString kOperator = QStringLiteral("101");
constexpr int kReports = 5;
constexpr int kOfficeCustomers = 300;

struct Options
{
    QString connection;
    int processes = 2;
    int seconds = 60;
    int customers = 2000;
    int pauseMs = 0;
    int worker = -1;
    QString file;
};

// The user the connection text names.
QString UserOf(const QString &connection)
{
    for (const QString &entry : connection.split(u' ', Qt::SkipEmptyParts)) {
        if (entry.startsWith(QLatin1String("user=")))
            return entry.mid(5);
    }
    return qEnvironmentVariable("USER");
}

// Answers every box as an operator who agrees, and keeps what tells of a
// failure: statement errors, refusals, anything the office's work does not
// expect to see.
class SoakMessages : public MessageBoxService
{
public:
    SoakMessages() { MessageBoxService::install(this); }
    ~SoakMessages() override { MessageBoxService::install(nullptr); }
    int show(const MessageRequest &request) override
    {
        static const char *const expected[] = {
            "上报表数据中有", "上报表数据的", "需要处理上报数据的网络节点表", "已成功地从下列上报数据文件中载入数据！",
            "已成功地生成上报数据文件",
        };
        bool known = false;
        for (const char *head : expected)
            known = known || request.text.startsWith(QString::fromUtf8(head));
        if (!known)
            failures << request.text;
        return FirstAnswer(request.buttons);
    }
    QStringList failures;
};

// The product with the services the program installs, logged into a year
// of the data source as operator 101.
class Workstation
{
public:
    Workstation()
    {
        DlCustomerVersions::install(&m_versions);
        DlFeeJobs::install(&m_feeJobs);
        DlFormulaFunction::install(&m_dl);
        DlSummaryUpload::install(&m_summaryUpload);
    }
    ~Workstation()
    {
        DlSummaryUpload::install(nullptr);
        DlFormulaFunction::install(nullptr);
        DlFeeJobs::install(nullptr);
        DlCustomerVersions::install(nullptr);
    }
    bool Open(const SqlDataSource &source, const QString &year)
    {
        m_app.SetProductIdentity();
        m_app.CreateModules();
        m_app.m_dsnInfo.m_strUser = source.user;
        m_app.m_dsnInfo.m_strDatabase = year;
        return m_app.m_accountDb.Open(&m_app.m_dsnInfo, year, kOperator, false);
    }
    bool Reopen(const QString &year)
    {
        m_app.m_dsnInfo.m_strDatabase = year;
        return m_app.m_accountDb.Open(&m_app.m_dsnInfo, year, kOperator, false);
    }
    CDlReportApp &app() { return m_app; }

private:
    CUserInfoVersions m_versions;
    CDlDfJobs m_feeJobs;
    DlReportFunction m_dl;
    DlSummaryUploadCommands m_summaryUpload;
    CDlReportApp m_app;
};

// A year database with the system tables, its unit and the operator.
bool MakeYear(const SqlDataSource &source, const QString &year)
{
    CDatabase db;
    return db.Open(source, QStringLiteral("master")) && db.engine()->createDatabase(year)
           && db.engine()->useDatabase(year) && SystemTables::Create(&db)
           && ExecSql(&db, QStringLiteral("Insert Into SYSTAB Values('单位','主管','AN001',2024,3,'031','法人','T13')"))
           && ExecSql(&db, QStringLiteral("Insert Into OPR Values('101','管理员',NULL)"));
}

// The office's year brings what the open year lacks: an industry, an
// office with its customers, and a network period of its own.
bool AddOfficeNews(CDatabase *db)
{
    const char *const statements[] = {
        "Insert Into UserClass(KNO,NA) Values('90','新行业')",
        "Update UserInfo Set UO='90' Where HO<='000050'",
        "Update DLDF Set UO='90' Where HO<='000050'",
        "Update DLDFPer Set UO='90' Where HO<='000050'",
        "Insert Into Depart(KNO,NA,ADR) Values('16','新营业所','新路1号')",
        "Update UserInfo Set KO='16'||substr(KO,3) Where HO>'000250'",
        "Update DLDF Set KO='16'||substr(KO,3) Where HO>'000250'",
        "Update DLDFPer Set KO='16'||substr(KO,3) Where HO>'000250'",
        "Insert Into DirSheet(Cl,T,OPNO) Values('0','202407','101')",
        "Insert Into Elnet(T,KNO,NA,ADR,SPE,RONL,SCC,T0) Select '202407',KNO,NA,ADR,SPE,RONL,SCC,T0 From Elnet "
        "Where T='202401'",
    };
    for (const char *sql : statements) {
        if (!ExecSql(db, QString::fromUtf8(sql)))
            return false;
    }
    return true;
}

// The year the workstations share, and the upload file of another office;
// the station is left logged into the year.
bool Prepare(const Options &options, const SqlDataSource &source, const QString &file, Workstation &station)
{
    if (!DataSourceList::save(QStringLiteral("MQIS"), source) || !MakeYear(source, kOfficeYear)
        || !MakeYear(source, kYear) || !station.Open(source, kOfficeYear))
        return false;
    ElectricityDataGenerator office(GetAppDatabase(), 2024);
    CDlSumExchange exchange;
    bool checked = false;
    if (!office.Generate(kOfficeCustomers) || !AddOfficeNews(GetAppDatabase())
        || !exchange.GenerateUploadFile(DlSummaryUploadCommands::AppAccount(*GetTqApp()), file, checked)
        || !station.Reopen(kYear))
        return false;
    for (const auto &module : station.app().Modules())
        module->PrepareTables(GetAppDatabase());
    ElectricityDataGenerator year(GetAppDatabase(), 2024);
    return year.Generate(options.customers);
}

// The operations of one kind: of a workstation, then of them all.
struct Tally
{
    int count = 0;
    int refused = 0;
    double totalMs = 0;
    double slowestMs = 0;
    double cpuMs = 0;
};

// One workstation's operations and what it met.
class Worker
{
public:
    Worker(int number, const QString &file) : m_number(number), m_file(file), m_random(quint32(number) * 7919u + 1) {}

    // Operations for `seconds`, `pauseMs` apart on the mean.
    void Run(int seconds, int pauseMs)
    {
        const struct
        {
            const char *name;
            int weight;
            std::function<bool()> run;
        } kinds[] = {
            {"fee repair", 25, [this] { return RepairCardBook(); }},
            {"report save", 20, [this] { return SaveReport(); }},
            {"code-table edit", 15, [this] { return EditCodes(); }},
            {"upload acceptance", 5, [this] { return AcceptUpload(); }},
            {"dl() values", 20, [this] { return ReadDl(); }},
            {"fee statistics", 15, [this] { return ReadStatistics(); }},
        };
        int total = 0;
        for (const auto &kind : kinds)
            total += kind.weight;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < qint64(seconds) * 1000) {
            int pick = int(m_random.bounded(total));
            for (const auto &kind : kinds) {
                if ((pick -= kind.weight) >= 0)
                    continue;
                Time(QString::fromUtf8(kind.name), kind.run);
                break;
            }
            if (pauseMs > 0)
                QThread::msleep(pauseMs / 2 + m_random.bounded(pauseMs + 1));
        }
    }

    // "op <name>|<count>|<refused>|<total ms>|<slowest ms>" per kind, then
    // "error <text>" per failure, control characters escaped.
    void Report() const
    {
        for (auto it = m_tallies.cbegin(); it != m_tallies.cend(); ++it)
            std::printf("op %s|%d|%d|%.1f|%.1f|%.1f\n", qPrintable(it.key()), it->count, it->refused, it->totalMs,
                        it->slowestMs, it->cpuMs);
        for (QString text : m_messages.failures) {
            text.replace(u'\n', QStringLiteral("\\n"));
            std::printf("error %s\n", qPrintable(text));
        }
        std::fflush(stdout);
    }

private:
    // The workstation's own CPU time: when an operation's wall time grows
    // with the processes but this does not, the time went in waiting.
    static double CpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    void Time(const QString &name, const std::function<bool()> &run)
    {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = CpuMs();
        const bool done = run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        Tally &tally = m_tallies[name];
        ++tally.count;
        tally.refused += done ? 0 : 1;
        tally.totalMs += ms;
        tally.slowestMs = qMax(tally.slowestMs, ms);
        tally.cpuMs += CpuMs() - cpuStart;
    }

    QString Month() { return QStringLiteral("2024%1").arg(1 + m_random.bounded(12), 2, 10, QChar(u'0')); }

    // The fee check's repair over the records of a card book's month, as
    // the program repairs many records in one transaction.
    bool RepairCardBook()
    {
        const QString month = Month();
        QStringList books;
        CTqDbRd list(0, 0, 1, GetAppDatabase());
        for (list.Open(QStringLiteral("Select KNO From KBook Order By KNO")); list.IsOpen() && !list.IsEOF();
             list.MoveNext())
            books << list.m_strValues[0];
        if (books.isEmpty())
            return false;
        const QString book = books[int(m_random.bounded(int(books.size())))];
        CDatabase &db = *GetAppDatabase();
        QList<DlFeeCheck::Record> records;
        CTqDbRd customers(0, 0, 2, &db);
        for (customers.Open(QStringLiteral("Select HO,KO From DLDF Where MT=? And KO Like ? Order By HO"),
                            {month, book + u'%'});
             customers.IsOpen() && !customers.IsEOF(); customers.MoveNext())
            records.append({customers.m_strValues[0], month, customers.m_strValues[1]});
        QList<DlFeeCheck::Unrepaired> unrepaired;
        return customers.GetLastError().isEmpty() && DlFeeCheck::Repair(db, records, &unrepaired)
               && unrepaired.isEmpty();
    }

    // An image whose every cell carries the save's stamp and whose size
    // follows from it: one read back from two saves shows.
    bool SaveReport()
    {
        const int serial = ++m_saves;
        CTqbbData image;
        image.nRowNum = 3 + serial % 4;
        image.nColNum = 2 + serial % 3;
        image.m_lineStyles.clear();
        image.m_lineColors.clear();
        const QString stamp = QStringLiteral("w%1s%2").arg(m_number).arg(serial);
        for (int r = 0; r <= image.nRowNum; ++r) {
            for (int c = 0; c <= image.nColNum; ++c) {
                image.m_lineStyles.append({1, 1});
                image.m_lineColors.append({0, 0});
            }
        }
        QStringList texts;
        for (int r = 0; r < image.nRowNum; ++r) {
            for (int c = 0; c < image.nColNum; ++c) {
                texts.append(stamp + QStringLiteral("-%1").arg(r * image.nColNum + c));
                image.m_backColors.append(0xFFFFFF);
                image.m_aligns.append({0, 0});
                image.m_spanStarts.append({c, r});
                image.m_spanEnds.append({c, r});
                image.m_numFormats.append({-1, 0});
            }
            image.m_rowHeights.append(50);
        }
        for (int c = 0; c < image.nColNum; ++c)
            image.m_colWidths.append(200);
        image.m_cellTexts = texts;
        image.sNa = QStringLiteral("负荷报表") + stamp;
        return CTqbbDataStore(GetAppDatabase()).SaveToDb(image, 1 + int(m_random.bounded(kReports)), QString(),
                                                         false);
    }

    // An industry added, renamed and removed again; an office renamed.
    bool EditCodes()
    {
        CUserClass industry;
        industry.KNO = industry.NextCode();
        industry.NA = QStringLiteral("工作站%1").arg(m_number);
        bool done = industry.Insert();
        if (done) {
            industry.NA += QStringLiteral("改");
            done = industry.Update(industry.KNO) && industry.Delete(industry.KNO);
        }
        CDepart office;
        if (!office.Load(QStringLiteral("11")))
            return false;
        office.NA = QStringLiteral("营业所1-%1").arg(m_number);
        return office.Update(office.KNO) && done;
    }

    bool AcceptUpload()
    {
        CDlSumExchange exchange;
        return exchange.AcceptUploadFiles(DlSummaryUploadCommands::AppAccount(*GetTqApp()), {m_file}).size() == 1;
    }

    // Values of report formulas over the summary rows the acceptances
    // replace.
    bool ReadDl()
    {
        CCaculateChild evaluator(&ApplicationReportAccount::Instance());
        evaluator.m_variables.Add(CReportVar(QStringLiteral("#y"), QString::number(1 + m_random.bounded(12)),
                                             CReportVar::TypeNumber, {}));
        evaluator.m_variables.Add(CReportVar(QStringLiteral("#z"), kYear, CReportVar::TypeText, {}));
        bool all = true;
        for (const char *formula : {"dl(MN,72)", "dl(YN,20)", "dl(MN,51,,,,01)", "dl(Y,1)", "dl(MN,90,,90)"}) {
            QString value;
            int type = 0;
            all = evaluator.Evaluate(value, type, QString::fromLatin1(formula)) && all;
        }
        return all;
    }

    // The month's energies and fees by office, as the fee statistics sum
    // them.
    bool ReadStatistics()
    {
        QStringList where{QStringLiteral("CCI<'4'")};
        QVariantList params;
        DlPeriodConditions::AppendPeriod(where, params, u'M', u'N', Month(), false);
        CTqDbRd rd(2, 3, 1, GetAppDatabase());
        if (!rd.Open(QStringLiteral("Select Count(*),Sum(JFDL),Sum(DLDF),Sum(DJDF),Sum(BC1+BC2),Left(KO,2) From DLDF "
                                    "Where %1 Group By Left(KO,2) Order By Left(KO,2)")
                         .arg(where.join(QStringLiteral(" And "))),
                     params))
            return false;
        int rows = 0;
        for (; !rd.IsEOF(); rd.MoveNext())
            ++rows;
        return rows > 0;
    }

    int m_number;
    QString m_file;
    QRandomGenerator m_random;
    int m_saves = 0;
    QMap<QString, Tally> m_tallies;
    SoakMessages m_messages;
};

int RunWorker(const Options &options, const SqlDataSource &source)
{
    Workstation station;
    if (!station.Open(source, kYear)) {
        std::printf("error the workstation could not log in\n");
        return 1;
    }
    Worker worker(options.worker, options.file);
    worker.Run(options.seconds, options.pauseMs);
    worker.Report();
    return 0;
}

// The invariants of the year after the run; each broken one as a line. A
// read that fails breaks its invariant, named as unread: it is never taken
// for none found.
QStringList BrokenInvariants()
{
    QStringList broken;
    CDatabase *db = GetAppDatabase();
    const auto count = [&](const QString &what, const QString &sql, const QVariantList &params = {}) {
        const std::optional<int> counted = ReadLong(db, sql, params);
        if (!counted)
            broken << QStringLiteral("%1 could not be read").arg(what);
        return counted.value_or(0);
    };
    const struct
    {
        const char *table;
        const char *key;
    } keys[] = {{"UserClass", "KNO"}, {"ElPriceCl", "KNO"}, {"Dlco", "KNO"},      {"Depart", "KNO"},
                {"KBook", "KNO"},     {"DirSheet", "Cl,T"}, {"Elnet", "T,KNO"},   {"DLDF", "HO,MT"},
                {"bbInfo", "nNo"}};
    for (const auto &k : keys) {
        const QString table = QLatin1String(k.table);
        const int repeated = count(QStringLiteral("the keys of ") + table,
                                   QStringLiteral("Select Count(*) From (Select %2 From %1 Group By %2 "
                                                  "Having Count(*)>1) d")
                                       .arg(table, QLatin1String(k.key)));
        if (repeated != 0)
            broken << QStringLiteral("%1 keys repeated in %2").arg(repeated).arg(table);
    }
    bool complete = false;
    const qsizetype mismatches = DlFeeCheck::FindMismatches(*db, &complete).size();
    if (!complete)
        broken << QStringLiteral("the fee records could not be read whole");
    if (mismatches != 0)
        broken << QStringLiteral("%1 fee records differ from their per-category rows in money").arg(mismatches);
    const int energies = count(QStringLiteral("the fee records' energies"),
                               QStringLiteral("Select Count(*) From DLDF Where T1<>'' And CCI<='3' And "
                                              "JFDL<>(Select coalesce(sum(DL),0) From DLDFPer "
                                              "Where HO=DLDF.HO And MT=DLDF.MT)"));
    if (energies != 0)
        broken << QStringLiteral("%1 fee records differ from their per-category rows in energy").arg(energies);
    for (int report = 1; report <= kReports; ++report) {
        const QString what = QStringLiteral("report %1").arg(report);
        // A report no workstation saved yet is not there.
        if (count(what, QStringLiteral("Select Count(*) From bbInfo Where nNo=?"), {report}) == 0)
            continue;
        CTqbbData image;
        if (!ReportRows(db).LoadFromDb(image, report, QString(), false)) {
            broken << what + QStringLiteral(" could not be read");
            continue;
        }
        const QString stamp = image.sNa.mid(4);
        const int serial = stamp.section(u's', 1).toInt();
        bool whole = image.nRowNum == 3 + serial % 4 && image.nColNum == 2 + serial % 3
                     && image.m_cellTexts.size() == image.nRowNum * image.nColNum;
        // A cell's text is its first part; the fetch and audit formulas follow.
        for (qsizetype i = 0; whole && i < image.m_cellTexts.size(); ++i)
            whole = image.m_cellTexts[i].section(QChar(1), 0, 0) == stamp + QStringLiteral("-%1").arg(i);
        if (!whole)
            broken << QStringLiteral("report %1 does not read back whole (%2: %3 x %4, %5 cells)")
                          .arg(report)
                          .arg(stamp)
                          .arg(image.nRowNum)
                          .arg(image.nColNum)
                          .arg(image.m_cellTexts.size());
    }
    return broken;
}

int RunSoak(const Options &options, const SqlDataSource &source)
{
    QTemporaryDir folder;
    qputenv("TQ_PROGRAM_FOLDER", folder.path().toUtf8());
    const QString file = folder.filePath(QStringLiteral("office.wxprpt"));
    std::printf("preparing %d customers on %s\n", options.customers, qPrintable(options.connection));
    std::fflush(stdout);
    SoakMessages preparing;
    Workstation station;
    if (!Prepare(options, source, file, station)) {
        std::printf("the year could not be prepared: %s\n", qPrintable(preparing.failures.join(u'\n')));
        return 1;
    }
    std::printf("%d processes for %d s, %d ms between operations\n", options.processes, options.seconds,
                options.pauseMs);
    std::fflush(stdout);
    QList<QProcess *> workers;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < options.processes; ++i) {
        auto *process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--connection"), options.connection, QStringLiteral("--seconds"),
                        QString::number(options.seconds), QStringLiteral("--pause"), QString::number(options.pauseMs),
                        QStringLiteral("--worker"), QString::number(i), QStringLiteral("--file"), file});
        workers << process;
    }
    QMap<QString, Tally> totals;
    QMap<QString, int> errors;
    for (QProcess *process : std::as_const(workers)) {
        process->waitForFinished(-1);
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            ++errors[QStringLiteral("a workstation ended with %1").arg(process->exitCode())];
        for (const QString &line : QString::fromLocal8Bit(process->readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(QLatin1String("op "))) {
                const QStringList f = line.mid(3).split(u'|');
                Tally &t = totals[f.value(0)];
                t.count += f.value(1).toInt();
                t.refused += f.value(2).toInt();
                t.totalMs += f.value(3).toDouble();
                t.slowestMs = qMax(t.slowestMs, f.value(4).toDouble());
                t.cpuMs += f.value(5).toDouble();
            } else if (line.startsWith(QLatin1String("error "))) {
                ++errors[line.mid(6).left(300)];
            }
        }
        delete process;
    }
    const double seconds = double(clock.elapsed()) / 1000;
    int all = 0;
    QString slowest;
    double slowestMs = 0;
    std::printf("\n%-20s %8s %8s %10s %10s %10s\n", "operation", "count", "refused", "mean ms", "slowest ms",
                "own cpu ms");
    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        all += it->count;
        std::printf("%-20s %8d %8d %10.1f %10.1f %10.1f\n", qPrintable(it.key()), it->count, it->refused,
                    it->count ? it->totalMs / it->count : 0.0, it->slowestMs, it->count ? it->cpuMs / it->count : 0.0);
        if (it->slowestMs > slowestMs) {
            slowestMs = it->slowestMs;
            slowest = it.key();
        }
    }
    std::printf("\n%d operations in %.0f s: %.1f per second; slowest: %s, %.0f ms\n", all, seconds, all / seconds,
                qPrintable(slowest), slowestMs);
    const QStringList broken = BrokenInvariants();
    std::printf("invariants: %s\n", broken.isEmpty() ? "all hold" : "BROKEN");
    for (const QString &line : broken)
        std::printf("  %s\n", qPrintable(line));
    int errorCount = 0;
    for (auto it = errors.cbegin(); it != errors.cend(); ++it)
        errorCount += it.value();
    std::printf("errors: %d\n", errorCount);
    for (auto it = errors.cbegin(); it != errors.cend(); ++it)
        std::printf("  %dx %s\n", it.value(), qPrintable(it.key()));
    for (const QString &failure : std::as_const(preparing.failures))
        std::printf("  after the run: %s\n", qPrintable(failure));
    return broken.isEmpty() && errorCount == 0 && preparing.failures.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"connection", "libpq connection text of an empty database", "text"},
                       {"processes", "workstations at once", "n", "2"},
                       {"seconds", "how long they work", "s", "60"},
                       {"customers", "customers of the year", "n", "2000"},
                       {"pause", "a clerk's pause between operations, mean ms", "ms", "0"},
                       {"worker", "run as workstation n (internal)", "n"},
                       {"file", "the upload file (internal)", "path"}});
    parser.process(application);
    Options options;
    options.connection = parser.value(QStringLiteral("connection"));
    options.processes = parser.value(QStringLiteral("processes")).toInt();
    options.seconds = parser.value(QStringLiteral("seconds")).toInt();
    options.customers = parser.value(QStringLiteral("customers")).toInt();
    options.pauseMs = qMax(0, parser.value(QStringLiteral("pause")).toInt());
    options.worker = parser.isSet(QStringLiteral("worker")) ? parser.value(QStringLiteral("worker")).toInt() : -1;
    options.file = parser.value(QStringLiteral("file"));
    if (options.connection.isEmpty()) {
        std::fprintf(stderr, "--connection is needed\n");
        return 2;
    }
    const SqlDataSource source{SqlEngineKind::Postgres, options.connection, UserOf(options.connection), {}};
    return options.worker >= 0 ? RunWorker(options, source) : RunSoak(options, source);
}
