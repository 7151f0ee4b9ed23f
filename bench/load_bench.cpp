// Large files in the real editing area (offscreen): from Open's load to the text painted, how
// long the window stays without answering while the layout goes on, peak memory, Save, and the
// word-wrap switch from its menu item, with the view at the top and in the middle of the text.
// Targets: a 10 MB LibreOffice RTF (and one of tables) painted within 1.0 s, a 50 MB plain-text
// file within 3 s, peak memory at most 16 times the file, no event-loop step over 100 ms, Save of
// the 10 MB document within 0.5 s, the word-wrap switch painted within 100 ms.
//
// Then copy and paste of 10 MB of RTF and of plain text in the editing area: select all and copy,
// the clipboard's RTF asked for as another program would, and paste into a fresh editing area
// and at the end of the text, from our own copy and from RTF that another program offers.
// Targets: copy and paste each within 0.5 s.
//
// Then each hostile file (HostileDocuments.h), which must open within 1 s plus 0.2 s per MB and
// in at most 16 times its size plus 150 MiB.
//
// Run without arguments: it writes the files into a temporary folder and measures each in a
// fresh process of its own, so that each peak memory figure is that file's alone.
#include "Application.h"
#include "BenchDocuments.h"
#include "EditingAreaBench.h"
#include "FileSystem.h"
#include "HostileDocuments.h"
#include "RichEdit.h"
#include "RichEditArea.h"
#include "W2kMain.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

int measure(const QString& path)
{
    const double baseline = peakMegabytes();
    TZir2iZidForm form;
    form.show();
    QCoreApplication::processEvents();
    const qint64 loadedMs = openToPaintedMs(*form.RichEdit1, path);
    const LayoutWatch layout = watchLayout(*form.RichEdit1);
    const double peak = peakMegabytes();

    QElapsedTimer timer;
    timer.start();
    writeFileSafely(path + QStringLiteral(".saved.rtf"), RichEditArea(*form.RichEdit1).saveRtf());
    const qint64 savedMs = timer.elapsed();

    const double fileMegabytes = double(QFile(path).size()) / (1024.0 * 1024.0);
    std::printf("%s, %.1f MiB: open to painted %lld ms; layout done %lld ms later, longest "
                "event-loop step %lld ms; peak memory %.0f MiB (%.1f times the file; %.0f MiB "
                "before the window); save %lld ms\n",
                qPrintable(QFileInfo(path).fileName()), fileMegabytes, loadedMs, layout.doneAfterMs,
                layout.longestStepMs, peak, peak / fileMegabytes, baseline, savedMs);
    QAction* wordWrap = form.findChild<QAction*>(QStringLiteral("Zalamovndk1"));
    for (const char* where : {"top", "middle"}) {
        QScrollBar* scrollBar = form.RichEdit1->verticalScrollBar();
        scrollBar->setValue(QByteArray(where) == "top" ? 0 : scrollBar->maximum() / 2);
        form.RichEdit1->viewport()->repaint();
        timer.restart();
        wordWrap->trigger();
        form.RichEdit1->viewport()->repaint();
        const qint64 switchedMs = timer.elapsed();
        const LayoutWatch relayout = watchLayout(*form.RichEdit1);
        std::printf("%s: word wrap %s, view at the %s: click to painted %lld ms; layout done %lld "
                    "ms later, longest event-loop step %lld ms\n",
                    qPrintable(QFileInfo(path).fileName()),
                    form.RichEdit1->wordWrap() ? "on" : "off", where, switchedMs,
                    relayout.doneAfterMs, relayout.longestStepMs);
    }

    return 0;
}

qint64 pastedMs(RichEdit& edit)
{
    QElapsedTimer timer;
    timer.start();
    edit.paste();
    edit.viewport()->repaint();
    return timer.elapsed();
}

int measureClipboard()
{
    const std::pair<const char*, std::string> documents[] = {
        {"RTF", libreOfficeStyleRtf(10'000'000)},
        {"RTF of tables", wordTablesRtf(10'000'000)},
        {"plain text", czechPlainText(10'000'000)},
    };
    for (const auto& [kind, content] : documents) {
        TZir2iZidForm form;
        form.show();
        RichEdit& edit = *form.RichEdit1;
        RichEditArea(edit).load(QByteArray(content.data(), qsizetype(content.size())));
        edit.viewport()->repaint();
        edit.selectAll();

        QElapsedTimer timer;
        timer.start();
        edit.copy();
        const qint64 copiedMs = timer.elapsed();
        timer.restart();
        const QByteArray rtf = QApplication::clipboard()->mimeData()->data("text/rtf");
        const qint64 rtfMs = timer.elapsed();

        RichEdit fresh;
        fresh.show();
        const qint64 intoFreshMs = pastedMs(fresh);
        edit.moveCursor(QTextCursor::End);
        const qint64 atEndMs = pastedMs(edit);

        auto* foreign = new QMimeData;
        foreign->setData("text/rtf", rtf);
        QApplication::clipboard()->setMimeData(foreign);
        RichEdit other;
        other.show();
        const qint64 foreignMs = pastedMs(other);
        std::printf("10 MB of %s, %.1f MiB as our RTF: copy %lld ms; its RTF on request %lld ms; "
                    "paste into a fresh area %lld ms, at the end of the text %lld ms; paste of "
                    "another program's RTF into a fresh area %lld ms\n",
                    kind, double(rtf.size()) / (1024.0 * 1024.0), copiedMs, rtfMs, intoFreshMs,
                    atEndMs, foreignMs);
    }
    // A word processor's own RTF, twice as long as ours for the same tables.
    const std::string tables = wordTablesRtf(10'000'000);
    auto* offered = new QMimeData;
    offered->setData("text/rtf", QByteArray(tables.data(), qsizetype(tables.size())));
    QApplication::clipboard()->setMimeData(offered);
    RichEdit fresh;
    fresh.show();
    const qint64 intoFreshMs = pastedMs(fresh);
    RichEdit written;
    written.setPlainText(QStringLiteral("Úvod\nText před tabulkou"));
    written.show();
    written.moveCursor(QTextCursor::End);
    std::printf("A word processor's RTF of tables, %.1f MiB, pasted into a fresh area %lld ms, at "
                "the end of a text %lld ms\n",
                double(tables.size()) / (1024.0 * 1024.0), intoFreshMs, pastedMs(written));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--measure") {
        Application application(argc, argv);
        return measure(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 2 && QByteArray(argv[1]) == "--clipboard") {
        Application application(argc, argv);
        return measureClipboard();
    }

    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    std::vector<HostileDocument> files = {
        {"libreoffice-10MB.rtf", libreOfficeStyleRtf(10'000'000)},
        {"word-tables-10MB.rtf", wordTablesRtf(10'000'000)},
        {"plain-50MB.txt", czechPlainText(50'000'000)},
    };
    for (HostileDocument& hostile : hostileDocuments())
        files.push_back(std::move(hostile));
    for (const auto& file : files) {
        if (!writeBenchFile(folder.filePath(file.name), file.content))
            return 1;
    }
    for (const auto& file : files) {
        if (!runAlone({QStringLiteral("--measure"), folder.filePath(file.name)}))
            return 1;
    }
    return runAlone({QStringLiteral("--clipboard")}) ? 0 : 1;
}
