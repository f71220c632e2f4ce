// The application's printer: the printer every print job outside a print
// dialog goes to, kept from the first job to the end of the program, with
// the paper chosen for each job, its orientation, and the printer's own
// margins (the part of the paper it cannot print on) in tenths of a mm.
//
// The first PreparePrinter takes the default printer (the first installed
// one when none is marked default); with no printer at all it takes a PDF
// file in the home folder instead. The print and print-setup dialogs always
// offer a PDF file as a printer of its own, with the file's name to choose,
// so that every job can go to a file, printers or not. SetOutputFile
// directs every job to a PDF file without asking (tests, exports). The PDF
// "printer" takes any paper size and has no margins of its own.
//
// One object per process, reached through Instance(). It belongs with the
// application object, which is to own it and to hand it out; until it
// does, the toolkit's print jobs reach it here. Its dialogs run through the
// modal runner (ModalRunner). GUI thread only.
#pragma once

#include <QList>
#include <QString>

#include <memory>

class QPrinter;

class CAppPrinter
{
public:
    // One paper of a printer in portrait order, tenths of a millimetre; a
    // user-defined paper takes any size.
    struct Paper
    {
        int width = 0;
        int length = 0;
        bool userDefined = false;
    };

    static CAppPrinter &Instance();
    ~CAppPrinter();

    // Directs the following jobs to this PDF file (empty: to the printer)
    // and forgets the printer kept so far.
    void SetOutputFile(const QString &path);
    QString OutputFile() const { return m_strOutputFile; }

    // Makes the kept printer ready for paper of that size (tenths of a mm,
    // already exchanged by the caller for landscape) and gives its dots
    // per inch (0 without a paper list). False when the printer cannot be
    // used.
    bool PreparePrinter(int width, int length, int *dpiX, int *dpiY);
    // Chooses the kept printer's paper for the size, which receives the
    // size used, and works out the printer's margins. False when the
    // printer cannot be used.
    bool SelectPaper(int *width, int *length, int *dpiX, int *dpiY);
    // Portrait or landscape for the next job; nothing before a paper was
    // chosen.
    void SetPrintOrientation(bool landscape);
    // The print-setup dialog, with the PDF file among the printers.
    void OnFilePrintSetup();
    // The job's print dialog on the kept printer, with the PDF file among
    // the printers: the page limits come in, the chosen range goes out;
    // true for printing.
    bool RunPrintDialog(int minPage, int maxPage, int *from, int *to);

    // The paper of the list for the wanted size, in three passes: one
    // within 1 of it (or user-defined: the wanted size), then the first
    // not smaller in both, then the first not smaller in one. The size
    // receives the paper's own size from the last two. -1 when none fits.
    static int PickPaper(const QList<Paper> &papers, int *width, int *length);

    // The kept printer; null before the first job.
    QPrinter *Printer() const { return m_printer.get(); }
    // Whether the kept printer has settings for a paper.
    bool HasSettings() const { return m_bHasSettings; }
    // Half of the unprintable width and length of the chosen paper.
    int MarginX() const { return m_nMarginX; }
    int MarginY() const { return m_nMarginY; }

private:
    CAppPrinter();
    void EnsurePrinter();
    // The file a job goes to when there is no printer at all.
    static QString DefaultPdfFile();
    QList<Paper> PapersOfPrinter() const;
    void ApplyPaper(const Paper &paper, int width, int length);
    void MeasureMargins(int width, int length);

    std::unique_ptr<QPrinter> m_printer;
    QString m_strOutputFile;
    bool m_bHasSettings = false;
    int m_nMarginX = 0;
    int m_nMarginY = 0;
};
