// What a print job paints its pages on. A printer that writes a PDF file
// (the PDF "printer", or a file chosen in the print dialog) is not painted
// on itself: Qt would write straight into that file and end without a word
// when its bytes do not all reach the disk, so that a failed or full-disk
// job left an older file cut short. The pages go instead through a PDF
// writer of the printer's page layout, resolution and title into an
// AtomicFile beside the file, which takes the file's name only when the
// job has ended without error and every byte is on the disk. Other
// printers, and the pages of a preview, are painted on directly.
//
// One object per job, on the stack; the printer must outlive it. GUI
// thread only.
#pragma once

#include <QString>

#include <memory>

class AtomicFile;
class QPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

class PrintTarget
{
public:
    explicit PrintTarget(QPrinter &printer);
    ~PrintTarget();
    PrintTarget(const PrintTarget &) = delete;
    PrintTarget &operator=(const PrintTarget &) = delete;

    // The PDF file the pages go to; empty for a printer.
    QString FileName() const;
    // Starts the document on the painter; false when it cannot be started.
    bool Begin(QPainter &painter);
    // The device painted on once begun.
    QPaintDevice *Device() const;
    bool NewPage();
    // Ends the document; an aborted one is given up (the printer's job
    // cancelled, the PDF file left as it was). False, with ErrorString(),
    // when a PDF file could not be written whole.
    bool End(QPainter &painter, bool aborted);
    QString ErrorString() const { return m_error; }

private:
    QPrinter &m_printer;
    std::unique_ptr<AtomicFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QString m_error;
};
