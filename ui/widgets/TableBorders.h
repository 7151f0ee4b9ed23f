#pragma once

#include <QTextFormat>

class QBrush;
class QPainter;
class QRectF;
class QTextTable;
class QTextTableCell;

// The borders of a table's cells as Qt's layout collapses them: of the cells on the two sides
// of a grid line the wider border wins, and it is drawn on the middle of the line. Or, separate,
// as in HTML: one around the table and one as wide around each cell.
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

// Whether a table of separate borders has only borders that drawSeparate draws as Qt does: the
// table's plain or bevelled, the cells' of none of their own.
bool drawsSeparate(const QTextTable& table);
// A separate border `width` wide just inside `outer`: around a table or a cell.
void drawSeparate(QPainter& painter, const QRectF& outer, double width, const QBrush& brush,
                  QTextFrameFormat::BorderStyle style);

// The collapsed borders of the cell at a place of the grid, whose rectangle, between its borders'
// middles, is `rect`.
void draw(QPainter& painter, const QTextTable& table, int row, int column, const QRectF& rect);

} // namespace tableBorders
