#pragma once

#include "BlockHeights.h"
#include "LongParagraph.h"
#include "TableLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QSizeF>
#include <QTextLayout>
#include <QTimer>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QTextBlock;
class QTextLine;
class QTextTable;

// Lays out a document whose root frame holds paragraphs and tables of the kind TableLayout lays
// out, one paragraph or table at a time and only as far down as asked. Each paragraph's height is
// kept, so an edit lays out again only the paragraphs it touched, however long the text after them:
// Qt's own layout moves every following paragraph after each change.
//
// Paragraphs not laid out count with an estimate from their length. Only those drawn, hit or
// asked for are laid out at once, so that a jump far into a long text costs no more than the
// paragraphs it shows; the rest are laid out in the background, a few milliseconds at a time.
// Where that replaces estimates above the view, contentShifted() says by how much, so that the
// view can follow and what is on screen stays where it is.
class DocumentLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
public:
    explicit DocumentLayout(QTextDocument* document);

    // Whether this layout lays the document out as Qt's would: all its tables are of the kind
    // that TableLayout lays out.
    static bool laysOut(const QTextDocument& document);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // As kept: a paragraph's entry is the space above it and its lines.
    const BlockHeights& heights() const { return m_heights; }

    // Whether the paragraph's entry is its own height, not an estimate.
    bool heightKnown(const QTextBlock& block) const;

    // Where the view's top is, in the document's coordinates.
    void setViewTop(double y) { m_viewTop = y; }

    // A line as laid out: its characters, from `start` to before `end`, and its place.
    struct Line
    {
        int start;
        int end;
        QRectF rect;
        double caretX; // of the position asked for
    };
    // The line that holds the position; where one line ends and the next starts, the next.
    Line lineAt(int position) const;
    // Each line of the paragraph as the start and length of its text.
    QList<std::pair<int, int>> lineSpans(const QTextBlock& block) const;
    // Those of a layout's lines.
    static QList<std::pair<int, int>> lineSpans(const QTextLayout& layout, int lineCount = -1);
    // Whether the paragraph is laid out in slices, whose lines the paragraph's own QTextLayout
    // does not have: Qt's cursor movement by lines and its caret rectangle do not see them.
    bool laidOutInSlices(const QTextBlock& block) const;
    // The formats of the text between two positions, as ranges from the first, and the format's
    // index at a position: read at the positions, not by walking a paragraph's pieces of text
    // from its start, which are thousands in a long paragraph of many formats.
    QList<QTextLayout::FormatRange> formatsBetween(int from, int to) const;
    int formatIndexAt(int position) const;

signals:
    // What the view shows moved down by dy pixels (up when negative).
    void contentShifted(int dy);

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    // What Qt's widgets take for "everything below": larger values overflow their integer
    // rectangles.
    static constexpr double Unbounded = 1e9;

    struct Margins
    {
        double left, top, right, bottom;
    };
    Margins frameMargins() const;
    // The width of the frame's content; negative when the text does not wrap at a width.
    double contentWidth() const;
    // The settings of a paragraph's lines in a frame of the width.
    LineSettings lineSettings(const QTextBlock& block, double width) const;
    LineSettings lineSettings(const QTextBlock& block) const
    {
        return lineSettings(block, contentWidth());
    }
    // Lays out the block's own layout and gives its entry.
    double layOut(const QTextBlock& block) const;
    // The entry of a block without pictures or a closing line break, from a layout of its text
    // apart from the document: Qt keeps a paragraph's own layout for good once made, over 300
    // bytes a paragraph, and its lines are needed only where the paragraph is shown or hit.
    double measure(const QTextBlock& block) const;
    // That layout, not laid out yet.
    std::unique_ptr<QTextLayout> layoutApart(const QTextBlock& block,
                                             const LineSettings& settings) const;
    // Lays out the lines and gives their height.
    double layOutLines(QTextLayout& layout, const LineSettings& settings) const;
    LongParagraph* longParagraph(const QTextBlock& block) const;
    // The long paragraph laid out further: its entry follows.
    void grown(const QTextBlock& block, const LongParagraph& paragraph) const;
    // Paragraphs from `first` on replaced: those kept past them move with them.
    template <typename Kept>
    static void shiftKept(std::map<int, Kept>& kept, int first, int removed, int added)
    {
        std::map<int, Kept> shifted;
        for (auto& [number, entry] : kept) {
            if (number < first)
                shifted.emplace(number, std::move(entry));
            else if (number >= first + removed)
                shifted.emplace(number + added - removed, std::move(entry));
        }
        kept = std::move(shifted);
    }
    // The block's entry from its lines' height, for paragraphs that tables hide.
    double entryOf(const QTextBlock& block, double linesHeight) const;
    // Lays out the block unless it is already, so that its height is known; false for a block
    // the heights do not know yet (within an edit block).
    bool ensureLaidOut(const QTextBlock& block) const;
    // The same, and the block's own layout holds its lines, for drawing, hits and Qt's cursor.
    bool ensureLines(const QTextBlock& block) const;
    // The space above a paragraph's first line: its own top margin and the one above's bottom
    // margin overlap, as in Qt's layout.
    double gapAbove(const QTextBlock& block) const;
    // Where the block's layout sits; puts the layout there.
    QPointF placeOf(const QTextBlock& block) const;
    void drawBlock(QPainter* painter, const PaintContext& context, const QTextBlock& block) const;
    // The caret at a position of the layout, as wide as QTextEdit keeps on the layout: none at 0,
    // between blinks.
    void drawCaret(QPainter* painter, const QTextLayout& layout, int position,
                   QPointF origin = {}) const;
    void drawLayout(QPainter* painter, const PaintContext& context, QTextLayout& layout, int start,
                    int end, const QRectF& clip) const;
    // Text that an input method is composing in a paragraph laid out in slices, which Qt keeps
    // in the paragraph's own layout: drawn over the text at the caret.
    void drawComposition(QPainter* painter, const PaintContext& context,
                         const QTextBlock& block) const;
    // A change that only set the text an input method composes in a paragraph laid out in
    // slices, which Qt reports as a change of all of the paragraph: its lines stay, and the
    // composition is drawn over them.
    bool composedIn(int from, int removed, int added);
    // The position at a point in a paragraph of the root frame, laid out.
    int hitInBlock(const QTextBlock& block, QPointF point, Qt::HitTestAccuracy accuracy) const;
    // Tells of a change of the document's size: last in what it is called from, as QTextEdit may
    // have the document laid out anew at once, its paragraphs' entries and slices replaced.
    void notifySize() const;
    // Where the block's layout sits and how large its lines are, as in Qt's layout; laid out.
    QRectF linesRect(const QTextBlock& block) const;

    // Tables, laid out by DocumentLayoutTables.cpp. The top-level table that holds the block.
    QTextTable* tableOf(const QTextBlock& block) const;
    // The number of the table's first paragraph, by which its layout is kept.
    int firstBlockOf(const QTextTable& table) const;
    // Lays out the table unless it is already; false while the heights do not know all its
    // paragraphs.
    bool ensureTableLaidOut(QTextTable& table) const;
    // The table's top left, laid out.
    QPointF tableOrigin(int firstBlock) const;
    const TableLayout* tableLayout(const QTextTable& table) const;
    // The empty paragraph right before a table, whose line is hidden in it, and the one after
    // (unless also before one), put at the table's bottom right, as in Qt's layout.
    bool hiddenBeforeTable(const QTextBlock& block) const;
    bool hiddenAfterTable(const QTextBlock& block) const;
    // An edit inside one table's cells: those cells laid out again; false for other edits.
    bool changedInTable(int from, int added);
    // What the tables ask of the paragraphs of their cells.
    TableLayout::Paragraphs cellParagraphs() const;
    // Widens the range of paragraphs an edit changed to the whole of the tables it touched.
    void widenToTables(int from, int added, int& first, int& last) const;
    int tableHitTest(QTextTable& table, QPointF point, Qt::HitTestAccuracy accuracy) const;
    void drawTable(QPainter* painter, const PaintContext& context, QTextTable& table) const;
    // The table's cells, those of tables in them too; `shifted` is the painter's move to whole
    // pixels already made for the table around.
    void drawCells(QPainter* painter, const PaintContext& context, const QTextTable& table,
                   const TableLayout& layout, QPointF origin, QPointF shifted) const;
    void layOutInBackground();

    mutable BlockHeights m_heights;
    // For each paragraph: counted with an estimate, measured, or laid out in its own layout.
    enum Laid : char
    {
        Estimated,
        Measured,
        WithLines
    };
    mutable std::vector<char> m_laid;
    // The paragraphs laid out in slices, by number.
    mutable std::map<int, LongParagraph> m_long;
    // The tables laid out, by the number of their first paragraphs.
    mutable std::map<int, TableLayout> m_tables;
    bool m_hasTables = false;
    // Paragraphs before this one are all laid out: where the background goes on.
    int m_backgroundFrom = 0;
    double m_viewTop = 0;
    double m_unshifted = 0; // the part of a shift less than a pixel, not yet told
    // The widest line laid out, from the frame's left content edge.
    mutable double m_widest = 0;
    mutable QSizeF m_notifiedSize;
    QTimer m_background;
};
