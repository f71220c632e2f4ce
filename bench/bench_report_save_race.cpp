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
// the same year and repairs it by hand. Reports 1 to 4 stand at the start,
// each with child table 1, report 1 (its A1 "本表-<run>") the window's;
// C1 to C6 of each hold "原". Last year holds reports 1 to 4 and a report
// data file holds a fifth with its child table 1, each A1 naming it.
// - "window" types a text into the first empty cell of column B at each
//   save: of the report in odd runs, of its child table 1 in even ones. A
//   save that writes nothing must say what became of the window's table:
//   renumbered to N (the window opens report N again) or given another
//   sub-number (it opens that child table), deleted, replaced, loaded over
//   or changed by hand into another report (the window saves itself as a
//   new report under a free number, as the operator does with "另存为",
//   and under the next one when the tree took that number meanwhile, which
//   the save says too; so too when the table it opened again stands under
//   a report loaded over its own). It changes nothing but those texts.
// - "tree" renumbers a report (the window's, half the time) to a free
//   number of 1 to 12, deletes one (the window's, a third of the time, as
//   long as two are left), pastes one of last year's (into its number when
//   that is free, as in the tree), loads the file's report over any report
//   or into a free number, or its child table over a child table 1,
//   deletes a child table or gives it a free sub-number of 1 to 9 (of the
//   window's report, half the time), changes the name or reporting number
//   (上报表号) of the window's report or the title or reporting number of a
//   child table of it (as "修改" of the tree does, on the entry as the
//   tree listed it), and, by SQL maintenance, repairs C1 of the window's
//   report (to "修-<run>-<k>", k counting up), repairs another cell of
//   column C or a field of it (the name, signature, reporting number, a
//   child table's title or reporting number) with "Update ... Returning"
//   (on PostgreSQL also within "Do $$ Begin ... End $$" or a "With" that
//   updates), or moves the rows of a report (the window's, half the time)
//   to a free number, answering every question Yes. At every other step,
//   before its action, a writer outside the program (a plain connection
//   of the client library, in a transaction of its own, moving no stamp
//   and no mark, which it does not know) changes one of those cells or
//   fields of the window's report. Every value written by these hands is
//   one of its own.
// Afterwards no report whose A1 is not the window's may hold a text of
// the window, in its cells or its child tables, but for what was saved in
// a child table before its report was loaded over ("foreign"), every save
// that wrote nothing must have said what became of the table ("silent"
// when it said nothing, "failed otherwise" when something else), every
// text whose save answered true after the last deletion of the window's
// table (or a load over it) must be in a report of the window's A1
// ("missing"), and the C1 of those reports must hold the last repair made
// since the window's report was last made anew (deleted, loaded over, saved
// as new), or a later one ("undone" when a save put back an older text).
// What the other hands wrote must survive the window's saves, which change
// no field and no cell of column C: the window reads them with a plain
// connection before and after each save that answered true, and one that
// stood otherwise than the window holds it before and as the window holds
// it after was put back by the save; and the tree follows the last value
// each hand wrote into a table through its renumberings, deletions and
// loads, which the tables must hold at the end. A value so lost counts
// once, by its kind: a name, a reporting number, a signature, a child
// table's title or reporting number ("lost"), or a cell (a repair undone).
// The totals: runs, saves answered true, saves that said what became of
// the table, each kind counted, silent saves, foreign and missing texts,
// fields lost by kind, repairs undone, and what the tree did; and a table
// of them for the engine, which bench/report-race.sh gathers.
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
#include "report/model/BbEntryAsRead.h"
#include "report/model/BbTreePaste.h"
#include "report/model/CBbDirItem.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDoc.h"
#include "report/model/ReportAccount.h"
#include "report/model/ReportTables.h"
#include "report/view/ReportRowsColumns.h"
#include "shell/admin/CSqlBatch.h"
#include "support/BenchLoggedYear.h"
#include "support/RawClient.h"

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
// The tree answers its questions Yes, and takes its notices and refusals
// (a number taken or a report written meanwhile, a table gone) in
// silence; a window notes what a save that wrote nothing said of its
// table. Any other box is an error.
class RaceMessages : public MessageBoxService
{
public:
    explicit RaceMessages(bool tree = false) : m_tree(tree) { MessageBoxService::install(this); }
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
            static const QRegularExpression subNumbered(QStringLiteral("已被改为子表号(\\S+)，"));
            const QRegularExpressionMatch moved = renumbered.match(request.text);
            const QRegularExpressionMatch child = subNumbered.match(request.text);
            m_fate = moved.hasMatch() ? QStringLiteral("renumbered")
                : child.hasMatch()    ? QStringLiteral("subnumbered")
                : request.text.contains(QStringLiteral("已被删除"))        ? QStringLiteral("deleted")
                : request.text.contains(QStringLiteral("已被载入的报表数据替换")) ? QStringLiteral("loaded")
                : request.text.contains(QStringLiteral("SQL语言数据维护"))     ? QStringLiteral("hand")
                                                                            : QStringLiteral("replaced");
            m_movedTo = moved.hasMatch() ? moved.captured(1).toInt() : 0;
            m_movedSub = child.hasMatch() ? child.captured(1) : QString();
            return IDOK;
        }
        if (request.text.contains(kNumberTaken)) {
            m_fate = QStringLiteral("taken");
            m_movedTo = 0;
            return IDOK;
        }
        if (m_tree && request.buttons != MsgButtons::Ok)
            return IDYES;
        if (m_tree && (request.icon == MsgIcon::Information || request.text == QStringLiteral("该报表已存在！")
                       || request.text == QStringLiteral("该报表已不存在！")
                       || request.text == QStringLiteral("该子表已存在！")
                       || request.text == QStringLiteral("该子表已不存在！")
                       || request.text.contains(QStringLiteral("在载入时已被其他工作站改动"))
                       || request.text.contains(QStringLiteral("在粘贴时已被其他工作站占用"))))
            return IDOK;
        Print(QStringLiteral("error ") + request.text);
        return FirstAnswer(request.buttons);
    }
    // The boxes shown so far.
    int Shown() const { return m_shown; }
    // What the last save that wrote nothing said of the window's table
    // ("renumbered", "subnumbered", "deleted", "replaced", "loaded",
    // "hand"), or of the number it chose ("taken"); empty when none, taken.
    QString TakeFate(int &movedTo, QString *movedSub = nullptr)
    {
        movedTo = m_movedTo;
        if (movedSub)
            *movedSub = m_movedSub;
        return std::exchange(m_fate, QString());
    }

private:
    bool m_tree;
    int m_shown = 0;
    QString m_fate;
    int m_movedTo = 0;
    QString m_movedSub;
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
    bool RunSaveDialog(int, CBbDirItem &parent, CBbDirItem &child) override
    {
        if (!std::exchange(m_savingAs, false)) {
            Print(QStringLiteral("dialog"));
            return false;
        }
        // As the program's dialog: the stamp of the number first, then the
        // look whether it is free.
        const auto greatest = [this] {
            return ReadCountString(
                Account()->Database(),
                QStringLiteral("max(nNo) From (Select nNo From bbInfo Union All Select nNo From bbInfo7) numbers"));
        };
        std::optional<QString> before = greatest();
        for (;;) {
            if (!before)
                return false;
            parent.nNo = before->toInt() + 1;
            ReportStamp stamp;
            if (!CTqbbDataStore(Account()->Database()).ReadStamp(parent.nNo, m_bIsChild ? QStringLiteral("1") : QString(), stamp))
                return false;
            const std::optional<QString> after = greatest();
            if (after == before) {
                NoteChosenStamp(stamp);
                break;
            }
            before = after;
        }
        child.nNo = parent.nNo;
        child.sSubNo = QStringLiteral("1");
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

// The first cell of the column whose part is empty, -1 when there is none.
int EmptyRow(const CTqbbData &image, int column, int part = CTqbbDoc::EditParentText)
{
    for (int row = 0; row < image.nRowNum; ++row) {
        if (CTqbbDoc::GetPartVisibleText(image.CellText(row, column), part).isEmpty())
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
    if (!CBbDirItem::LoadList(QStringLiteral("Where sSubNo='' Order by nNo"), entries, db))
        return false;
    reports.clear();
    for (const CBbDirItem &entry : std::as_const(entries)) {
        CTqbbData image;
        if (ReportRows(db).LoadFromDb(image, entry.nNo, QString(), false))
            reports.insert(entry.nNo, image);
    }
    return true;
}

QString Tag(const CTqbbData &image)
{
    return image.nRowNum > 0 && image.nColNum > 0 ? CTqbbDoc::GetPartVisibleText(image.CellText(0, 0), 0) : QString();
}

// The texts of a stored report: its cells, then the values of its child
// tables; false when they could not be read.
bool ReadTexts(CDatabase *db, int number, const CTqbbData &report, QStringList &texts)
{
    for (const QString &cell : report.m_cellTexts)
        texts << CTqbbDoc::GetPartVisibleText(cell, 0);
    CBbDirItemArray children;
    if (!CBbDirItem::LoadList(BoundSql(QStringLiteral("Where nNo=? And sSubNo<>''"), {number}), children, db))
        return false;
    for (const CBbDirItem &child : std::as_const(children)) {
        CTqbbData values;
        if (!ReportRows(db).LoadFromDb(values, number, child.sSubNo, true))
            return false;
        texts << values.m_cellTexts;
    }
    return true;
}

// The child tables of report `number`; none when they could not be read.
QStringList ChildTables(CDatabase *db, int number)
{
    CBbDirItemArray children;
    QStringList subs;
    if (!CBbDirItem::LoadList(BoundSql(QStringLiteral("Where nNo=? And sSubNo<>''"), {number}), children, db))
        return subs;
    for (const CBbDirItem &child : std::as_const(children))
        subs << child.sSubNo;
    return subs;
}

// SQL maintenance moving report `from` to number `to`, as an administrator
// writes it: nothing moves when `to` is taken by then, where a move into a
// taken number would mix two reports' rows under one number, a damage no
// report window could undo. The header row moves first, as a window's save
// locks it first, and the other rows follow only where it moved.
QString RenumberBySql(int from, int to)
{
    QStringList statements{QStringLiteral("Update bbInfo Set nNo=%1 Where nNo=%2 And Not Exists (Select 1 From bbInfo "
                                          "Where nNo=%1)")
                               .arg(to)
                               .arg(from)};
    const QString moved = QStringLiteral(" And Not Exists (Select 1 From bbInfo Where nNo=%1)").arg(from);
    for (const char *table : {"bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"})
        statements << QStringLiteral("Update %1 Set nNo=%2 Where nNo=%3").arg(QLatin1String(table)).arg(to).arg(from) + moved;
    statements << QStringLiteral("Update TQVAR Set nNo=%1 Where nSoft=3 And nNo=%2").arg(to).arg(from) + moved;
    return statements.join(u';');
}

// The C1 of a stored report.
QString C1(const CTqbbData &image)
{
    return image.nRowNum > 0 && image.nColNum > 2 ? CTqbbDoc::GetPartVisibleText(image.CellText(0, 2), 0) : QString();
}

// The cells of column C that the other hands repair: C1 by SQL
// maintenance's plain update, the others by its other statements and by
// the writer outside the program.
constexpr int kRepairedRows = 6;

QString CellKey(int row)
{
    return QStringLiteral("C%1").arg(row);
}

// What the tree race watches of a stored table besides the window's texts,
// each under its key: the report's name in its header row ("name") and in
// its directory row ("entryname"), its "signature" and reporting number
// ("rptno"), a child table's title and reporting number ("childtitle",
// "childrptno"), and the cells C1 to C6. A key is missing where there is no
// row.
struct Watched
{
    QString a1;
    QMap<QString, QString> values;
};

// What a lost value of the key is counted as: its field, a name in either
// row, or a cell.
QString KindOf(const QString &key)
{
    if (key == QLatin1String("entryname"))
        return QStringLiteral("name");
    return key.startsWith(u'C') ? QStringLiteral("cell") : key;
}

// The kinds of fields, as the totals name them.
const QList<std::pair<QString, QString>> kFieldKinds = {
    {QStringLiteral("name"), QStringLiteral("name")},
    {QStringLiteral("rptno"), QStringLiteral("reporting number")},
    {QStringLiteral("signature"), QStringLiteral("signature")},
    {QStringLiteral("childtitle"), QStringLiteral("child title")},
    {QStringLiteral("childrptno"), QStringLiteral("child reporting number")},
};

QString Text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Table `number` (its child table `sub`, empty for the report) as stored,
// read with the client library alone; false when a select failed.
bool ReadWatched(RawClient &client, int number, const QString &sub, Watched &watched)
{
    watched = Watched();
    const QByteArray key = QByteArray::number(number);
    QMap<QString, QString> &values = watched.values;
    return client.Select(QStringLiteral("Select sNa, sCopyRight From bbInfo Where nNo=?"),
                         [&](const std::vector<const char *> &row) {
                             values[QStringLiteral("name")] = Text(row[0]);
                             values[QStringLiteral("signature")] = Text(row[1]);
                         },
                         {key})
        && client.Select(QStringLiteral("Select sSubNo, sNa, srptNo From bbInfo7 Where nNo=? And "
                                        "(sSubNo='' Or sSubNo=?)"),
                         [&](const std::vector<const char *> &row) {
                             const bool parent = Text(row[0]).isEmpty();
                             values[parent ? QStringLiteral("entryname") : QStringLiteral("childtitle")] = Text(row[1]);
                             values[parent ? QStringLiteral("rptno") : QStringLiteral("childrptno")] = Text(row[2]);
                         },
                         {key, sub.toUtf8()})
        && client.Select(QStringLiteral("Select nx, ny, sValue From bbInfo5 Where nNo=? And sFlg='0' And ny<=%1 "
                                        "And (nx=1 Or nx=3)")
                             .arg(kRepairedRows),
                         [&](const std::vector<const char *> &row) {
                             const int column = Text(row[0]).toInt();
                             const int line = Text(row[1]).toInt();
                             if (column == 1 && line == 1)
                                 watched.a1 = Text(row[2]);
                             else if (column == 3)
                                 values[CellKey(line)] = Text(row[2]);
                         },
                         {key});
}

// The same of a window's image: what its save would write.
QMap<QString, QString> WindowFields(const CTqbbData &image, bool child)
{
    QMap<QString, QString> values{{QStringLiteral("name"), image.sNa},
                                  {QStringLiteral("entryname"), image.sNa},
                                  {QStringLiteral("signature"), image.sCopyRight}};
    if (child) {
        values[QStringLiteral("childtitle")] = image.m_strTitle;
        values[QStringLiteral("childrptno")] = image.srptNo;
    } else {
        values[QStringLiteral("rptno")] = image.srptNo;
    }
    for (int row = 1; row <= kRepairedRows && row <= image.nRowNum; ++row)
        values[CellKey(row)] = CTqbbDoc::GetPartVisibleText(image.CellText(row - 1, 2), 0);
    return values;
}

// A value as one word of a printed line.
QString Word(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("''") : QString(value).replace(u' ', u'_');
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

    // Report `number` (its child table `sub`) in a window; null when it did
    // not open.
    std::unique_ptr<RaceDoc> Open(int number, const QString &sub = QString())
    {
        auto window = std::make_unique<RaceDoc>(m_random);
        window->SetAccount(&m_account);
        window->m_bInDatabase = true;
        window->nNo = number;
        window->sSubNo = sub;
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

// The tree race's window: its texts go into column B, of the report or,
// in even runs, of its child table 1. A save that wrote nothing and said
// what became of the table opens it again where it went, or saves the
// window as a new report.
class TreeWindow : public WindowStation
{
public:
    TreeWindow(const Options &options, const SqlDataSource &source)
        : WindowStation(options, source, quint32(options.report) * 2 + 7), m_child(options.report % 2 == 0),
          m_watch(source, kYear)
    {
    }

    int Run()
    {
        RaceMessages messages;
        // Open before the other workstation begins.
        std::unique_ptr<RaceDoc> window = m_ok ? Open(1, m_child ? QStringLiteral("1") : QString()) : nullptr;
        if (!Begin())
            return 1;
        if (!window || !m_watch.ok()) {
            Print(QStringLiteral("error the report did not open"));
            return 1;
        }
        const int part = m_child ? CTqbbDoc::EditChildText : CTqbbDoc::EditParentText;
        for (int save = 1; save <= m_options.saves; ++save) {
            const QString text = WindowText(m_options.report, save);
            window->SetEditState(part);
            const int row = EmptyRow(window->Image(), 1, part);
            if (row < 0 || !window->SetCellText(1, row, text)) {
                Print(QStringLiteral("error full"));
                return 1;
            }
            const int number = window->nNo;
            const QString sub = window->sSubNo;
            const QMap<QString, QString> mine = WindowFields(window->Image(), m_child);
            Watched before;
            const bool read = ReadWatched(m_watch, number, sub, before);
            const qint64 started = QDateTime::currentMSecsSinceEpoch();
            const int shown = messages.Shown();
            if (window->DoFileSave()) {
                Print(QStringLiteral("saved %1 %2").arg(text).arg(started));
                if (read)
                    CheckPutBack(number, sub, before, mine, row, text);
            } else {
                int movedTo = 0;
                QString movedSub;
                const QString fate = messages.TakeFate(movedTo, &movedSub);
                if (fate.isEmpty())
                    Print(messages.Shown() == shown ? QStringLiteral("silent") : QStringLiteral("failed"));
                else
                    TakeFate(messages, window, fate, movedTo, movedSub, text);
            }
            EndAction();
            QThread::msleep(m_random.bounded(kWindowPauseMs + 1));
        }
        return 0;
    }

private:
    // After a save in place of table `number` (`sub`) that typed `text`
    // into B of `row`: a field or cell that stood before the save otherwise
    // than the window held it (another hand wrote it since the window read
    // it) and holds the window's value after it was put back by the save,
    // the window changing none. Both reads must find the window's report
    // there, and the text must stand after the second: else the table went
    // or another took its place since the save (a child table loaded over
    // the window's has the title and reporting number it was made with).
    void CheckPutBack(int number, const QString &sub, const Watched &before, const QMap<QString, QString> &mine,
                      int row, const QString &text)
    {
        Watched after;
        const QString tag = WindowTag(m_options.report);
        if (!ReadWatched(m_watch, number, sub, after) || before.a1 != tag || after.a1 != tag
            || StoredText(number, sub, row) != text)
            return;
        for (auto it = mine.begin(); it != mine.end(); ++it) {
            const auto was = before.values.constFind(it.key());
            const auto is = after.values.constFind(it.key());
            if (was != before.values.cend() && is != after.values.cend() && *was != it.value() && *is == it.value())
                Print(QStringLiteral("lost %1 %2 %3 in %4%5, put back to %6 by a save")
                          .arg(KindOf(it.key()), Word(*was), it.key())
                          .arg(number)
                          .arg(sub.isEmpty() ? QString() : QStringLiteral("\\") + sub, Word(it.value())));
        }
    }

    // The text in B of `row` of table `number` (`sub`) as stored; empty
    // where there is none.
    QString StoredText(int number, const QString &sub, int row)
    {
        QString stored;
        const auto take = [&stored](const std::vector<const char *> &values) { stored += Text(values[0]); };
        const QByteArray key = QByteArray::number(number);
        const QByteArray line = QByteArray::number(row + 1);
        if (sub.isEmpty())
            m_watch.Select(QStringLiteral("Select sValue From bbInfo5 Where nNo=? And sFlg='0' And nx=2 And ny=?"),
                           take, {key, line});
        else
            m_watch.Select(QStringLiteral("Select sValue From bbInfo6 Where nNo=? And sSubNo=? And nx=2 And ny=?"),
                           take, {key, sub.toUtf8(), line});
        return stored;
    }

    // The table renumbered opens again where it is (the change not saved
    // goes), when its report still has the window's A1; else the window
    // goes in as a new report, under another number while the one it chose
    // is taken meanwhile.
    void TakeFate(RaceMessages &messages, std::unique_ptr<RaceDoc> &window, const QString &fate, int movedTo,
                  const QString &movedSub, const QString &text)
    {
        Print(QStringLiteral("told %1 %2").arg(fate).arg(movedTo));
        const bool moved = fate == QLatin1String("renumbered") || fate == QLatin1String("subnumbered");
        if (moved) {
            const int number = movedTo > 0 ? movedTo : window->nNo;
            const QString sub = movedSub.isEmpty() ? window->sSubNo : movedSub;
            std::unique_ptr<RaceDoc> reopened = Open(number, sub);
            // A child table stays under a report loaded over its own: under
            // another report's A1 it is no longer the window's table.
            if (reopened && Tag(reopened->Image()) == Tag(window->Image())) {
                window = std::move(reopened);
                return;
            }
            Print(QStringLiteral("%1 %2").arg(reopened ? QStringLiteral("other") : QStringLiteral("gone")).arg(number));
        }
        Print(QStringLiteral("recreated %1").arg(QDateTime::currentMSecsSinceEpoch()));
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

    bool m_child;
    // The plain connection that reads what the saves left.
    RawClient m_watch;
};

// A statement that writes a field or cell (`key`, as Watched names it):
// its text, with the value written first among its values.
struct FieldWrite
{
    QString key;
    QString sql;
    QVariantList values;
};

// The statements that write `value` into the field or cell `key` of report
// `number`, or of its child table `sub` for a child table's field; a name
// goes into both its rows.
QList<FieldWrite> FieldWrites(const QString &key, int number, const QString &sub, const QString &value)
{
    if (key == QLatin1String("name"))
        return {{key, QStringLiteral("Update bbInfo Set sNa=? Where nNo=?"), {value, number}},
                {QStringLiteral("entryname"), QStringLiteral("Update bbInfo7 Set sNa=? Where nNo=? And sSubNo=''"),
                 {value, number}}};
    if (key == QLatin1String("signature"))
        return {{key, QStringLiteral("Update bbInfo Set sCopyRight=? Where nNo=?"), {value, number}}};
    if (key == QLatin1String("rptno"))
        return {{key, QStringLiteral("Update bbInfo7 Set srptNo=? Where nNo=? And sSubNo=''"), {value, number}}};
    if (key == QLatin1String("childtitle"))
        return {{key, QStringLiteral("Update bbInfo7 Set sNa=? Where nNo=? And sSubNo=?"), {value, number, sub}}};
    if (key == QLatin1String("childrptno"))
        return {{key, QStringLiteral("Update bbInfo7 Set srptNo=? Where nNo=? And sSubNo=?"), {value, number, sub}}};
    return {{key, QStringLiteral("Update bbInfo5 Set sValue=? Where nNo=? And sFlg='0' And nx=3 And ny=?"),
             {value, number, key.mid(1).toInt()}}};
}

// The statement as an administrator types it: its values written in.
QString Typed(const FieldWrite &write)
{
    QString typed;
    qsizetype next = 0;
    for (const QChar c : write.sql) {
        if (c != u'?') {
            typed += c;
            continue;
        }
        const QVariant &value = write.values.at(next++);
        typed += value.typeId() == QMetaType::Int
            ? value.toString()
            : u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return typed;
}

// SQL maintenance's batch of the writes: "returning" as statements that
// return the numbers they wrote, "do" in a block of PostgreSQL's, "with"
// as the parts of a With that updates, whose select counts them.
QString BatchText(const QString &form, const QList<FieldWrite> &writes)
{
    QStringList statements;
    for (const FieldWrite &write : writes)
        statements << Typed(write);
    if (form == QLatin1String("do"))
        return QStringLiteral("Do $$ Begin %1; End $$").arg(statements.join(QStringLiteral("; ")));
    if (form == QLatin1String("with")) {
        QStringList parts;
        QStringList counts;
        for (qsizetype i = 0; i < statements.size(); ++i) {
            parts << QStringLiteral("w%1 As (%2 Returning nNo)").arg(i).arg(statements[i]);
            counts << QStringLiteral("(Select count(*) From w%1)").arg(i);
        }
        return QStringLiteral("With %1 Select %2")
            .arg(parts.join(QStringLiteral(", ")), counts.join(QStringLiteral(" + ")));
    }
    for (QString &statement : statements)
        statement += QStringLiteral(" Returning nNo");
    return statements.join(QStringLiteral("; "));
}

// The tree race's other workstation: renumbers, deletes, pastes and loads
// reports and child tables of the year, changes names and reporting
// numbers, repairs and moves reports by SQL maintenance, and writes past
// the program with a plain connection, printing each deletion of (or load
// over) the window's table and each repair of C1 of its report with the
// time it was done. It follows the last value each hand wrote into a
// table through what it did to the tables, and prints them at the end
// ("expect"), as the tables must hold them.
class TreeWorker
{
public:
    TreeWorker(const Options &options, const BenchDataSource &data)
        : m_options(options), m_random(quint32(options.report) * 2 + 8), m_folder(data.folder()),
          m_childRun(options.report % 2 == 0), m_postgres(data.usesPostgres()),
          m_outside(data.source(), kYear, RawClient::Access::Write)
    {
        m_ok = m_db.Open(data.source(), kYear) && m_outside.ok();
    }

    int Run()
    {
        if (!m_ok) {
            Print(QStringLiteral("error the year did not open"));
            return 1;
        }
        RaceMessages messages(true);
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
            // The window's report may stand above the numbers the tree
            // gives: a save as a new report takes the greatest number + 1.
            int own = -1;
            for (auto it = reports.cbegin(); it != reports.cend(); ++it) {
                if (Tag(it.value()) == WindowTag(m_options.report))
                    own = it.key();
            }
            if (own > 0 && m_random.bounded(2) == 0)
                WriteOutside(own);
            QList<int> free;
            for (int number = 1; number <= kTreeNumbers; ++number) {
                if (!reports.contains(number))
                    free << number;
            }
            const QList<int> used = reports.keys();
            const int kind = int(m_random.bounded(100));
            const int chosen = own > 0 && m_random.bounded(2) == 0 ? own : used.isEmpty() ? -1 : Pick(used);
            if (kind < 14 && chosen > 0 && !free.isEmpty()) {
                CBbDirItem entry;
                if (!entry.ReadEntry(chosen, QString(), &m_db))
                    continue;
                CBbDirItem moved = entry;
                moved.nNo = Pick(free);
                const bool renumbered = moved.Modify(entry, &m_db);
                Print(QStringLiteral("op renumber %1 %2 %3").arg(chosen).arg(moved.nNo).arg(int(renumbered)));
                if (renumbered)
                    MoveExpected(chosen, moved.nNo);
            } else if (kind < 24 && used.size() >= 2) {
                const int number = own > 0 && m_random.bounded(3) == 0 ? own : Pick(used);
                const bool deleted = CBbDirItem::Delete(number, QString(), &m_db);
                Print(QStringLiteral("op delete %1 %2").arg(number).arg(int(deleted)));
                if (deleted)
                    MoveExpected(number, 0);
                if (deleted && number == own)
                    OwnTableGone();
            } else if (kind < 34) {
                const int copied = 1 + int(m_random.bounded(kLastYearReports));
                QStringList pasted;
                const bool ok = BbTreePaste::Paste(false, {QString::number(copied)}, kLastYear, {}, &m_db, pasted);
                Print(QStringLiteral("op paste %1 %2").arg(copied).arg(ok ? pasted.join(u'\\') : QStringLiteral("-")));
            } else if (kind < 44) {
                Load(exchange, chosen, free, own);
            } else if (kind < 50 && chosen > 0) {
                ChangeChildTable(chosen, own, false);
            } else if (kind < 56 && chosen > 0) {
                ChangeChildTable(chosen, own, true);
            } else if (kind < 66 && own > 0) {
                ModifyEntry(own);
            } else if (kind < 74 && own > 0) {
                Repair(own);
            } else if (kind < 88 && own > 0) {
                RepairBySql(own);
            } else if (chosen > 0 && !free.isEmpty()) {
                const int to = Pick(free);
                int count = 0;
                const bool moved = RunBatch(RenumberBySql(chosen, to), count) && count > 0;
                Print(QStringLiteral("op sqlrenumber %1 %2 %3").arg(chosen).arg(to).arg(int(moved)));
                if (moved)
                    MoveExpected(chosen, to);
            }
            EndAction();
        }
        for (auto table = m_expected.cbegin(); table != m_expected.cend(); ++table) {
            for (auto it = table->cbegin(); it != table->cend(); ++it)
                Print(QStringLiteral("expect %1 %2 %3 %4")
                          .arg(table.key().first)
                          .arg(table.key().second.isEmpty() ? QStringLiteral("-") : table.key().second, it.key(),
                               it.value()));
        }
        return 0;
    }

private:
    // What the other hands wrote last into a table (a report's number, a
    // child table's sub-number too), by key.
    using Expected = QMap<std::pair<int, QString>, QMap<QString, QString>>;

    int Pick(const QList<int> &numbers) { return numbers.at(int(m_random.bounded(int(numbers.size())))); }

    // The window's table went, with the texts saved in it.
    void OwnTableGone()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        Print(QStringLiteral("deleted-own %1").arg(now));
        Print(QStringLiteral("recreated %1").arg(now));
    }

    // The file's report over a report or into a free number, or its child
    // table over child table 1 of a report. What a load may have replaced
    // is expected no longer, whatever it answered.
    void Load(BbDataExchange &exchange, int chosen, const QList<int> &free, int own)
    {
        const bool child = chosen > 0 && m_random.bounded(2) == 0;
        const int target = child || free.isEmpty() || (chosen > 0 && m_random.bounded(2) == 0) ? chosen : Pick(free);
        if (target <= 0)
            return;
        const QString to = child ? QStringLiteral("%1\\1").arg(target) : QString::number(target);
        const QString from = child ? QStringLiteral("%1\\1").arg(kFileReport) : QString::number(kFileReport);
        const bool loaded =
            exchange.Load(exchange.BuildLoadPlan({{to, from, QStringLiteral("载入")}}, kUnit));
        Print(QStringLiteral("op load %1 %2").arg(to).arg(int(loaded)));
        if (child)
            MoveExpectedChild(target, QStringLiteral("1"), QString());
        else
            MoveExpected(target, 0);
        if (loaded && target == own && (!child || m_childRun))
            OwnTableGone();
        // The child tables of a report loaded over stay under it.
        if (loaded && target == own && !child)
            Print(QStringLiteral("loaded-own %1").arg(QDateTime::currentMSecsSinceEpoch()));
    }

    // A child table of report `number` deleted, or given a free sub-number.
    void ChangeChildTable(int number, int own, bool renumber)
    {
        const QStringList subs = ChildTables(&m_db, number);
        if (subs.isEmpty())
            return;
        const QString sub = subs.at(int(m_random.bounded(int(subs.size()))));
        if (!renumber) {
            const bool deleted = CBbDirItem::Delete(number, sub, &m_db);
            Print(QStringLiteral("op childdelete %1\\%2 %3").arg(number).arg(sub).arg(int(deleted)));
            if (deleted)
                MoveExpectedChild(number, sub, QString());
            if (deleted && number == own && m_childRun)
                OwnTableGone();
            return;
        }
        QStringList free;
        for (int i = 1; i <= 9; ++i) {
            if (!subs.contains(QString::number(i)))
                free << QString::number(i);
        }
        CBbDirItem entry;
        if (!entry.ReadEntry(number, sub, &m_db))
            return;
        CBbDirItem moved = entry;
        moved.sSubNo = free.at(int(m_random.bounded(int(free.size()))));
        const bool renumbered = moved.Modify(entry, &m_db);
        Print(QStringLiteral("op childrenumber %1\\%2 %3 %4").arg(number).arg(sub, moved.sSubNo).arg(int(renumbered)));
        if (renumbered)
            MoveExpectedChild(number, sub, moved.sSubNo);
    }

    // A field or cell of the window's report `own` for a hand to write:
    // its name or reporting number, with `any` its signature or a cell of
    // column C below C1 too, or the title or reporting number of a child
    // table of it (`sub`, else empty).
    QString PickKey(int own, bool any, QString &sub)
    {
        const QStringList children = ChildTables(&m_db, own);
        QStringList keys{QStringLiteral("name"), QStringLiteral("rptno")};
        if (any)
            keys << QStringLiteral("signature") << QStringLiteral("cell");
        if (!children.isEmpty())
            keys << QStringLiteral("childtitle") << QStringLiteral("childrptno");
        const QString key = keys.at(int(m_random.bounded(int(keys.size()))));
        sub = key.startsWith(QLatin1String("child")) ? children.at(int(m_random.bounded(int(children.size()))))
                                                     : QString();
        return key == QLatin1String("cell") ? CellKey(2 + int(m_random.bounded(kRepairedRows - 1))) : key;
    }

    // A value of its own for the field or cell: what it is, the run, and
    // how many the hands wrote before it. A signature has 10 characters at
    // most.
    QString NextValue(const QString &key)
    {
        static const QMap<QString, QString> marks{{QStringLiteral("name"), QStringLiteral("名")},
                                                  {QStringLiteral("signature"), QStringLiteral("签")},
                                                  {QStringLiteral("rptno"), QStringLiteral("号")},
                                                  {QStringLiteral("childtitle"), QStringLiteral("题")},
                                                  {QStringLiteral("childrptno"), QStringLiteral("子号")}};
        return QStringLiteral("%1%2-%3")
            .arg(marks.value(key, QStringLiteral("改")))
            .arg(m_options.report)
            .arg(++m_written);
    }

    void Expect(int number, const QString &sub, const QString &key, const QString &value)
    {
        m_expected[{number, sub}][key] = value;
    }

    // The tables of report `from` now stand under `to`; none when they went.
    void MoveExpected(int from, int to)
    {
        Expected moved;
        for (auto it = m_expected.begin(); it != m_expected.end();) {
            if (it.key().first != from) {
                ++it;
                continue;
            }
            if (to > 0)
                moved[{to, it.key().second}] = it.value();
            it = m_expected.erase(it);
        }
        m_expected.insert(moved);
    }

    // Child table `sub` of report `number`, with those below it, now stands
    // under the sub-number `to`; none when it went.
    void MoveExpectedChild(int number, const QString &sub, const QString &to)
    {
        Expected moved;
        for (auto it = m_expected.begin(); it != m_expected.end();) {
            const QString &at = it.key().second;
            if (it.key().first != number || (at != sub && !at.startsWith(sub + u'\\'))) {
                ++it;
                continue;
            }
            if (!to.isEmpty())
                moved[{number, to + at.mid(sub.size())}] = it.value();
            it = m_expected.erase(it);
        }
        m_expected.insert(moved);
    }

    // The writer outside the program: a field or cell of the window's
    // report in a transaction of its own, past every stamp and mark. What
    // a statement found no row for (the row replaced meanwhile) was not
    // written.
    void WriteOutside(int own)
    {
        QString sub;
        const QString key = PickKey(own, true, sub);
        const QList<FieldWrite> writes = FieldWrites(key, own, sub, NextValue(key));
        QList<int> changed;
        bool ok = m_outside.Exec(QStringLiteral("BEGIN"));
        for (const FieldWrite &write : writes) {
            std::vector<QByteArray> values;
            for (const QVariant &value : write.values)
                values.push_back(value.toString().toUtf8());
            int rows = 0;
            ok = ok && m_outside.Exec(write.sql, values, &rows);
            changed << rows;
        }
        ok = ok && m_outside.Exec(QStringLiteral("COMMIT"));
        if (!ok)
            m_outside.Exec(QStringLiteral("ROLLBACK"));
        Print(QStringLiteral("op outside %1 %2 %3 %4")
                  .arg(key)
                  .arg(own)
                  .arg(int(ok))
                  .arg(writes.first().values.first().toString()));
        for (qsizetype i = 0; ok && i < writes.size(); ++i) {
            if (changed[i] > 0)
                Expect(own, sub, writes[i].key, writes[i].values.first().toString());
        }
    }

    // As "修改" of the tree: the name or reporting number of the window's
    // report or of a child table of it, on the entry as the tree listed
    // it.
    void ModifyEntry(int own)
    {
        QString sub;
        const QString key = PickKey(own, false, sub);
        CBbDirItemArray directory;
        CBbDirItem entry;
        if (!CBbDirItem::LoadList(QStringLiteral("Order by nNo, sSubNo"), directory, &m_db)
            || entry.FindInArray(own, sub, directory) < 0)
            return;
        const QString value = NextValue(key);
        CBbDirItem changed = entry;
        (key == QLatin1String("name") || key == QLatin1String("childtitle") ? changed.sNa : changed.srptNo) = value;
        BbEntryAsRead asRead(own, sub, directory);
        const bool modified = changed.Modify(entry, &m_db, &asRead);
        Print(QStringLiteral("op modify %1 %2 %3 %4").arg(key).arg(own).arg(int(modified)).arg(value));
        if (!modified)
            return;
        for (const FieldWrite &write : FieldWrites(key, own, sub, value))
            Expect(own, sub, write.key, value);
    }

    // C1 of the window's report set to the next repair's text.
    void Repair(int number)
    {
        const int k = ++m_repairs;
        const QString value = QStringLiteral("修-%1-%2").arg(m_options.report).arg(k);
        int count = 0;
        const bool repaired =
            RunBatch(QStringLiteral("Update bbInfo5 Set sValue='%1' Where nNo=%2 And sFlg='0' And nx=3 And ny=1")
                         .arg(value)
                         .arg(number),
                     count)
            && count > 0;
        Print(QStringLiteral("op sqlrepair %1 %2").arg(number).arg(int(repaired)));
        if (!repaired)
            return;
        Print(QStringLiteral("repaired %1 %2").arg(k).arg(QDateTime::currentMSecsSinceEpoch()));
        Expect(number, QString(), CellKey(1), value);
    }

    // A cell of column C or a field of the window's report repaired by SQL
    // maintenance with statements that return rows, or on PostgreSQL in a
    // block or a With; whether such a batch counts the rows it changed is
    // SQL maintenance's own affair, so what it wrote is read back.
    void RepairBySql(int own)
    {
        QString sub;
        const QString key = PickKey(own, true, sub);
        static const QStringList forms{QStringLiteral("returning"), QStringLiteral("do"), QStringLiteral("with")};
        const QString form = m_postgres ? forms.at(int(m_random.bounded(int(forms.size())))) : forms.first();
        const QList<FieldWrite> writes = FieldWrites(key, own, sub, NextValue(key));
        int count = 0;
        const bool ran = RunBatch(BatchText(form, writes), count);
        Print(QStringLiteral("op sql%1 %2 %3 %4 %5")
                  .arg(form, key)
                  .arg(own)
                  .arg(int(ran))
                  .arg(writes.first().values.first().toString()));
        Watched stored;
        if (!ran || !ReadWatched(m_outside, own, sub, stored))
            return;
        for (const FieldWrite &write : writes) {
            const QString value = write.values.first().toString();
            if (stored.values.value(write.key) == value)
                Expect(own, sub, write.key, value);
            else
                Print(QStringLiteral("op unverified %1 %2").arg(write.key, value));
        }
    }

    // SQL maintenance's batch, run and committed; `count` the rows it
    // says it changed.
    bool RunBatch(const QString &sql, int &count)
    {
        CSqlBatch batch(&m_db);
        return batch.Begin() && batch.Run(sql, count) && batch.Commit();
    }

    const Options &m_options;
    QRandomGenerator m_random;
    QString m_folder;
    bool m_childRun;
    bool m_postgres;
    CDatabase m_db;
    RawClient m_outside;
    bool m_ok = false;
    int m_repairs = 0;
    int m_written = 0;
    Expected m_expected;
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
// names it (the rows race: "月报" in C1), with the password. A report of
// the tree race holds "原" in C1 to C6 and has child table 1.
bool StoreReport(CDatabase *db, int number, const QString &a1 = QString())
{
    CTqbbData image;
    if (!ReportRowsColumns::InsertRows(image, 0, kRows) || !ReportRowsColumns::InsertColumns(image, 0, kColumns))
        return false;
    image.sNa = a1.isEmpty() ? QStringLiteral("竞存%1").arg(number) : a1;
    image.sWritePsd = kPassword;
    const CTqbbDataStore store(db);
    if (a1.isEmpty()) {
        image.m_cellTexts.Set(kColumns - 1, QStringLiteral("月报"));
        return store.SaveToDb(image, number, QString(), false);
    }
    image.m_cellTexts.Set(0, a1);
    for (int row = 0; row < kRepairedRows; ++row)
        image.m_cellTexts.Set(row * kColumns + kColumns - 1, QStringLiteral("原"));
    if (!store.SaveToDb(image, number, QString(), false))
        return false;
    image.m_strTitle = QStringLiteral("一月");
    return store.SaveToDb(image, number, QStringLiteral("1"), false);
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
    if (!ReportRows(GetAppDatabase()).LoadFromDb(image, number, QString(), false))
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
    int failed = 0;
    int foreign = 0;
    int missing = 0;
    // Fields by kind.
    QMap<QString, int> lost;
    int undone = 0;
    QMap<QString, int> done;
    int errors = 0;
    int runsFailed = 0;

    void Add(const TreeCounts &other)
    {
        saved += other.saved;
        for (auto it = other.told.begin(); it != other.told.end(); ++it)
            told[it.key()] += it.value();
        silent += other.silent;
        failed += other.failed;
        foreign += other.foreign;
        missing += other.missing;
        for (auto it = other.lost.begin(); it != other.lost.end(); ++it)
            lost[it.key()] += it.value();
        undone += other.undone;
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
    const QString child = QStringLiteral("%1\\1").arg(kFileReport);
    return StoreReport(&lastYear, kFileReport, QStringLiteral("载入"))
        && BbDataExchange(&lastYear, ExchangeContext())
               .Export({{QString::number(kFileReport), QString::number(kFileReport), QStringLiteral("载入")},
                        {child, child, QStringLiteral("载入")}},
                       kUnit, FilePath(data.folder()));
}

// What another hand wrote and the window's saves lost, by kind and value,
// with how it was found.
using Losses = QMap<std::pair<QString, QString>, QString>;

void NoteLoss(Losses &losses, const QString &kind, const QString &value, const QString &how)
{
    if (!losses.contains({kind, value}))
        losses.insert({kind, value}, how);
}

TreeCounts TreeRace(int run, const Options &options, RawClient &client)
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
    // The texts saved with when their saves began, when the window's table
    // was last deleted (or loaded over), when its report was last made
    // anew, and the repairs of its C1 with when each was done.
    QList<std::pair<QString, qint64>> saved;
    QList<std::pair<int, qint64>> repairs;
    qint64 lastDeleted = 0;
    qint64 lastMade = 0;
    qint64 lastLoaded = 0;
    Losses losses;
    // What the tables must hold at the end: number, sub-number, key, value.
    QList<QStringList> expected;
    for (const QStringList &lines : printed) {
        for (const QString &line : lines) {
            const QStringList words = line.split(u' ');
            if (words[0] == QLatin1String("saved") && words.size() >= 3) {
                saved.append({words[1], words[2].toLongLong()});
            } else if (words[0] == QLatin1String("told") && words.size() >= 2) {
                ++counts.told[words[1]];
            } else if (words[0] == QLatin1String("silent")) {
                ++counts.silent;
            } else if (words[0] == QLatin1String("failed")) {
                ++counts.failed;
            } else if (words[0] == QLatin1String("deleted-own") && words.size() >= 2) {
                lastDeleted = qMax(lastDeleted, words[1].toLongLong());
            } else if (words[0] == QLatin1String("loaded-own") && words.size() >= 2) {
                lastLoaded = qMax(lastLoaded, words[1].toLongLong());
            } else if (words[0] == QLatin1String("recreated") && words.size() >= 2) {
                lastMade = qMax(lastMade, words[1].toLongLong());
            } else if (words[0] == QLatin1String("repaired") && words.size() >= 3) {
                repairs.append({words[1].toInt(), words[2].toLongLong()});
            } else if (words[0] == QLatin1String("lost") && words.size() >= 3) {
                NoteLoss(losses, words[1], words[2], line.section(u' ', 3));
            } else if (words[0] == QLatin1String("expect") && words.size() >= 5) {
                expected << words.mid(1, 4);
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
    QMap<QString, qint64> started;
    for (const auto &[text, at] : std::as_const(saved))
        started.insert(text, at);
    QSet<QString> own;
    QStringList foreign;
    // The latest repair in a C1 of the window's reports.
    int latest = 0;
    bool tagged = false;
    for (auto it = reports.begin(); it != reports.end(); ++it) {
        const bool mine = Tag(it.value()) == WindowTag(run);
        if (mine) {
            tagged = true;
            latest = qMax(latest, C1(it.value()).section(u'-', 2, 2).toInt());
        }
        QStringList texts;
        if (!ReadTexts(db, it.key(), it.value(), texts))
            errors << QStringLiteral("report %1 did not read back").arg(it.key());
        for (const QString &text : std::as_const(texts)) {
            if (!text.startsWith(windowPrefix))
                continue;
            if (mine)
                own.insert(text);
            // The child tables of the window's report stay under a report
            // loaded over it, with what was saved in them.
            else if (started.value(text) > lastLoaded)
                foreign << QStringLiteral("%1 in %2").arg(text).arg(it.key());
        }
    }
    QStringList missing;
    for (const auto &[text, started] : std::as_const(saved)) {
        if (started > lastDeleted && !own.contains(text))
            missing << text;
    }
    int repaired = 0;
    for (const auto &[k, at] : std::as_const(repairs)) {
        if (at > lastMade)
            repaired = qMax(repaired, k);
    }
    if (tagged && latest < repaired)
        NoteLoss(losses, QStringLiteral("cell"), QStringLiteral("修-%1-%2").arg(run).arg(repaired),
                 QStringLiteral("C1 of the window's reports holds 修-%1-%2 at the end").arg(run).arg(latest));
    for (const QStringList &expect : std::as_const(expected)) {
        const int number = expect[0].toInt();
        const QString sub = expect[1] == QLatin1String("-") ? QString() : expect[1];
        Watched stored;
        if (!ReadWatched(client, number, sub, stored)) {
            errors << QStringLiteral("report %1 did not read back").arg(number);
            continue;
        }
        const auto holds = stored.values.constFind(expect[2]);
        if (holds == stored.values.cend() || *holds != expect[3])
            NoteLoss(losses, KindOf(expect[2]), expect[3],
                     QStringLiteral("%1 of %2%3 holds %4 at the end")
                         .arg(expect[2])
                         .arg(number)
                         .arg(sub.isEmpty() ? QString() : QStringLiteral("\\") + sub,
                              holds == stored.values.cend() ? QStringLiteral("no row") : Word(*holds)));
    }
    for (auto it = losses.cbegin(); it != losses.cend(); ++it) {
        if (it.key().first == QLatin1String("cell"))
            ++counts.undone;
        else
            ++counts.lost[it.key().first];
    }
    counts.saved = int(saved.size());
    counts.foreign = int(foreign.size());
    counts.missing = int(missing.size());
    counts.errors = int(errors.size());
    const bool failed = counts.silent > 0 || counts.failed > 0 || !foreign.isEmpty() || !missing.isEmpty()
        || !losses.isEmpty() || !errors.isEmpty();
    counts.runsFailed = failed ? 1 : 0;
    Print(QStringLiteral("run %1 (%2): %3 saves answered true, saves that said what became of the table: %4; %5 silent, "
                         "%6 failed otherwise, %7 foreign, %8 missing, fields lost: %9, %10 repairs undone; the tree: "
                         "%11%12%13")
              .arg(run)
              .arg(run % 2 == 0 ? QStringLiteral("a child table's window") : QStringLiteral("a report's window"))
              .arg(counts.saved)
              .arg(TreeCounts::Text(counts.told))
              .arg(counts.silent)
              .arg(counts.failed)
              .arg(counts.foreign)
              .arg(counts.missing)
              .arg(counts.lost.isEmpty() ? QStringLiteral("none") : TreeCounts::Text(counts.lost))
              .arg(counts.undone)
              .arg(TreeCounts::Text(counts.done))
              .arg(foreign.isEmpty() ? QString() : QStringLiteral("; foreign: ") + foreign.join(QStringLiteral(", ")))
              .arg(missing.isEmpty() ? QString() : QStringLiteral("; missing: ") + missing.join(u' ')));
    for (auto it = losses.cbegin(); it != losses.cend(); ++it)
        Print(QStringLiteral("  lost %1 %2: %3").arg(it.key().first, it.key().second, it.value()));
    for (const QString &error : std::as_const(errors))
        Print(QStringLiteral("  error: ") + error);
    if (failed) {
        for (const QStringList &lines : printed)
            Print(QStringLiteral("  workstation: ") + lines.join(QStringLiteral(" | ")));
        for (auto it = reports.begin(); it != reports.end(); ++it) {
            QStringList texts;
            ReadTexts(db, it.key(), it.value(), texts);
            texts.removeAll(QString());
            Print(QStringLiteral("  report %1: ").arg(it.key()) + texts.join(u' '));
        }
    }
    return counts;
}

// The totals as a table of Markdown: its heading, and the row of the
// engine, which bench/report-race.sh gathers from each engine's run.
void PrintTable(const QString &engine, int runs, const TreeCounts &total)
{
    QStringList heading{QStringLiteral("engine"), QStringLiteral("runs"), QStringLiteral("saves answered true"),
                        QStringLiteral("silent"), QStringLiteral("failed otherwise"), QStringLiteral("foreign"),
                        QStringLiteral("texts missing")};
    QStringList row{engine,
                    QString::number(runs),
                    QString::number(total.saved),
                    QString::number(total.silent),
                    QString::number(total.failed),
                    QString::number(total.foreign),
                    QString::number(total.missing)};
    for (const auto &[kind, name] : kFieldKinds) {
        heading << name + QStringLiteral(" lost");
        row << QString::number(total.lost.value(kind));
    }
    heading << QStringLiteral("repairs undone") << QStringLiteral("errors") << QStringLiteral("runs failed");
    row << QString::number(total.undone) << QString::number(total.errors) << QString::number(total.runsFailed);
    Print(QStringLiteral("| ") + heading.join(QStringLiteral(" | ")) + QStringLiteral(" |"));
    Print(QStringLiteral("|") + QStringList(heading.size(), QStringLiteral("---")).join(u'|') + QStringLiteral("|"));
    Print(QStringLiteral("| ") + row.join(QStringLiteral(" | ")) + QStringLiteral(" |"));
}

int RunTreeRaces(const Options &options, const BenchDataSource &data)
{
    RawClient client(data.source(), kYear);
    if (!PrepareTreeSources() || !client.ok()) {
        Print(QStringLiteral("last year's reports and the data file could not be prepared"));
        return 1;
    }
    TreeCounts total;
    for (int run = 1; run <= options.runs; ++run)
        total.Add(TreeRace(run, options, client));
    Print(QString());
    Print(QStringLiteral("%1 runs of %2 saves and %2 tree actions: %3 saves answered true, saves that wrote nothing "
                         "and said what became of the table: %4; %5 saves wrote nothing without a word, %6 failed "
                         "otherwise, %7 texts in another report, %8 texts missing, fields lost: %9, %10 repairs "
                         "undone (%11 runs failed); the tree: %12; %13 errors")
              .arg(options.runs)
              .arg(options.saves)
              .arg(total.saved)
              .arg(total.told.isEmpty() ? QStringLiteral("none") : TreeCounts::Text(total.told))
              .arg(total.silent)
              .arg(total.failed)
              .arg(total.foreign)
              .arg(total.missing)
              .arg(total.lost.isEmpty() ? QStringLiteral("none") : TreeCounts::Text(total.lost))
              .arg(total.undone)
              .arg(total.runsFailed)
              .arg(TreeCounts::Text(total.done))
              .arg(total.errors));
    Print(QString());
    PrintTable(data.usesPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"), options.runs, total);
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
        return RunTreeRaces(options, year.data());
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
