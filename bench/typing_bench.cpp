// Typing in the real editing area of the main window (offscreen, 800x600), in 1, 10 and 50 MB of
// LibreOffice RTF and of plain text: a letter, Enter, Backspace and Ctrl+V of one line, each from
// the key to the text painted, with the caret at the start, in the middle and at the end of the
// text, each change undone before the next run. Then, per file: Open to painted, Ctrl+End just
// after it, PageDown from the top, Shift+Down with the first half of the text selected, select
// all, Delete of it and the undo of that, each to painted.
// Target: every keystroke painted within 16 ms (one frame).
//
// On X (QT_QPA_PLATFORM=xcb, a display at hand) every change of the selection is also offered to
// the middle button, which offscreen has none of.
//
// Each case runs 40 times, or fewer when its time budget is spent first (the slow cases of the
// large files), and then says how many. Run without arguments: it writes the files into a
// temporary folder and measures each in a fresh process of its own.
#include "BenchDocuments.h"
#include "EditingAreaBench.h"
#include "RichEdit.h"
#include "W2kMain.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 40;
constexpr qint64 CaseBudgetMs = 4'000;
constexpr int FileTimeoutMs = 5 * 60'000;

void placeCaret(RichEdit& edit, int position)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    edit.viewport()->repaint();
    settle();
}

int measure(const QString& path)
{
    const std::unique_ptr<TZir2iZidForm> form = shownMainWindow();
    RichEdit& edit = *form->RichEdit1;
    QApplication::clipboard()->setText(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy."));
    const QByteArray name = QFileInfo(path).fileName().toUtf8();

    const qint64 openedMs = openToPaintedMs(edit, path);
    // Right after opening, before Qt has laid out the rest of the text in the background.
    const qint64 toEndMs =
        toPaintedMs(edit, [&] { press(edit, Qt::Key_End, Qt::ControlModifier); });
    placeCaret(edit, 0);
    const QByteArray pageDown = repeated(
        edit, Runs, CaseBudgetMs, [&] { press(edit, Qt::Key_PageDown); }, [] {});
    std::printf("%s: open to painted %lld ms; Ctrl+End just after %lld ms; PageDown from the top "
                "median %s\n",
                name.data(), openedMs, toEndMs, pageDown.data());

    const int length = edit.document()->characterCount() - 1;
    // The start is after the first letter, so that Backspace has one to delete.
    const std::pair<const char*, int> places[] = {
        {"start", 1}, {"middle", length / 2}, {"end", length}};
    struct Keystroke
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    const Keystroke keystrokes[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, QStringLiteral("a")},
        {"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")},
        {"Ctrl+V of a line", Qt::Key_V, Qt::ControlModifier, {}},
    };
    for (const auto& [place, position] : places) {
        QByteArray line = name + ", caret at the " + place + ":";
        for (const Keystroke& keystroke : keystrokes) {
            placeCaret(edit, position);
            const QByteArray figures = repeated(
                edit, Runs, CaseBudgetMs,
                [&] { press(edit, keystroke.key, keystroke.modifiers, keystroke.text); },
                [&] {
                    edit.undo();
                    placeCaret(edit, position);
                });
            line += QByteArray(" ") + keystroke.name + " median " + figures + ";";
        }
        line.chop(1);
        std::printf("%s\n", line.data());
    }

    const auto selectFirstHalf = [&] {
        placeCaret(edit, 0);
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(length / 2, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        settle();
    };
    selectFirstHalf();
    const QByteArray extended = repeated(
        edit, Runs, CaseBudgetMs, [&] { press(edit, Qt::Key_Down, Qt::ShiftModifier); },
        selectFirstHalf);
    placeCaret(edit, 0);
    const qint64 allSelectedMs =
        toPaintedMs(edit, [&] { press(edit, Qt::Key_A, Qt::ControlModifier); });
    const qint64 deletedMs = toPaintedMs(edit, [&] { press(edit, Qt::Key_Delete); });
    settle();
    const qint64 undoneMs = toPaintedMs(edit, [&] { press(edit, Qt::Key_Z, Qt::ControlModifier); });
    std::printf("%s: Shift+Down with half the text selected median %s; select all %lld ms, its "
                "Delete %lld ms, the undo of that %lld ms (%s)\n",
                name.data(), extended.data(), allSelectedMs, deletedMs, undoneMs,
                QApplication::clipboard()->supportsSelection() ? "on X, with a middle button"
                                                               : "offscreen");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<BenchFile> files;
    for (const int megabytes : {1, 10, 50}) {
        const std::size_t size = std::size_t(megabytes) * 1'000'000;
        files.push_back({QStringLiteral("libreoffice-%1MB.rtf").arg(megabytes),
                         [size] { return libreOfficeStyleRtf(size); }});
        files.push_back({QStringLiteral("plain-%1MB.txt").arg(megabytes),
                         [size] { return czechPlainText(size); }});
    }
    return measureEachAlone(argc, argv, "Target: every keystroke painted within 16 ms (one frame).",
                            files, measure, FileTimeoutMs);
}
