/*
 * Lays out a QTextDocument lazily, paragraph by paragraph: BlockHeights holds each paragraph's
 * height, first as an estimate from its length, and m_laid keeps one state per paragraph:
 * Estimated, Measured (its height taken from a layout apart) or WithLines (lines kept in its own
 * layout). Queries such as hitTest, lineAt and blockBoundingRect call ensureLaidOut or ensureLines
 * only for the paragraphs they touch, while a single-shot timer lays out the rest from
 * m_backgroundFrom in short steps. Paragraphs for which LongParagraph::fits holds are kept in
 * m_long and laid out in slices; tables go through their own TableLayout. The size is sent by
 * notifySize only when it differs from the last one sent.
 */
#include "DocumentLayout.h"

#include "ImageHandler.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A change of up to this many paragraphs among those laid out is laid out at once; a larger one
// from its start on, lazily.
constexpr int QuickChangeBlocks = 256;
// A step of the background layout: short enough for the window to answer at once.
constexpr qint64 BackgroundStepMs = 5;

// Whether only the paragraph's own layout lays it out as Qt shows it: that places pictures, and
// gives the empty line after a line break at the paragraph's end its paragraph mark's height.
bool needsOwnLayout(const QTextBlock& block)
{
    // The last character before the paragraph mark; in an empty paragraph this is one before its
    // position, which the test below rejects.
    const int last = block.position() + block.length() - 2;
    const bool endsInLineBreak =
        last >= block.position() && block.document()->characterAt(last) == QChar::LineSeparator;
    return endsInLineBreak || holdsObjects(block);
}

} // namespace

DocumentLayout::DocumentLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document),
      m_hasTables(!document->rootFrame()->childFrames().isEmpty())
{
    registerHandler(QTextFormat::ImageObject, new ImageHandler(this));
    // With a zero interval each step runs when the event loop is free; layOutInBackground starts
    // the timer again while paragraphs remain.
    m_background.setSingleShot(true);
    m_background.setInterval(0);
    connect(&m_background, &QTimer::timeout, this, &DocumentLayout::layOutInBackground);
}

int DocumentLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    // Heights are measured from below the top frame margin.
    const double y = point.y() - frameMargins().top;
    // Laying a paragraph out may change which one is at y: a few rounds settle it.
    QTextBlock block = document()->findBlockByNumber(m_heights.indexAt(y));
    // Laying the paragraph at y out, and for a long one its slices down to y, changes its height,
    // so the paragraph at y is looked up again, for at most 8 rounds; ensureLaidOut returning
    // false ends the search.
    for (int round = 0; round < 8 && ensureLaidOut(block); ++round) {
        if (LongParagraph* paragraph = longParagraph(block)) {
            paragraph->layOutTo(block, point.y() - placeOf(block).y());
            grown(block, *paragraph);
        }
        const QTextBlock atY = document()->findBlockByNumber(m_heights.indexAt(y));
        if (atY == block)
            break;
        block = atY;
    }
    // On the line where one paragraph or table ends and the next starts, the point is the one
    // above's, as in Qt's layout, unless it is beside the table above; an empty paragraph hidden
    // before a table has none.
    if (block.isValid() && block.blockNumber() > 0 && y == m_heights.top(block.blockNumber())) {
        QTextBlock above = block.previous();
        // Zero-height paragraphs and those hidden before a table are passed over to reach the one
        // that shows above.
        while (above.isValid() &&
               (m_heights.height(above.blockNumber()) == 0 || hiddenBeforeTable(above)))
            above = above.previous();
        const QTextTable* table = ensureLines(above) ? tableOf(above) : nullptr;
        const QRectF tableRect =
            table ? QRectF(tableOrigin(firstBlockOf(*table)), tableLayout(*table)->size())
                  : QRectF();
        // Without a table above, the point goes to the paragraph above; with one, only when x lies
        // within the table's width.
        if (above.isValid() &&
            (!table || (point.x() >= tableRect.left() && point.x() <= tableRect.right())))
            block = above;
        // Beside it, the empty paragraph hidden at its bottom right has its line.
        const QTextBlock after =
            table ? document()->findBlock(table->lastPosition() + 1) : QTextBlock();
        if (block != above && hiddenAfterTable(after) && point.y() <= linesRect(after).bottom())
            return hitInBlock(after, point, accuracy);
    }
    ensureLines(block);
    QTextTable* table = tableOf(block);
    // A point in a table cell uses the table's own hit test.
    const int hit =
        table ? tableHitTest(*table, point, accuracy) : hitInBlock(block, point, accuracy);
    // The layout done during the search may have changed the size.
    notifySize();
    return hit;
}

int DocumentLayout::hitInBlock(const QTextBlock& block, QPointF point,
                               Qt::HitTestAccuracy accuracy) const
{
    const QPointF local = point - placeOf(block);
    const QRectF lines = linesRect(block).translated(-placeOf(block));
    // Off the lines, as in Qt: the space above a paragraph and below its lines gives the start
    // of the paragraph after it; no character is exactly there.
    const bool above = local.y() < 0;
    if (above || local.y() > lines.bottom()) {
        if (accuracy == Qt::ExactHit)
            return -1;
        const int next = block.position() + block.length();
        // Below the lines of a paragraph at 10 with length 5, the hit is 15, the next paragraph's
        // start, but no more than characterCount() - 1, the last position.
        return above ? block.position() : std::min(next, document()->characterCount() - 1);
    }
    LongParagraph* paragraph = longParagraph(block);
    if (!paragraph)
        return hitInLines(*block.layout(), block.layout()->lineCount(), local, accuracy,
                          block.position());
    // A y above the first slice or below the last is clamped to that slice.
    const int index = std::clamp(paragraph->sliceAt(local.y()), 0, paragraph->sliceCount() - 1);
    const LongParagraph::Slice slice = paragraph->slice(index);
    // The slice's lines are searched with y measured from the slice's top, and the hit offset by
    // the slice's start.
    return hitInLines(paragraph->layoutOf(block, index), slice.lineCount,
                      local - QPointF(0, slice.top), accuracy, block.position() + slice.start);
}

QSizeF DocumentLayout::documentSize() const
{
    const Margins margins = frameMargins();
    // The last paragraph's bottom margin counts for nothing, as in Qt's layout.
    const double height = margins.top + m_heights.total() + margins.bottom;
    // The tables as they are now: one narrower after an edit narrows the text.
    double widest = m_widest;
    for (const auto& [first, table] : m_tables)
        widest = std::max(widest, table.size().width());
    const double width = margins.left + widest + margins.right;
    // A text width set wider than the content keeps the wider value.
    return {std::max(document()->textWidth(), width), height};
}

QRectF DocumentLayout::frameBoundingRect(QTextFrame* frame) const
{
    if (frame == document()->rootFrame())
        return QRectF(QPointF(), documentSize());
    auto* table = qobject_cast<QTextTable*>(frame);
    // A nested table is reached through its outermost table, whose origin and layout are the ones
    // kept.
    QTextTable* outermost =
        table ? tableOf(document()->findBlock(table->firstPosition())) : nullptr;
    const TableLayout* layout = outermost ? tableLayout(*outermost) : nullptr;
    QPointF origin = outermost ? tableOrigin(firstBlockOf(*outermost)) : QPointF();
    if (layout && table != outermost) {
        QPointF inside;
        // nestedLayout gives the inner table's layout and writes its offset inside the outer table
        // into inside.
        layout = layout->nestedLayout(*outermost, *table, &inside);
        origin += inside;
    }
    if (!layout)
        return {};
    // As Qt gives it: from where the first cell's text starts.
    const QPointF start = layout->contentOrigin(table->cellAt(table->firstPosition()));
    return {origin + start, layout->size()};
}

QRectF DocumentLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    const QRectF rect = linesRect(block);
    if (LongParagraph* paragraph = longParagraph(block))
        paragraph->readyForLineLookups(block);
    notifySize();
    return rect;
}

QRectF DocumentLayout::linesRect(const QTextBlock& block) const
{
    ensureLines(block);
    if (const LongParagraph* paragraph = longParagraph(block)) {
        // With no text width set, the rectangle is as wide as the paragraph's widest line.
        const double width = contentWidth() >= 0 ? contentWidth() : paragraph->widest();
        return {placeOf(block), QSizeF(width, paragraph->linesHeight())};
    }
    return {placeOf(block), block.layout()->boundingRect().size()};
}

void DocumentLayout::documentChanged(int from, int removed, int added)
{
    // When either helper takes the change, nothing else is redone here.
    if (changedInTable(from, added) || composedIn(from, removed, added))
        return;
    QTextDocument* document = this->document();
    const int count = document->blockCount();
    const QTextBlock start = document->findBlock(from);
    const QTextBlock end = document->findBlock(from + added);
    // A change past the last paragraph counts from the last one.
    int first = start.isValid() ? start.blockNumber() : count - 1;
    // The paragraph after the change too: the space above it depends on the one before.
    int last = end.isValid() ? std::min(end.blockNumber() + 1, count - 1) : count - 1;
    m_hasTables = !document->rootFrame()->childFrames().isEmpty();
    widenToTables(from, added, first, last);
    const int changed = last - first + 1;
    // With 100 paragraphs, 98 entries and 3 changed, the change added 2 paragraphs, so 1 old entry
    // is replaced by 3 new ones.
    const int replaced = changed - (count - m_heights.size());
    // When every paragraph changed, none of the old lines remain to set the widest width.
    if (first == 0 && last == count - 1)
        m_widest = 0;
    // A change within a long paragraph lays out again only what it touched.
    std::optional<LongParagraph> edited;
    LongParagraph* paragraph =
        start.isValid() && start == end && replaced == changed ? longParagraph(start) : nullptr;
    if (paragraph && LongParagraph::stillFits(start, from, added))
        edited = std::move(*paragraph);
    shiftKept(m_long, first, replaced, changed);
    shiftKept(m_tables, first, replaced, changed);

    // Paragraphs not laid out count with as many lines as their characters fill.
    const QFontMetricsF metrics(document->defaultFont());
    const double lineHeight = std::ceil(metrics.height());
    const double width = contentWidth();
    const bool wraps = width > 0 && document->defaultTextOption().wrapMode() != QTextOption::NoWrap;
    // A 600-pixel width at 8 pixels a character gives 75 per line, so a 200-character paragraph is
    // estimated at ceil(200 / 75) = 3 lines.
    const double lineLength = wraps ? std::max(1.0, width / metrics.averageCharWidth()) : 0;
    QList<double> estimates;
    estimates.reserve(changed);
    QTextBlock block = document->findBlockByNumber(first);
    for (int i = 0; i < changed; ++i, block = block.next()) {
        const double lines = wraps ? std::max(1.0, std::ceil(block.length() / lineLength)) : 1;
        estimates.append(lines * lineHeight);
    }
    const double totalBefore = m_heights.total();
    m_heights.replace(first, replaced, estimates);
    // m_laid runs in step with the heights; every changed paragraph starts again as Estimated.
    m_laid.erase(m_laid.begin() + first, m_laid.begin() + first + replaced);
    m_laid.insert(m_laid.begin() + first, std::size_t(changed), Estimated);
    if (edited) {
        // The kept paragraph is told where the edit fell, relative to its start, and is stored
        // again under its own number after the shift.
        edited->edited(start, lineSettings(start), from - start.position(), removed, added);
        m_laid[std::size_t(first)] = WithLines;
        grown(start, m_long.insert_or_assign(first, std::move(*edited)).first->second);
    }
    // Small changes get their lines at once; larger ones wait for the background steps.
    if (changed <= QuickChangeBlocks) {
        block = document->findBlockByNumber(first);
        for (int i = first; i <= last; ++i, block = block.next())
            ensureLines(block);
    }
    // The background pass goes back to the first changed paragraph if it had passed it.
    m_backgroundFrom = std::min(m_backgroundFrom, first);
    if (m_backgroundFrom < m_heights.size())
        m_background.start();

    notifySize();
    const double top = frameMargins().top + m_heights.top(first);
    // When the total height did not change, only the changed paragraphs are repainted; otherwise
    // everything below the change moves, so the update reaches down without bound.
    const double height = m_heights.total() == totalBefore
                              ? m_heights.top(last + 1) - m_heights.top(first)
                              : Unbounded;
    emit update(QRectF(0, top, Unbounded, height));
}

DocumentLayout::Line DocumentLayout::lineAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    // For a paragraph the heights do not know yet, the line is empty at the position, with no
    // rectangle and a caretX of 0.
    if (!ensureLines(block))
        return {position, position, {}, 0};
    const QPointF place = placeOf(block);
    const int relative = position - block.position();
    const QTextLayout* layout = block.layout();
    QPointF at = place;
    int start = block.position();
    int lineCount = layout->lineCount();
    if (LongParagraph* paragraph = longParagraph(block)) {
        // The slices are laid out only down to the position, and the height updated, before its
        // line is looked for.
        paragraph->layOutToPosition(block, relative);
        grown(block, *paragraph);
        const int index = paragraph->sliceHolding(relative);
        const LongParagraph::Slice slice = paragraph->slice(index);
        layout = &paragraph->layoutOf(block, index);
        at += QPointF(0, slice.top);
        start += slice.start;
        lineCount = slice.lineCount;
    }
    // A paragraph with no lines gives a 1 by 1 rectangle at its place.
    Line found{position, position, QRectF(at, QSizeF(1, 1)), at.x()};
    if (lineCount > 0) {
        // The last line is the default; since the test is >, a position exactly at a line's end
        // goes to the next line.
        QTextLine line = layout->lineAt(lineCount - 1);
        for (int i = 0; i < lineCount - 1; ++i) {
            if (layout->lineAt(i).textStart() + layout->lineAt(i).textLength() > position - start) {
                line = layout->lineAt(i);
                break;
            }
        }
        const int lineStart = start + line.textStart();
        // caretX is cursorToX for the position within this layout, moved by the layout's x.
        found = {lineStart, lineStart + line.textLength(), line.rect().translated(at),
                 at.x() + line.cursorToX(position - start)};
    }
    notifySize();
    return found;
}

QList<std::pair<int, int>> DocumentLayout::lineSpans(const QTextBlock& block) const
{
    const bool known = ensureLaidOut(block);
    LongParagraph* paragraph = longParagraph(block);
    // This leaves the paragraph Measured rather than giving it lines.
    if (known && m_laid[std::size_t(block.blockNumber())] == Measured) {
        // Read from a layout apart: the paragraph's own would be kept for good.
        const LineSettings settings = lineSettings(block);
        const std::unique_ptr<QTextLayout> layout = layoutApart(block, settings);
        layOutLines(*layout, settings);
        return lineSpans(*layout);
    }
    if (!paragraph)
        return lineSpans(*block.layout());
    // The whole paragraph is laid out, then each slice's spans are offset by the slice's start.
    paragraph->layOutAll(block);
    grown(block, *paragraph);
    QList<std::pair<int, int>> spans;
    for (int i = 0; i < paragraph->sliceCount(); ++i) {
        const LongParagraph::Slice slice = paragraph->slice(i);
        for (const auto& [start, length] :
             lineSpans(paragraph->layoutOf(block, i), slice.lineCount))
            spans.append({slice.start + start, length});
    }
    notifySize();
    return spans;
}

QList<std::pair<int, int>> DocumentLayout::lineSpans(const QTextLayout& layout, int lineCount)
{
    QList<std::pair<int, int>> spans;
    // A negative lineCount takes all the layout's lines; a slice passes its own count.
    for (int i = 0; i < (lineCount < 0 ? layout.lineCount() : lineCount); ++i)
        spans.append({layout.lineAt(i).textStart(), layout.lineAt(i).textLength()});
    return spans;
}

DocumentLayout::Margins DocumentLayout::frameMargins() const
{
    const QTextFrameFormat format = document()->rootFrame()->frameFormat();
    // Border and padding lie inside each margin, so all four sides add them.
    const double edge = format.border() + format.padding();
    return {format.leftMargin() + edge, format.topMargin() + edge, format.rightMargin() + edge,
            format.bottomMargin() + edge};
}

double DocumentLayout::contentWidth() const
{
    const double width = document()->textWidth();
    // A negative text width means no width to wrap at, and -1 tells callers so.
    if (width < 0)
        return -1;
    const Margins margins = frameMargins();
    return std::max(0.0, width - margins.left - margins.right);
}

LineSettings DocumentLayout::lineSettings(const QTextBlock& block, double width) const
{
    LineSettings settings;
    settings.format = block.blockFormat();
    const QTextBlockFormat& format = settings.format;
    QTextOption& option = settings.option;
    option = document()->defaultTextOption();
    option.setTextDirection(block.textDirection());
    option.setAlignment(QStyle::visualAlignment(block.textDirection(), format.alignment()));
    option.setTabs(format.tabPositions());
    // Without a width, or with nonBreakableLines, lines are not wrapped.
    if (contentWidth() < 0 || format.nonBreakableLines())
        option.setWrapMode(QTextOption::NoWrap);
    settings.font = document()->defaultFont();

    const QTextList* list = block.textList();
    // A list's indent adds to the paragraph's own, each step indentWidth wide.
    const int indent = format.indent() + (list ? list->format().indent() : 0);
    // Margins reach no further out than the frame's edges, as in Qt's layout.
    settings.left = std::max(0.0, inQtSteps(format.leftMargin()) +
                                      inQtSteps(indent * document()->indentWidth()));
    // The line width is what remains after the left offset and a right margin of at least 0, and
    // is never below 0.
    settings.lineWidth = std::max(0.0, inQtSteps(width) - settings.left -
                                           std::max(0.0, inQtSteps(format.rightMargin())));
    settings.firstLineIndent = inQtSteps(format.textIndent());
    return settings;
}

double DocumentLayout::layOut(const QTextBlock& block) const
{
    const LineSettings settings = lineSettings(block);
    QTextLayout& layout = *block.layout();
    // The options are set on the kept layout on every call, so it follows the current format.
    layout.setTextOption(settings.option);
    return entryOf(block, layOutLines(layout, settings));
}

std::unique_ptr<QTextLayout> DocumentLayout::layoutApart(const QTextBlock& block,
                                                         const LineSettings& settings) const
{
    const QString text = block.text();
    // An empty paragraph's line is as high as its paragraph mark's font, as in its own layout.
    auto layout = std::make_unique<QTextLayout>(text, text.isEmpty() ? block.charFormat().font()
                                                                     : settings.font);
    layout->setTextOption(settings.option);
    layout->setFormats(formatsOf(block));
    return layout;
}

double DocumentLayout::measure(const QTextBlock& block) const
{
    const LineSettings settings = lineSettings(block);
    // The layout apart is dropped after measuring; only the height is kept, and the block's own
    // layout is left untouched.
    return entryOf(block, layOutLines(*layoutApart(block, settings), settings));
}

double DocumentLayout::entryOf(const QTextBlock& block, double linesHeight) const
{
    // The space above it stays, however little there is before it.
    if (hiddenBeforeTable(block))
        return std::max(gapAbove(block), block.blockFormat().topMargin());
    if (hiddenAfterTable(block))
        return 0;
    return gapAbove(block) + linesHeight;
}

double DocumentLayout::layOutLines(QTextLayout& layout, const LineSettings& settings) const
{
    double y = 0;
    double bottom = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true); // as in Qt's layout
        const double firstLineIndent = line.lineNumber() == 0 ? settings.firstLineIndent : 0;
        line.setLineWidth(std::max(0.0, settings.lineWidth - firstLineIndent));
        line.setPosition(QPointF(settings.left + firstLineIndent, y));
        // bottom is where this line's box ends under the format's line height, y where the next
        // line starts.
        bottom = y + settings.format.lineHeight(line.height(), 1);
        y += lineAdvance(line, settings.format);
        // m_widest only grows here; documentChanged sets it to 0 when every paragraph changed.
        m_widest = std::max(m_widest, settings.left + firstLineIndent + line.naturalTextWidth());
    }
    layout.endLayout();
    // The last line counts whole, where a negative leading made it reach lower.
    return std::max(y, bottom);
}

bool DocumentLayout::ensureLaidOut(const QTextBlock& block) const
{
    // Within an edit block the document may have paragraphs that the heights do not know yet.
    const int number = block.blockNumber();
    if (number < 0 || number >= m_heights.size())
        return false;
    char& laid = m_laid[std::size_t(number)];
    // Measured or WithLines: the height is already known.
    if (laid != Estimated)
        return true;
    if (QTextTable* table = tableOf(block))
        return ensureTableLaidOut(*table);
    if (LongParagraph::fits(block)) {
        const int length = block.length() - 1;
        // The paragraph is built with its settings, its length without the mark, and its estimated
        // height per character.
        LongParagraph& paragraph =
            m_long
                .insert_or_assign(number, LongParagraph(lineSettings(block), length,
                                                        m_heights.height(number) / length))
                .first->second;
        // One layOutNext step now; later lookups and the background pass take it further.
        paragraph.layOutNext(block);
        paragraph.noteComposition(block);
        grown(block, paragraph);
        // Lines left in the paragraph's own layout from when it was short would have Qt's
        // cursors look in them rather than ask for the paragraph's place first.
        block.layout()->clearLayout();
        laid = WithLines;
    } else if (needsOwnLayout(block)) {
        m_heights.setHeight(number, layOut(block));
        laid = WithLines;
    } else {
        m_heights.setHeight(number, measure(block));
        laid = Measured;
    }
    return true;
}

bool DocumentLayout::laidOutInSlices(const QTextBlock& block) const
{
    return ensureLaidOut(block) && longParagraph(block) != nullptr;
}

QList<QTextLayout::FormatRange> DocumentLayout::formatsBetween(int from, int to) const
{
    // Qt's lookups of a position's format are not const.
    auto& self = const_cast<DocumentLayout&>(*this);
    QList<QTextLayout::FormatRange> formats;
    int runStart = from;
    // At the end the index becomes -1, which closes the last run at to; from == to gives no
    // ranges.
    int index = from < to ? self.formatIndex(from) : -1;
    for (int at = from + 1; at <= to; ++at) {
        const int next = at < to ? self.formatIndex(at) : -1;
        if (next != index) {
            // Ranges are relative to from and take the format at their run's start: indices 3, 3,
            // 5 from 10 to 13 give {0, 2} and {2, 1}.
            formats.append({runStart - from, at - runStart, self.format(runStart)});
            runStart = at;
            index = next;
        }
    }
    return formats;
}

int DocumentLayout::formatIndexAt(int position) const
{
    return const_cast<DocumentLayout&>(*this).formatIndex(position);
}

bool DocumentLayout::heightKnown(const QTextBlock& block) const
{
    const int number = block.blockNumber();
    return number >= 0 && number < m_heights.size() && m_laid[std::size_t(number)] != Estimated;
}

bool DocumentLayout::ensureLines(const QTextBlock& block) const
{
    if (!ensureLaidOut(block))
        return false;
    char& laid = m_laid[std::size_t(block.blockNumber())];
    if (laid == Measured) {
        // Laying it out in its own layout gives the lines and sets the height again from them.
        m_heights.setHeight(block.blockNumber(), layOut(block));
        laid = WithLines;
    }
    return true;
}

LongParagraph* DocumentLayout::longParagraph(const QTextBlock& block) const
{
    const auto found = m_long.find(block.blockNumber());
    return found == m_long.end() ? nullptr : &found->second;
}

void DocumentLayout::grown(const QTextBlock& block, const LongParagraph& paragraph) const
{
    // The entry is the gap above plus what the slices laid out so far give, so it changes as more
    // slices are laid out.
    m_heights.setHeight(block.blockNumber(), gapAbove(block) + paragraph.height());
    m_widest = std::max(m_widest, paragraph.widest());
}

double DocumentLayout::gapAbove(const QTextBlock& block) const
{
    // None above the first paragraph nor after a table, as in Qt's layout: a table's own
    // margins keep the space around it.
    const QTextBlock previous = block.previous();
    if (!previous.isValid() || (tableOf(previous) && !tableOf(block)))
        return 0;
    // The gap is the larger of this top margin and the previous bottom margin: the two overlap
    // rather than add.
    return inQtSteps(
        std::max(block.blockFormat().topMargin(), previous.blockFormat().bottomMargin()));
}

QPointF DocumentLayout::placeOf(const QTextBlock& block) const
{
    const Margins margins = frameMargins();
    // A plain paragraph sits below the heights before it plus its gap; table cells and the
    // paragraph hidden after a table take their place from the table's layout instead.
    QPointF place(margins.left, margins.top + m_heights.top(block.blockNumber()) + gapAbove(block));
    if (QTextTable* table = tableOf(block)) {
        const int first = firstBlockOf(*table);
        if (const TableLayout* layout = tableLayout(*table))
            place = tableOrigin(first) + layout->placeOf(*table, block);
    } else if (hiddenAfterTable(block)) {
        QTextTable& before = *tableOf(block.previous());
        if (const TableLayout* layout = tableLayout(before)) {
            const QSizeF size = layout->size();
            // Right of the table, the paragraph's bottom level with the table's bottom.
            place = tableOrigin(firstBlockOf(before)) +
                    QPointF(size.width(), size.height() - block.layout()->boundingRect().height());
        }
    }
    // Each call also writes the place into the block's layout.
    block.layout()->setPosition(place);
    return place;
}

void DocumentLayout::layOutInBackground()
{
    QElapsedTimer step;
    step.start();
    // Paragraphs above the one at the view's top move what the view shows when they change.
    const int firstShown =
        m_heights.size() > 0 ? m_heights.indexAt(m_viewTop - frameMargins().top) : 0;
    double shift = 0;
    QTextBlock block = document()->findBlockByNumber(m_backgroundFrom);
    for (int i = 0; block.isValid() && m_backgroundFrom < m_heights.size();
         block = block.next(), ++m_backgroundFrom, ++i) {
        // The clock is read only every 64 paragraphs; a step ends once BackgroundStepMs have
        // passed.
        if (i % 64 == 0 && step.elapsed() >= BackgroundStepMs)
            break;
        const double before = m_heights.height(m_backgroundFrom);
        if (!ensureLaidOut(block))
            continue;
        LongParagraph* paragraph = longParagraph(block);
        // The view inside a long paragraph stays on the text at its top.
        const int shown = m_backgroundFrom == firstShown && paragraph
                              ? paragraph->positionAt(m_viewTop - placeOf(block).y())
                              : -1;
        const double shownAt = shown >= 0 ? paragraph->yOf(block, shown) : 0;
        // A long paragraph gets slices for the rest of the step; if it is still unfinished, the
        // break below leaves m_backgroundFrom on it, so the next step goes on with it.
        while (paragraph && !paragraph->complete() && step.elapsed() < BackgroundStepMs)
            paragraph->layOutNext(block);
        if (paragraph)
            grown(block, *paragraph);
        // Above the first paragraph shown, a change of height moves the view's text; within it,
        // the move of the text at the view's top does.
        if (m_backgroundFrom < firstShown)
            shift += m_heights.height(m_backgroundFrom) - before;
        else if (shown >= 0)
            shift += paragraph->yOf(block, shown) - shownAt;
        if (paragraph && !paragraph->complete())
            break;
    }
    notifySize();
    m_unshifted += shift;
    // Fractions add up in m_unshifted and go out only as whole pixels: 0.4 and 0.3 make 0.7, which
    // sends 1 and leaves -0.3.
    const int pixels = int(std::lround(m_unshifted));
    if (pixels != 0) {
        m_unshifted -= pixels;
        // m_viewTop follows the shift, so the next step measures from the view's new top.
        m_viewTop += pixels;
        emit contentShifted(pixels);
    }
    if (m_backgroundFrom < m_heights.size())
        m_background.start();
}

void DocumentLayout::notifySize() const
{
    const QSizeF size = documentSize();
    if (size == m_notifiedSize)
        return;
    m_notifiedSize = size;
    // notifySize is called from const queries, and emitting the signal needs a non-const object.
    emit const_cast<DocumentLayout*>(this)->documentSizeChanged(size);
}
