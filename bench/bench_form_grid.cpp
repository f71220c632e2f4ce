// The form grid at size: opening a form of 1,000 and of 100,000 rows
// (reading them through CTqDbRd into the document's cells, formatting its
// number columns and laying out the view) beside the plain recordset read
// of the same rows, in rows per second, where the opening should keep at
// least half the rate; and painting the screen of both forms, which should
// cost the same since only what shows is drawn.
#include "db/CDatabase.h"
#include "db/CTqDbRd.h"
#include "forms/document/CTqDoc.h"
#include "forms/view/CForthView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>

#include <map>
#include <memory>

namespace {

// A listing of the supply network: transformers with their code, name,
// line and model, their customers, capacity and energy.
const char *kCreate = "CREATE TABLE Transformers (HS int, RL int, DL float, BH varchar(12), NA varchar(40), "
                      "XL varchar(40), XH varchar(20))";
const char *kInsert = "INSERT INTO Transformers (HS, RL, DL, BH, NA, XL, XH) VALUES (?, ?, ?, ?, ?, ?, ?)";
const char *kSelect = "SELECT HS, RL, DL, BH, NA, XL, XH FROM Transformers";
const QSize kScreen(1200, 800);

// A data source folder with database "bench" holding `rows` transformers.
struct LineTable
{
    QTemporaryDir dir;
    CDatabase db;

    explicit LineTable(int rows)
    {
        db.Open({SqlEngineKind::SqliteFolder, dir.path(), {}, {}}, QStringLiteral("master"));
        db.engine()->createDatabase(QStringLiteral("bench"));
        db.engine()->useDatabase(QStringLiteral("bench"));
        db.engine()->exec(QString::fromUtf8(kCreate));
        db.BeginTrans();
        for (int i = 0; i < rows; ++i) {
            db.engine()->exec(QString::fromUtf8(kInsert),
                              {i % 97, 50 + (i % 8) * 50, 1000 + i * 0.5, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')),
                               QStringLiteral("城东%1号台区变压器").arg(i), QStringLiteral("10kV城东%1线").arg(i / 40),
                               QStringLiteral("S11-M-%1").arg(50 + (i % 8) * 50)});
        }
        db.CommitTrans();
    }
};

// A number's shortest text that reads back as the same number.
template<typename Number>
QString numberText(Number value)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

// A form of seven shown columns over the transformer table.
class LineFormDoc : public CTqDoc
{
public:
    explicit LineFormDoc(CDatabase *db) : m_db(db)
    {
        m_form.sFna = QStringLiteral("配电变压器台账");
        m_form.nTopNum = 1;
        const struct
        {
            const char *descriptor;
            int width, decimals;
        } columns[] = {{"编号/MDBSTRING/LEFT/00/0/", 12, 0}, {"名称/MDBSTRING/LEFT/00/0/", 24, 0},
                       {"线路/MDBSTRING/LEFT/00/0/", 16, 0}, {"型号/MDBSTRING/LEFT/00/0/", 12, 0},
                       {"户数/NUMBER/RIGHT/10/0/", 8, 0},    {"容量/NUMBER/RIGHT/10/0/", 8, 0},
                       {"电量/NUMBER/RIGHT/10/0/", 12, 2}};
        for (const auto &c : columns) {
            CFormColumn column;
            column.Set(CFormColumn::kChosen + int(m_form.m_columns.size()) + 1, c.width * 101, 0, c.decimals,
                       QString::fromUtf8(c.descriptor));
            ColumnFacts facts;
            QString name;
            column.ParseDescriptor(name, facts.valueType, facts.alignment, facts.kind, facts.formula, facts.scale,
                                   facts.total);
            facts.editWidth = c.width;
            facts.maxDecimals = c.decimals;
            CFormTopWord head;
            head.Set(int(m_form.m_columns.size()) + 1, 1, int(m_form.m_columns.size()) + 1, 1, name);
            m_form.m_topWords.append(head);
            m_shownColumns.append(int(m_form.m_columns.size()));
            m_shownWidths.append(c.width);
            m_columnFacts.append(facts);
            m_form.m_columns.append(column);
        }
        m_nShownCount = int(m_form.m_columns.size());
    }

    void LoadData() override
    {
        QStringList blank;
        QString flags;
        MakeBlankRow(blank, flags);
        CTqDbRd rd(2, 1, 4, m_db);
        for (rd.Open(QString::fromUtf8(kSelect)); !rd.IsEOF(); rd.MoveNext()) {
            QStringList &row = m_rows.emplace_back(rd.m_strValues);
            row.append(numberText(rd.m_lValues[0]));
            row.append(numberText(rd.m_lValues[1]));
            row.append(numberText(rd.m_dValues[0]));
            m_rowFlags.append(flags);
        }
    }

private:
    CDatabase *m_db;
};

LineTable &tableOf(int rows)
{
    static std::map<int, std::unique_ptr<LineTable>> tables;
    std::unique_ptr<LineTable> &table = tables[rows];
    if (!table)
        table = std::make_unique<LineTable>(rows);
    return *table;
}

// Opens the form as its template does once the form is bound: the rows
// read and formatted, the view laid out.
std::unique_ptr<CForthView> openForm(CDatabase *db)
{
    auto *doc = new LineFormDoc(db);
    doc->LoadData();
    doc->FormatNumberColumns();
    auto view = std::make_unique<CForthView>(doc);
    view->resize(kScreen);
    view->onInitialUpdate();
    return view;
}

void closeForm(std::unique_ptr<CForthView> &view)
{
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ReadRecordset(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LineTable &table = tableOf(rows);
    for (auto _ : state) {
        CTqDbRd rd(2, 1, 4, &table.db);
        qint64 sum = 0;
        for (rd.Open(QString::fromUtf8(kSelect)); !rd.IsEOF(); rd.MoveNext())
            sum += rd.m_lValues[0] + rd.m_strValues[0].size();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_OpenForm(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LineTable &table = tableOf(rows);
    for (auto _ : state) {
        std::unique_ptr<CForthView> view = openForm(&table.db);
        benchmark::DoNotOptimize(view->RowCount());
        state.PauseTiming();
        closeForm(view);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// One screen of the form, scrolled to its middle, painted whole.
void BM_PaintScreen(benchmark::State &state)
{
    const int rows = int(state.range(0));
    std::unique_ptr<CForthView> view = openForm(&tableOf(rows).db);
    view->ScrollToRow(rows / 2);
    view->SetCurrentCell(rows / 2 + 3, 2, 0, QStringLiteral("TEXT"), 0, 0, true);
    QImage screen(kScreen, QImage::Format_RGB32);
    for (auto _ : state)
        view->render(&screen);
    closeForm(view);
}

} // namespace

// Compare the medians: the machine's load moves single runs.
BENCHMARK(BM_ReadRecordset)->Arg(1000)->Arg(100000)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm)->Arg(1000)->Arg(100000)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScreen)->Arg(1000)->Arg(100000)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
