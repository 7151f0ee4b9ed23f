#pragma once

// What the benchmarks of the editing area share: each file measured in a process of its own, and
// a file opened as Open does.
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class RichEdit;
class TZir2iZidForm;

// False when the file cannot be written.
bool writeBenchFile(const QString& path, const std::string& content);

// Runs this program again with the arguments, its output forwarded, so that what it measures
// (its peak memory above all) is its own. False when it fails or runs longer than timeoutMs,
// and then it is killed.
bool runAlone(const QStringList& arguments, int timeoutMs = -1);

// The main window at 800x600, shown and active, its editing area with the focus.
std::unique_ptr<TZir2iZidForm> shownMainWindow();

// From reading the file to its text painted in the editing area.
qint64 openToPaintedMs(RichEdit& edit, const QString& path);

// The process's peak resident memory so far.
double peakMegabytes();

struct LayoutWatch
{
    qint64 longestStepMs = 0; // the longest the window went without answering
    qint64 doneAfterMs = 0;   // when the document's height last changed
};
// Watches the event loop for a while as the layout goes on in the background.
LayoutWatch watchLayout(RichEdit& edit, qint64 watchedMs = 15'000);

// A key pressed and released on the widget.
void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {});
// Lets the event loop run for a while, so that the posted paints and layout steps of what came
// before are not timed with what comes next.
void settle();
// From running `keys` to the editing area painted.
qint64 toPaintedMs(RichEdit& edit, const std::function<void()>& keys);
// Runs `keys` to painted up to `runs` times within the budget, `after` untimed after each: the
// median and the worst, and how many runs when fewer.
QByteArray repeated(RichEdit& edit, int runs, qint64 budgetMs, const std::function<void()>& keys,
                    const std::function<void()>& after);

// A file a benchmark measures: its name and what makes its content.
struct BenchFile
{
    QString name;
    std::function<std::string()> make;
};
// The main of a benchmark of the editing area: run with "--measure FILE", it measures that file;
// run without arguments, it prints `targets`, writes each file into a temporary folder and
// measures it in a fresh process of its own (stopped after timeoutMs), so that each peak memory
// figure is that file's alone. Fails when any file is not measured.
int measureEachAlone(int argc, char** argv, const char* targets,
                     const std::vector<BenchFile>& files,
                     const std::function<int(const QString& path)>& measure, int timeoutMs);
