// What the printing tests share: print jobs directed to a PDF file and
// answered without a print dialog, the text and page images of that file
// (poppler's pdftotext and pdftoppm) and the ruled lines of such an image,
// and a paint device that records what a page draws.
#pragma once

#include "ScopedModalRunner.h"
#include "toolkit/printing/CAppPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// While it lives, every print job goes to `file()`, its print dialog is
// answered with `answer` (OK) and the whole range, and its preview draws
// the pages into the file once.
class ScopedPdfOutput
{
public:
    ScopedPdfOutput()
    {
        CAppPrinter::Instance().SetOutputFile(file());
        m_runner.Answer<QPrintDialog>([this](QPrintDialog &dialog) {
            ++dialogs;
            dialog.printer()->setPrintRange(QPrinter::AllPages);
            return int(answer ? QDialog::Accepted : QDialog::Rejected);
        });
        m_runner.Answer<QPrintPreviewDialog>([this](QPrintPreviewDialog &preview) {
            ++previews;
            emit preview.paintRequested(preview.printer());
            return int(QDialog::Accepted);
        });
    }
    ~ScopedPdfOutput() { CAppPrinter::Instance().SetOutputFile(QString()); }
    ScopedPdfOutput(const ScopedPdfOutput &) = delete;
    ScopedPdfOutput &operator=(const ScopedPdfOutput &) = delete;

    QString file() const { return m_dir.filePath(QStringLiteral("job.pdf")); }
    bool exists() const { return QFile::exists(file()); }

    bool answer = true;
    int dialogs = 0;
    int previews = 0;

private:
    QTemporaryDir m_dir;
    ScopedModalRunner m_runner;
};

inline bool HasPopplerTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

inline QString RunTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the PDF's pages (all, or from `first` to `last`), pages
// separated by form feeds.
inline QString PdfText(const QString &pdf, int first = 0, int last = 0)
{
    QStringList arguments = {QStringLiteral("-layout")};
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    arguments << pdf << QStringLiteral("-");
    return RunTool(QStringLiteral("pdftotext"), arguments);
}

// The title the PDF's document information gives (poppler's pdfinfo).
inline QString PdfTitle(const QString &pdf)
{
    for (const QString &line : RunTool(QStringLiteral("pdfinfo"), {pdf}).split(u'\n')) {
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    }
    return {};
}

inline int PdfPageCount(const QString &pdf)
{
    return int(PdfText(pdf).count(QLatin1Char('\f')));
}

// Writes page `page` at `dpi` dots per inch as "<base>.png" and returns its
// path.
inline QString RenderPagePng(const QString &pdf, const QString &base, int page, int dpi)
{
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf, base});
    return base + QStringLiteral(".png");
}

// Saves page `page` as "<name>.png" in the folder "print-output" beside the
// test binary (the build folder) and returns its path.
inline QString SavePagePng(const QString &pdf, const QString &name, int page = 1)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/print-output");
    QDir().mkpath(folder);
    return RenderPagePng(pdf, folder + QLatin1Char('/') + name, page, 100);
}

// Page `page` of the PDF as an image of `dpi` dots per inch.
inline QImage PdfPageImage(const QString &pdf, int page = 1, int dpi = 150)
{
    QTemporaryDir dir;
    return QImage(RenderPagePng(pdf, dir.filePath(QStringLiteral("page")), page, dpi));
}

// The ruled lines of a printed page: runs of neighbouring pixel rows
// (columns) that are dark over at least `share` of the page's width
// (height). Text never darkens so much of a row or column.
struct PageRules
{
    int across = 0;
    int down = 0;
};

inline PageRules CountRules(const QImage &page, double share = 0.5)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const auto dark = [&grey](int x, int y) { return grey.constScanLine(y)[x] < 160; };
    const auto count = [share](int lines, int length, const auto &isDark) {
        int rules = 0;
        bool inRule = false;
        for (int i = 0; i < lines; ++i) {
            int n = 0;
            for (int j = 0; j < length; ++j)
                n += isDark(i, j) ? 1 : 0;
            const bool ruled = n >= share * length;
            rules += ruled && !inRule ? 1 : 0;
            inRule = ruled;
        }
        return rules;
    };
    PageRules rules;
    rules.across = count(grey.height(), grey.width(), [&dark](int y, int x) { return dark(x, y); });
    rules.down = count(grey.width(), grey.height(), [&dark](int x, int y) { return dark(x, y); });
    return rules;
}

// A page of a given resolution that keeps the texts and lines drawn on it.
class RecordingDevice : public QPaintDevice
{
public:
    struct Text
    {
        QPointF baseline;
        QString text;
        QFont font;
    };

    explicit RecordingDevice(int dpi = 254, QSize size = QSize(2100, 2970)) : m_dpi(dpi), m_size(size) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<Text> &texts() const { return m_engine.texts; }
    const QList<QLineF> &lines() const { return m_engine.lines; }
    const QList<QRectF> &rects() const { return m_engine.rects; }
    // The first text equal to `text`; null when none.
    const Text *find(const QString &text) const
    {
        for (const Text &item : m_engine.texts) {
            if (item.text == text)
                return &item;
        }
        return nullptr;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return int(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM: return int(m_size.height() * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            texts.append({p, item.text(), item.font()});
        }
        void drawLines(const QLineF *drawn, int count) override
        {
            for (int i = 0; i < count; ++i)
                lines.append(drawn[i]);
        }
        void drawRects(const QRectF *drawn, int count) override
        {
            for (int i = 0; i < count; ++i)
                rects.append(drawn[i]);
        }
        Type type() const override { return QPaintEngine::User; }

        QList<Text> texts;
        QList<QLineF> lines;
        QList<QRectF> rects;
    };

    int m_dpi;
    QSize m_size;
    mutable Engine m_engine;
};
