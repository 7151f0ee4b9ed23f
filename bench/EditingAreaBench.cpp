/*
 * Gives the benchmarks their shared machinery. measureEachAlone is the entry point: the parent
 * writes each file and starts this same program again with "--measure FILE", and the child calls
 * the benchmark's measure. Inside a measure, shownMainWindow builds the window, and
 * openToPaintedMs and toPaintedMs time an action up to a synchronous repaint. repeated runs an
 * action several times, calling settle after each run so that work left queued by one run is not
 * counted in the next. watchLayout times the gaps in the event loop, and peakMegabytes reads the
 * child's own peak memory.
 */
#include "EditingAreaBench.h"

#include "Application.h"
#include "FileSystem.h"
#include "RichEdit.h"
#include "RichEditArea.h"
#include "W2kMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

// Returns false when the file cannot be opened or fewer bytes are written than content holds.
bool writeBenchFile(const QString& path, const std::string& content)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) &&
           out.write(content.data(), qint64(content.size())) == qint64(content.size());
}

// applicationFilePath makes the child the same benchmark program. Forwarded channels send the
// child's printf output to the parent's stdout. A timeout of -1 makes waitForFinished wait without
// a limit.
bool runAlone(const QStringList& arguments, int timeoutMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(timeoutMs)) {
        // Waiting after the kill lets the process be collected before the QProcess object is
        // destroyed.
        child.kill();
        child.waitForFinished();
        return false;
    }
    // A crash counts as a failure even when its exit code happens to be 0.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

std::unique_ptr<TZir2iZidForm> shownMainWindow()
{
    auto form = std::make_unique<TZir2iZidForm>();
    form->resize(800, 600);
    form->show();
    form->activateWindow();
    form->RichEdit1->setFocus();
    // Lets the show, activation and focus events be handled before any timing starts.
    settle();
    return form;
}

qint64 openToPaintedMs(RichEdit& edit, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    RichEditArea(edit).load(readWholeFile(path));
    // repaint paints at once, unlike update, so the painting falls inside the time that is
    // measured.
    edit.viewport()->repaint();
    return timer.elapsed();
}

// Reads the VmHWM line, which is in kB. For example, "VmHWM:   204800 kB" gives "204800", and
// dividing by 1024 gives 200 MiB. Returns 0 when the file cannot be read or the line is missing.
double peakMegabytes()
{
    // From /proc: getrusage would report the parent's peak too, which a child inherits across
    // exec.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

LayoutWatch watchLayout(RichEdit& edit, qint64 watchedMs)
{
    // The gaps between the ticks of a 10 ms timer. The layout tells the document's height only
    // now and then while it works, so the loop is watched for a fixed time.
    QElapsedTimer sinceTick, total;
    LayoutWatch watch;
    int lastHeight = -1;
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // restart returns the time since the previous tick. Ticks at 0, 10 and 135 ms give a
        // longest step of 125 ms, which is time the loop spent busy elsewhere.
        watch.longestStepMs = qMax(watch.longestStepMs, sinceTick.restart());
        // The vertical scroll bar's maximum follows the document's height.
        const int height = edit.verticalScrollBar()->maximum();
        // lastHeight starts at -1, so the first tick always counts as a change.
        if (height != lastHeight) {
            lastHeight = height;
            watch.doneAfterMs = total.elapsed();
        }
        // The loop quits at the first tick after watchedMs, so a watch lasts a little longer than
        // asked.
        if (total.elapsed() > watchedMs)
            loop.quit();
    });
    total.start();
    sinceTick.start();
    ticker.start();
    loop.exec();
    return watch;
}

void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    // sendEvent delivers the event at once, so the key's work is finished when press returns.
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &up);
}

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 toPaintedMs(RichEdit& edit, const std::function<void()>& keys)
{
    QElapsedTimer timer;
    timer.start();
    keys();
    edit.viewport()->repaint();
    return timer.elapsed();
}

QByteArray repeated(RichEdit& edit, int runs, qint64 budgetMs, const std::function<void()>& keys,
                    const std::function<void()>& after)
{
    std::vector<qint64> times;
    QElapsedTimer budget;
    budget.start();
    // At least one run always happens, even when the budget is spent. After that, the loop stops
    // at `runs` or at the budget, whichever comes first.
    while (int(times.size()) < runs && (times.empty() || budget.elapsed() < budgetMs)) {
        times.push_back(toPaintedMs(edit, keys));
        after();
        settle();
    }
    std::sort(times.begin(), times.end());
    // The index size/2 picks the median of the sorted times. With 5 runs it is the third time;
    // with 4 runs it is the upper of the two middle times.
    QByteArray figures = QByteArray::number(times[times.size() / 2]) + " ms, worst " +
                         QByteArray::number(times.back()) + " ms";
    if (int(times.size()) < runs)
        figures += " (" + QByteArray::number(qsizetype(times.size())) + " runs)";
    return figures;
}

int measureEachAlone(int argc, char** argv, const char* targets,
                     const std::vector<BenchFile>& files,
                     const std::function<int(const QString& path)>& measure, int timeoutMs)
{
    // Line by line, so that a file's figures come out in order with the others' and are kept
    // even if its process is stopped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Defaults to offscreen so that the benchmark runs without a display; a platform already set
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // This is the child branch. It needs the widget Application, while the parent needs only a
    // core application.
    if (argc == 3 && QByteArray(argv[1]) == "--measure") {
        Application application(argc, argv);
        return measure(QString::fromLocal8Bit(argv[2]));
    }

    // runAlone calls applicationFilePath, which needs an application object to exist.
    QCoreApplication application(argc, argv);
    // The folder and anything left in it are removed when the folder goes out of scope.
    QTemporaryDir folder;
    std::printf("%s\n", targets);
    int failed = 0;
    for (const BenchFile& file : files) {
        const QString path = folder.filePath(file.name);
        if (!writeBenchFile(path, file.make()) ||
            !runAlone({QStringLiteral("--measure"), path}, timeoutMs)) {
            std::printf("%s: not measured (failed, or stopped after %d s)\n", qPrintable(file.name),
                        timeoutMs / 1000);
            ++failed;
        }
        // Each file is removed after its measure, even after a failure, so only one large file is
        // on disk at a time.
        QFile::remove(path);
    }
    return failed == 0 ? 0 : 1;
}
