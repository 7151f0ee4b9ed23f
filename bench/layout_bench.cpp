// The editing area's layout on the files that are hardest for it (offscreen, 800x600): paragraphs
// of one long word (50,000, 400,000 and a million letters), three 1 MB lines without a space, a
// single 50 MB line of words, a paragraph of 200,000 runs of bold, italic and plain text, a table
// of 20,000 rows, 5,000 small tables, a million empty paragraphs, a million short lines and 200 MB
// of plain text. For each: open to painted; Ctrl+End just after it; how long the window went
// without answering while the layout went on, and when it was done; peak memory; a letter typed at
// the end, the window's longest step in the 2 s after one, an input method's questions after one,
// Backspace there, a letter being composed by an input method there, Left and a click just after
// a letter, the pointer moved over the text, Ctrl+Left and Ctrl+Backspace just after a letter, a
// letter in the middle, a letter at the start and Down from the first line, each to painted.
// Targets: the window answering within 100 ms throughout, keystrokes within 16 ms, memory in
// proportion to the file.
//
// Run without arguments: it writes the files into a temporary folder and measures each in a fresh
// process of its own.
#include "BenchDocuments.h"
#include "EditingAreaBench.h"
#include "RichEdit.h"
#include "W2kMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 20;
constexpr qint64 CaseBudgetMs = 4'000;
constexpr qint64 WatchedMs = 20'000;
constexpr qint64 BlinkWatchedMs = 2'000;
constexpr int FileTimeoutMs = 5 * 60'000;

std::string letters(std::size_t count)
{
    std::string text(count, 'a');
    for (std::size_t i = 0; i < count; ++i)
        text[i] = char('a' + i % 26);
    return text;
}

std::string repeatedText(const std::string& piece, std::size_t size)
{
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    return text;
}

const std::vector<BenchFile> worstCases = {
    {QStringLiteral("word-50k-letters.txt"), [] { return letters(50'000); }},
    {QStringLiteral("word-400k-letters.txt"), [] { return letters(400'000); }},
    {QStringLiteral("word-1M-letters.txt"), [] { return letters(1'000'000); }},
    {QStringLiteral("three-1MB-lines.txt"),
     [] { return repeatedText(letters(1'000'000) + "\n", 3'000'003); }},
    {QStringLiteral("single-line-50MB.txt"), [] { return repeatedText("slovo ", 50'000'000); }},
    {QStringLiteral("paragraph-of-200k-formats.rtf"),
     [] {
         return "{\\rtf1\\ansi " + repeatedText("{\\b abcd}efgh ijkl{\\i mnop} ", 50'000 * 28) +
                "}";
     }},
    {QStringLiteral("table-of-20k-rows.rtf"),
     [] {
         std::string rtf = "{\\rtf1\\ansi\\ansicpg1250 ";
         const std::string borders =
             "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";
         for (int row = 0; row < 20'000; ++row) {
             rtf += "\\trowd\\trgaph108" + borders + "\\cellx1500" + borders + "\\cellx4500" +
                    borders + "\\cellx7000" + borders + "\\cellx9000\\pard\\intbl " +
                    std::to_string(row + 1) + "\\cell Polo\\'9eka \\'e8\\'edslo " +
                    std::to_string(row) + " s popisem, kter\\'fd se zalom\\'ed\\cell " +
                    std::to_string(row * 17 % 1000) + " ks\\cell Praha\\cell\\row";
         }
         return rtf + "\\pard Konec tabulky.\\par}";
     }},
    {QStringLiteral("5000-small-tables.rtf"),
     [] {
         std::string rtf = "{\\rtf1\\ansi\\ansicpg1250 ";
         for (int i = 0; i < 5'000; ++i)
             rtf += "\\pard Z\\'e1znam " + std::to_string(i) +
                    "\\par\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl jm\\'e9no " +
                    std::to_string(i) + "\\cell hodnota\\cell\\row";
         return rtf + "\\pard konec\\par}";
     }},
    {QStringLiteral("million-empty-paragraphs.txt"), [] { return std::string(1'000'000, '\n'); }},
    {QStringLiteral("million-short-lines.txt"),
     [] { return repeatedText("krátký řádek\n", 14'000'000); }},
    {QStringLiteral("plain-200MB.txt"), [] { return czechPlainText(200'000'000); }},
};

int measure(const QString& path)
{
    const std::unique_ptr<TZir2iZidForm> form = shownMainWindow();
    RichEdit& edit = *form->RichEdit1;
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    const double fileMegabytes = double(QFile(path).size()) / (1024.0 * 1024.0);

    const qint64 openedMs = openToPaintedMs(edit, path);
    const qint64 toEndMs =
        toPaintedMs(edit, [&] { press(edit, Qt::Key_End, Qt::ControlModifier); });
    const LayoutWatch watch = watchLayout(edit, WatchedMs);
    const double peak = peakMegabytes();
    std::printf("%s, %.1f MiB: open to painted %lld ms; Ctrl+End just after %lld ms; then the "
                "longest event-loop step %lld ms, layout done %lld ms later; peak memory %.0f MiB "
                "(%.1f times the file)\n",
                name.data(), fileMegabytes, openedMs, toEndMs, watch.longestStepMs,
                watch.doneAfterMs, peak, peak / fileMegabytes);

    const auto typed = [&] { press(edit, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); };
    const auto undone = [&] { edit.undo(); };
    const QByteArray atEnd = repeated(edit, Runs, CaseBudgetMs, typed, undone);
    // The caret blinks on after a letter; Qt's blinking analysed the paragraph again.
    typed();
    const qint64 afterLetterMs = watchLayout(edit, BlinkWatchedMs).longestStepMs;
    // Input methods ask these at each keystroke.
    typed();
    QElapsedTimer asking;
    asking.start();
    QInputMethodQueryEvent questions(Qt::ImQueryInput);
    QApplication::sendEvent(&edit, &questions);
    const qint64 askedMs = asking.elapsed();
    const QByteArray backspace = repeated(
        edit, Runs, CaseBudgetMs, [&] { press(edit, Qt::Key_Backspace); }, typed);
    // As IBus shows a letter it composes, until the letter is done or given up.
    const auto compose = [&](const QString& text) {
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(&edit, &composing);
    };
    const QByteArray composed = repeated(
        edit, Runs, CaseBudgetMs, [&] { compose(QStringLiteral("n")); }, [&] { compose({}); });
    // Qt's own movement, which analyses the caret's whole paragraph again after an edit.
    const QByteArray leftAfterEdit = repeated(
        edit, Runs, CaseBudgetMs, [&] { press(edit, Qt::Key_Left); }, typed);
    // A click in the text on screen, as Qt's text control takes it.
    const auto click = [&] {
        const QPointF at(edit.viewport()->width() / 3.0, edit.viewport()->height() / 3.0);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, edit.viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(edit.viewport(), &event);
        }
    };
    const QByteArray clickAfterEdit = repeated(edit, Runs, CaseBudgetMs, click, typed);
    // The pointer moved over the text, no button held.
    int step = 0;
    const QByteArray hover = repeated(
        edit, Runs, CaseBudgetMs,
        [&] {
            const QPointF at(10.0 + 7 * (++step % 50), edit.viewport()->height() / 2.0);
            QMouseEvent event(QEvent::MouseMove, at, edit.viewport()->mapToGlobal(at), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(edit.viewport(), &event);
        },
        [] {});
    const QByteArray wordLeftAfterEdit = repeated(
        edit, Runs, CaseBudgetMs, [&] { press(edit, Qt::Key_Left, Qt::ControlModifier); }, typed);
    const QByteArray wordBackAfterEdit = repeated(
        edit, Runs, CaseBudgetMs, [&] { press(edit, Qt::Key_Backspace, Qt::ControlModifier); },
        typed);
    // In the middle of the text: in a cell of the table of rows.
    QTextCursor middle(edit.document());
    middle.setPosition(edit.document()->characterCount() / 2);
    edit.setTextCursor(middle);
    settle();
    const QByteArray inMiddle = repeated(edit, Runs, CaseBudgetMs, typed, undone);
    press(edit, Qt::Key_Home, Qt::ControlModifier);
    settle();
    const QByteArray atStart = repeated(edit, Runs, CaseBudgetMs, typed, undone);
    const QByteArray down = repeated(
        edit, Runs, CaseBudgetMs, [&] { press(edit, Qt::Key_Down); },
        [&] { press(edit, Qt::Key_Home, Qt::ControlModifier); });
    std::printf("%s: a letter at the end median %s; the longest event-loop step in the %lld ms "
                "after a letter there %lld ms; an input method's questions after one %lld ms; "
                "Backspace there %s; a letter being composed there %s; Left just after a letter "
                "%s; a click just after one %s; the pointer moved over the text %s; Ctrl+Left just "
                "after one %s; "
                "Ctrl+Backspace just after one %s; a "
                "letter in the middle %s; a letter at the start %s; Down from the first line %s\n",
                name.data(), atEnd.data(), BlinkWatchedMs, afterLetterMs, askedMs, backspace.data(),
                composed.data(), leftAfterEdit.data(), clickAfterEdit.data(), hover.data(),
                wordLeftAfterEdit.data(), wordBackAfterEdit.data(), inMiddle.data(), atStart.data(),
                down.data());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return measureEachAlone(
        argc, argv, "Targets: no event-loop step over 100 ms, every keystroke within 16 ms.",
        worstCases, measure, FileTimeoutMs);
}
