/*
 * Paints the marker of a list item beside its block's first line: for disc, circle and square
 * styles a small shape, for other styles the list's item text. The marker ends one space's advance
 * left of the line's start. It takes the colour of the block's character format, or the painter's
 * pen when that format sets none. The painter is saved and restored around the drawing, so the
 * caller's pen, brush, font and hints are unchanged.
 */
#include "ListMarker.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>
#include <cmath>

void drawListMarker(QPainter& painter, const QAbstractTextDocumentLayout::PaintContext& context,
                    const QTextBlock& block, const QTextLine& line, QPointF layoutPosition)
{
    const QPointF lineStart = layoutPosition + line.position();
    const QTextCharFormat format = block.charFormat();
    const QFont font = format.font();
    const QFontMetricsF metrics(font);
    const double right = lineStart.x() - metrics.horizontalAdvance(QLatin1Char(' '));
    const QBrush brush =
        format.foreground().style() == Qt::NoBrush ? painter.pen().brush() : format.foreground();
    const QTextList* list = block.textList();
    const QTextListFormat::Style style = list->format().style();
    painter.save();
    if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
        style == QTextListFormat::ListSquare) {
        // A third of the ascent, rounded: an ascent of 12 gives a 4-pixel box, centred vertically
        // in the line.
        const double size = std::round(metrics.ascent() / 3);
        const QRectF box(right - size, lineStart.y() + (line.height() - size) / 2, size, size);
        if (style == QTextListFormat::ListSquare)
            painter.fillRect(box, brush);
        else {
            const bool disc = style == QTextListFormat::ListDisc;
            painter.setRenderHint(QPainter::Antialiasing);
            // A disc is filled with no outline; a circle is a 1-pixel outline with no fill.
            painter.setPen(disc ? QPen(Qt::NoPen) : QPen(brush, 1));
            painter.setBrush(disc ? brush : QBrush());
            painter.drawEllipse(box);
        }
    } else {
        const QString text = list->itemText(block);
        const QRectF box(right - metrics.horizontalAdvance(text), lineStart.y(),
                         metrics.horizontalAdvance(text), line.height());
        QPen pen(brush, 1);
        // A number shows selected with its paragraph's start, as in Qt.
        for (const QAbstractTextDocumentLayout::Selection& selection : context.selections) {
            const QTextCursor& cursor = selection.cursor;
            // Only a selection covering the block's first position highlights the number.
            if (cursor.selectionStart() <= block.position() &&
                block.position() < cursor.selectionEnd()) {
                painter.fillRect(box, selection.format.background());
                pen.setBrush(selection.format.foreground());
            }
        }
        painter.setFont(font);
        painter.setPen(pen);
        // The baseline sits one ascent below the line's top.
        painter.drawText(QPointF(box.left(), lineStart.y() + line.ascent()), text);
    }
    painter.restore();
}
