#pragma once

#include <QTextFormat>

class QPainter;
class QRectF;
class QTextTable;
class QTextTableCell;

// The borders of a table's cells as Qt's layout collapses them: of the cells on the two sides
// of a grid line the wider border wins, and it is drawn on the middle of the line.
namespace tableBorders {

// In the order of Qt's style sheets, whose rules the borders follow.
enum Edge
{
    Top,
    Right,
    Bottom,
    Left
};
bool isVertical(Edge edge);
Edge opposite(Edge edge);

// The width of the border that the cell's format sets on an edge; 0 where it sets none.
double ownWidth(const QTextTableCell& cell, Edge edge);
// The format's property of the cell's padding on an edge.
QTextFormat::Property paddingProperty(Edge edge);

// The borders of a cell whose rectangle, between its borders' middles, is `rect`.
void draw(QPainter& painter, const QTextTable& table, const QTextTableCell& cell,
          const QRectF& rect);

} // namespace tableBorders
