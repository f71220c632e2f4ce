/*
 * Keeps one QPrinter between jobs and fits it to the paper of each. EnsurePrinter makes it on
 * first need, from an installed printer or as a PDF writer; PreparePrinter then has SelectPaper
 * pick a paper, apply it and measure the margins, in that order. Both dialogs work on the same
 * QPrinter, so what is chosen there stays for later jobs. SetPrintOrientation takes effect only
 * after PreparePrinter or an accepted set-up dialog has set m_bHasSettings.
 */
#include "CAppPrinter.h"

#include "store/ProgramFolder.h"
#include "toolkit/ModalRunner.h"
#include "toolkit/dialogs/WindowFit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// Rounds instead of cutting: 215.9 mm gives 2159 even when the product comes out a hair below it.
int tenthsOf(double millimetres)
{
    return int(std::lround(millimetres * 10));
}

QPageSize pageSizeOf(int width, int length, QPageSize::SizeMatchPolicy policy)
{
    return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter, QString(), policy);
}

// The dialog as wide as the file's name needs, and of the size its
// contents need, as the program's own dialogs are.
void fitPrintDialog(QPrintDialog &dialog)
{
    WindowFit::KeepFitted(&dialog);
    // The field is found by the object name Qt's dialog gives it; where there is none, the dialog
    // is used as it is.
    if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
        WindowFit::KeepTextWhole(file);
}

bool runSetupDialog(QPrinter &printer)
{
    QPrintDialog dialog(&printer);
    fitPrintDialog(dialog);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The set-up only chooses: its button does not say "打印".
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>(); buttons && buttons->button(QDialogButtonBox::Ok))
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    // The dialog writes the choices into the QPrinter it was given, so only the acceptance has to
    // be returned.
    return ModalRunner::current()->Run(dialog) == QDialog::Accepted;
}

bool runPrintDialog(QPrinter &printer, int minPage, int maxPage, int *from, int *to)
{
    QPrintDialog dialog(&printer);
    fitPrintDialog(dialog);
    dialog.setMinMax(minPage, maxPage);
    // The printer is kept between jobs, so the range left by the last one is replaced before the
    // dialog shows it.
    printer.setFromTo(minPage, maxPage);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                      | QAbstractPrintDialog::PrintShowPageSize);
    if (ModalRunner::current()->Run(dialog) != QDialog::Accepted)
        return false;
    // Pages 3 to 5 chosen out of 1 to 12 give 3 and 5; any other choice gives the full 1 to 12. A
    // cancelled dialog has returned before this and left both outputs untouched.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    *from = range ? printer.fromPage() : minPage;
    *to = range ? printer.toPage() : maxPage;
    return true;
}

} // namespace

// Constructor and destructor are defined here because unique_ptr needs the complete QPrinter to
// delete it, and the header only declares that class.
CAppPrinter::CAppPrinter() = default;

CAppPrinter::~CAppPrinter() = default;

CAppPrinter &CAppPrinter::Instance()
{
    static CAppPrinter printer;
    return printer;
}

void CAppPrinter::SetOutputFile(const QString &path)
{
    m_strOutputFile = path;
    // Deletes the QPrinter, so a pointer got from Printer() earlier must not be used after this.
    // The flag and the margins described that printer and go with it; the next EnsurePrinter
    // chooses anew.
    m_printer.reset();
    m_bHasSettings = false;
    m_nMarginX = 0;
    m_nMarginY = 0;
}

QString CAppPrinter::DefaultPdfFile()
{
    const QString name = ProgramFolder::internalName();
    return QDir::home().filePath((name.isEmpty() ? QStringLiteral("print") : name) + QStringLiteral(".pdf"));
}

void CAppPrinter::EnsurePrinter()
{
    if (m_printer)
        return;
    // A set output file skips the installed printers altogether.
    if (m_strOutputFile.isEmpty()) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        const QList<QPrinterInfo> installed = QPrinterInfo::availablePrinters();
        if (info.isNull() && !installed.isEmpty())
            info = installed.first();
        if (!info.isNull()) {
            m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            return;
        }
    }
    // Reached with an output file set or with no printer at all; only the second case uses the
    // default file.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(m_strOutputFile.isEmpty() ? DefaultPdfFile() : m_strOutputFile);
}

bool CAppPrinter::PreparePrinter(int width, int length, int *dpiX, int *dpiY)
{
    EnsurePrinter();
    // The parameters are copies: SelectPaper may change them to the paper really used, but the
    // caller gets back only the resolution.
    m_bHasSettings = SelectPaper(&width, &length, dpiX, dpiY);
    return m_printer->isValid();
}

QList<CAppPrinter::Paper> CAppPrinter::PapersOfPrinter() const
{
    // A single user-defined entry makes PickPaper accept the wanted size unchanged.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return {Paper{0, 0, true}};
    const QPrinterInfo info(*m_printer);
    QList<Paper> papers;
    for (const QPageSize &size : info.supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        papers.append(Paper{tenthsOf(mm.width()), tenthsOf(mm.height()), false});
    }
    // Comes last because PickPaper's first pass stops at a user-defined entry: a listed size that
    // matches has to be met before it.
    if (info.supportsCustomPageSizes())
        papers.append(Paper{0, 0, true});
    return papers;
}

// With papers 2100 x 2970 and 2970 x 4200, a wanted 2400 x 2800 takes the second, the first one
// large enough both ways. A wanted 3000 x 2900 fits neither, so the last pass takes the first
// paper for its length of 2970. List order decides, not the closest size.
int CAppPrinter::PickPaper(const QList<Paper> &papers, int *width, int *length)
{
    for (qsizetype i = 0; i < papers.size(); ++i) {
        const Paper &paper = papers[i];
        if (paper.userDefined || (std::abs(paper.width - *width) <= 1 && std::abs(paper.length - *length) <= 1))
            return int(i);
    }
    const auto pickBy = [&](auto fits) {
        for (qsizetype i = 0; i < papers.size(); ++i) {
            if (!papers[i].userDefined && fits(papers[i])) {
                *width = papers[i].width;
                *length = papers[i].length;
                return int(i);
            }
        }
        return -1;
    };
    const int wide = pickBy([&](const Paper &p) { return p.width >= *width && p.length >= *length; });
    if (wide >= 0)
        return wide;
    return pickBy([&](const Paper &p) { return p.width >= *width || p.length >= *length; });
}

bool CAppPrinter::SelectPaper(int *width, int *length, int *dpiX, int *dpiY)
{
    *dpiX = 0;
    *dpiY = 0;
    if (!m_printer || !m_printer->isValid())
        return false;
    const QList<Paper> papers = PapersOfPrinter();
    // Without a paper list nothing is applied and the resolution stays 0, yet the printer counts
    // as usable.
    if (papers.isEmpty())
        return true;
    const int picked = PickPaper(papers, width, length);
    if (picked >= 0) {
        ApplyPaper(papers[picked], *width, *length);
    } else {
        // No paper reaches the wanted size in either direction, so the printer's default paper is
        // used and the size rewritten to it.
        const QSizeF mm = QPrinterInfo(*m_printer).defaultPageSize().size(QPageSize::Millimeter);
        *width = tenthsOf(mm.width());
        *length = tenthsOf(mm.height());
        ApplyPaper(Paper{*width, *length, false}, *width, *length);
    }
    *dpiX = m_printer->resolution();
    *dpiY = m_printer->resolution();
    MeasureMargins(*width, *length);
    return true;
}

void CAppPrinter::ApplyPaper(const Paper &paper, int width, int length)
{
    const bool pdf = m_printer->outputFormat() == QPrinter::PdfFormat;
    // The last job may have left the kept printer in landscape; the margins below are to be read
    // with the paper upright.
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setPageSize(pageSizeOf(width, length, paper.userDefined ? QPageSize::ExactMatch
                                                                       : QPageSize::FuzzyMatch));
    // Drawing starts at the corner of the printable area, as on paper the
    // printer cannot reach to the edge; a PDF page is printable throughout.
    m_printer->setFullPage(pdf);
    // Read after the page size is set, as the minimum margins depend on the page. They are handed
    // back in the layout's own units.
    const QPageLayout layout = m_printer->pageLayout();
    m_printer->setPageMargins(pdf ? QMarginsF() : layout.minimumMargins(), layout.units());
}

void CAppPrinter::MeasureMargins(int width, int length)
{
    // The printable size is cut to whole millimetres first: 203.2 mm on paper 2100 wide counts as
    // 2030 and gives a margin of (2100 - 2030) / 2 = 35.
    const QRectF printable = m_printer->pageLayout().paintRect(QPageLayout::Millimeter);
    m_nMarginX = (width - int(printable.width()) * 10) / 2;
    m_nMarginY = (length - int(printable.height()) * 10) / 2;
}

void CAppPrinter::SetPrintOrientation(bool landscape)
{
    if (!m_printer || !m_bHasSettings)
        return;
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void CAppPrinter::OnFilePrintSetup()
{
    EnsurePrinter();
    if (runSetupDialog(*m_printer))
        m_bHasSettings = true;
}

bool CAppPrinter::RunPrintDialog(int minPage, int maxPage, int *from, int *to)
{
    EnsurePrinter();
    return runPrintDialog(*m_printer, minPage, maxPage, from, to);
}
