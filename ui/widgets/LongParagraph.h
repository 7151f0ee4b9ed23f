#pragma once

#include "QtLineLookups.h"

#include <QFont>
#include <QTextFormat>
#include <QTextLayout>
#include <QTextOption>
#include <deque>
#include <list>
#include <memory>
#include <utility>
#include <vector>

class QTextBlock;

// How a paragraph's lines are set, the same for each slice of it.
struct LineSettings
{
    QTextOption option;
    QFont font;
    double left = 0;      // of every line, from the frame's content edge
    double lineWidth = 0; // of every line; the first is narrower or wider by its indent
    double firstLineIndent = 0;
    QTextBlockFormat format; // its line spacing
};

// How far below a line's top the next starts, as in Qt's layout: the line's ascent, descent and
// leading, a negative leading too, up to whole pixels, times the paragraph's line spacing.
double lineAdvance(const QTextLine& line, const QTextBlockFormat& format);

// The position at a point (from the layout's origin) in its first lineCount lines, as Qt's
// layout finds it: in the line the point is in, else the end of the lines above it; for an exact
// hit only a character under the point, else -1. `position` is where the layout's text starts.
int hitInLines(const QTextLayout& layout, int lineCount, QPointF local,
               Qt::HitTestAccuracy accuracy, int position);

// Whether the paragraph holds objects (pictures), which only its own layout can place.
bool holdsObjects(const QTextBlock& block);
// The formats of the paragraph's text, for a layout of that text of its own.
QList<QTextLayout::FormatRange> formatsOf(const QTextBlock& block);

// A paragraph too long to lay out in one piece without freezing the window: a single line of a
// large file, a word of a million letters. Its lines are laid out a slice of text at a time, in
// order from its start and only as far as asked; what is not laid out yet counts with an
// estimate. Each slice starts where a line starts, so its lines are those of the whole paragraph,
// and of the slices only their places and heights are kept, and the layouts of the last few used,
// so memory stays small however long the paragraph.
class LongParagraph
{
public:
    // Paragraphs this long and longer are laid out in slices.
    static constexpr int MinLength = 16'384;
    // A slice ends at the first line that starts past a multiple of this length.
    static constexpr int SliceLength = 2'048;

    struct Slice
    {
        int start; // in the paragraph's text
        int length;
        int lineCount;
        double top; // from the paragraph's first line
        double height;
        double linesBottom; // of its last line, without the spacing below it
        // Ends inside a line longer than a slice, which goes on in the next.
        bool cut;
    };

    LongParagraph(LineSettings settings, int length, double estimatedHeightPerCharacter);
    ~LongParagraph();
    LongParagraph(LongParagraph&&) noexcept;
    LongParagraph& operator=(LongParagraph&&) noexcept;

    // Whether a paragraph is laid out in slices: it is long, and holds no pictures, which only
    // the document's own layout of the paragraph can place.
    static bool fits(const QTextBlock& block);
    // Whether a paragraph that fitted still does after `added` characters at `from` came in:
    // read from those alone where they are few.
    static bool stillFits(const QTextBlock& block, int from, int added);

    // Of what is laid out, and the estimate of the rest.
    double height() const;
    // As height(), but the last line without its spacing below, as a QTextLayout measures.
    double linesHeight() const;
    bool complete() const { return laidLength() == m_length; }
    // The widest line laid out, from the frame's content edge.
    double widest() const { return m_widest; }

    // Each lays out slices until what it names is laid out, or the paragraph ends: in order from
    // the lines laid out before, or, far past them, ahead.
    void layOutNext(const QTextBlock& block);
    void layOutTo(const QTextBlock& block, double y);
    void layOutToPosition(const QTextBlock& block, int position);
    // All of it, in order.
    void layOutAll(const QTextBlock& block);

    // The slices laid out: first those in order from the paragraph's start, then, past a stretch
    // not laid out yet, those laid out ahead where the paragraph was looked at.
    int sliceCount() const;
    Slice slice(int index) const;
    // The slice at y, or else the first below it (sliceCount() when none is).
    int sliceAt(double y) const;
    // The slice holding the position (a slice's end is the next one's start); -1 when it is not
    // laid out yet.
    int sliceHolding(int position) const;
    // The first position of the slice at y; -1 where nothing is laid out.
    int positionAt(double y) const;
    // The top of the line holding the position; estimated where it is not laid out.
    double yOf(const QTextBlock& block, int position);
    // The slice's layout, at the slice's top. Lines past the slice's lineCount belong to the
    // next slice and are not shown.
    QTextLayout& layoutOf(const QTextBlock& block, int slice);

    // Text changed in the paragraph: what follows the change is laid out again at once, up to
    // where its lines meet those laid out before, and the rest is kept.
    // Its lines are now set by `settings`.
    void edited(const QTextBlock& block, LineSettings settings, int position, int removed,
                int added);
    // Qt asks for the paragraph's place right before it looks for a line in the paragraph's own
    // layout: that lookup made quick again.
    void readyForLineLookups(const QTextBlock& block) { m_lineLookups.ready(block); }
    // Takes note of the text an input method is composing in the paragraph, which Qt keeps in
    // the paragraph's own layout: whether it is other than noted before. Each edit notes it too.
    bool noteComposition(const QTextBlock& block);

private:
    struct Laid
    {
        std::unique_ptr<QTextLayout> layout;
        int end;
        int lineCount;
        double height;
        double linesBottom;
        double widest;
        bool cut;
    };
    // From `start`, a line's start, to the first line that starts at `meetAt` or past the next
    // multiple of SliceLength; or, given a slice laid out before, to its end.
    Laid layOutSlice(const QTextBlock& block, int start, int meetAt) const;
    Laid layOutAgain(const QTextBlock& block, const Slice& slice) const;
    double laidHeight() const;
    double perCharacter() const;
    double aheadTop() const;
    int aheadEnd() const;
    void extendAhead(const QTextBlock& block);
    void jumpTo(const QTextBlock& block, int position);
    Laid layOut(const QTextBlock& block, int start, int textEnd, int stopAt, int gridEnd) const;
    int laidLength() const;
    void keep(int start, int end, std::unique_ptr<QTextLayout> layout);
    // After an edit, keeps the layouts of slices that end by `before` and of those that start
    // past `past`, these moved by `delta`; the others go.
    void keepLayouts(int before, int past, int delta);
    // The slice record of what was laid out from `start`, its layout kept.
    Slice taken(Laid laid, int start, double top);

    LineSettings m_settings;
    int m_length;
    double m_heightPerCharacter;
    std::vector<Slice> m_slices;
    // Slices laid out ahead of those in order: where the paragraph was looked at, or past an
    // edit. Where the lines laid out in order meet one of them, they are the paragraph's from
    // there on. Their tops count from the first's, which sits at m_aheadTop.
    std::deque<Slice> m_ahead;
    double m_aheadTop = 0;
    double m_widest = 0;
    // The layouts last used, by their slice's start and end, the most recent first.
    std::list<std::pair<std::pair<int, int>, std::unique_ptr<QTextLayout>>> m_cache;
    QtLineLookups m_lineLookups;
    struct Composition
    {
        int position = -1;
        QString text;
        QList<QTextLayout::FormatRange> formats;
        bool operator==(const Composition&) const = default;
    };
    Composition m_composition;
};
