#include "Printing.h"

#include "PageLayout.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTextDocument>
#include <memory>

namespace {

const char* const PrintingInProgress = "Printing in progress";
const char* const NoPrinter = "There is no default printer currently selected";
const char* const InvalidPrinter = "Printer selected is not valid";

// What the print dialog shows and changes; the rest of a QPrinter is the job's own.
void copySettings(const QPrinter& from, QPrinter& to)
{
    to.setPrinterName(from.printerName());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setPageLayout(from.pageLayout());
    to.setDuplex(from.duplex());
    to.setColorMode(from.colorMode());
}

// Clears the printing state however the job ends.
class PrintingState
{
public:
    explicit PrintingState(bool& printing) : m_printing(printing) { m_printing = true; }
    ~PrintingState() { m_printing = false; }
    PrintingState(const PrintingState&) = delete;
    PrintingState& operator=(const PrintingState&) = delete;

private:
    bool& m_printing;
};

} // namespace

QPrintDialog* createPrintDialog(QWidget* parent)
{
    auto* dialog = new QPrintDialog(parent);
    dialog->setObjectName(QStringLiteral("PrintDialog1"));
    dialog->setOptions(QAbstractPrintDialog::PrintShowPageSize |
                       QAbstractPrintDialog::PrintCollateCopies);
    dialog->printer()->setCollateCopies(true);
    dialog->printer()->setCopyCount(1);
    return dialog;
}

int printDocument(QPrinter& printer, const QTextDocument& document)
{
    // The window's document may change while events are handled between pages.
    const std::unique_ptr<QTextDocument> snapshot(document.clone());
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrinter(InvalidPrinter);
    const QRect page = pageRectInTwips(QSize(printer.width(), printer.height()),
                                       printer.logicalDpiX(), printer.logicalDpiY());
    const PageLayout layout(*snapshot, printer, page);
    const int pages = layout.renderPages(painter, [&printer] {
        printer.newPage();
        // Menus and repaints go on while the job is being spooled.
        QCoreApplication::processEvents();
    });
    if (!painter.end())
        throw EPrinter(InvalidPrinter);
    return pages;
}

Printing::Printing()
{
    m_printer.setCopyCount(1);
    m_printer.setCollateCopies(true);
}

void Printing::printCommand(QPrintDialog& dialog, const QTextDocument& document,
                            const QString& title)
{
    // Without a printer Qt would quietly print to a PDF file of no name instead.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw EPrinter(NoPrinter);
    copySettings(m_printer, *dialog.printer());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (m_printing)
        throw EPrinter(PrintingInProgress);
    copySettings(*dialog.printer(), m_printer);
    print(document, title);
}

int Printing::print(const QTextDocument& document, const QString& title)
{
    if (m_printing)
        throw EPrinter(PrintingInProgress);
    if (m_printer.outputFormat() != QPrinter::NativeFormat || !m_printer.isValid())
        throw EPrinter(NoPrinter);
    // A queue removed since it was chosen: Qt would hand the job to nothing without a word.
    if (!QPrinterInfo::availablePrinterNames().contains(m_printer.printerName()))
        throw EPrinter(InvalidPrinter);
    const PrintingState state(m_printing);
    m_printer.setDocName(title);
    return printDocument(m_printer, document);
}
