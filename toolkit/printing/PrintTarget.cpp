/*
 * Decides once, at construction, whether a job paints on the printer or through a PDF writer into
 * an AtomicFile; a set m_file marks the second case for Begin and End. Begin must come first,
 * because it creates the writer that Device and NewPage prefer to the printer. End then commits or
 * cancels the file.
 */
#include "PrintTarget.h"

#include "core/AtomicFile.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// A printer drawing a preview's pages has the preview's engine, not its
// PDF engine.
bool WritesPdfFile(const QPrinter &printer)
{
    const QPaintEngine *engine = printer.paintEngine();
    return !printer.outputFileName().isEmpty() && engine && engine->type() == QPaintEngine::Pdf;
}

} // namespace

PrintTarget::PrintTarget(QPrinter &printer) : m_printer(printer)
{
    if (WritesPdfFile(printer))
        m_file = std::make_unique<AtomicFile>(printer.outputFileName());
}

PrintTarget::~PrintTarget()
{
    // The writer goes before the file it writes into.
    m_writer.reset();
}

QString PrintTarget::FileName() const
{
    return m_file ? m_file->fileName() : QString();
}

bool PrintTarget::Begin(QPainter &painter)
{
    if (!m_file)
        return painter.begin(&m_printer);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = m_file->errorString();
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    // The printer's settings are copied before painter.begin, so that they already hold for the
    // first page.
    m_writer->setPdfVersion(m_printer.pdfVersion());
    m_writer->setResolution(m_printer.resolution());
    m_writer->setPageLayout(m_printer.pageLayout());
    m_writer->setTitle(m_printer.docName());
    m_writer->setCreator(m_printer.creator());
    if (painter.begin(m_writer.get()))
        return true;
    m_file->cancel();
    return false;
}

QPaintDevice *PrintTarget::Device() const
{
    if (m_writer)
        return m_writer.get();
    return &m_printer;
}

bool PrintTarget::NewPage()
{
    return m_writer ? m_writer->newPage() : m_printer.newPage();
}

bool PrintTarget::End(QPainter &painter, bool aborted)
{
    if (!m_file) {
        // The abort has to come while the job is still active, before painter.end() closes it.
        if (aborted)
            m_printer.abort();
        painter.end();
        return true;
    }
    // Ending the painter makes the writer put the rest of the document into the file, so commit
    // must wait for it.
    const bool ended = painter.end();
    if (aborted || !ended) {
        m_file->cancel();
        m_error = QStringLiteral("%1: the document could not be finished.").arg(FileName());
        return false;
    }
    if (m_file->commit())
        return true;
    m_error = m_file->errorString();
    return false;
}
