#include "CaretMoves.h"

#include "DocumentLayout.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Characters read around the caret to step over one, and first to step over a word.
constexpr int CharacterWindow = 64;
constexpr int WordWindow = 256;
// Where words end depends on the characters around: so many read beyond the caret and trusted
// only so far from where the reading stopped.
constexpr int WordContext = 16;

bool rightToLeft(QChar c)
{
    const QChar::Direction direction = c.direction();
    return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
           direction == QChar::DirRLO || direction == QChar::DirRLI;
}

QString textBetween(const QTextBlock& block, int from, int to)
{
    QTextCursor range(block);
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    return range.selectedText();
}

// Letters and digits of the Latin script, between which no word ends.
bool plainLetter(QChar c)
{
    return c.isLetterOrNumber() && (c.unicode() < 0x80 || c.script() == QChar::Script_Latin);
}

// How far such letters run from the position, forward or back, within the paragraph.
int lettersRunEnd(const QTextBlock& block, int position, bool forward)
{
    constexpr int Chunk = 4'096;
    const int blockStart = block.position();
    const int blockEnd = blockStart + block.length() - 1;
    int at = position;
    while (forward ? at < blockEnd : at > blockStart) {
        const int from = forward ? at : std::max(blockStart, at - Chunk);
        const int to = forward ? std::min(blockEnd, at + Chunk) : at;
        const QString text = textBetween(block, from, to);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!plainLetter(text.at(forward ? i : text.size() - 1 - i)))
                return at;
            at += forward ? 1 : -1;
        }
    }
    return at;
}

} // namespace

int characterStep(const QTextBlock& block, int position, bool forward)
{
    const int blockEnd = block.position() + block.length() - 1;
    const int from = forward ? position : std::max(block.position(), position - CharacterWindow);
    const int to = forward ? std::min(blockEnd, position + CharacterWindow) : position;
    if (position < block.position() || position > blockEnd || from == to)
        return -1;
    QString text;
    for (int at = from; at < to; ++at)
        text.append(block.document()->characterAt(at));
    if (std::any_of(text.begin(), text.end(), rightToLeft))
        return -1;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position - from);
    const int step = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    // A boundary at the edge of what was read may be only where the reading stopped.
    const bool readToTheEdge =
        forward ? step == text.size() && to < blockEnd : step == 0 && from > block.position();
    return step < 0 || readToTheEdge ? -1 : from + step;
}

int wordStep(const QTextBlock& block, int position, bool forward)
{
    const int blockStart = block.position();
    const int blockEnd = blockStart + block.length() - 1;
    if (position < blockStart || position > blockEnd ||
        position == (forward ? blockEnd : blockStart))
        return -1;
    // Within a run of letters Qt's step goes on to the run's end: it starts there as well.
    const int run = lettersRunEnd(block, position, forward);
    const int start = std::abs(run - position) > 2 * WordContext
                          ? run + (forward ? -WordContext : WordContext)
                          : position;
    for (int window = WordWindow;; window *= 2) {
        const int from = std::max(blockStart, start - (forward ? WordContext : window));
        const int to = std::min(blockEnd, start + (forward ? window : WordContext));
        const QString text = textBetween(block, from, to);
        if (std::any_of(text.begin(), text.end(), rightToLeft))
            return -1;
        // The same step as Qt's, over the text read alone.
        QTextLayout words(text);
        const int local = start - from;
        const int step = forward ? words.nextCursorPosition(local, QTextLayout::SkipWords)
                                 : words.previousCursorPosition(local, QTextLayout::SkipWords);
        const bool nearTheCut = forward ? to < blockEnd && step > text.size() - WordContext
                                        : from > blockStart && step < WordContext;
        if (!nearTheCut)
            return from + step;
    }
}

std::pair<int, int> wordAt(const QTextBlock& block, int position)
{
    const int blockStart = block.position();
    const int blockEnd = blockStart + block.length() - 1;
    for (int window = WordWindow;; window *= 2) {
        const int from = std::max(blockStart, position - window);
        const int to = std::min(blockEnd, position + window);
        QString text = textBetween(block, from, to);
        // Kept within one paragraph of the copy, where Qt's selection stops.
        for (QChar& c : text)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QChar::LineSeparator;
        // Qt's own selection of a word, in a copy of the text read.
        QTextDocument copy;
        QTextCursor word(&copy);
        word.insertText(text);
        word.setPosition(position - from);
        word.select(QTextCursor::WordUnderCursor);
        const bool cut = (from > blockStart && word.selectionStart() < WordContext) ||
                         (to < blockEnd && word.selectionEnd() > text.size() - WordContext);
        if (!cut)
            return {from + word.selectionStart(), from + word.selectionEnd()};
    }
}

std::optional<CaretMove> caretMoveThroughSlices(const DocumentLayout& layout, int position, int key,
                                                bool byWords, std::optional<double> goalX,
                                                double pageHeight)
{
    const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,   Qt::Key_End,
                        Qt::Key_Up,   Qt::Key_Down,  Qt::Key_PageUp, Qt::Key_PageDown};
    if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
        return {};
    const QTextDocument& document = *layout.document();
    const QTextBlock block = document.findBlock(position);
    const DocumentLayout::Line line = layout.lineAt(position);
    const int blockEnd = block.position() + block.length() - 1;
    const double x = goalX.value_or(line.caretX);
    const auto at = [&](double y) {
        return CaretMove{layout.hitTest(QPointF(x, y), Qt::FuzzyHit), x};
    };
    const bool sliced = layout.laidOutInSlices(block);
    if (byWords) {
        const bool sideways = key == Qt::Key_Left || key == Qt::Key_Right;
        const int target =
            sliced && sideways ? wordStep(block, position, key == Qt::Key_Right) : -1;
        if (target < 0)
            return {};
        return CaretMove{target, layout.lineAt(target).caretX};
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Over the paragraph break at either end Qt's own step is right, and quick.
        const int target = sliced ? characterStep(block, position, key == Qt::Key_Right) : -1;
        if (target < 0)
            return {};
        return CaretMove{target, layout.lineAt(target).caretX};
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (!sliced)
            return {};
        // A line that wraps ends before the space it broke at, as in Qt.
        const bool wraps = line.end < blockEnd && line.end > line.start &&
                           document.characterAt(line.end - 1).isSpace();
        const int target = key == Qt::Key_Home ? line.start : wraps ? line.end - 1 : line.end;
        return CaretMove{target, layout.lineAt(target).caretX};
    }
    case Qt::Key_Up: {
        const bool first = line.start == block.position();
        const QTextBlock previous = block.previous();
        const bool intoSliced = first && previous.isValid() && layout.laidOutInSlices(previous);
        if (!sliced && !intoSliced)
            return {};
        if (first && !previous.isValid())
            return CaretMove{position, x};
        // The position before a line's start is on the line above.
        return at(layout.lineAt(line.start - 1).rect.center().y());
    }
    case Qt::Key_Down: {
        const bool last = line.end >= blockEnd;
        const QTextBlock next = block.next();
        const bool intoSliced = last && next.isValid() && layout.laidOutInSlices(next);
        if (!sliced && !intoSliced)
            return {};
        if (last && !next.isValid())
            return CaretMove{position, x};
        return at(layout.lineAt(last ? next.position() : line.end).rect.center().y());
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const double y =
            line.rect.center().y() + (key == Qt::Key_PageUp ? -pageHeight : pageHeight);
        const CaretMove move = at(y);
        if (!sliced && !layout.laidOutInSlices(document.findBlock(move.position)))
            return {};
        return move;
    }
    }
    return {};
}
