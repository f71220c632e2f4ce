// Opening and saving a report stored in a year database at the size of the
// largest that offices keep there: 5,000 rows of 50 columns, every cell
// with its text and its fetch formula and most with formats, about 1.25
// million rows of the report tables. On SQLite or, when TQ_BENCH_PG names a server
// (a libpq connection text), on PostgreSQL; TQ_BENCH_DATA keeps the year
// and its report between runs.
//
// BM_OpenStoredReport reads the report as opening it does
// (ReportRows::LoadFromDb); it should take less than half a second.
// Its "differ" counts the cells it gave back otherwise than they were made.
// BM_OpenStoredReportPeer reads the same rows with the client library alone
// (sqlite3 or libpq), on a connection it keeps between runs, into plain
// arrays of the grid. The last lines give ours over the peers. The run's
// heap keeps the memory it frees as the program's does (ProgramMemory).
//
// The saves are a report window's (CTqbbDoc::DoFileSave, as Ctrl+S runs
// it), on the report open in the window, each beside a plain client (the
// client library on a connection of its own, having read the report as
// the window has) writing the same change in one transaction:
// - BM_SaveTypedCell: one cell's text typed, against the update of its row;
// - BM_SavePageMargin: the left margin changed, against the update of the
//   report's page row;
// - BM_SaveInsertedRow: a row inserted at the top, and deleted again at
//   the next save, against the plain client moving the rows of the grid
//   below it (their row numbers shifted, the new row's own rows inserted,
//   then removed again, the rows fixed atop each page and the row count
//   updated), and against one deleting every row of the report and
//   inserting them again (BM_SaveInsertedRowRewritePeer), as a store that
//   moves no rows writes a report whose grid changed;
// - BM_SaveDeletedColumn: column 25 deleted, and inserted again at the
//   next save with its cells and formats pasted back, against the plain
//   client moving the columns right of it and removing, then inserting,
//   its rows;
// - BM_SaveManyCells: 40,000 cells typed, beyond the 31,250 changed rows
//   (an eighth of the cells) of a group that a save writes one by one
//   (ReportRowChanges), so that the save writes the cell texts whole,
//   against the plain client deleting the report's cell texts and
//   inserting them again.
// Each ends with the report as it found it. Each save is an action of the
// operator's own: the event loop waits between two of them, untimed, as it
// waits for his next keys, so that what a connection does once an action
// (PostgreSQL's look whether the year was restored under it) counts for
// every save.
//
// On PostgreSQL the report's tables are vacuumed and analyzed before the
// runs, and again before each benchmark that writes or moves the whole
// report's rows, as the server's autovacuum does within a minute of a
// change of this size: the first opens of a report just saved, while its
// tables have no statistics yet, read through poorer plans, and the first
// read of each new row marks it as committed, writing the table's pages
// again; such an open takes some 0.55-0.65 s here, ours and the peer's
// alike.
#include "core/ProgramMemory.h"
#include "db/CDatabase.h"
#include "sql/SqlEngine.h"
#include "text/Gbk.h"
#include "report/model/CTqbbData.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDoc.h"
#include "report/model/ReportAccount.h"
#include "report/model/StoredRows.h"
#include "report/view/ReportRowsColumns.h"
#include "support/BenchLoggedYear.h"
#include "support/PeerRatio.h"
#include "support/RawClient.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString kYear = QStringLiteral("wxr00012024");
constexpr int kReport = 1;
constexpr int kRows = 5000;
constexpr int kColumns = 50;
// Names the image the report was made from: a report of another name is
// made again.
const QString kName = QStringLiteral("负荷报表%1x%2甲").arg(kRows).arg(kColumns);

// The figure of a cell (0-based), its text's first part.
QString Figure(int row, int column)
{
    return QStringLiteral("%1.%2").arg(row * 7 + column).arg(column, 2, 10, QLatin1Char('0'));
}

// Every cell with its figure and fetch formula, every tenth with an audit
// formula; no grid lines, every other row's coloured; a shaded row in
// five, a third of the cells aligned left or centred, the odd columns
// whole numbers.
CTqbbData Image()
{
    CTqbbData image;
    image.sNa = kName;
    image.nRowNum = kRows;
    image.nColNum = kColumns;
    // A new image holds the layout of an empty grid.
    image.m_lineStyles.clear();
    image.m_lineColors.clear();
    for (int r = 0; r <= kRows; ++r) {
        for (int c = 0; c <= kColumns; ++c) {
            image.m_lineStyles.append({0, 0});
            image.m_lineColors.append(r % 2 == 0 ? CTqbbData::Pair{255, 0} : CTqbbData::Pair{0, 0});
        }
    }
    QStringList texts;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            QString text = Figure(r, c) + QChar(1) + QStringLiteral("rownum()*%1+colnum()").arg(r % 7 + 1);
            if ((r * kColumns + c) % 10 == 0)
                text += QChar(1) + QStringLiteral("A%1>=0").arg(r + 1);
            texts.append(text);
            image.m_backColors.append(r % 5 == 0 ? 0x00FFFF : 0xFFFFFF);
            image.m_aligns.append({c % 3, 0});
            image.m_spanStarts.append({0, 0});
            image.m_spanEnds.append({0, 0});
            image.m_numFormats.append(c % 2 ? CTqbbData::Pair{0, 0} : CTqbbData::Pair{2, 2});
        }
        image.m_rowHeights.append(50);
    }
    image.m_colWidths = QList<qint32>(kColumns, 200);
    image.m_cellTexts = texts;
    return image;
}

// The generated year with the report, open as the account set with
// operator 101 logged in and its tables prepared.
class StoredReport
{
public:
    StoredReport() : m_year(kYear) { m_ok = m_year.ok() && (Stored() || Store()) && Vacuumed(); }
    bool ok() const { return m_ok; }
    const SqlDataSource &source() const { return m_year.data().source(); }
    // On PostgreSQL, the report's tables vacuumed and analyzed.
    bool Vacuumed() const
    {
        if (!m_year.data().usesPostgres())
            return true;
        SqlEngine *engine = GetAppDatabase()->engine();
        for (const char *table : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"}) {
            if (!engine->exec(QStringLiteral("VACUUM ANALYZE %1").arg(QLatin1String(table))))
                return false;
        }
        return true;
    }

private:
    static bool Stored()
    {
        CTqbbData image;
        return ReportRows(GetAppDatabase()).ReadBbInfo(image, kReport) && image.sNa == kName
            && image.nRowNum == kRows && image.nColNum == kColumns;
    }
    static bool Store()
    {
        CTqbbData image = Image();
        return CTqbbDataStore(GetAppDatabase()).SaveToDb(image, kReport, QString(), false);
    }

    BenchLoggedYear m_year;
    bool m_ok = false;
};

std::unique_ptr<StoredReport> stored;

// Whether the report's tables were vacuumed (StoredReport::Vacuumed), else
// the benchmark is skipped: each that writes or moves the whole report's
// rows begins so, not among the dead rows that the one before left.
bool Vacuumed(benchmark::State &state)
{
    const bool ok = stored->ok() && stored->Vacuumed();
    if (!ok)
        state.SkipWithError("the report's tables were not vacuumed");
    return ok;
}

// The cells and vertices whose text, formats or lines differ from the
// image the report was made from, which the open must give back whole.
qsizetype Differing(const CTqbbData &image)
{
    const CTqbbData made = Image();
    if (image.m_cellTexts.size() != made.m_cellTexts.size() || image.m_lineStyles.size() != made.m_lineStyles.size()
        || image.m_rowHeights != made.m_rowHeights || image.m_colWidths != made.m_colWidths)
        return made.m_cellTexts.size();
    qsizetype differ = 0;
    for (qsizetype i = 0; i < made.m_cellTexts.size(); ++i) {
        // A text stored without its audit part comes back with it empty.
        QString text = made.m_cellTexts[i];
        if (text.count(QChar(1)) == 1)
            text += QChar(1);
        differ += image.m_cellTexts[i] != text || image.m_backColors[i] != made.m_backColors[i]
            || image.m_aligns[i] != made.m_aligns[i] || image.m_numFormats[i] != made.m_numFormats[i];
    }
    for (qsizetype i = 0; i < made.m_lineStyles.size(); ++i)
        differ += image.m_lineStyles[i] != made.m_lineStyles[i] || image.m_lineColors[i] != made.m_lineColors[i];
    return differ;
}

void BM_OpenStoredReport(benchmark::State &state)
{
    if (!stored->ok()) {
        state.SkipWithError("the report was not stored");
        return;
    }
    std::optional<CTqbbData> image;
    for (auto _ : state) {
        image.emplace();
        if (!ReportRows(GetAppDatabase()).LoadFromDb(*image, kReport, QString(), false)) {
            state.SkipWithError("the report did not load");
            return;
        }
    }
    state.counters["cells"] =
        double(image->m_cellTexts.size() - image->m_cellTexts.List().count(QStringLiteral("\x01\x01")));
    state.counters["differ"] = double(Differing(*image));
}

// The peer's grid: the formats as numbers, the cell texts' parts as UTF-8.
struct PeerGrid
{
    std::vector<int> sizes;
    std::vector<int> formats;
    std::vector<std::string> parts;
};

void PeerRead(RawClient &client, PeerGrid &grid)
{
    int rows = 0;
    int columns = 0;
    client.Select(QStringLiteral("SELECT nRowNum, nColNum, sNa, sCopyRight, sWritePsd, sReadPsd FROM bbInfo "
                                 "WHERE nNo=%1").arg(kReport),
                  [&](const std::vector<const char *> &values) {
                      rows = std::atoi(values[0]);
                      columns = std::atoi(values[1]);
                  });
    const size_t cells = size_t(rows) * size_t(columns);
    client.Select(QStringLiteral("SELECT rectBound, rectStatic, sizePaper, bIsRowFirst FROM bbInfo1 WHERE nNo=%1")
                      .arg(kReport),
                  [](const std::vector<const char *> &) {});
    client.Select(QStringLiteral("SELECT sFlg, sValue FROM bbInfo2 WHERE nNo=%1").arg(kReport),
                  [](const std::vector<const char *> &) {});
    client.Select(QStringLiteral("SELECT NTYPE, SVAR, SEXP, SNOTE FROM TQVAR WHERE nSoft=3 AND nNo=%1 ORDER BY SVAR")
                      .arg(kReport),
                  [](const std::vector<const char *> &) {});
    grid.sizes.assign(size_t(rows + columns), 0);
    client.Select(QStringLiteral("SELECT sFlg, nxy, nValue FROM bbInfo3 WHERE nNo=%1").arg(kReport),
                  [&](const std::vector<const char *> &values) {
                      const size_t at = size_t(std::atoi(values[1]) - 1) + (values[0][0] == '1' ? 0 : size_t(rows));
                      if (at < grid.sizes.size())
                          grid.sizes[at] = std::atoi(values[2]);
                  });
    // Eight codes to a cell, each value the first number of its text.
    grid.formats.assign((cells + size_t(rows) + size_t(columns) + 1) * 8, 0);
    client.Select(QStringLiteral("SELECT sFlg, nx, ny, sValue FROM bbInfo4 WHERE nNo=%1").arg(kReport),
                  [&](const std::vector<const char *> &values) {
                      const size_t at = (size_t(std::atoi(values[2])) * size_t(columns + 1) + size_t(std::atoi(values[1])))
                              * 8
                          + size_t(values[0][0] - '0');
                      if (at < grid.formats.size())
                          grid.formats[at] = std::atoi(values[3]);
                  });
    grid.parts.assign(cells * 3, std::string());
    client.Select(QStringLiteral("SELECT sFlg, nx, ny, sValue FROM bbInfo5 WHERE nNo=%1").arg(kReport),
                  [&](const std::vector<const char *> &values) {
                      const size_t cell = size_t(std::atoi(values[2]) - 1) * size_t(columns) + size_t(std::atoi(values[1]) - 1);
                      const size_t at = cell * 3 + size_t(values[0][0] - '0');
                      if (at < grid.parts.size())
                          grid.parts[at] += values[3];
                  });
}

void BM_OpenStoredReportPeer(benchmark::State &state)
{
    if (!stored->ok()) {
        state.SkipWithError("the report was not stored");
        return;
    }
    RawClient client(stored->source(), kYear);
    PeerGrid grid;
    for (auto _ : state)
        PeerRead(client, grid);
    qsizetype filled = 0;
    for (size_t i = 0; i < grid.parts.size(); i += 3)
        filled += !grid.parts[i].empty() || !grid.parts[i + 1].empty() || !grid.parts[i + 2].empty();
    state.counters["cells"] = double(filled);
}

// The cell typed into, in the middle of the report; the many cells typed
// from its row on, whole rows: 40,000 cells, more than the 31,250 changed
// rows of a group that a save writes one by one.
constexpr int kTypedRow = kRows / 2;
constexpr int kTypedColumn = kColumns / 2;
constexpr int kManyTypedRows = 800;

// The column deleted and inserted again, 0-based: the report's 25th.
constexpr int kDeletedColumn = kColumns / 2 - 1;

// A report window on the stored report, on the program's connection.
class SaveWindow
{
public:
    SaveWindow()
    {
        doc.SetAccount(&m_account);
        doc.m_bInDatabase = true;
        doc.nNo = kReport;
        m_ok = doc.onOpenDocument(QString());
        // The program makes its table of GBK widths once, at their first
        // use (some 10 ms): not a cost of each save.
        (void)Gbk::byteWidth(QStringLiteral("报表"));
    }
    // Whether the report opened in the window; else the benchmark is
    // skipped.
    bool Ready(benchmark::State &state) const
    {
        if (!stored->ok() || !m_ok)
            state.SkipWithError("the report did not open");
        return stored->ok() && m_ok;
    }
    // A typed cell's own figure, and another, by turns.
    static QString Text(int row, int column, int saves)
    {
        return saves % 2 == 1 ? kChanged + Figure(row, column) : Figure(row, column);
    }
    // What the other figure puts before the cell's own.
    static inline const QString kChanged = QStringLiteral("改");

    CTqbbDoc doc;

private:
    ReportAccount m_account{GetAppDatabase(), 2024, QStringLiteral("wxr"), QStringLiteral("102"),
                            QStringLiteral("张三")};
    bool m_ok = false;
};

// The margins the saves switch between.
constexpr int kMargins[] = {200, 210};

// Every save benchmark runs an even number of times, and so ends with the
// report as it was made: the saves of a row or two more often (a fraction
// of a millisecond each on the server, where a hundred of them left the
// ratio to the next stall of either side), those that write or move the
// rows of the whole report fewer times.
constexpr int kSaves = 1000;
constexpr int kWholeSaves = 4;

// As the event loop does when it waits for the operator again: the
// action is over.
void EndAction()
{
    QCoreApplication::sendPostedEvents();
    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The window's saves, each after the edit (untimed) that `edit` makes
// for the save of that number, from 1 on, in an action of its own; false
// when refused.
void RunSaves(benchmark::State &state, SaveWindow &window, const std::function<bool(int save)> &edit)
{
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EndAction();
        const bool edited = edit(++saves);
        state.ResumeTiming();
        if (!edited || !window.doc.DoFileSave()) {
            state.SkipWithError("the save failed");
            return;
        }
    }
}

// The plain client's writes of the same saves, by number from 1 on.
void RunPeerWrites(benchmark::State &state, const std::function<bool(int save)> &write)
{
    int saves = 0;
    for (auto _ : state) {
        if (!write(++saves)) {
            state.SkipWithError("the write failed");
            return;
        }
    }
}

void BM_SaveTypedCell(benchmark::State &state)
{
    SaveWindow window;
    if (!window.Ready(state))
        return;
    RunSaves(state, window, [&](int save) {
        window.doc.SetEditState(CTqbbDoc::EditParentText);
        return window.doc.SetCellText(kTypedColumn, kTypedRow, SaveWindow::Text(kTypedRow, kTypedColumn, save));
    });
}

// The rows of a select, each value a text (null for a null).
using PeerRows = std::vector<std::vector<QByteArray>>;

PeerRows PeerSelect(RawClient &client, const QString &sql)
{
    PeerRows rows;
    client.Select(sql, [&](const std::vector<const char *> &values) {
        std::vector<QByteArray> row;
        for (const char *value : values)
            row.push_back(value ? QByteArray(value) : QByteArray());
        rows.push_back(std::move(row));
    });
    return rows;
}

// The plain client's statements in one transaction of its own.
bool PeerTransaction(RawClient &client, const std::function<bool()> &statements)
{
    return client.Exec(QStringLiteral("BEGIN")) && statements() && client.Exec(QStringLiteral("COMMIT"));
}

// The plain client's update of one row in its own transaction.
bool PeerUpdate(RawClient &client, const QString &sql, const QByteArray &value)
{
    return PeerTransaction(client, [&] { return client.Exec(sql, {value}); });
}

// A plain client that writes, having read the report as the window has
// before it saves.
std::unique_ptr<RawClient> ReadingPeer()
{
    auto client = std::make_unique<RawClient>(stored->source(), kYear, RawClient::Access::Write);
    PeerGrid grid;
    PeerRead(*client, grid);
    return client;
}

// The plain client writes once before it is timed, as the window has read
// the report before it saves: both find the rows in memory.
void BM_SaveTypedCellPeer(benchmark::State &state)
{
    RawClient client(stored->source(), kYear, RawClient::Access::Write);
    const QString update = QStringLiteral("UPDATE bbInfo5 SET sValue=? WHERE nNo=%1 AND sFlg='0' AND nx=%2 AND ny=%3")
                               .arg(kReport)
                               .arg(kTypedColumn + 1)
                               .arg(kTypedRow + 1);
    const QByteArray texts[] = {SaveWindow::Text(kTypedRow, kTypedColumn, 0).toUtf8(),
                                SaveWindow::Text(kTypedRow, kTypedColumn, 1).toUtf8()};
    const bool ok = PeerUpdate(client, update, texts[0]);
    RunPeerWrites(state, [&](int save) { return ok && PeerUpdate(client, update, texts[save % 2]); });
}

void BM_SavePageMargin(benchmark::State &state)
{
    SaveWindow window;
    if (!window.Ready(state))
        return;
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EndAction();
        state.ResumeTiming();
        CTqbbData edited = window.doc.Image();
        edited.rectBound.left = kMargins[++saves % 2];
        window.doc.ChangeSettings(edited);
        if (!window.doc.DoFileSave()) {
            state.SkipWithError("the save failed");
            return;
        }
    }
}

void BM_SavePageMarginPeer(benchmark::State &state)
{
    RawClient client(stored->source(), kYear, RawClient::Access::Write);
    const QString update = QStringLiteral("UPDATE bbInfo1 SET rectBound=? WHERE nNo=%1").arg(kReport);
    const auto margins = [](int saves) { return QStringLiteral("%1 250 200 200").arg(kMargins[saves % 2]).toUtf8(); };
    const bool ok = PeerUpdate(client, update, margins(0));
    RunPeerWrites(state, [&](int save) { return ok && PeerUpdate(client, update, margins(save)); });
}

// Rows or columns deleted from the window's report, as its command does.
bool DeleteFromWindow(SaveWindow &window, int column, int row, int columns, int rows)
{
    CTqbbData edited = window.doc.Image();
    ReportCursor cursor = window.doc.Cursor();
    const bool deleted = ReportRowsColumns::DeleteRowsColumns(edited, cursor, column, row, columns, rows);
    cursor.StoreIn(edited);
    return deleted && window.doc.ChangeStructure(edited, {column, row, -columns, -rows});
}

// The saves of a window that write or move the whole report's rows, on
// tables vacuumed first; `edit` as RunSaves's, of the window.
void RunWholeSaves(benchmark::State &state, const std::function<bool(SaveWindow &window, int save)> &edit)
{
    if (!Vacuumed(state))
        return;
    SaveWindow window;
    if (window.Ready(state))
        RunSaves(state, window, [&](int save) { return edit(window, save); });
}

void BM_SaveInsertedRow(benchmark::State &state)
{
    RunWholeSaves(state, [](SaveWindow &window, int save) {
        if (save % 2 == 0)
            return DeleteFromWindow(window, 0, 0, 0, 1);
        CTqbbData edited = window.doc.Image();
        return ReportRowsColumns::InsertRows(edited, 0, 1) && window.doc.ChangeStructure(edited, {0, 0, 0, 1});
    });
}

// The tables of a report's rows with their columns, its variables last.
struct PeerTable
{
    const char *name;
    const char *columns;
    const char *where;
};
constexpr PeerTable kPeerTables[] = {
    {"bbInfo", "nNo,sNa,sCopyRight,sWritePsd,sReadPsd,nRowNum,nColNum", "nNo=%1"},
    {"bbInfo1", "nNo,rectBound,rectStatic,sizePaper,bIsRowFirst,nScrFact,nLpFact", "nNo=%1"},
    {"bbInfo2", "nNo,sFlg,sValue", "nNo=%1"},
    {"bbInfo3", "nNo,sFlg,nxy,nValue", "nNo=%1"},
    {"bbInfo4", "nNo,sFlg,nx,ny,sValue", "nNo=%1"},
    {"bbInfo5", "nNo,sFlg,nx,ny,sValue", "nNo=%1"},
    {"bbInfo7", "nNo,sSubNo,sNa,srptNo", "nNo=%1"},
    {"TQVAR", "nSoft,nNo,SVAR,SEXP,SNOTE,NTYPE", "nSoft=3 AND nNo=%1"},
};
const QString kCellColumns = QStringLiteral("nNo,sFlg,nx,ny,sValue");

// The plain client writing the report whole, as a store that moves no rows
// writes a report whose grid changed: every row of the report deleted and
// inserted again.
void BM_SaveInsertedRowRewritePeer(benchmark::State &state)
{
    if (!Vacuumed(state))
        return;
    RawClient client(stored->source(), kYear, RawClient::Access::Write);
    std::vector<PeerRows> rows;
    for (const PeerTable &table : kPeerTables)
        rows.push_back(PeerSelect(client, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                              .arg(QLatin1String(table.columns), QLatin1String(table.name),
                                                   QString::fromLatin1(table.where).arg(kReport))));
    RunPeerWrites(state, [&](int) {
        return PeerTransaction(client, [&] {
            bool written = true;
            for (size_t t = 0; written && t < std::size(kPeerTables); ++t) {
                const PeerTable &table = kPeerTables[t];
                written = client.Exec(QStringLiteral("DELETE FROM %1 WHERE %2")
                                          .arg(QLatin1String(table.name), QString::fromLatin1(table.where).arg(kReport)))
                    && client.Insert(QLatin1String(table.name), QString::fromLatin1(table.columns).split(u','), rows[t]);
            }
            return written;
        });
    });
}

// The tables whose rows lie on a row or column of the grid, 1-based as the
// tables number them, the vertices above (left of) a row's (column's)
// cells under its number: the heights (widths), the formats of cells and
// vertices (not the summary script's chunks, code 7, whose nx and ny
// number the chunks), the cell texts, the child values. `position` names the
// column that numbers them; `where` the report's rows of the kind.
struct LineTable
{
    QString name;
    QString columns;
    QString position;
    QString where;
};
enum LineTableIndex { LineSizes, LineFormats, LineTexts, LineChildValues };

std::vector<LineTable> LineTables(bool rows)
{
    const QString report = QStringLiteral("nNo=%1").arg(kReport);
    const QString position = rows ? QStringLiteral("ny") : QStringLiteral("nx");
    return {{QStringLiteral("bbInfo3"), QStringLiteral("nNo,sFlg,nxy,nValue"), QStringLiteral("nxy"),
             report + (rows ? QStringLiteral(" AND sFlg='1'") : QStringLiteral(" AND sFlg='0'"))},
            {QStringLiteral("bbInfo4"), kCellColumns, position,
             report + QStringLiteral(" AND sFlg<>'%1'").arg(StoredRows::Script)},
            {QStringLiteral("bbInfo5"), kCellColumns, position, report},
            {QStringLiteral("bbInfo6"), QStringLiteral("nNo,sSubNo,nx,ny,sValue"), position, report}};
}

// The rows of line `at`, a table at a time.
std::vector<PeerRows> PeerLineRows(RawClient &client, const std::vector<LineTable> &tables, int at)
{
    std::vector<PeerRows> rows;
    for (const LineTable &table : tables)
        rows.push_back(PeerSelect(client, QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4=%5")
                                              .arg(table.columns, table.name, table.where, table.position)
                                              .arg(at)));
    return rows;
}

// A statement with its values, bound.
struct PeerStatement
{
    QString sql;
    std::vector<QByteArray> values;
};

bool PeerExec(RawClient &client, const std::vector<PeerStatement> &statements)
{
    return std::all_of(statements.begin(), statements.end(),
                       [&](const PeerStatement &statement) { return client.Exec(statement.sql, statement.values); });
}

// The rows of lines `from` on moved by `shift` ("+1" or "-1").
bool PeerMoveLines(RawClient &client, const std::vector<LineTable> &tables, int from, const char *shift)
{
    return std::all_of(tables.begin(), tables.end(), [&](const LineTable &table) {
        return client.Exec(QStringLiteral("UPDATE %1 SET %2=%2%3 WHERE %4 AND %2>=%5")
                               .arg(table.name, table.position, QLatin1String(shift), table.where)
                               .arg(from));
    });
}

// A line inserted at `at` with its rows, the rows from there on moved
// along first, then the statements that follow.
bool PeerInsertLine(RawClient &client, const std::vector<LineTable> &tables, int at, const std::vector<PeerRows> &rows,
                    const std::vector<PeerStatement> &then)
{
    return PeerTransaction(client, [&] {
        bool ok = PeerMoveLines(client, tables, at, "+1");
        for (size_t t = 0; ok && t < tables.size(); ++t)
            ok = rows[t].empty() || client.Insert(tables[t].name, tables[t].columns.split(u','), rows[t]);
        return ok && PeerExec(client, then);
    });
}

// Line `at` deleted with its rows, the rows after it moved back, then the
// statements that follow.
bool PeerDeleteLine(RawClient &client, const std::vector<LineTable> &tables, int at,
                    const std::vector<PeerStatement> &then)
{
    return PeerTransaction(client, [&] {
        const bool ok = std::all_of(tables.begin(), tables.end(), [&](const LineTable &table) {
            return client.Exec(
                QStringLiteral("DELETE FROM %1 WHERE %2 AND %3=%4").arg(table.name, table.where, table.position).arg(at));
        });
        return ok && PeerMoveLines(client, tables, at + 1, "-1") && PeerExec(client, then);
    });
}

// The update of the report's row or column count.
PeerStatement PeerCount(const char *column, int count)
{
    return {QStringLiteral("UPDATE bbInfo SET %1=%2 WHERE nNo=%3").arg(QLatin1String(column)).arg(count).arg(kReport), {}};
}

// The rows of the report fixed atop every page (the second number of
// rectStatic) grow by `added` rows inserted above them.
PeerStatement PeerFixedRows(RawClient &client, int added)
{
    const PeerRows read =
        PeerSelect(client, QStringLiteral("SELECT rectStatic FROM bbInfo1 WHERE nNo=%1").arg(kReport));
    QList<QByteArray> numbers = read.empty() ? QList<QByteArray>() : read[0][0].trimmed().split(' ');
    if (numbers.size() == 4)
        numbers[1] = QByteArray::number(numbers[1].toInt() + added);
    return {QStringLiteral("UPDATE bbInfo1 SET rectStatic=? WHERE nNo=%1").arg(kReport), {numbers.join(' ')}};
}

// A sound store's write of the same change: the rows of the grid moved
// down, the new row's own inserted; its rows removed and the others moved
// back at the next save.
void BM_SaveInsertedRowPeer(benchmark::State &state)
{
    if (!Vacuumed(state))
        return;
    const std::unique_ptr<RawClient> peer = ReadingPeer();
    RawClient &client = *peer;
    const std::vector<LineTable> tables = LineTables(true);
    // The window's new row takes the height and the formats of the row it
    // is inserted above, but not its number formats, and has no texts
    // (ReportRowsColumns::InsertRows).
    std::vector<PeerRows> row = PeerLineRows(client, tables, 1);
    row[LineTexts].clear();
    row[LineChildValues].clear();
    const QByteArray numberFormat = QByteArray::number(StoredRows::NumFormat);
    std::erase_if(row[LineFormats], [&](const std::vector<QByteArray> &format) { return format[1] == numberFormat; });
    const std::vector<PeerStatement> inserted{PeerCount("nRowNum", kRows + 1), PeerFixedRows(client, 1)};
    const std::vector<PeerStatement> deleted{PeerCount("nRowNum", kRows), PeerFixedRows(client, 0)};
    RunPeerWrites(state, [&](int save) {
        return save % 2 == 1 ? PeerInsertLine(client, tables, 1, row, inserted)
                             : PeerDeleteLine(client, tables, 1, deleted);
    });
}

// The column's cells and vertices, and its width, of `from` put into the
// same column of `image` (of the same grid).
void PutColumn(CTqbbData &image, const CTqbbData &from, int column)
{
    for (int r = 0; r < image.nRowNum; ++r) {
        const int cell = image.CellIndex(r, column);
        image.m_cellTexts.Set(cell, from.m_cellTexts.at(cell));
        image.m_backColors[cell] = from.m_backColors[cell];
        image.m_aligns[cell] = from.m_aligns[cell];
        image.m_spanStarts[cell] = from.m_spanStarts[cell];
        image.m_spanEnds[cell] = from.m_spanEnds[cell];
        image.m_numFormats[cell] = from.m_numFormats[cell];
    }
    for (int r = 0; r <= image.nRowNum; ++r) {
        const int vertex = image.VertexIndex(r, column);
        image.m_lineStyles[vertex] = from.m_lineStyles[vertex];
        image.m_lineColors[vertex] = from.m_lineColors[vertex];
    }
    image.m_colWidths[column] = from.m_colWidths[column];
}

void BM_SaveDeletedColumn(benchmark::State &state)
{
    // The report before the column was deleted, to paste the column back
    // into the empty one that inserting gives.
    CTqbbData read;
    RunWholeSaves(state, [&](SaveWindow &window, int save) {
        if (save % 2 == 1) {
            read = window.doc.Image();
            return DeleteFromWindow(window, kDeletedColumn, 0, 1, 0);
        }
        CTqbbData edited = window.doc.Image();
        if (!ReportRowsColumns::InsertColumns(edited, kDeletedColumn, 1)
            || !window.doc.ChangeStructure(edited, {kDeletedColumn, 0, 1, 0}))
            return false;
        edited = window.doc.Image();
        PutColumn(edited, read, kDeletedColumn);
        return window.doc.ApplyEdit(edited);
    });
}

// A sound store's write of the same change: the column's rows removed and
// those right of it moved left; moved right again at the next save and the
// column's rows inserted.
void BM_SaveDeletedColumnPeer(benchmark::State &state)
{
    if (!Vacuumed(state))
        return;
    const std::unique_ptr<RawClient> peer = ReadingPeer();
    RawClient &client = *peer;
    const std::vector<LineTable> tables = LineTables(false);
    const int at = kDeletedColumn + 1;
    const std::vector<PeerRows> column = PeerLineRows(client, tables, at);
    const std::vector<PeerStatement> deleted{PeerCount("nColNum", kColumns - 1)};
    const std::vector<PeerStatement> inserted{PeerCount("nColNum", kColumns)};
    RunPeerWrites(state, [&](int save) {
        return save % 2 == 1 ? PeerDeleteLine(client, tables, at, deleted)
                             : PeerInsertLine(client, tables, at, column, inserted);
    });
}

void BM_SaveManyCells(benchmark::State &state)
{
    RunWholeSaves(state, [](SaveWindow &window, int save) {
        window.doc.SetEditState(CTqbbDoc::EditParentText);
        bool typed = true;
        for (int r = kTypedRow; typed && r < kTypedRow + kManyTypedRows; ++r) {
            for (int c = 0; typed && c < kColumns; ++c)
                typed = window.doc.SetCellText(c, r, SaveWindow::Text(r, c, save));
        }
        return typed;
    });
}

// The report's cell texts deleted and inserted again, the typed figures
// changed by turns.
void BM_SaveManyCellsPeer(benchmark::State &state)
{
    if (!Vacuumed(state))
        return;
    const std::unique_ptr<RawClient> peer = ReadingPeer();
    RawClient &client = *peer;
    const QString where = QStringLiteral("nNo=%1").arg(kReport);
    const PeerRows read = PeerSelect(client, QStringLiteral("SELECT %1 FROM bbInfo5 WHERE %2").arg(kCellColumns, where));
    PeerRows typed = read;
    const QByteArray changed = SaveWindow::kChanged.toUtf8();
    for (std::vector<QByteArray> &row : typed) {
        const int typedRow = row[3].toInt() - 1;
        if (row[1] == "0" && typedRow >= kTypedRow && typedRow < kTypedRow + kManyTypedRows)
            row[4].prepend(changed);
    }
    const QStringList columns = kCellColumns.split(u',');
    RunPeerWrites(state, [&](int save) {
        return PeerTransaction(client, [&] {
            return client.Exec(QStringLiteral("DELETE FROM bbInfo5 WHERE %1").arg(where))
                && client.Insert(QStringLiteral("bbInfo5"), columns, save % 2 == 1 ? typed : read);
        });
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ProgramMemory::install();
    QApplication application(argc, argv);
    stored = std::make_unique<StoredReport>();
    for (auto *benchmark : {benchmark::RegisterBenchmark("BM_OpenStoredReport", BM_OpenStoredReport),
                            benchmark::RegisterBenchmark("BM_OpenStoredReportPeer", BM_OpenStoredReportPeer)})
        benchmark->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (auto *benchmark : {benchmark::RegisterBenchmark("BM_SaveTypedCell", BM_SaveTypedCell),
                            benchmark::RegisterBenchmark("BM_SaveTypedCellPeer", BM_SaveTypedCellPeer),
                            benchmark::RegisterBenchmark("BM_SavePageMargin", BM_SavePageMargin),
                            benchmark::RegisterBenchmark("BM_SavePageMarginPeer", BM_SavePageMarginPeer)})
        benchmark->Iterations(kSaves)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (auto *benchmark :
         {benchmark::RegisterBenchmark("BM_SaveInsertedRow", BM_SaveInsertedRow),
          benchmark::RegisterBenchmark("BM_SaveInsertedRowPeer", BM_SaveInsertedRowPeer),
          benchmark::RegisterBenchmark("BM_SaveInsertedRowRewritePeer", BM_SaveInsertedRowRewritePeer),
          benchmark::RegisterBenchmark("BM_SaveDeletedColumn", BM_SaveDeletedColumn),
          benchmark::RegisterBenchmark("BM_SaveDeletedColumnPeer", BM_SaveDeletedColumnPeer),
          benchmark::RegisterBenchmark("BM_SaveManyCells", BM_SaveManyCells),
          benchmark::RegisterBenchmark("BM_SaveManyCellsPeer", BM_SaveManyCellsPeer)})
        benchmark->Iterations(kWholeSaves)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    PeerRatio::RunAndPrint({{"BM_OpenStoredReport", "BM_OpenStoredReportPeer"},
                            {"BM_SaveTypedCell", "BM_SaveTypedCellPeer"},
                            {"BM_SavePageMargin", "BM_SavePageMarginPeer"},
                            {"BM_SaveInsertedRow", "BM_SaveInsertedRowPeer"},
                            {"BM_SaveInsertedRow", "BM_SaveInsertedRowRewritePeer"},
                            {"BM_SaveDeletedColumn", "BM_SaveDeletedColumnPeer"},
                            {"BM_SaveManyCells", "BM_SaveManyCellsPeer"}});
    benchmark::Shutdown();
    stored.reset();
    return 0;
}
