// Printing a 10 MB plain text through our page loop to a PDF file: pages per second, from the
// start of the job to the file written. The text is made afresh each run.
#include "BenchDocuments.h"
#include "Printing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // The size in MB may be given as the only argument.
    const double megabytes = argc == 2 ? std::atof(argv[1]) : 10.0;
    const std::string text = czechPlainText(std::size_t(megabytes * 1e6));
    QTextDocument document;
    document.setPlainText(QString::fromStdString(text));

    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("bench.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(false);

    QElapsedTimer timer;
    timer.start();
    const int pages = printDocument(printer, document);
    const double seconds = double(timer.elapsed()) / 1000.0;

    std::printf("%.1f MB of plain text to a PDF file: %d A4 pages in %.1f s, %.0f pages/s, "
                "%.0f MiB of PDF\n",
                double(text.size()) / 1e6, pages, seconds, pages / seconds,
                double(QFileInfo(printer.outputFileName()).size()) / (1024.0 * 1024.0));
    return 0;
}
