// The management reports and the fee statistics: which formulas make a
// statistic column, the reports opened through their templates over the
// summary rows of the business office's year (SummaryFixture) with the
// month and office asked for, subtotals by code level and names, and the
// fee statistics over the fee records themselves with the conditions of
// their dialog.
#include "DatabaseOutage.h"
#include "FailedRead.h"
#include "PrintTestSupport.h"
#include "ScopedModalRunner.h"
#include "SummaryFixture.h"
#include "TestText.h"
#include "db/CCsRecord.h"
#include "electricity/billing/CDfSumCondDlg.h"
#include "electricity/billing/CDlDfSumView.h"
#include "electricity/billing/CDlReportDoc.h"
#include "electricity/billing/CDlReportOpenDlg.h"
#include "electricity/billing/CUserInfo.h"
#include "electricity/billing/DlFeeCalculation.h"
#include "electricity/billing/DlRateTables.h"
#include "electricity/billing/DlStatisticsDocuments.h"
#include "electricity/master/codes/CCodeTableList.h"
#include "electricity/master/codes/CDepartDlg.h"
#include "electricity/master/codes/CUserClassDlg.h"
#include "forms/document/CFormHeadNote.h"
#include "forms/document/CTqDocTemplate.h"
#include "forms/document/FormDocumentHost.h"
#include "forms/templates/CFormDataType.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/printing/CFormPageSet.h"
#include "util/NumberText.h"
#include "ui/ControlIds.h"
#include "ui/MdiChildFrame.h"
#include "ui/View.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Figures are added in units of their column's last decimal: a text read
// as it stands gives the units of the figure rounded as the system rounds
// (ties away from zero, texts that are no number as 0), whatever its
// decimals, sign and length.
TEST(CDlDfSumDoc, AFigureInUnitsIsTheFigureRoundedToItsDecimals)
{
    const char *const texts[] = {"",      "0",       "12",         "12.3",   "12.34",  "12.345", "-12.34",
                                 "-0.005", "0.125",  "2.675",      "1.005",  "-2.5",   "12.",    ".5",
                                 "-",     "abc",     "1,234.50",   "1e3",    " 12",    "00012.10",
                                 "999999999999.99", "1234567890123.45", "-0",  "+5"};
    for (const char *text : texts) {
        for (int decimals : {0, 2, 3, 6}) {
            const double rounded = RoundTo(StrToDouble(QLatin1String(text)), decimals);
            EXPECT_EQ(CDlDfSumDoc::FigureUnits(QLatin1String(text), decimals),
                      std::llround(rounded * std::pow(10.0, decimals)))
                << '"' << text << "\" at " << decimals;
        }
    }
}

TEST(CDlDfSumDoc, StatisticColumnsNameAnItemAndItsPeriod)
{
    const QList<int> items{1, 10, 20, 72};
    const struct
    {
        const char *formula;
        bool statistic;
        int item;
        char first, second;
    } cases[] = {
        {"M1", true, 1, 'M', 0},      {"Y10", true, 10, 'Y', 0},    {" MM72\r\n", true, 72, 'M', 'M'},
        {"YM20", true, 20, 'Y', 'M'}, {"AN72", true, 72, 'A', 'N'}, {"Lm20", true, 20, 'L', 'm'},
        {"M20", false, 0, 0, 0},      {"MM1", false, 0, 0, 0},      {"L1", false, 0, 0, 0},
        {"MZ20", false, 0, 0, 0},     {"XM20", false, 0, 0, 0},     {"MM30", false, 0, 0, 0},
        {"1M", false, 0, 0, 0},       {"MM", false, 0, 0, 0},       {"MM7a", false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        CDlDfSumDoc::StatColumn column;
        const bool statistic = CDlDfSumDoc::ParseStatFormula(QLatin1String(c.formula), items, column);
        EXPECT_EQ(statistic, c.statistic) << c.formula;
        if (!c.statistic || !statistic)
            continue;
        EXPECT_EQ(column.item, c.item) << c.formula;
        EXPECT_EQ(column.money, c.item >= 70) << c.formula;
        EXPECT_EQ(column.first, QLatin1Char(c.first)) << c.formula;
        EXPECT_EQ(column.second, c.second ? QChar(QLatin1Char(c.second)) : QChar()) << c.formula;
    }
}

// The statistics documents installed, the form tables of the open year,
// and the operator allowed to open every report.
class StatisticsFixture : public SummaryFixture
{
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        DlStatisticsForms::install(&documents);
        CFormPageSet::CreatePageSetTable(db());
        CFormPageSet::CreateFontTable(db());
        ASSERT_TRUE(app.OpenLocalDatabase());
        grantReports();
    }
    void grantReports()
    {
        grant(QStringLiteral("101"), {QStringLiteral("1402"), QStringLiteral("1403"), QStringLiteral("1404"),
                                      QStringLiteral("1405"), QStringLiteral("1406"), QStringLiteral("1407")});
    }
    static MdiChildFrame *frameOf(const CTqDoc *doc)
    {
        QWidget *frame = doc->views().value(0);
        while (frame && !qobject_cast<MdiChildFrame *>(frame))
            frame = frame->parentWidget();
        return qobject_cast<MdiChildFrame *>(frame);
    }
    // Each document goes with the frame of its view.
    void closeAll()
    {
        for (CTqDoc *doc : std::as_const(opened))
            delete frameOf(doc);
        opened.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void TearDown() override
    {
        closeAll();
        DlStatisticsForms::install(nullptr);
        SummaryFixture::TearDown();
    }

    // The month (1-based) and office the open dialog is given.
    void answerReport(int month, const QString &office)
    {
        runner.Answer<CDlReportOpenDlg>([=, this](CDlReportOpenDlg &dialog) {
            asked << FindControlAs<QComboBox>(&dialog, CDlReportOpenDlg::IdMonth)->currentText()
                         + FindControlAs<CCheckEdit>(&dialog, CDlReportOpenDlg::IdOffice)->text();
            FindControlAs<QComboBox>(&dialog, CDlReportOpenDlg::IdMonth)->setCurrentIndex(month - 1);
            FindControlAs<CCheckEdit>(&dialog, CDlReportOpenDlg::IdOffice)->setText(office);
            dialog.OnOK();
            return dialog.result();
        });
    }
    // The document of the kind's entry opened with data, after the ones
    // opened before were closed.
    CDlDfSumDoc *open(int kind)
    {
        closeAll();
        for (CTqDocTemplate *form : CFormDataType::Templates(14)) {
            if (form->m_nFormKind != kind)
                continue;
            CTqDoc *doc = form->OpenForm(form->m_entries.first(), true, false, false);
            if (doc)
                opened << doc;
            return qobject_cast<CDlDfSumDoc *>(doc);
        }
        return nullptr;
    }
    // Per row: the code column, the name and the cells of the formulas,
    // joined by "|".
    static QStringList table(const CDlDfSumDoc *doc, const QStringList &formulas)
    {
        QList<int> columns{doc->GetChosenColumnOrdinal(CDlDfSumDoc::kCodeField),
                           doc->GetChosenColumnOrdinal(CDlDfSumDoc::kNameField)};
        for (const QString &formula : formulas) {
            int found = -1;
            for (int shown = 0; shown < doc->m_nShownCount; ++shown) {
                if (doc->m_columnFacts[doc->m_shownColumns[shown]].formula == formula)
                    found = shown;
            }
            EXPECT_GE(found, 0) << formula.toStdString();
            columns << found;
        }
        QStringList lines;
        for (const QStringList &row : doc->Rows()) {
            QStringList cells;
            for (const int column : std::as_const(columns))
                cells << row.value(column);
            lines << cells.join(u'|');
        }
        return lines;
    }

    // The document's window at the size given, saved as the PNG of the
    // name. The small page fonts the statistics print in show at the
    // legible height there: the table outgrows the window and scrolls.
    void showLegibly(CDlDfSumDoc *doc, QSize size, const QString &png)
    {
        MdiChildFrame *frame = frameOf(doc);
        ASSERT_NE(frame, nullptr);
        frame->resize(size);
        frame->show();
        QCoreApplication::processEvents();
        frame->grab().save(QCoreApplication::applicationDirPath() + u'/' + png + QStringLiteral(".png"));
        auto *view = qobject_cast<CDlDfSumView *>(doc->views().value(0));
        ASSERT_NE(view, nullptr);
        const int pitch = view->GetRowTop(1, nullptr, FormArea::Text) - view->GetRowTop(0, nullptr, FormArea::Text);
        EXPECT_GE(pitch, CTqFormView::kLegibleScreenFontHeight + view->GetRowSpacing(false));
        EXPECT_TRUE(view->HorizontalBar()->isVisibleTo(view)) << "the table scrolls across";
    }

    // The document prints across the page with these texts, its money
    // figures whole and no asterisks for a figure too wide; the page is
    // saved as a PNG of the name.
    void expectPrintedWhole(CDlDfSumDoc *doc, const QString &png, std::initializer_list<const char *> texts)
    {
        ScopedPdfOutput pdf;
        ASSERT_TRUE(doc->views().value(0)->executeCommand(Cmd::FilePrint));
        ASSERT_TRUE(pdf.exists()) << messages.texts().join(u'\n').toStdString();
        if (!HasPopplerTools())
            return;
        SavePagePng(pdf.file(), png);
        const QImage image = PdfPageImage(pdf.file(), 1, 50);
        EXPECT_GT(image.width(), image.height()) << "landscape";
        // pdftotext spaces the characters of a page as it sees fit.
        const QString page = PdfText(pdf.file(), 1, 1).remove(u' ');
        for (const char *text : texts)
            EXPECT_TRUE(page.contains(u8(text))) << text << "\n" << page.toStdString();
        EXPECT_FALSE(page.contains(u'*')) << page.toStdString();
        EXPECT_FALSE(page.contains(u8("累计"))) << "one page holds every row: its totals read as the screen's";
        expectTotalsRowRuled(PdfPageImage(pdf.file(), 1, 150).convertToFormat(QImage::Format_Grayscale8));
    }

    // The rules across a page: runs of pixel rows dark over half its width,
    // each as its first and last row.
    static QList<QPair<int, int>> rulesAcross(const QImage &grey)
    {
        QList<QPair<int, int>> rules;
        for (int y = 0; y < grey.height(); ++y) {
            int dark = 0;
            for (int x = 0; x < grey.width(); ++x)
                dark += grey.constScanLine(y)[x] < 160 ? 1 : 0;
            if (dark < grey.width() / 2)
                continue;
            if (!rules.isEmpty() && rules.last().second == y - 1)
                rules.last().second = y;
            else
                rules.append({y, y});
        }
        return rules;
    }
    // The lines that cross pixel row y: runs of dark pixels along it.
    static int linesCrossing(const QImage &grey, int y)
    {
        int lines = 0;
        bool inLine = false;
        for (int x = 0; x < grey.width(); ++x) {
            const bool dark = grey.constScanLine(y)[x] < 160;
            lines += dark && !inLine ? 1 : 0;
            inLine = dark;
        }
        return lines;
    }
    // Every column line of the body crosses the totals row too (just below
    // its top, above the figures), but the one between code and name,
    // whose row holds the caption across both.
    static void expectTotalsRowRuled(const QImage &grey)
    {
        const QList<QPair<int, int>> rules = rulesAcross(grey);
        ASSERT_GE(rules.size(), 3);
        const int lastRow = rules[rules.size() - 3].second + 3;
        const int totalsRow = rules[rules.size() - 2].second + 3;
        EXPECT_EQ(linesCrossing(grey, totalsRow), linesCrossing(grey, lastRow) - 1);
    }

    DlStatisticsDocuments documents;
    ScopedModalRunner runner;
    QStringList asked;
    QList<CTqDoc *> opened;
};

// The conditions dialog as the fee statistics open it.
void AnswerConditions(ScopedModalRunner &runner, const std::function<void(CDfSumCondDlg &)> &fill)
{
    runner.Answer<CDfSumCondDlg>([fill](CDfSumCondDlg &dialog) {
        fill(dialog);
        dialog.OnOK();
        return dialog.result();
    });
}

template<class Control>
Control *Find(const CDfSumCondDlg &dialog, int id)
{
    return FindControlAs<Control>(&dialog, id);
}

// The business office's year in the open year database, and its summary
// rows computed there.
class StatisticsDb : public StatisticsFixture
{
protected:
    void SetUp() override
    {
        StatisticsFixture::SetUp();
        FillBusinessYear(db());
        for (int table = 0; table < 4; ++table)
            ASSERT_TRUE(CDlSumExchange::BuildDlrptFromFees(table, app.m_accountDb.GetYear(), db(), db())) << table;
    }
};

const QStringList kReportItems = {QStringLiteral("M1"),   QStringLiteral("M10"),  QStringLiteral("M11"),
                                  QStringLiteral("MM20"), QStringLiteral("MM51"), QStringLiteral("MM72"),
                                  QStringLiteral("MM90")};

// Offices under their branch company, this month's counts and the fees
// settled in it; a second opening starts from the month and office chosen
// last, and an office restricts every statement.
TEST_F(StatisticsDb, ReportByOfficeWithBranchSubtotals)
{
    answerReport(3, QString());
    CDlDfSumDoc *doc = open(240);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsReport());
    EXPECT_EQ(doc->m_form.sFna, u8("用电营业管理报表(按营业机构)")) << "headed as its entry";
    EXPECT_EQ(doc->m_strFullMonth, QStringLiteral("202403"));
    EXPECT_EQ(table(doc, kReportItems), QStringList({u8("0|总公司|3|1|1|1|200|100.1|100.1"),
                                                     u8(" 1|城关所|2|1||1|200|100.1|100.1"),
                                                     u8(" 2|东乡所|1||1||||")}));
    EXPECT_EQ(doc->Rows()[1].value(doc->m_nShownCount), QStringLiteral("01")) << "the hidden code";

    answerReport(2, QStringLiteral("02"));
    doc = open(240);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(asked.last(), u8("03 月"));
    EXPECT_EQ(table(doc, {QStringLiteral("M1"), QStringLiteral("M12")}),
              QStringList({u8("0|总公司|2|1"), u8(" 2|东乡所|2|1")}));

    answerReport(2, QStringLiteral("0%"));
    doc = open(240);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(asked.last(), u8("02 月02"));
    EXPECT_EQ(doc->Rows().size(), 1) << "a wildcard in the office is a character of the code";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// June has no summary row: the offices of the other months stand with
// their names and empty figures, and the note says that the summary
// tables hold nothing of the month, on screen and on paper; March has
// rows and no note.
TEST_F(StatisticsDb, AMonthWithoutSummaryRowsSaysSoOnScreenAndOnPaper)
{
    const struct
    {
        int month;
        bool noted;
    } cases[] = {{6, true}, {3, false}};
    for (const auto &c : cases) {
        answerReport(c.month, QString());
        CDlDfSumDoc *doc = open(240);
        ASSERT_NE(doc, nullptr);
        auto *view = qobject_cast<CDlDfSumView *>(doc->views().value(0));
        ASSERT_NE(view, nullptr);
        const QString note = u8("汇总表中没有2024年%1月的数据。").arg(c.month, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(view->EmptyReportHint().startsWith(note), c.noted) << c.month << " " << table(doc, kReportItems).join(u'\n').toStdString();
        if (c.noted)
            showLegibly(doc, QSize(1000, 420), QStringLiteral("ManagementReport-noRows"));
        ScopedPdfOutput pdf;
        ASSERT_TRUE(doc->views().value(0)->executeCommand(Cmd::FilePrint));
        ASSERT_TRUE(pdf.exists()) << messages.texts().join(u'\n').toStdString();
        if (!HasPopplerTools())
            continue;
        const QString page = PdfText(pdf.file(), 1, 1).remove(u' ').remove(u'\n');
        EXPECT_EQ(page.contains(note), c.noted) << c.month << "\n" << page.toStdString();
        if (c.noted)
            SavePagePng(pdf.file(), QStringLiteral("ManagementReport-noRows-printed"));
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    // The screen half ran; the paper half could not: it is told as skipped.
    if (!HasPopplerTools())
        GTEST_SKIP() << "the printed pages were not read: pdftotext and pdftoppm are needed";
}

// Gives the documents of its templates the database it was made with.
class DatabaseHost final : public FormDocumentHost
{
public:
    explicit DatabaseHost(CDatabase *db) : m_db(db) {}
    CDatabase *DocumentDatabase() override { return m_db; }
    CTqMainFrm *DocumentMainFrame() override { return nullptr; }

private:
    CDatabase *m_db;
};

// A report opens on the database its template's host gives, not on the
// logged-in one: its month is of that database's year and its rows are
// that database's summary rows.
TEST_F(StatisticsDb, AReportOpensOnTheDatabaseItsTemplateIsGiven)
{
    CDatabase other;
    openOtherYear(other, QStringLiteral("wxp00012023"), 2023);
    ASSERT_TRUE(CFormPageSet::CreatePageSetTable(&other));
    ASSERT_TRUE(CFormPageSet::CreateFontTable(&other));
    for (const char *sql : {"Insert Into Depart(KNO,NA,ADR) Values('03','西乡所','')",
                            "Insert Into Dlrpt0(KO,KNO,MT,T2,v1) Values('03','03','202303','',5)"})
        ASSERT_TRUE(ExecSql(&other, u8(sql))) << sql;
    DatabaseHost host(&other);
    CTqDocTemplate report(
        &host, 322, [] { return DlStatisticsForms::current()->MakeDocument(240); },
        [](Document *doc) { return DlStatisticsForms::current()->MakeView(doc); }, {}, 240, 1);
    report.AddEntry(0, u8("用电营业管理报表(按营业机构)"), QString(), true, QStringLiteral("1402"), IconId::Report, 0);
    answerReport(3, QString());
    auto *doc = qobject_cast<CDlDfSumDoc *>(report.OpenForm(report.m_entries.first(), true, false, false));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_pDatabase, &other);
    EXPECT_EQ(doc->m_strFullMonth, QStringLiteral("202303"));
    QStringList codes;
    for (const QStringList &row : doc->Rows())
        codes << row.value(doc->m_nShownCount);
    EXPECT_TRUE(codes.contains(QStringLiteral("03"))) << codes.join(u' ').toStdString();
    EXPECT_FALSE(codes.contains(QStringLiteral("01"))) << codes.join(u' ').toStdString();
    // The document goes with its frame while its template lives.
    delete frameOf(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The first and last pixel columns with ink of a body cell's text as the
// view shows it, the rules across the cell left out; {-1, -1} when the cell
// shows nothing.
QPair<int, int> InkColumnsOfCell(const QImage &shown, const CTqFormView *view, int row, int column)
{
    const int left = view->GetColumnLineX(column, false, FormArea::Text, row) - view->ScrollX() + 2;
    const int right = view->GetColumnLineX(column + 1, false, FormArea::Text, row) - view->ScrollX() - 2;
    const int top = view->GetRowTop(row, nullptr, FormArea::Text);
    const int bottom = view->GetRowTop(row + 1, nullptr, FormArea::Text);
    const auto dark = [&](int x, int y) { return shown.pixelColor(x, y).lightness() < 128; };
    QPair<int, int> ink{-1, -1};
    for (int y = top; y < bottom; ++y) {
        if (dark(left, y) && dark(right - 1, y))
            continue;
        for (int x = left; x < right; ++x) {
            if (dark(x, y))
                ink = {ink.first < 0 ? x : qMin(ink.first, x), qMax(ink.second, x)};
        }
    }
    return ink;
}

// Substations above their lines above their transformers, each subtotal
// the sum of its group, codes indented by level and named from the
// network period of the month. Shown, each code's own digits begin where
// the code of the level above ends: the blanks take the width of the
// digits they stand for.
TEST_F(StatisticsDb, ReportByTransformerWithTwoLevels)
{
    answerReport(3, QString());
    CDlDfSumDoc *doc = open(244);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(table(doc, kReportItems), QStringList({u8("01|城关变|2|1||1|200|100.1|100.1"),
                                                     u8("  01|一线|2|1||1|200|100.1|100.1"),
                                                     u8("    01|1号变|1|||1|200|100.1|100.1"),
                                                     u8("    02|2号变|1|1|||||"),
                                                     u8("02|东乡变|1||1||||"),
                                                     u8("  01|东线|1||1||||"),
                                                     u8("    01|3号变|1||1||||")}));
    EXPECT_EQ(doc->OutermostLength(), 2);

    MdiChildFrame *frame = frameOf(doc);
    ASSERT_NE(frame, nullptr);
    frame->resize(1000, 420);
    frame->show();
    QCoreApplication::processEvents();
    auto *view = qobject_cast<CDlDfSumView *>(doc->views().value(0));
    ASSERT_NE(view, nullptr);
    const QImage shown = view->grab().toImage();
    shown.save(QCoreApplication::applicationDirPath() + QStringLiteral("/ManagementReport-levels.png"));
    const int code = doc->GetChosenColumnOrdinal(CDlDfSumDoc::kCodeField);
    // Rows 1 and 2, a line and its transformer, neither the current cell.
    const QPair<int, int> line = InkColumnsOfCell(shown, view, 1, code);
    const QPair<int, int> transformer = InkColumnsOfCell(shown, view, 2, code);
    ASSERT_GE(line.first, 0);
    EXPECT_GE(transformer.first, line.second) << "the transformer's 01 stands right of its line's";
}

// The totals row takes the substations alone, whose rows hold the sums of
// their lines; the report prints with its month, names and totals.
TEST_F(StatisticsDb, ReportByLineShowsAndPrintsItsTotals)
{
    answerReport(3, QString());
    CDlDfSumDoc *doc = open(243);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(table(doc, {QStringLiteral("M1"), QStringLiteral("MM72")}),
              QStringList({u8("01|城关变|2|100.1"), u8("  01|一线|2|100.1"), u8("02|东乡变|1|"), u8("  01|东线|1|")}));
    auto *view = qobject_cast<CDlDfSumView *>(doc->views().value(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FormFootRowCount(), 1) << "page totals on";
    QList<double> totals(doc->m_nShownCount, 0.0);
    for (int row = 0; row < doc->Rows().size(); ++row)
        view->AddRowToTotals(row, totals);
    EXPECT_EQ(totals[2], 3.0) << "M1 of the substations only";
    CFormHeadNote note;
    note.sNote = u8("报表时间");
    view->FillNoteText(note);
    EXPECT_EQ(note.sWords, u8("2024年03月"));

    showLegibly(doc, QSize(1000, 420), QStringLiteral("ManagementReport"));

    expectPrintedWhole(doc, QStringLiteral("ManagementReport"),
                       {"用电营业管理报表(按线路)", "2024年03月", "第1页", "城关变", "一线", "东线", "100.10"});
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The statistics print across the page in smaller head and body fonts,
// other forms as the built-in defaults have it; settings the operator
// saved stay as saved.
TEST_F(StatisticsDb, StatisticsDefaultToLandscapeUnlessSettingsWereSaved)
{
    CFormPageSet builtIn;
    const struct
    {
        int kind;
        bool statistics;
    } cases[] = {{184, true}, {189, true}, {240, true}, {245, true}, {183, false}, {190, false}, {246, false}};
    for (const auto &c : cases) {
        CFormPageSet pageSet;
        pageSet.Load(db(), c.kind, QStringLiteral("0"));
        EXPECT_EQ(pageSet.PageCopies == 0, c.statistics) << c.kind;
        EXPECT_EQ(pageSet.PageWidth, c.statistics ? builtIn.PageLength : builtIn.PageWidth) << c.kind;
        for (const int font : {CFormPageSet::HeadFont, CFormPageSet::BodyFont}) {
            EXPECT_EQ(qAbs(pageSet.m_fonts[font].lfHeight) < qAbs(builtIn.m_fonts[font].lfHeight), c.statistics)
                << c.kind;
        }
        EXPECT_EQ(pageSet.m_fonts[CFormPageSet::TitleFont], builtIn.m_fonts[CFormPageSet::TitleFont]);
    }
    builtIn.Save(db(), 240, QStringLiteral("0"));
    CFormPageSet saved;
    saved.Load(db(), 240, QStringLiteral("0"));
    EXPECT_TRUE(saved == builtIn) << "portrait as saved";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// Columns of two period codes are filled by two statements whose rows meet
// in the row of their code.
TEST_F(StatisticsDb, SumsOfTwoPeriodsShareTheRowOfTheirCode)
{
    answerReport(3, QStringLiteral("01"));
    CDlDfSumDoc *doc = open(240);
    ASSERT_NE(doc, nullptr);
    for (CTqDoc::ColumnFacts &facts : doc->m_columnFacts) {
        if (facts.formula == QLatin1String("MM90"))
            facts.formula = QStringLiteral("YM72");
    }
    doc->LoadData();
    EXPECT_EQ(table(doc, {QStringLiteral("MM72"), QStringLiteral("YM72")}),
              QStringList({u8("0|总公司|100.10|190.10"), u8(" 1|城关所|100.10|190.10")}))
        << "the fees of February and March settled in March";
}

// An office's figures in millions: ten offices (or card books) under two
// branch companies (offices), each with 1,234,567.89 in every money item
// of March settled in March, so that every total is 12,345,678.90.
class MillionsDb : public StatisticsFixture
{
protected:
    static inline const QString kMillion = QStringLiteral("1234567.89");

    void SetUp() override
    {
        StatisticsFixture::SetUp();
        execAll({u8("Insert Into Dlco(KNO,NA) Values('0','总公司')"), u8("Insert Into Dlco(KNO,NA) Values('1','分公司')"),
                 u8("Insert Into Depart(KNO,NA) Values('01','城关所')"),
                 u8("Insert Into Depart(KNO,NA) Values('02','东乡所')")});
        const QString money = QStringLiteral("v70,v71,v72,v73,v74,v75,v76,v77,v90,v91,v92,v93,v94");
        for (int i = 0; i < 10; ++i) {
            const QString office = QStringLiteral("%1%2").arg(i / 5).arg(i % 5 + 1);
            exec(QStringLiteral("Insert Into Dlrpt0(KO,KNO,MT,T2,v1,v20,v51,%1) Values('%2','%2','202403','',1234,0,0,%3)")
                     .arg(money, office, QStringList(13, QStringLiteral("0")).join(u',')));
            exec(QStringLiteral("Insert Into Dlrpt0(KO,KNO,MT,T2,v1,v20,v51,%1) Values('%2','%2','202403','202403',"
                                "0,1234,1234567,%3)")
                     .arg(money, office, QStringList(13, kMillion).join(u',')));
            const QString book = QStringLiteral("0%1%2").arg(i / 5 + 1).arg(i % 5 + 1, 3, 10, QLatin1Char('0'));
            exec(QStringLiteral("Insert Into KBook(KNO,NA) Values('%1','%2')").arg(book, u8("卡本")));
            exec(QStringLiteral("Insert Into DLDF(HO,KO,MT,T2,CCI,BJDL0,JFDL,DJDL,BhDF,JBDF,DLDF,LLDF,DJDF,DYDL,"
                                "QTDF,BC1,BC2,ZN,SZN) Values('%1','%2','202403','20240320','0',1234567,1234567,"
                                "1234567,%3)")
                     .arg(QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')), book + QStringLiteral("01"),
                          QStringList(11, kMillion).join(u',')));
        }
    }
};

// Every money figure and total prints whole across landscape A4, and the
// totals row reads and is ruled as on the screen.
TEST_F(MillionsDb, FiguresOfAnOfficePrintWhole)
{
    answerReport(3, QString());
    CDlDfSumDoc *doc = open(240);
    ASSERT_NE(doc, nullptr);
    expectPrintedWhole(doc, QStringLiteral("ManagementReportMillions"),
                       {"1,234,567.89", "6,172,839.45", "12,345,678.90", "合计"});

    AnswerConditions(runner, [](CDfSumCondDlg &dialog) {
        Find<QComboBox>(dialog, CDfSumCondDlg::IdMonth)->setCurrentIndex(2);
    });
    doc = open(184);
    ASSERT_NE(doc, nullptr);
    expectPrintedWhole(doc, QStringLiteral("FeeStatisticsMillions"),
                       {"1,234,567.89", "6,172,839.45", "12,345,678.90", "24,691,357.80", "74,074,073.40", "合计"});
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// A business office's month from its meter readings: the company, two
// offices with a card book each, the network, tariffs 01 at 0.55 and 02 at
// 0.6 a kWh, and three customers whose readings of March the office's fee
// calculation turns into fees:
//
//   00000001 KO 0101001 UO 01 WO 010101 from 202401, tariff 01: 1000 to 1182
//            kWh, 182 x 0.55 = 100.10
//   00000002 KO 0101002 UO 02 WO 010102 new in 202403, tariff 02: 0 to 150
//            kWh, 150 x 0.6 = 90.00
//   00000003 KO 0201001 UO 01 WO 020101 from 202401, tariff 01: 500 to 2745
//            kWh, 2245 x 0.55 = 1,234.75
//
// By office: 01 two customers in use (one new), 332 kWh, 190.10; 02 one,
// 2245 kWh, 1,234.75; the company three, 2577 kWh, 1,424.85.
class MainJobDb : public StatisticsFixture
{
protected:
    struct Customer
    {
        const char *ho, *ko, *uo, *wo, *from, *tariff;
        int start, end;
    };
    static inline const Customer kCustomers[] = {
        {"00000001", "0101001", "01", "010101", "202401", "01", 1000, 1182},
        {"00000002", "0101002", "02", "010102", "202403", "02", 0, 150},
        {"00000003", "0201001", "01", "020101", "202401", "01", 500, 2745},
    };

    // The office's year on the data source, opened as the account set, with
    // its code tables, network, card books, rates, customers and readings.
    void FillOfficeMonth(const TestDataSource &office, const QString &set)
    {
        OpenYearDatabase(office, set);
        OpenAccountSet(office, set);
        execAll({u8("Insert Into Dlco(KNO,NA) Values('0','总公司')"),
                 u8("Insert Into Depart(KNO,NA,ADR) Values('01','城关所','城关路1号')"),
                 u8("Insert Into Depart(KNO,NA,ADR) Values('02','东乡所','')"),
                 u8("Insert Into UserClass(KNO,NA) Values('01','居民生活')"),
                 u8("Insert Into UserClass(KNO,NA) Values('02','商业')"),
                 u8("Insert Into ElPriceCl(KNO,NA) Values('01','居民')"),
                 u8("Insert Into ElPriceCl(KNO,NA) Values('02','商业')"),
                 u8("Insert Into KBook(KNO,NA) Values('01010','城关一本')"),
                 u8("Insert Into KBook(KNO,NA) Values('02010','东乡一本')"),
                 u8("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','01','城关变',0)"),
                 u8("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','0101','一线',0)"),
                 u8("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','010101','1号变',315)"),
                 u8("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','010102','2号变',200)"),
                 u8("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','02','东乡变',0)"),
                 u8("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','0201','东线',0)"),
                 u8("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','020101','3号变',100)"),
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.55')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','02','0','0.6')"});
        for (int kind = 0; kind <= 5; ++kind)
            exec(QStringLiteral("Insert Into DirSheet(Cl,T,OPNO) Values('%1','202401','101')").arg(kind));
        for (const Customer &c : kCustomers) {
            CUserInfo customer;
            customer.Reset();
            customer.HO = QLatin1String(c.ho);
            customer.KO = QLatin1String(c.ko);
            customer.UO = QLatin1String(c.uo);
            customer.WO = QLatin1String(c.wo);
            customer.T0 = QLatin1String(c.from);
            customer.DNFS = 2;
            customer.BState = 1;
            customer.DJCL[0] = QLatin1String(c.tariff);
            customer.DLPer[0] = 100;
            exec(customer.Insert());
            CDlDf readings;
            readings.HO = customer.HO;
            readings.KO = customer.KO;
            readings.UO = customer.UO;
            readings.WO = customer.WO;
            readings.MT = QStringLiteral("202403");
            readings.DL[0][0][0] = c.start;
            readings.DL[0][0][1] = c.end;
            exec(readings.Insert());
        }
    }
    // Each customer's month calculated as the operator calculates it.
    void CalculateFees()
    {
        DlRateTables rates;
        rates.Load(*db(), QStringLiteral("202403"));
        for (const Customer &c : kCustomers) {
            CDlDf record;
            record.HO = QLatin1String(c.ho);
            record.MT = QStringLiteral("202403");
            ASSERT_EQ(record.LoadMonth(*db()), true) << c.ho;
            CUserInfo customer;
            customer.Reset();
            ASSERT_EQ(customer.LoadValidAt(*db(), record.MT, record.HO), true) << c.ho;
            ASSERT_TRUE(DlFeeCalculation(*db(), record, customer, rates).Run(false, false, feeStamp())) << c.ho;
        }
    }
    // The summary site's year, made on a data source of its own.
    void OpenSite(const TestDataSource &site)
    {
        if (&site != &source) {
            OpenYearDatabase(site, kYear);
            OpenAccountSet(site, kYear);
            CFormPageSet::CreatePageSetTable(db());
            CFormPageSet::CreateFontTable(db());
        } else {
            OpenAccountSet(site, kYear);
        }
        grantReports();
    }
    // Readings to fees, checked, written to the upload file at the office;
    // the file accepted at the site, whose report by office shows and
    // prints every money figure whole.
    void RunMainJob(const TestDataSource &office, const TestDataSource &site)
    {
        closeAll();
        FillOfficeMonth(office, QStringLiteral("wxp00022024"));
        CalculateFees();
        EXPECT_NEAR(text(QStringLiteral("Select Sum(DLDF) From DLDF")).toDouble(), 1424.85, 0.001);
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("office.wxprpt"));
        bool checked = false;
        ASSERT_TRUE(exchange.GenerateUploadFile(account(), path, checked))
            << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(checked);

        OpenSite(site);
        ASSERT_EQ(exchange.AcceptUploadFiles(account(), {path}), QStringList{path});
        // The site asked to register the office's codes and said it loaded.
        messages.clear();
        answerReport(3, QString());
        CDlDfSumDoc *doc = open(240);
        ASSERT_NE(doc, nullptr);
        // The fees of the month whatever their settlement: none is settled.
        for (CTqDoc::ColumnFacts &facts : doc->m_columnFacts)
            facts.formula.replace(QRegularExpression(QStringLiteral("^MM(20|51|72)$")), QStringLiteral("MN\\1"));
        doc->LoadData();
        EXPECT_EQ(figures(table(doc, kMonthItems)), QStringList({u8("0|总公司|3|1|0|3|2577|1424.85"),
                                                                 u8(" 1|城关所|2|1|0|2|332|190.1"),
                                                                 u8(" 2|东乡所|1|0|0|1|2245|1234.75")}));
        expectPrintedWhole(doc, QStringLiteral("MainJobReport"),
                           {"用电营业管理报表(按营业机构)", "2024年03月", "总公司", "城关所", "东乡所", "2,577",
                            "1,424.85", "190.10", "1,234.75"});
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }
    // The rows of table() with the figures after code and name as numbers:
    // the engines write sums each in their own way.
    static QStringList figures(const QStringList &rows)
    {
        QStringList lines;
        for (const QString &row : rows) {
            QStringList cells = row.split(u'|');
            for (qsizetype i = 2; i < cells.size(); ++i)
                cells[i] = QString::number(cells[i].toDouble(), 'g', 15);
            lines << cells.join(u'|');
        }
        return lines;
    }

    static inline const QStringList kMonthItems = {QStringLiteral("M1"),   QStringLiteral("M10"),
                                                   QStringLiteral("M11"),  QStringLiteral("MN20"),
                                                   QStringLiteral("MN51"), QStringLiteral("MN72")};
};

// The main job end to end. With PostgreSQL under test it runs twice, the
// office on one engine and the summary site on the other, so that every
// step runs on both.
TEST_F(MainJobDb, FeesCalculatedFromReadingsReachTheReportOfTheSummarySite)
{
    if (!TestDataSource::usesPostgres()) {
        RunMainJob(source, source);
        return;
    }
    const TestDataSource embedded(TestDataSource::Engine::Sqlite);
    RunMainJob(source, embedded);
    if (!HasFatalFailure())
        RunMainJob(embedded, source);
}

// A summary site that keeps fee records of some offices (a moved card
// book) and summary rows of others.
class SentSummaryDb : public StatisticsFixture
{
protected:
    // The reports by office and by tariff, month 03, all offices.
    QStringList reports()
    {
        const QStringList tariffItems = {QStringLiteral("MM20"), QStringLiteral("MM51"), QStringLiteral("MM72")};
        QStringList lines;
        for (const int kind : {240, 245}) {
            answerReport(3, QString());
            const CDlDfSumDoc *doc = open(kind);
            EXPECT_NE(doc, nullptr) << kind;
            if (doc)
                lines << table(doc, kind == 240 ? kReportItems : tariffItems);
        }
        return lines;
    }
};

// The file carries the offices' summary from the fee records and the
// set's other summary rows as they stand: the receiver's reports read
// office by office as the sender's.
TEST_F(SentSummaryDb, TheReceiversReportsReadAsTheSenders)
{
    const QString sender = QStringLiteral("wxp00022024");
    OpenYearDatabase(sender);
    OpenAccountSet(source, sender);
    CFormPageSet::CreatePageSetTable(db());
    CFormPageSet::CreateFontTable(db());
    grantReports();
    // Offices 01 and 02 from the fee records, their summary once computed
    // here; office 03 as accepted from its file.
    FillBusinessYear(db());
    for (int table = 0; table < 4; ++table)
        ASSERT_TRUE(CDlSumExchange::BuildDlrptFromFees(table, app.m_accountDb.GetYear(), db(), db())) << table;
    execAll({u8("Insert Into Depart(KNO,NA,ADR) Values('03','西乡所','')"),
             "Insert Into Dlrpt0(KO,KNO,MT,T2,v1,v10,v11,v12,v20,v51,v72,v90) "
             "Values('03','03','202403','',4,1,0,0,0,0,0,0)",
             "Insert Into Dlrpt0(KO,KNO,MT,T2,v1,v10,v11,v12,v20,v51,v72,v90) "
             "Values('03','03','202403','202403',0,0,0,0,3,700,385.5,300)",
             "Insert Into Dlrpt3(KO,KNO,MT,T2,v20,v51,v72) Values('03','02','202403','202403',3,700,385.5)"});
    const QStringList sent = reports();
    ASSERT_EQ(sent.size(), 6) << sent.join(u'\n').toStdString();
    EXPECT_EQ(sent[3], u8(" 3|西乡所|4|1||3|700|385.5|300"));
    EXPECT_EQ(sent[5], u8("02|商业|3|700|385.5"));

    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("site.wxprpt"));
    bool checked = false;
    ASSERT_TRUE(exchange.GenerateUploadFile(account(), path, checked))
        << messages.texts().join(u'\n').toStdString();
    OpenAccountSet(source, kYear);
    grantReports();
    ASSERT_EQ(exchange.AcceptUploadFiles(account(), {path}), QStringList{path});
    EXPECT_EQ(reports().join(u'\n').toStdString(), sent.join(u'\n').toStdString());
}

// The conditions kept in the local parameter file reach the statements
// only as a month of the year.
TEST_F(StatisticsDb, AStoredMonthThatIsNoMonthStartsFromJanuary)
{
    ASSERT_TRUE(CCsRecord(GetLocalDatabase())
                    .WriteNumberedList(CTqDoc::kParamGroup, 241, 0,
                                       {QStringLiteral("03' Or '1'='1"), QString(), QString(), QString(), QString(),
                                        QString(), QString()},
                                       GetLocalDatabase()));
    runner.Answer<CDlReportOpenDlg>([this](CDlReportOpenDlg &dialog) {
        asked << FindControlAs<QComboBox>(&dialog, CDlReportOpenDlg::IdMonth)->currentText();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(open(241), nullptr);
    EXPECT_EQ(asked, QStringList{u8("01 月")});
    EXPECT_EQ(messages.count(), 0);
}

// A cancelled dialog opens nothing; no month chosen keeps the dialog open,
// that of a management report and that of the fee statistics.
TEST_F(StatisticsDb, OpenDialogNeedsAMonth)
{
    runner.Answer<CDlReportOpenDlg>([](CDlReportOpenDlg &dialog) {
        FindControlAs<QComboBox>(&dialog, CDlReportOpenDlg::IdMonth)->setCurrentIndex(-1);
        dialog.OnOK();
        return dialog.result();
    });
    AnswerConditions(runner, [](CDfSumCondDlg &dialog) {
        Find<QComboBox>(dialog, CDfSumCondDlg::IdMonth)->setCurrentIndex(-1);
    });
    const struct
    {
        int kind;
        const char *message;
    } cases[] = {{241, "未选择有效月份！"}, {184, "没有选择月份！"}};
    for (const auto &c : cases) {
        messages.clear();
        EXPECT_EQ(open(c.kind), nullptr) << c.kind;
        EXPECT_EQ(messages.texts(), QStringList{u8(c.message)}) << c.kind;
    }
}

// A year that could not be read opens nothing after the read's notice:
// neither the conditions are asked nor the figures read for year 0 (which
// told of a month with rows that the summary tables hold nothing of it).
TEST_F(StatisticsDb, AYearThatCouldNotBeReadOpensNothing)
{
    int conditions = 0;
    answerReport(3, QString());
    AnswerConditions(runner, [&](CDfSumCondDlg &) { ++conditions; });
    for (const int kind : {240, 184}) {
        EndOfAction();
        messages.clear();
        asked.clear();
        conditions = 0;
        const FailedRead failed(source, nullptr, kYear, QStringLiteral("Select PY From SYSTAB"));
        EXPECT_EQ(open(kind), nullptr) << kind;
        EXPECT_TRUE(failed.Failed()) << kind;
        ASSERT_EQ(messages.count(), 1) << kind << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(messages.texts().first().startsWith(FailedRead::Notice())) << messages.texts().first().toStdString();
        EXPECT_TRUE(asked.isEmpty()) << kind;
        EXPECT_EQ(conditions, 0) << kind;
    }
}

// Card books under their offices, counted from the customer versions of
// the month and summed over its fee records, printed across the page; a
// card book and a collection method restrict both.
TEST_F(StatisticsDb, FeeStatisticsByCardBook)
{
    exec(QStringLiteral("Insert Into KBook(KNO,NA) Values('01010','%1')").arg(u8("城关一本")));
    AnswerConditions(runner, [](CDfSumCondDlg &dialog) {
        EXPECT_FALSE(Find<CCheckEdit>(dialog, CDfSumCondDlg::IdTariff)->isEnabled());
        EXPECT_FALSE(Find<QComboBox>(dialog, CDfSumCondDlg::IdBank)->isEnabled());
        Find<QComboBox>(dialog, CDfSumCondDlg::IdMonth)->setCurrentIndex(2);
    });
    CDlDfSumDoc *doc = open(184);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsReport());
    // The meter energies wait in the column choice; the operator takes the
    // metered one and the default heads again.
    int offered = 0;
    for (int i = 0; i < doc->m_form.m_columns.size(); ++i) {
        const QString &formula = doc->m_columnFacts[i].formula;
        if (!formula.startsWith(QLatin1String("MM3")))
            continue;
        ++offered;
        EXPECT_LT(doc->m_form.m_columns[i].nType, CFormColumn::kChosen) << formula.toStdString();
        if (formula == QLatin1String("MM30"))
            doc->m_form.m_columns[i].nType += CFormColumn::kChosen;
    }
    EXPECT_EQ(offered, 10);
    ASSERT_TRUE(doc->m_form.StoreDefinition());
    doc->ReloadForm(doc->m_entry.nForm);
    doc->BuildDefaultColumnHeads(doc->m_form);
    ASSERT_TRUE(doc->m_form.StoreDefinition());
    doc->ReloadForm(doc->m_entry.nForm);
    doc->views().first()->onUpdate(nullptr, CTqDoc::HintFormChanged);
    const QStringList items = {QStringLiteral("M1"),   QStringLiteral("M10"),  QStringLiteral("M11"),
                               QStringLiteral("MM30"), QStringLiteral("MM51"), QStringLiteral("MM72")};
    EXPECT_EQ(table(doc, items), QStringList({u8("01|城关所|2|1||210|200|100.1"), u8("  010|城关一本|2|1||210|200|100.1"),
                                              u8("02|东乡所|1||1|||"), u8("  010||1||1|||")}));
    showLegibly(doc, QSize(1000, 360), QStringLiteral("FeeStatistics"));
    expectPrintedWhole(doc, QStringLiteral("FeeStatistics"), {"电量电费统计报表(按卡本)", "城关一本", "100.10"});

    exec(QStringLiteral("Update UserInfo Set DFJS='1' Where HO In ('00000001','00000003')"));
    AnswerConditions(runner, [](CDfSumCondDlg &dialog) {
        EXPECT_EQ(Find<QComboBox>(dialog, CDfSumCondDlg::IdMonth)->currentIndex(), 2);
        Find<CCheckEdit>(dialog, CDfSumCondDlg::IdCardBook)->setText(QStringLiteral("0101"));
        Find<QComboBox>(dialog, CDfSumCondDlg::IdMethod)->setCurrentIndex(2);
    });
    doc = open(184);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(table(doc, items), QStringList({u8("01|城关所|1|||210|200|100.1"), u8("  010|城关一本|1|||210|200|100.1")}));
    EXPECT_EQ(doc->Conditions(), QStringList({QStringLiteral("03"), QStringLiteral("0101"), QString(), QString(),
                                              QString(), QStringLiteral("1"), QString()}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// By tariff category the figures come from the per-category rows and no
// customer is counted; the bank counts only for collection by the bank.
TEST_F(StatisticsDb, FeeStatisticsByTariffCategory)
{
    exec(QStringLiteral("Insert Into glBank(KNO,NA) Values('01','工行')"));
    AnswerConditions(runner, [](CDfSumCondDlg &dialog) {
        EXPECT_TRUE(Find<CCheckEdit>(dialog, CDfSumCondDlg::IdTariff)->isEnabled());
        Find<QComboBox>(dialog, CDfSumCondDlg::IdMonth)->setCurrentIndex(2);
        auto *bank = Find<QComboBox>(dialog, CDfSumCondDlg::IdBank);
        EXPECT_EQ(bank->count(), 2);
        bank->setCurrentIndex(1);
        Find<QComboBox>(dialog, CDfSumCondDlg::IdMethod)->setCurrentIndex(1);
        EXPECT_FALSE(bank->isEnabled());
    });
    CDlDfSumDoc *doc = open(189);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Conditions().mid(5), QStringList({QStringLiteral("0"), QString()}));
    EXPECT_EQ(table(doc, {QStringLiteral("MM20"), QStringLiteral("MM51"), QStringLiteral("MM72")}),
              QStringList{QStringLiteral("||||")})
        << "no customer collects in person: the blank row alone";

    AnswerConditions(runner, [](CDfSumCondDlg &dialog) {
        Find<QComboBox>(dialog, CDfSumCondDlg::IdMethod)->setCurrentIndex(0);
        Find<CCheckEdit>(dialog, CDfSumCondDlg::IdTariff)->setText(QStringLiteral("01"));
    });
    doc = open(189);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(table(doc, {QStringLiteral("MM20"), QStringLiteral("MM51"), QStringLiteral("MM72")}),
              QStringList{u8("01|居民|1|200|100.1")});
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The ">>" and "..." buttons put the code chosen in the list they open
// into their field.
TEST_F(StatisticsDb, PickedCodesGoIntoTheirFields)
{
    const auto pickSecond = [](CCodeTableDlg &list) {
        list.List()->SetItemSelected(1, true);
        list.OnOK();
        return list.result();
    };
    runner.Answer<CDepartDlg>(pickSecond);
    runner.Answer<CUserClassDlg>(pickSecond);
    runner.Answer<CDlReportOpenDlg>([this](CDlReportOpenDlg &dialog) {
        FindControlAs<QPushButton>(&dialog, CDlReportOpenDlg::IdPickOffice)->click();
        asked << FindControlAs<CCheckEdit>(&dialog, CDlReportOpenDlg::IdOffice)->text();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(open(240), nullptr);
    runner.Answer<CDfSumCondDlg>([this](CDfSumCondDlg &dialog) {
        Find<QPushButton>(dialog, CDfSumCondDlg::IdPickIndustry)->click();
        asked << Find<CCheckEdit>(dialog, CDfSumCondDlg::IdIndustry)->text();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(open(185), nullptr);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("02"), QStringLiteral("02")}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

} // namespace
