// Opening and saving a report stored in a year database at the size of the
// largest that offices keep there: 5,000 rows of 50 columns, every cell
// with its text and its fetch formula and most with formats, about 1.25
// million rows of the report tables. On SQLite or, when TQ_BENCH_PG names a server
// (a libpq connection text), on PostgreSQL; TQ_BENCH_DATA keeps the year
// and its report between runs.
//
// BM_OpenStoredReport reads the report as opening it does
// (CTqbbDataStore::LoadFromDb); it should take less than half a second.
// Its "differ" counts the cells it gave back otherwise than they were made.
// BM_OpenStoredReportPeer reads the same rows with the client library alone
// (sqlite3 or libpq), on a connection it keeps between runs, into plain
// arrays of the grid. The last line gives ours over the peer. The run's
// heap keeps the memory it frees as the program's does (ProgramMemory).
//
// The saves are a report window's (CTqbbDoc::DoFileSave, as Ctrl+S runs
// it), on the report open in the window, each beside a plain client (the
// client library on a connection of its own) writing the same change in
// one transaction:
// - BM_SaveTypedCell: one cell's text typed, against the update of its row;
// - BM_SavePageMargin: the left margin changed, against the update of the
//   report's page row;
// - BM_SaveInsertedRow: a row inserted at the top, and deleted again at
//   the next save, which writes the report's rows whole, against the
//   plain client deleting every row of the report and inserting them
//   again.
// Each ends with the report as it found it.
//
// On PostgreSQL the report's tables are vacuumed and analyzed before the
// runs, as the server's autovacuum does within a minute of a change of this
// size: the first opens of a report just saved, while its tables have no
// statistics yet, read through poorer plans, and the first read of each
// new row marks it as committed, writing the table's pages again; such an
// open takes some 0.55-0.65 s here, ours and the peer's alike.
#include "core/ProgramMemory.h"
#include "db/CDatabase.h"
#include "sql/SqlEngine.h"
#include "text/Gbk.h"
#include "report/model/CTqbbData.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDoc.h"
#include "report/model/ReportAccount.h"
#include "report/view/ReportRowsColumns.h"
#include "support/BenchLoggedYear.h"
#include "support/PeerRatio.h"
#include "support/RawClient.h"

#include <QApplication>

#include <benchmark/benchmark.h>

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
            QString text = QStringLiteral("%1.%2").arg(r * 7 + c).arg(c, 2, 10, QLatin1Char('0')) + QChar(1)
                + QStringLiteral("rownum()*%1+colnum()").arg(r % 7 + 1);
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
    StoredReport() : m_year(kYear) { m_ok = m_year.ok() && (Stored() || Store()) && Analyzed(); }
    bool ok() const { return m_ok; }
    const SqlDataSource &source() const { return m_year.data().source(); }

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

    bool Analyzed() const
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

    BenchLoggedYear m_year;
    bool m_ok = false;
};

std::unique_ptr<StoredReport> stored;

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

// The cell typed into, in the middle of the report.
constexpr int kTypedRow = kRows / 2;
constexpr int kTypedColumn = kColumns / 2;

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
    // The typed cell's own text, and another, by turns.
    static QString Text(int saves)
    {
        static const QString made = Image().CellText(kTypedRow, kTypedColumn).section(QChar(1), 0, 0);
        return saves % 2 == 1 ? QStringLiteral("改") + made : made;
    }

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
// ratio to the next stall of either side), those of the whole report fewer
// times.
constexpr int kSaves = 1000;
constexpr int kWholeSaves = 4;

void BM_SaveTypedCell(benchmark::State &state)
{
    SaveWindow window;
    if (!window.Ready(state))
        return;
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.doc.SetEditState(CTqbbDoc::EditParentText);
        const bool typed =
            window.doc.SetCellText(kTypedColumn, kTypedRow, SaveWindow::Text(++saves));
        state.ResumeTiming();
        if (!typed || !window.doc.DoFileSave()) {
            state.SkipWithError("the save failed");
            return;
        }
    }
}

// The plain client's update of one row in its own transaction.
bool PeerUpdate(RawClient &client, const QString &sql, const QByteArray &value)
{
    return client.Exec(QStringLiteral("BEGIN")) && client.Exec(sql, {value}) && client.Exec(QStringLiteral("COMMIT"));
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
    const QByteArray texts[] = {SaveWindow::Text(0).toUtf8(), SaveWindow::Text(1).toUtf8()};
    bool ok = PeerUpdate(client, update, texts[0]);
    int saves = 0;
    for (auto _ : state) {
        if (!ok || !PeerUpdate(client, update, texts[++saves % 2])) {
            state.SkipWithError("the update failed");
            return;
        }
    }
}

void BM_SavePageMargin(benchmark::State &state)
{
    SaveWindow window;
    if (!window.Ready(state))
        return;
    int saves = 0;
    for (auto _ : state) {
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
    bool ok = PeerUpdate(client, update, margins(0));
    int saves = 0;
    for (auto _ : state) {
        if (!ok || !PeerUpdate(client, update, margins(++saves))) {
            state.SkipWithError("the update failed");
            return;
        }
    }
}

void BM_SaveInsertedRow(benchmark::State &state)
{
    SaveWindow window;
    if (!window.Ready(state))
        return;
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CTqbbData edited = window.doc.Image();
        bool changed = false;
        if (++saves % 2 == 1) {
            changed = ReportRowsColumns::InsertRows(edited, 0, 1) && window.doc.ChangeStructure(edited, {0, 0, 0, 1});
        } else {
            ReportCursor cursor = window.doc.Cursor();
            changed = ReportRowsColumns::DeleteRowsColumns(edited, cursor, 0, 0, 0, 1);
            cursor.StoreIn(edited);
            changed = changed && window.doc.ChangeStructure(edited, {0, 0, 0, -1});
        }
        state.ResumeTiming();
        if (!changed || !window.doc.DoFileSave()) {
            state.SkipWithError("the save failed");
            return;
        }
    }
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

void BM_SaveInsertedRowPeer(benchmark::State &state)
{
    RawClient client(stored->source(), kYear, RawClient::Access::Write);
    std::vector<std::vector<std::vector<QByteArray>>> rows;
    for (const PeerTable &table : kPeerTables) {
        rows.emplace_back();
        client.Select(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                          .arg(QLatin1String(table.columns), QLatin1String(table.name),
                               QString::fromLatin1(table.where).arg(kReport)),
                      [&](const std::vector<const char *> &values) {
                          std::vector<QByteArray> row;
                          for (const char *value : values)
                              row.push_back(value ? QByteArray(value) : QByteArray());
                          rows.back().push_back(std::move(row));
                      });
    }
    for (auto _ : state) {
        bool ok = client.Exec(QStringLiteral("BEGIN"));
        for (size_t t = 0; ok && t < std::size(kPeerTables); ++t) {
            const PeerTable &table = kPeerTables[t];
            ok = client.Exec(QStringLiteral("DELETE FROM %1 WHERE %2")
                                 .arg(QLatin1String(table.name), QString::fromLatin1(table.where).arg(kReport)))
                && client.Insert(QLatin1String(table.name), QString::fromLatin1(table.columns).split(u','), rows[t]);
        }
        if (!ok || !client.Exec(QStringLiteral("COMMIT"))) {
            state.SkipWithError("the rows were not written");
            return;
        }
    }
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
    for (auto *benchmark : {benchmark::RegisterBenchmark("BM_SaveInsertedRow", BM_SaveInsertedRow),
                            benchmark::RegisterBenchmark("BM_SaveInsertedRowPeer", BM_SaveInsertedRowPeer)})
        benchmark->Iterations(kWholeSaves)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    PeerRatio::RunAndPrint({{"BM_OpenStoredReport", "BM_OpenStoredReportPeer"},
                            {"BM_SaveTypedCell", "BM_SaveTypedCellPeer"},
                            {"BM_SavePageMargin", "BM_SavePageMarginPeer"},
                            {"BM_SaveInsertedRow", "BM_SaveInsertedRowPeer"}});
    benchmark::Shutdown();
    stored.reset();
    return 0;
}
