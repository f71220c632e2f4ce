// Report calculation and report drawing at the size of the largest report
// (900 rows of 60 columns): the calculation of every cell's fetch formula
// against the bare evaluation of the same formulas (the walk, the passes
// and the numbers in their decimals should add little), and one paint of a
// report window's visible screen of a 900-row report against that of a
// 60-row one (drawing walks only what is seen).
#include "report/model/CCaculateChild.h"
#include "report/model/CTqbbDoc.h"
#include "report/view/CTqbbView.h"
#include "report/view/ReportCalcRun.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int kColumns = 60;
const QChar kPart(1);

// Even columns hold arithmetic, odd ones fetch the report's size.
QString FormulaOf(int row, int column)
{
    if (column % 2 == 0)
        return QStringLiteral("(%1*60+%2)*1.5-%2/4").arg(row).arg(column);
    return QStringLiteral("rownum()*%1+colnum()").arg(row % 7 + 1);
}

CTqbbData Report(int rows, bool formulas)
{
    CTqbbData image;
    image.nRowNum = rows;
    image.nColNum = kColumns;
    image.m_lineStyles = QList<CTqbbData::Pair>((rows + 1) * (kColumns + 1), {1, 1});
    image.m_lineColors = QList<CTqbbData::Pair>((rows + 1) * (kColumns + 1), {0, 0});
    QStringList texts;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const QString shown = QStringLiteral("%1号%2").arg(r).arg(c * 11.5, 0, 'f', 2);
            texts.append(formulas ? QString() + kPart + FormulaOf(r, c) : shown);
            image.m_backColors.append(r % 5 == 0 ? 0x00FFFF : 0xFFFFFF);
            image.m_aligns.append({c % 3, 0});
            image.m_spanStarts.append({c, r});
            image.m_spanEnds.append({c, r});
            image.m_numFormats.append({2, 2});
        }
        image.m_rowHeights.append(80);
    }
    image.m_colWidths = QList<qint32>(kColumns, 300);
    image.m_cellTexts = texts;
    return image;
}

CTqbbDoc *ChildTable(int rows)
{
    auto *doc = new CTqbbDoc;
    doc->LoadImage(Report(rows, true));
    doc->m_bIsChild = true;
    doc->m_nEditState = CTqbbDoc::EditChildText;
    doc->m_strChildPath = QStringLiteral("bench/1.KRD");
    return doc;
}

void Calculation(benchmark::State &state)
{
    std::unique_ptr<CTqbbDoc> doc(ChildTable(int(state.range(0))));
    QString sample;
    for (auto _ : state) {
        ReportCalcRun run(*doc);
        run.RunToEnd(false);
        sample = run.Values().value(61) + QLatin1Char(' ') + run.Values().value(62);
    }
    state.SetLabel(sample.toStdString());
    state.SetItemsProcessed(state.iterations() * state.range(0) * kColumns);
}

// The same formulas in one evaluator that reads the same report.
void BareEvaluation(benchmark::State &state)
{
    std::unique_ptr<CTqbbDoc> doc(ChildTable(int(state.range(0))));
    QStringList formulas;
    QStringList values;
    doc->GetCellPartArray(formulas, CTqbbDoc::EditFetchFormula);
    doc->GetCellPartArray(values, CTqbbDoc::EditChildText);
    CCaculateChild evaluator;
    // The formulas as the calculation reads them: pass prefixes taken off.
    evaluator.m_bPreprocess = true;
    evaluator.m_bMatchPrefix = true;
    evaluator.m_defaultSource.SetData(doc->m_strChildPath, doc->Image().nRowNum, kColumns, values);
    QString value;
    int type = 0;
    for (auto _ : state) {
        for (const QString &formula : std::as_const(formulas))
            evaluator.Evaluate(value, type, formula);
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(value.toStdString());
    state.SetItemsProcessed(state.iterations() * formulas.size());
}

// One paint of a window's screen, scrolled to the middle of the report.
void PaintScreen(benchmark::State &state)
{
    const int rows = int(state.range(0));
    auto *doc = new CTqbbDoc;
    doc->LoadImage(Report(rows, false));
    CTqbbView view(doc);
    view.resize(1280, 1024);
    view.onInitialUpdate();
    view.SetFirstVisible(10, rows / 2 - 20);
    QImage screen(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
}

BENCHMARK(Calculation)->Arg(900)->Unit(benchmark::kMillisecond);
BENCHMARK(BareEvaluation)->Arg(900)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintScreen)->Arg(60)->Arg(900)->Unit(benchmark::kMillisecond);

} // namespace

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
