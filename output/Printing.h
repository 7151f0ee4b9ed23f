#pragma once

#include <QPrinter>
#include <stdexcept>

class QPrintDialog;
class QTextDocument;
class QWidget;

// A print that cannot be made: no printer, a printer that refuses the job, or a job already
// being spooled. The message is shown by the error display.
class EPrinter : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The print dialog of the print command: Collate on, one copy, all pages only (no page range,
// selection or print-to-file box). It holds its own copy of the printer settings.
QPrintDialog* createPrintDialog(QWidget* parent);

// Prints a snapshot of the document on the printer, as its current page, and hands the job to
// the spooler; events are handled between pages. Returns the number of pages.
int printDocument(QPrinter& printer, const QTextDocument& document);

// The shared printer settings (printer, copies, collation, page), kept for the whole run, and
// the one job at a time that prints through them.
class Printing
{
public:
    // The system's default printer, one copy, collated.
    Printing();

    const QPrinter& printer() const { return m_printer; }
    bool printing() const { return m_printing; }

    // The print command: the dialog opens with the current settings; on OK they take the
    // dialog's, and the document is printed as one job named title. Cancel changes nothing.
    void printCommand(QPrintDialog& dialog, const QTextDocument& document, const QString& title);

    // One job named title, from a snapshot of the document. Returns the number of pages.
    int print(const QTextDocument& document, const QString& title);

private:
    QPrinter m_printer{QPrinter::HighResolution};
    bool m_printing = false;
};
