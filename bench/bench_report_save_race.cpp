// Two workstations at once on the stored reports of one year, checked
// afterwards; two races, each a run on fresh reports (24 rows, 3 columns,
// a modify password) with two processes, each a workstation:
//
// "rows" (the default): both save one report in a window.
// - "rows" types a text of its own into the first empty cell of column A
//   at each save (a row added at the end when there is none), and before
//   every other save inserts a blank row or deletes one that is blank in
//   its window;
// - "reopens" types its texts into column B, and closes its window and
//   opens the report again after any save that was refused (the other one
//   inserted or deleted rows since it read the report).
// A save that would overwrite what the other saved asks, naming the cells;
// both answer No (the save is then refused, and the window opened again),
// so no text whose save answered true may go. The totals: runs, saves
// answered true, texts missing, losses asked about (the questions, each
// answered No), saves refused.
//
// "tree": one saves a report window, the other works the report tree of
// the same year. Reports 1 to 4 stand at the start, report 1 (its A1
// "本表-<run>") the window's; last year holds reports 1 to 4 and a report
// data file holds a fifth, each A1 naming it.
// - "window" types a text into the first empty cell of column B at each
//   save. A save that writes nothing must say what became of the window's
//   report: renumbered to N (the window opens report N again), deleted or
//   replaced (the window saves itself as a new report under a free
//   number, as the operator does with "另存为", and under the next one
//   when the tree took that number meanwhile, which the save says too).
// - "tree" renumbers a report (the window's, half the time) to a free
//   number of 1 to 12, deletes one (the window's, a third of the time, as
//   long as two are left), pastes one of last year's (into its number when
//   that is free, as in the tree) or loads the file's report over one that
//   is not the window's, or into a free number, answering Yes (No when the
//   question names the window's report: loaded over, it would stay the
//   window's report under another A1, which the check reads).
// Afterwards no report whose A1 is not the window's may hold a text of
// the window ("foreign"), every save that wrote nothing must have said so
// ("silent" when it did not), and every text whose save answered true
// after the last deletion of the window's report must be in the window's
// report ("missing"). The totals: runs, saves answered true, saves that
// said what became of the report, each kind counted, silent saves,
// foreign and missing texts, and what the tree did.
//
// Both stand a moment in the password box at every opening, and pause a
// moment between actions. A run prints its counts, and what went wrong with
// what each workstation did and the reports as stored.
//
//   bench_report_save_race [--race rows|tree] [--runs 40] [--saves 20]
//
// On SQLite, in a temporary folder or the folder TQ_BENCH_DATA, or on the
// PostgreSQL database that the libpq connection text TQ_BENCH_PG names;
// bench/report-race.sh runs both races on both, PostgreSQL on a throw-away
// cluster. Not a Google benchmark: its own main, run by hand. Its exit code
// is 1 when a check failed or a workstation met a message it did not
// expect.
#include "core/MessageBox.h"
#include "db/CBackupContext.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "db/SystemTables.h"
#include "report/model/BbDataExchange.h"
#include "report/model/BbTreePaste.h"
#include "report/model/CBbDirItem.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDoc.h"
#include "report/model/ReportAccount.h"
#include "report/model/ReportTables.h"
#include "report/view/ReportRowsColumns.h"
#include "support/BenchLoggedYear.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

const QString kYear = QStringLiteral("wxr00022024");
const QString kLastYear = QStringLiteral("wxr00022023");
const QString kPassword = QStringLiteral("race");
constexpr int kRows = 24;
constexpr int kColumns = 3;
// The longest stand in the password box and pause between saves, in ms.
constexpr int kPasswordMs = 30;
constexpr int kPauseMs = 10;
// The tree race's window pauses longer: the tree's actions take longer
// than its saves, and both go on for the same time.
constexpr int kWindowPauseMs = 80;
// How long the workstations have to start before they begin together.
constexpr qint64 kStartMs = 3000;
// The tree race: the numbers the tree works in, last year's reports, and
// the report of the data file.
constexpr int kTreeNumbers = 12;
constexpr int kLastYearReports = 4;
constexpr int kFileReport = 9;
const QString kUnit = QStringLiteral("竞存单位");
// What a save that wrote nothing says of the window's report, and of a
// number chosen for a new report that another workstation took meanwhile.
const QString kNotSaved = QStringLiteral("本窗口的修改没有存盘");
const QString kNumberTaken = QStringLiteral("其他工作站在该表号下存入了报表");

const QString kOverwriteQuestion = QStringLiteral("该报表在打开以后已被其他工作站保存过，覆盖吗？");
const QString kRowsRefusal = QStringLiteral("该报表在打开以后已被其他工作站增删过行、栏");

void Print(const QString &line)
{
    std::printf("%s\n", qPrintable(QString(line).replace(u'\n', QStringLiteral("\\n"))));
    std::fflush(stdout);
}

// Answers the overwrite question No and the refusal OK, printing each.
// The tree answers its questions Yes, but No to replacing the report named
// `keep` (the window's), and takes its notices and refusals (a number
// taken or a report written meanwhile) in silence; a window notes what a
// save that wrote nothing said of its report. Any other box is an error.
class RaceMessages : public MessageBoxService
{
public:
    explicit RaceMessages(bool tree = false, const QString &keep = QString()) : m_tree(tree), m_keep(keep)
    {
        MessageBoxService::install(this);
    }
    ~RaceMessages() override { MessageBoxService::install(nullptr); }
    int show(const MessageRequest &request) override
    {
        ++m_shown;
        if (request.text.startsWith(kOverwriteQuestion)) {
            Print(QStringLiteral("asked ") + request.text.mid(kOverwriteQuestion.size()).trimmed());
            return IDNO;
        }
        if (request.text.startsWith(kRowsRefusal)) {
            Print(QStringLiteral("refused"));
            return IDOK;
        }
        if (request.text.contains(kNotSaved)) {
            static const QRegularExpression renumbered(QStringLiteral("已被改为表号(\\d+)"));
            const QRegularExpressionMatch moved = renumbered.match(request.text);
            m_fate = moved.hasMatch() ? QStringLiteral("renumbered")
                : request.text.contains(QStringLiteral("已被删除")) ? QStringLiteral("deleted")
                                                                  : QStringLiteral("replaced");
            m_movedTo = moved.hasMatch() ? moved.captured(1).toInt() : 0;
            return IDOK;
        }
        if (request.text.contains(kNumberTaken)) {
            m_fate = QStringLiteral("taken");
            m_movedTo = 0;
            return IDOK;
        }
        if (m_tree && request.buttons != MsgButtons::Ok)
            return !m_keep.isEmpty() && request.text.contains(m_keep) ? IDNO : IDYES;
        if (m_tree && (request.icon == MsgIcon::Information || request.text == QStringLiteral("该报表已存在！")
                       || request.text == QStringLiteral("该报表已不存在！")
                       || request.text.contains(QStringLiteral("在载入时已被其他工作站改动"))
                       || request.text.contains(QStringLiteral("在粘贴时已被其他工作站占用"))))
            return IDOK;
        Print(QStringLiteral("error ") + request.text);
        return FirstAnswer(request.buttons);
    }
    // The boxes shown so far.
    int Shown() const { return m_shown; }
    // What the last save that wrote nothing said of the window's report
    // ("renumbered", "deleted", "replaced"), or of the number it chose
    // ("taken"); empty when none, taken.
    QString TakeFate(int &movedTo)
    {
        movedTo = m_movedTo;
        return std::exchange(m_fate, QString());
    }

private:
    bool m_tree;
    QString m_keep;
    int m_shown = 0;
    QString m_fate;
    int m_movedTo = 0;
};

// A report window whose operator stands a moment in the password box and
// then gives the password. Its save dialog gives a free number when the
// operator chose "另存为" (SaveAsNew), and is cancelled when a save asks
// for a number by itself.
class RaceDoc : public CTqbbDoc
{
public:
    explicit RaceDoc(QRandomGenerator &random) : m_random(random) {}
    bool RunPasswordDialog(const QString &, const QString &password) override
    {
        QThread::msleep(m_random.bounded(kPasswordMs + 1));
        return password == kPassword;
    }
    bool RunSaveDialog(int, QString &name, int &number, QString &) override
    {
        if (!std::exchange(m_savingAs, false)) {
            Print(QStringLiteral("dialog"));
            return false;
        }
        const std::optional<QString> greatest = ReadCountString(
            Account()->Database(),
            QStringLiteral("max(nNo) From (Select nNo From bbInfo Union All Select nNo From bbInfo7) numbers"));
        if (!greatest)
            return false;
        name = Image().sNa;
        number = greatest->toInt() + 1;
        return true;
    }
    // "另存为" into a free number.
    bool SaveAsNew()
    {
        m_savingAs = true;
        return DoSave(QString(), -1);
    }

private:
    QRandomGenerator &m_random;
    bool m_savingAs = false;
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
    QString race = QStringLiteral("rows");
    int runs = 40;
    int saves = 20;
    QString worker;
    int report = 0;
    qint64 start = 0;
};

// The first empty cell of the column, -1 when there is none.
int EmptyRow(const CTqbbData &image, int column)
{
    for (int row = 0; row < image.nRowNum; ++row) {
        if (CTqbbDoc::GetPartVisibleText(image.CellText(row, column), 0).isEmpty())
            return row;
    }
    return -1;
}

// The reports and the data file of the tree race: what a report's A1 says
// it is.
QString WindowTag(int run)
{
    return QStringLiteral("本表-%1").arg(run);
}

QString WindowText(int run, int save)
{
    return QStringLiteral("存%1-%2").arg(run).arg(save);
}

QString FilePath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("race.bbdata"));
}

CBackupContext ExchangeContext()
{
    CBackupContext context;
    context.nProduct = 16;
    context.nYear = 2024;
    context.strUnit = kUnit;
    context.strOperatorName = QStringLiteral("张三");
    context.strOperatorCode = QStringLiteral("102");
    context.createTables = [](CDatabase *db) { SystemTables::Create(db); };
    return context;
}

// The parent reports of the year, by number, with their A1; false when
// they could not be read.
bool ReadReports(CDatabase *db, QMap<int, CTqbbData> &reports)
{
    CBbDirItemArray entries;
    if (CBbDirItem::LoadList(QStringLiteral("Where sSubNo='' Order by nNo"), entries, db) < 0)
        return false;
    reports.clear();
    for (const CBbDirItem &entry : std::as_const(entries)) {
        CTqbbData image;
        if (CTqbbDataStore(db).LoadFromDb(image, entry.nNo, QString(), false))
            reports.insert(entry.nNo, image);
    }
    return true;
}

QString Tag(const CTqbbData &image)
{
    return image.nRowNum > 0 && image.nColNum > 0 ? CTqbbDoc::GetPartVisibleText(image.CellText(0, 0), 0) : QString();
}

// A workstation with report windows on a connection of its own.
class WindowStation
{
protected:
    WindowStation(const Options &options, const SqlDataSource &source, quint32 seed)
        : m_options(options), m_random(seed)
    {
        m_ok = m_db.Open(source, kYear);
    }

    // Whether the year opened (else an error is printed); then waits until
    // the workstations begin together.
    bool Begin() const
    {
        if (!m_ok) {
            Print(QStringLiteral("error the year did not open"));
            return false;
        }
        QThread::msleep(qMax<qint64>(0, m_options.start - QDateTime::currentMSecsSinceEpoch()));
        return true;
    }

    // Report `number` in a window; null when it did not open.
    std::unique_ptr<RaceDoc> Open(int number)
    {
        auto window = std::make_unique<RaceDoc>(m_random);
        window->SetAccount(&m_account);
        window->m_bInDatabase = true;
        window->nNo = number;
        if (window->onOpenDocument(QString()) && !window->m_bReadOnly)
            return window;
        return nullptr;
    }

    const Options &m_options;
    QRandomGenerator m_random;
    CDatabase m_db;
    ReportAccount m_account{&m_db, 2024, QStringLiteral("wxr"), QStringLiteral("102"), QStringLiteral("张三")};
    bool m_ok = false;
};

class Workstation : public WindowStation
{
public:
    Workstation(const Options &options, const SqlDataSource &source)
        : WindowStation(options, source, quint32(options.report) * 2 + (options.worker == QLatin1String("rows") ? 1 : 0)),
          m_rows(options.worker == QLatin1String("rows"))
    {
    }

    int Run()
    {
        if (!Begin())
            return 1;
        RaceMessages messages;
        std::unique_ptr<RaceDoc> window;
        for (int save = 1; save <= m_options.saves; ++save) {
            if (!window)
                window = Open(m_options.report);
            if (!window) {
                Print(QStringLiteral("error the report did not open"));
                return 1;
            }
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

    bool m_rows;
};

// The tree race's window: its texts go into column B. A save that wrote
// nothing and said what became of the report opens the report under its
// new number, or saves the window as a new report.
class TreeWindow : public WindowStation
{
public:
    TreeWindow(const Options &options, const SqlDataSource &source)
        : WindowStation(options, source, quint32(options.report) * 2 + 7)
    {
    }

    int Run()
    {
        if (!Begin())
            return 1;
        RaceMessages messages;
        std::unique_ptr<RaceDoc> window = Open(1);
        if (!window) {
            Print(QStringLiteral("error the report did not open"));
            return 1;
        }
        for (int save = 1; save <= m_options.saves; ++save) {
            const QString text = WindowText(m_options.report, save);
            window->SetEditState(CTqbbDoc::EditParentText);
            const int row = EmptyRow(window->Image(), 1);
            if (row < 0 || !window->SetCellText(1, row, text)) {
                Print(QStringLiteral("error full"));
                return 1;
            }
            const qint64 started = QDateTime::currentMSecsSinceEpoch();
            const int shown = messages.Shown();
            if (window->DoFileSave()) {
                Print(QStringLiteral("saved %1 %2").arg(text).arg(started));
            } else {
                int movedTo = 0;
                const QString fate = messages.TakeFate(movedTo);
                if (fate.isEmpty())
                    Print(messages.Shown() == shown ? QStringLiteral("silent") : QStringLiteral("failed"));
                else
                    TakeFate(messages, window, fate, movedTo, text);
            }
            EndAction();
            QThread::msleep(m_random.bounded(kWindowPauseMs + 1));
        }
        return 0;
    }

private:
    // The report renumbered opens again under its number (the change not
    // saved goes); else the window goes in as a new report, under another
    // number while the one it chose is taken meanwhile.
    void TakeFate(RaceMessages &messages, std::unique_ptr<RaceDoc> &window, const QString &fate, int movedTo,
                  const QString &text)
    {
        Print(QStringLiteral("told %1 %2").arg(fate).arg(movedTo));
        if (fate == QLatin1String("renumbered")) {
            if (std::unique_ptr<RaceDoc> reopened = Open(movedTo)) {
                window = std::move(reopened);
                return;
            }
            Print(QStringLiteral("gone %1").arg(movedTo));
        }
        for (;;) {
            const qint64 started = QDateTime::currentMSecsSinceEpoch();
            if (window->SaveAsNew()) {
                Print(QStringLiteral("saved %1 %2 as %3").arg(text).arg(started).arg(window->nNo));
                return;
            }
            if (messages.TakeFate(movedTo) != QLatin1String("taken")) {
                Print(QStringLiteral("failed"));
                return;
            }
            Print(QStringLiteral("told taken 0"));
        }
    }
};

// The tree race's other workstation: renumbers, deletes, pastes and loads
// reports of the year, printing each deletion of the window's report with
// the time it was done.
class TreeWorker
{
public:
    TreeWorker(const Options &options, const BenchDataSource &data)
        : m_options(options), m_random(quint32(options.report) * 2 + 8), m_folder(data.folder())
    {
        m_ok = m_db.Open(data.source(), kYear);
    }

    int Run()
    {
        if (!m_ok) {
            Print(QStringLiteral("error the year did not open"));
            return 1;
        }
        RaceMessages messages(true, WindowTag(m_options.report));
        BbDataExchange exchange(&m_db, ExchangeContext());
        if (!exchange.OpenFile(FilePath(m_folder))) {
            Print(QStringLiteral("error the data file did not open"));
            return 1;
        }
        QThread::msleep(qMax<qint64>(0, m_options.start - QDateTime::currentMSecsSinceEpoch()));
        for (int step = 1; step <= m_options.saves; ++step) {
            QThread::msleep(m_random.bounded(2 * kPauseMs + 1));
            QMap<int, CTqbbData> reports;
            if (!ReadReports(&m_db, reports)) {
                Print(QStringLiteral("error the reports did not read"));
                continue;
            }
            int own = -1;
            QList<int> free;
            for (int number = 1; number <= kTreeNumbers; ++number) {
                if (!reports.contains(number))
                    free << number;
                else if (Tag(reports[number]) == WindowTag(m_options.report))
                    own = number;
            }
            const QList<int> used = reports.keys();
            const int kind = int(m_random.bounded(100));
            if (kind < 35 && !used.isEmpty() && !free.isEmpty()) {
                const int from = own > 0 && m_random.bounded(2) == 0 ? own : Pick(used);
                CBbDirItem entry;
                if (!entry.ReadEntry(from, QString(), &m_db))
                    continue;
                CBbDirItem moved = entry;
                moved.nNo = Pick(free);
                const bool renumbered = moved.Modify(entry, &m_db);
                Print(QStringLiteral("op renumber %1 %2 %3").arg(from).arg(moved.nNo).arg(int(renumbered)));
            } else if (kind < 55 && used.size() >= 2) {
                const int number = own > 0 && m_random.bounded(3) == 0 ? own : Pick(used);
                const bool deleted = CBbDirItem::Delete(number, QString(), &m_db);
                Print(QStringLiteral("op delete %1 %2").arg(number).arg(int(deleted)));
                if (deleted && number == own)
                    Print(QStringLiteral("deleted-own %1").arg(QDateTime::currentMSecsSinceEpoch()));
            } else if (kind < 85) {
                const int copied = 1 + int(m_random.bounded(kLastYearReports));
                QStringList pasted;
                const bool ok = BbTreePaste::Paste(false, {QString::number(copied)}, kLastYear, {}, &m_db, pasted);
                Print(QStringLiteral("op paste %1 %2").arg(copied).arg(ok ? pasted.join(u'\\') : QStringLiteral("-")));
            } else {
                QList<int> targets = free;
                for (int number : used) {
                    if (number != own)
                        targets << number;
                }
                if (targets.isEmpty())
                    continue;
                const int target = Pick(targets);
                const bool loaded = exchange.Load(exchange.BuildLoadPlan(
                    {{QString::number(target), QString::number(kFileReport), QStringLiteral("载入")}}, kUnit));
                Print(QStringLiteral("op load %1 %2").arg(target).arg(int(loaded)));
            }
            EndAction();
        }
        return 0;
    }

private:
    int Pick(const QList<int> &numbers) { return numbers.at(int(m_random.bounded(int(numbers.size())))); }

    const Options &m_options;
    QRandomGenerator m_random;
    QString m_folder;
    CDatabase m_db;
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

// Report `number` of `db` made anew: blank but for `a1` in A1, which also
// names it (the rows race: "月报" in C1), with the password.
bool StoreReport(CDatabase *db, int number, const QString &a1 = QString())
{
    CTqbbData image;
    if (!ReportRowsColumns::InsertRows(image, 0, kRows) || !ReportRowsColumns::InsertColumns(image, 0, kColumns))
        return false;
    image.sNa = a1.isEmpty() ? QStringLiteral("竞存%1").arg(number) : a1;
    image.sWritePsd = kPassword;
    if (a1.isEmpty())
        image.m_cellTexts[kColumns - 1] = QStringLiteral("月报");
    else
        image.m_cellTexts[0] = a1;
    return CTqbbDataStore(db).SaveToDb(image, number, QString(), false);
}

// Starts the workstations of run `number` together and gives what each
// printed; `errors` gets those that did not end well.
QList<QStringList> RunWorkstations(const QStringList &roles, int number, const Options &options, QStringList &errors)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + kStartMs;
    QList<QProcess *> workers;
    for (const QString &role : roles) {
        auto *process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--race"), options.race, QStringLiteral("--worker"), role,
                        QStringLiteral("--report"), QString::number(number), QStringLiteral("--saves"),
                        QString::number(options.saves), QStringLiteral("--start"), QString::number(start)});
        workers << process;
    }
    QList<QStringList> printed;
    for (QProcess *process : std::as_const(workers)) {
        process->waitForFinished(-1);
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            errors << QStringLiteral("a workstation ended with %1").arg(process->exitCode());
        printed << QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        delete process;
    }
    return printed;
}

Counts Race(int number, const Options &options)
{
    Counts counts;
    if (!StoreReport(GetAppDatabase(), number)) {
        Print(QStringLiteral("run %1: the report was not stored").arg(number));
        ++counts.errors;
        return counts;
    }
    QStringList saved;
    QStringList errors;
    QStringList told;
    for (const QStringList &lines : RunWorkstations({QStringLiteral("rows"), QStringLiteral("reopens")}, number,
                                                    options, errors)) {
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

// What the tree race's workstations of one run, or of them all, met.
struct TreeCounts
{
    int saved = 0;
    QMap<QString, int> told;
    int silent = 0;
    int foreign = 0;
    int missing = 0;
    QMap<QString, int> done;
    int errors = 0;
    int runsFailed = 0;

    void Add(const TreeCounts &other)
    {
        saved += other.saved;
        for (auto it = other.told.begin(); it != other.told.end(); ++it)
            told[it.key()] += it.value();
        silent += other.silent;
        foreign += other.foreign;
        missing += other.missing;
        for (auto it = other.done.begin(); it != other.done.end(); ++it)
            done[it.key()] += it.value();
        errors += other.errors;
        runsFailed += other.runsFailed;
    }
    static QString Text(const QMap<QString, int> &counts)
    {
        QStringList parts;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            parts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        return parts.join(QStringLiteral(", "));
    }
};

// Last year's reports, each A1 naming it, and the data file holding a
// report of its own: made once for all runs.
bool PrepareTreeSources()
{
    BenchDataSource data;
    CDatabase lastYear;
    if (!data.ok() || !data.ProvideYear(kLastYear, 0) || !lastYear.Open(data.source(), kLastYear)
        || !ReportTables::Create(&lastYear))
        return false;
    for (int number = 1; number <= kLastYearReports; ++number) {
        if (!StoreReport(&lastYear, number, QStringLiteral("去年-%1").arg(number)))
            return false;
    }
    RaceMessages messages(true);
    return StoreReport(&lastYear, kFileReport, QStringLiteral("载入"))
        && BbDataExchange(&lastYear, ExchangeContext())
               .Export({{QString::number(kFileReport), QString::number(kFileReport), QStringLiteral("载入")}}, kUnit,
                       FilePath(data.folder()));
}

TreeCounts TreeRace(int run, const Options &options)
{
    TreeCounts counts;
    CDatabase *db = GetAppDatabase();
    QMap<int, CTqbbData> reports;
    bool ready = ReadReports(db, reports);
    for (auto it = reports.begin(); ready && it != reports.end(); ++it)
        ready = CBbDirItem::Delete(it.key(), QString(), db);
    for (int number = 1; ready && number <= 4; ++number)
        ready = StoreReport(db, number, number == 1 ? WindowTag(run) : QStringLiteral("他表-%1-%2").arg(run).arg(number));
    if (!ready) {
        Print(QStringLiteral("run %1: the reports were not stored").arg(run));
        ++counts.errors;
        return counts;
    }
    QStringList errors;
    const QList<QStringList> printed =
        RunWorkstations({QStringLiteral("window"), QStringLiteral("tree")}, run, options, errors);
    // The texts saved with when their saves began, and when the window's
    // report was last deleted.
    QList<std::pair<QString, qint64>> saved;
    qint64 lastDeleted = 0;
    for (const QStringList &lines : printed) {
        for (const QString &line : lines) {
            const QStringList words = line.split(u' ');
            if (words[0] == QLatin1String("saved") && words.size() >= 3) {
                saved.append({words[1], words[2].toLongLong()});
            } else if (words[0] == QLatin1String("told") && words.size() >= 2) {
                ++counts.told[words[1]];
            } else if (words[0] == QLatin1String("silent")) {
                ++counts.silent;
            } else if (words[0] == QLatin1String("deleted-own") && words.size() >= 2) {
                lastDeleted = qMax(lastDeleted, words[1].toLongLong());
            } else if (words[0] == QLatin1String("op") && words.size() >= 2) {
                ++counts.done[words[1]];
            } else if (words[0] == QLatin1String("error")) {
                errors << line.mid(6);
            }
        }
    }
    if (!ReadReports(db, reports))
        errors << QStringLiteral("the reports did not read back");
    const QString windowPrefix = WindowText(run, 0).chopped(1);
    QSet<QString> own;
    QStringList foreign;
    for (auto it = reports.begin(); it != reports.end(); ++it) {
        const bool mine = Tag(it.value()) == WindowTag(run);
        for (const QString &cell : std::as_const(it.value().m_cellTexts)) {
            const QString text = CTqbbDoc::GetPartVisibleText(cell, 0);
            if (!text.startsWith(windowPrefix))
                continue;
            if (mine)
                own.insert(text);
            else
                foreign << QStringLiteral("%1 in %2").arg(text).arg(it.key());
        }
    }
    QStringList missing;
    for (const auto &[text, started] : std::as_const(saved)) {
        if (started > lastDeleted && !own.contains(text))
            missing << text;
    }
    counts.saved = int(saved.size());
    counts.foreign = int(foreign.size());
    counts.missing = int(missing.size());
    counts.errors = int(errors.size());
    const bool failed = counts.silent > 0 || !foreign.isEmpty() || !missing.isEmpty() || !errors.isEmpty();
    counts.runsFailed = failed ? 1 : 0;
    Print(QStringLiteral("run %1: %2 saves answered true, saves that said what became of the report: %3; %4 silent, "
                         "%5 foreign, %6 missing; the tree: %7%8%9")
              .arg(run)
              .arg(counts.saved)
              .arg(TreeCounts::Text(counts.told))
              .arg(counts.silent)
              .arg(counts.foreign)
              .arg(counts.missing)
              .arg(TreeCounts::Text(counts.done))
              .arg(foreign.isEmpty() ? QString() : QStringLiteral("; foreign: ") + foreign.join(QStringLiteral(", ")))
              .arg(missing.isEmpty() ? QString() : QStringLiteral("; missing: ") + missing.join(u' ')));
    for (const QString &error : std::as_const(errors))
        Print(QStringLiteral("  error: ") + error);
    if (failed) {
        for (const QStringList &lines : printed)
            Print(QStringLiteral("  workstation: ") + lines.join(QStringLiteral(" | ")));
        for (auto it = reports.begin(); it != reports.end(); ++it) {
            QStringList texts;
            for (const QString &cell : std::as_const(it.value().m_cellTexts)) {
                const QString text = CTqbbDoc::GetPartVisibleText(cell, 0);
                if (!text.isEmpty())
                    texts << text;
            }
            Print(QStringLiteral("  report %1: ").arg(it.key()) + texts.join(u' '));
        }
    }
    return counts;
}

int RunTreeRaces(const Options &options)
{
    if (!PrepareTreeSources()) {
        Print(QStringLiteral("last year's reports and the data file could not be prepared"));
        return 1;
    }
    TreeCounts total;
    for (int run = 1; run <= options.runs; ++run)
        total.Add(TreeRace(run, options));
    Print(QString());
    Print(QStringLiteral("%1 runs of %2 saves and %2 tree actions: %3 saves answered true, saves that wrote nothing "
                         "and said what became of the report: %4; %5 saves wrote nothing without a word, %6 texts in "
                         "another report, %7 texts missing (%8 runs failed); the tree: %9; %10 errors")
              .arg(options.runs)
              .arg(options.saves)
              .arg(total.saved)
              .arg(total.told.isEmpty() ? QStringLiteral("none") : TreeCounts::Text(total.told))
              .arg(total.silent)
              .arg(total.foreign)
              .arg(total.missing)
              .arg(total.runsFailed)
              .arg(TreeCounts::Text(total.done))
              .arg(total.errors));
    return total.runsFailed == 0 && total.errors == 0 ? 0 : 1;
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
    if (options.race == QLatin1String("tree"))
        return RunTreeRaces(options);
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
    parser.addOptions({{"race", "rows (two windows on one report) or tree (a window and the report tree)", "race",
                        "rows"},
                       {"runs", "runs, each on a report of its own", "n", "40"},
                       {"saves", "saves of each workstation in a run", "n", "20"},
                       {"worker", "run as the workstation rows, reopens, window or tree (internal)", "role"},
                       {"report", "the report's number (internal)", "n"},
                       {"start", "when to begin, ms since the epoch (internal)", "ms"}});
    parser.process(application);
    Options options;
    options.race = parser.value(QStringLiteral("race"));
    options.runs = parser.value(QStringLiteral("runs")).toInt();
    options.saves = parser.value(QStringLiteral("saves")).toInt();
    options.worker = parser.value(QStringLiteral("worker"));
    options.report = parser.value(QStringLiteral("report")).toInt();
    options.start = parser.value(QStringLiteral("start")).toLongLong();
    if (options.worker.isEmpty())
        return RunRaces(options);
    BenchDataSource data;
    if (!data.ok())
        return 1;
    if (options.worker == QLatin1String("window"))
        return TreeWindow(options, data.source()).Run();
    if (options.worker == QLatin1String("tree"))
        return TreeWorker(options, data).Run();
    return Workstation(options, data.source()).Run();
}
