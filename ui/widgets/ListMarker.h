#pragma once

#include <QAbstractTextDocumentLayout>
#include <QPointF>

class QPainter;
class QTextBlock;
class QTextLine;

// Draws the bullet or number of a list item where Qt's layout puts it: right-aligned, ending a
// space before the item's first line, in the paragraph's character format.
void drawListMarker(QPainter& painter, const QAbstractTextDocumentLayout::PaintContext& context,
                    const QTextBlock& block, const QTextLine& line, QPointF layoutPosition);
