// Drawing of DocumentLayout: the paragraphs and tables in the clip, each laid out as it comes.
#include "DocumentLayout.h"
#include "ListMarker.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

// Paragraphs are walked from the one covering the clip's top; the walk stops at the first whose
// place lies below the clip's bottom, or where ensureLines fails.
void DocumentLayout::draw(QPainter* painter, const PaintContext& context)
{
    const Margins margins = frameMargins();
    // Without a valid clip, everything from 0 down to Unbounded is drawn.
    const double top = context.clip.isValid() ? context.clip.top() : 0;
    const double bottom = context.clip.isValid() ? context.clip.bottom() : Unbounded;
    // The scroll bars follow once the painting is over.
    QMetaObject::invokeMethod(
        this, [this] { notifySize(); }, Qt::QueuedConnection);
    // Heights are counted from below the top margin, so the clip's top is shifted up by it before
    // looking up the paragraph.
    for (QTextBlock block = document()->findBlockByNumber(m_heights.indexAt(top - margins.top));
         block.isValid() && ensureLines(block);) {
        QTextTable* table = tableOf(block);
        // A table is tested by its origin, so one that starts above the clip's bottom is drawn
        // even where it reaches past it.
        if ((table ? tableOrigin(firstBlockOf(*table)) : placeOf(block)).y() > bottom)
            break;
        if (table) {
            drawTable(painter, context, *table);
            // Drawing goes on with the paragraph just after the table; the paragraphs inside it
            // were drawn by drawTable.
            block = document()->findBlock(table->lastPosition() + 1);
            continue;
        }
        // The empty paragraph right after a table is drawn with no selections, so no highlight
        // shows there.
        if (hiddenAfterTable(block)) {
            PaintContext unselected = context;
            unselected.selections.clear();
            drawBlock(painter, unselected, block);
        } else {
            drawBlock(painter, context, block);
        }
        block = block.next();
    }
}

void DocumentLayout::drawBlock(QPainter* painter, const PaintContext& context,
                               const QTextBlock& block) const
{
    const QTextBlockFormat format = block.blockFormat();
    LongParagraph* paragraph = longParagraph(block);
    const QPointF place = placeOf(block);
    if (paragraph) {
        const double bottom = context.clip.isValid() ? context.clip.bottom() : Unbounded;
        // The paragraph is laid out only as far as the clip reaches below it: with its place at
        // 1000 and the clip's bottom at 1600, lines are laid out to 600.
        paragraph->layOutTo(block, bottom - place.y());
        grown(block, *paragraph);
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)) {
        const QTextLayout* layout = block.layout();
        // A long paragraph's background covers its laid-out lines; a short one's covers its
        // layout's bounding rect moved to the layout's position.
        painter->fillRect(paragraph ? linesRect(block)
                                    : layout->boundingRect().translated(layout->position()),
                          format.background());
    }
    painter->setPen(context.palette.color(QPalette::Text));
    const int start = block.position();
    // end includes the paragraph separator, so a caret at the paragraph's end still falls in the
    // range [start, end).
    const int end = start + block.length();
    if (!paragraph) {
        QTextLayout* layout = block.layout();
        // lineAt(0) needs at least one line, hence the check.
        if (block.textList() && layout->lineCount() > 0)
            drawListMarker(*painter, context, block, layout->lineAt(0), place);
        drawLayout(painter, context, *layout, start, end, context.clip);
        return;
    }
    const double top = context.clip.isValid() ? context.clip.top() - place.y() : 0;
    // top is relative to the paragraph, so sliceAt gives the first slice reaching the clip; slices
    // below the clip end the loop.
    for (int i = paragraph->sliceAt(top); i < paragraph->sliceCount(); ++i) {
        const LongParagraph::Slice slice = paragraph->slice(i);
        if (context.clip.isValid() && place.y() + slice.top > context.clip.bottom())
            break;
        QTextLayout& layout = paragraph->layoutOf(block, i);
        layout.setPosition(place + QPointF(0, slice.top));
        if (i == 0 && block.textList())
            drawListMarker(*painter, context, block, layout.lineAt(0), layout.position());
        // The lines past the slice's own are the next slice's.
        QRectF clip(-Unbounded, place.y() + slice.top, 2 * Unbounded, slice.height - 0.01);
        if (context.clip.isValid())
            clip = clip.intersected(context.clip);
        // Only the slice ending at the last character (length less the separator) draws up to end,
        // so the caret after the last character is drawn there. For a block of length 11, a slice
        // with start 6 and length 4 ends at 10 and is the last.
        const bool last = slice.start + slice.length == block.length() - 1;
        drawLayout(painter, context, layout, start + slice.start,
                   last ? end : start + slice.start + slice.length, clip);
    }
    // The composed text is drawn after the slices, over them.
    drawComposition(painter, context, block);
}

void DocumentLayout::drawLayout(QPainter* painter, const PaintContext& context, QTextLayout& layout,
                                int start, int end, const QRectF& clip) const
{
    QList<QTextLayout::FormatRange> selections;
    for (const Selection& selection : context.selections) {
        // Selections are cut to the range and made relative to it: selecting 95 to 130 with start
        // 100 and end 120 gives the range at 0 with length 20.
        const int from = std::max(selection.cursor.selectionStart(), start);
        const int to = std::min(selection.cursor.selectionEnd(), end);
        if (from < to)
            selections.append({from - start, to - from, selection.format});
    }
    // The layout's own position carries its place, hence the zero offset.
    layout.draw(painter, QPointF(), selections, clip);
    if (context.cursorPosition >= start && context.cursorPosition < end)
        drawCaret(painter, layout, context.cursorPosition - start);
}

void DocumentLayout::drawCaret(QPainter* painter, const QTextLayout& layout, int position,
                               QPointF origin) const
{
    const QVariant cursorWidth = property("cursorWidth");
    // Without the cursorWidth property the caret is 1 wide; 0 or less draws no caret.
    const int width = cursorWidth.isValid() ? cursorWidth.toInt() : 1;
    if (width > 0)
        layout.drawCursor(painter, origin, position, width);
}

bool DocumentLayout::composedIn(int from, int removed, int added)
{
    const QTextBlock block = document()->findBlock(from);
    // Only an edit that replaces a whole paragraph of known height with the same length (from at
    // its start, added equal to its length) goes to its long paragraph; anything else returns
    // false.
    LongParagraph* paragraph = removed == added && from == block.position() &&
                                       added == block.length() && heightKnown(block)
                                   ? longParagraph(block)
                                   : nullptr;
    if (!paragraph || !paragraph->noteComposition(block))
        return false;
    const double top = frameMargins().top + m_heights.top(block.blockNumber());
    // Just that paragraph's band is repainted, from its height entry below the frame's top margin.
    emit update(QRectF(0, top, Unbounded, m_heights.height(block.blockNumber())));
    return true;
}

void DocumentLayout::drawComposition(QPainter* painter, const PaintContext& context,
                                     const QTextBlock& block) const
{
    const QTextLayout& own = *block.layout();
    const QString text = own.preeditAreaText();
    // With no composed text there is nothing to draw.
    if (text.isEmpty())
        return;
    const int at = own.preeditAreaPosition();
    // In the format of the character before, as Qt shows it and as it will be typed.
    const QTextCharFormat format = document()
                                       ->allFormats()
                                       .value(formatIndexAt(block.position() + std::max(at - 1, 0)))
                                       .toCharFormat();
    QTextLayout composition(text, format.font().resolve(document()->defaultFont()),
                            painter->device());
    // The input method's underlines and highlights, which Qt gives the paragraph's own layout.
    QList<QTextLayout::FormatRange> formats;
    for (QTextLayout::FormatRange range : own.formats()) {
        // Ranges are made relative to the composed text, and those starting outside it are
        // dropped.
        range.start -= at;
        if (range.start >= 0 && range.start < text.size())
            formats.append(range);
    }
    composition.setFormats(formats);
    composition.beginLayout();
    const QTextLine line = composition.createLine();
    composition.endLayout();
    const Line caretLine = lineAt(block.position() + at);
    const QPointF origin(caretLine.caretX, caretLine.rect.top());
    // The base fill hides the paragraph's text beneath the composed text, which is placed at the
    // caret's x on its line's top.
    painter->fillRect(QRectF(origin, QSizeF(line.naturalTextWidth(), line.height())),
                      context.palette.base());
    composition.draw(painter, origin);
    // Qt's text control gives a caret inside the composed text as -2 less its place there.
    if (context.cursorPosition < -1)
        drawCaret(painter, composition, -(context.cursorPosition + 2), origin);
    else if (context.cursorPosition == block.position() + at)
        drawCaret(painter, composition, 0, origin);
}
