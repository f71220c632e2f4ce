// Two workstations saving one stored report at once, checked afterwards:
// every text whose save answered true is in the stored report. Each run
// stores a fresh report with a modify password (24 rows, 3 columns) and
// starts two processes on it, each a workstation with a report window:
//
// - "rows" types a text of its own into the first empty cell of column A
//   at each save (a row added at the end when there is none), and before
//   every other save inserts a blank row or deletes one that is blank in
//   its window;
// - "reopens" types its texts into column B, and closes its window and
//   opens the report again after any save that was refused (the other one
//   inserted or deleted rows since it read the report).
//
// Both stand a moment in the password box at every opening, and pause a
// moment between saves. A save that would overwrite what the other saved
// asks, naming the cells; both answer No (the save is then refused, and
// the window opened again), so no text whose save answered true may go.
// A run prints its counts, and the texts that went with what each
// workstation did and the report as stored; the end, the totals: runs,
// saves answered true, texts missing, losses asked about (the questions,
// each answered No), saves refused.
//
//   bench_report_save_race [--runs 40] [--saves 20]
//
// On SQLite, in a temporary folder or the folder TQ_BENCH_DATA, or on the
// PostgreSQL database that the libpq connection text TQ_BENCH_PG names;
// bench/report-race.sh runs it on both, PostgreSQL on a throw-away cluster.
// Not a Google benchmark: its own main, run by hand. Its exit code is 1
// when a text went or a workstation met a message it did not expect.
#include "core/MessageBox.h"
#include "db/CDatabase.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDoc.h"
#include "report/model/ReportAccount.h"
#include "report/view/ReportRowsColumns.h"
#include "support/BenchLoggedYear.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

const QString kYear = QStringLiteral("wxr00022024");
const QString kPassword = QStringLiteral("race");
constexpr int kRows = 24;
constexpr int kColumns = 3;
// The longest stand in the password box and pause between saves, in ms.
constexpr int kPasswordMs = 30;
constexpr int kPauseMs = 10;
// How long the workstations have to start before they begin together.
constexpr qint64 kStartMs = 3000;

const QString kOverwriteQuestion = QStringLiteral("该报表在打开以后已被其他工作站保存过，覆盖吗？");
const QString kRowsRefusal = QStringLiteral("该报表在打开以后已被其他工作站增删过行、栏");

void Print(const QString &line)
{
    std::printf("%s\n", qPrintable(QString(line).replace(u'\n', QStringLiteral("\\n"))));
    std::fflush(stdout);
}

// Answers the overwrite question No and the refusal OK, printing each;
// any other box is an error.
class RaceMessages : public MessageBoxService
{
public:
    RaceMessages() { MessageBoxService::install(this); }
    ~RaceMessages() override { MessageBoxService::install(nullptr); }
    int show(const MessageRequest &request) override
    {
        if (request.text.startsWith(kOverwriteQuestion)) {
            Print(QStringLiteral("asked ") + request.text.mid(kOverwriteQuestion.size()).trimmed());
            return IDNO;
        }
        if (request.text.startsWith(kRowsRefusal)) {
            Print(QStringLiteral("refused"));
            return IDOK;
        }
        Print(QStringLiteral("error ") + request.text);
        return FirstAnswer(request.buttons);
    }
};

// A report window whose operator stands a moment in the password box and
// then gives the password.
class RaceDoc : public CTqbbDoc
{
public:
    explicit RaceDoc(QRandomGenerator &random) : m_random(random) {}
    bool RunPasswordDialog(const QString &, const QString &password) override
    {
        QThread::msleep(m_random.bounded(kPasswordMs + 1));
        return password == kPassword;
    }

private:
    QRandomGenerator &m_random;
};

// As the event loop does when it waits for the operator again: the
// action is over.
void EndAction()
{
    QCoreApplication::sendPostedEvents();
    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct Options
{
    int runs = 40;
    int saves = 20;
    QString worker;
    int report = 0;
    qint64 start = 0;
};

class Workstation
{
public:
    Workstation(const Options &options, const SqlDataSource &source)
        : m_options(options), m_rows(options.worker == QLatin1String("rows")),
          m_random(quint32(options.report) * 2 + (m_rows ? 1 : 0))
    {
        m_ok = m_db.Open(source, kYear);
    }

    int Run()
    {
        if (!m_ok) {
            Print(QStringLiteral("error the year did not open"));
            return 1;
        }
        QThread::msleep(qMax<qint64>(0, m_options.start - QDateTime::currentMSecsSinceEpoch()));
        RaceMessages messages;
        std::unique_ptr<RaceDoc> window;
        for (int save = 1; save <= m_options.saves; ++save) {
            if (!window)
                window = Open();
            if (!window)
                return 1;
            if (m_rows && save % 2 == 1)
                ChangeRows(*window);
            const QString text = QStringLiteral("%1-%2").arg(m_options.worker).arg(save);
            const bool typed = Type(*window, text);
            if (!typed)
                Print(QStringLiteral("full"));
            if (!window->DoFileSave())
                window.reset();
            else if (typed)
                Print(QStringLiteral("saved ") + text);
            EndAction();
            QThread::msleep(m_random.bounded(kPauseMs + 1));
        }
        return 0;
    }

private:
    std::unique_ptr<RaceDoc> Open()
    {
        auto window = std::make_unique<RaceDoc>(m_random);
        window->SetAccount(&m_account);
        window->m_bInDatabase = true;
        window->nNo = m_options.report;
        if (window->onOpenDocument(QString()) && !window->m_bReadOnly)
            return window;
        Print(QStringLiteral("error the report did not open"));
        return nullptr;
    }

    // Into the first empty cell of the workstation's column; "rows" adds a
    // row at the end when there is none.
    bool Type(RaceDoc &window, const QString &text) const
    {
        const int column = m_rows ? 0 : 1;
        window.SetEditState(CTqbbDoc::EditParentText);
        for (int row = 0; row < window.Image().nRowNum; ++row) {
            if (CTqbbDoc::GetPartVisibleText(window.Image().CellText(row, column), 0).isEmpty())
                return window.SetCellText(column, row, text);
        }
        CTqbbData edited = window.Image();
        const int row = edited.nRowNum;
        return m_rows && ReportRowsColumns::InsertRows(edited, row, 1) && window.ChangeStructure(edited, {0, row, 0, 1})
               && window.SetCellText(column, row, text);
    }

    // A blank row inserted somewhere, or one that is blank in this window
    // deleted.
    void ChangeRows(RaceDoc &window)
    {
        CTqbbData edited = window.Image();
        if (m_random.bounded(2) == 0) {
            const int start = int(m_random.bounded(edited.nRowNum + 1));
            if (ReportRowsColumns::InsertRows(edited, start, 1))
                window.ChangeStructure(edited, {0, start, 0, 1});
            return;
        }
        QList<int> blank;
        for (int row = 0; row < edited.nRowNum; ++row) {
            bool empty = true;
            for (int column = 0; column < edited.nColNum; ++column)
                empty = empty && CTqbbDoc::GetPartVisibleText(edited.CellText(row, column), 0).isEmpty();
            if (empty)
                blank.append(row);
        }
        if (blank.isEmpty())
            return;
        const int row = blank.at(int(m_random.bounded(int(blank.size()))));
        ReportCursor cursor = window.Cursor();
        if (!ReportRowsColumns::DeleteRowsColumns(edited, cursor, 0, row, 0, 1))
            return;
        cursor.StoreIn(edited);
        window.ChangeStructure(edited, {0, row, 0, -1});
    }

    const Options &m_options;
    bool m_rows;
    QRandomGenerator m_random;
    CDatabase m_db;
    ReportAccount m_account{&m_db, 2024, QStringLiteral("wxr"), QStringLiteral("102"), QStringLiteral("张三")};
    bool m_ok = false;
};

// What the workstations of one run, or of them all, met.
struct Counts
{
    int saved = 0;
    int missing = 0;
    int asked = 0;
    int refused = 0;
    int errors = 0;
    int runsWithMissing = 0;

    void Add(const Counts &other)
    {
        saved += other.saved;
        missing += other.missing;
        asked += other.asked;
        refused += other.refused;
        errors += other.errors;
        runsWithMissing += other.runsWithMissing;
    }
};

// Report `number` made anew: blank but for its title, with the password.
bool StoreReport(int number)
{
    CTqbbData image;
    if (!ReportRowsColumns::InsertRows(image, 0, kRows) || !ReportRowsColumns::InsertColumns(image, 0, kColumns))
        return false;
    image.sNa = QStringLiteral("竞存%1").arg(number);
    image.sWritePsd = kPassword;
    image.m_cellTexts[kColumns - 1] = QStringLiteral("月报");
    return CTqbbDataStore(GetAppDatabase()).SaveToDb(image, number, QString(), false);
}

Counts Race(int number, const Options &options)
{
    Counts counts;
    if (!StoreReport(number)) {
        Print(QStringLiteral("run %1: the report was not stored").arg(number));
        ++counts.errors;
        return counts;
    }
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + kStartMs;
    QList<QProcess *> workers;
    for (const char *role : {"rows", "reopens"}) {
        auto *process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--worker"), QString::fromLatin1(role), QStringLiteral("--report"),
                        QString::number(number), QStringLiteral("--saves"), QString::number(options.saves),
                        QStringLiteral("--start"), QString::number(start)});
        workers << process;
    }
    QStringList saved;
    QStringList errors;
    QStringList told;
    for (QProcess *process : std::as_const(workers)) {
        process->waitForFinished(-1);
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            errors << QStringLiteral("a workstation ended with %1").arg(process->exitCode());
        const QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        told << lines.join(u' ');
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("saved ")))
                saved << line.mid(6);
            else if (line.startsWith(QLatin1String("asked ")))
                ++counts.asked;
            else if (line == QLatin1String("refused"))
                ++counts.refused;
            else if (line.startsWith(QLatin1String("error ")))
                errors << line.mid(6);
        }
        delete process;
    }
    CTqbbData image;
    if (!CTqbbDataStore(GetAppDatabase()).LoadFromDb(image, number, QString(), false))
        errors << QStringLiteral("the report did not read back");
    QSet<QString> stored;
    for (const QString &cell : std::as_const(image.m_cellTexts))
        stored.insert(CTqbbDoc::GetPartVisibleText(cell, 0));
    QStringList missing;
    for (const QString &text : std::as_const(saved)) {
        if (!stored.contains(text))
            missing << text;
    }
    counts.saved = int(saved.size());
    counts.missing = int(missing.size());
    counts.runsWithMissing = missing.isEmpty() ? 0 : 1;
    counts.errors = int(errors.size());
    Print(QStringLiteral("run %1: %2 saves answered true, %3 missing, %4 asked, %5 refused%6")
              .arg(number)
              .arg(counts.saved)
              .arg(counts.missing)
              .arg(counts.asked)
              .arg(counts.refused)
              .arg(missing.isEmpty() ? QString() : QStringLiteral(": ") + missing.join(u' ')));
    for (const QString &error : std::as_const(errors))
        Print(QStringLiteral("  error: ") + error);
    // What each workstation did, and the report as stored, tell how.
    if (!missing.isEmpty()) {
        for (const QString &lines : std::as_const(told))
            Print(QStringLiteral("  workstation: ") + lines);
        for (int r = 0; r < image.nRowNum; ++r) {
            QStringList cells;
            for (int c = 0; c < image.nColNum; ++c)
                cells << CTqbbDoc::GetPartVisibleText(image.CellText(r, c), 0);
            Print(QStringLiteral("  | ") + cells.join(QStringLiteral(" | ")));
        }
    }
    return counts;
}

int RunRaces(const Options &options)
{
    const BenchLoggedYear year(kYear);
    if (!year.ok()) {
        Print(QStringLiteral("the year could not be prepared: ") + year.data().lastError());
        return 1;
    }
    // The workstations work in the same folder and data source.
    qputenv("TQ_BENCH_DATA", year.data().folder().toUtf8());
    Counts total;
    for (int run = 1; run <= options.runs; ++run)
        total.Add(Race(run, options));
    Print(QString());
    Print(QStringLiteral("%1 runs of %2 saves a workstation: %3 saves answered true, %4 texts missing (in %5 "
                         "runs), %6 losses asked about (answered No), %7 saves refused, %8 errors")
              .arg(options.runs)
              .arg(options.saves)
              .arg(total.saved)
              .arg(total.missing)
              .arg(total.runsWithMissing)
              .arg(total.asked)
              .arg(total.refused)
              .arg(total.errors));
    return total.missing == 0 && total.errors == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"runs", "runs, each on a report of its own", "n", "40"},
                       {"saves", "saves of each workstation in a run", "n", "20"},
                       {"worker", "run as the workstation rows or reopens (internal)", "role"},
                       {"report", "the report's number (internal)", "n"},
                       {"start", "when to begin, ms since the epoch (internal)", "ms"}});
    parser.process(application);
    Options options;
    options.runs = parser.value(QStringLiteral("runs")).toInt();
    options.saves = parser.value(QStringLiteral("saves")).toInt();
    options.worker = parser.value(QStringLiteral("worker"));
    options.report = parser.value(QStringLiteral("report")).toInt();
    options.start = parser.value(QStringLiteral("start")).toLongLong();
    if (options.worker.isEmpty())
        return RunRaces(options);
    BenchDataSource data;
    return data.ok() ? Workstation(options, data.source()).Run() : 1;
}
