#include "TableBorders.h"

#include <QPainter>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace tableBorders {

namespace {

// A cell with its place in the grid. Qt's row() and column() of a cell look it up through the
// whole table at each call, and a cell's borders ask for dozens.
struct GridCell
{
    QTextTableCell cell;
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;

    bool isValid() const { return cell.isValid(); }
};

// The cell that covers a place of the grid; invalid outside the table.
GridCell gridCellAt(const QTextTable& table, int row, int column)
{
    if (row < 0 || column < 0 || row >= table.rows() || column >= table.columns())
        return {};
    GridCell at{table.cellAt(row, column), row, column};
    while (at.row > 0 && table.cellAt(at.row - 1, column) == at.cell)
        --at.row;
    while (at.column > 0 && table.cellAt(row, at.column - 1) == at.cell)
        --at.column;
    at.rowSpan = at.cell.rowSpan();
    at.columnSpan = at.cell.columnSpan();
    return at;
}

// A cell's border on one edge.
struct EdgeData
{
    double width = 0;
    GridCell cell;
    Edge edge = Top;
    bool set = false; // by the cell's format

    // The wider wins, then one set over one not; on a tie the bottom and the right.
    bool operator<(const EdgeData& other) const
    {
        if (width != other.width)
            return width < other.width;
        if (set != other.set)
            return other.set;
        return (edge == Top && other.edge == Bottom) || (edge == Left && other.edge == Right);
    }
};

// Qt's properties of a cell's edge.
struct EdgeProperties
{
    QTextFormat::Property width, style, brush, padding;
};

EdgeProperties propertiesOf(Edge edge)
{
    switch (edge) {
    case Top:
        return {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellTopPadding};
    case Right:
        return {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
                QTextFormat::TableCellRightBorderBrush, QTextFormat::TableCellRightPadding};
    case Bottom:
        return {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellBottomPadding};
    default:
        return {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                QTextFormat::TableCellLeftBorderBrush, QTextFormat::TableCellLeftPadding};
    }
}

EdgeData ownEdge(const GridCell& cell, Edge edge)
{
    if (!cell.isValid())
        return {};
    const QTextCharFormat format = cell.cell.format();
    const EdgeProperties properties = propertiesOf(edge);
    if (!format.hasProperty(properties.style))
        return {0, cell, edge, false};
    // A style without a width is three pixels wide, as in browsers and in Qt.
    const double width =
        format.hasProperty(properties.width) ? format.doubleProperty(properties.width) : 3;
    return {width, cell, edge, true};
}

GridCell adjacentCell(const QTextTable& table, const GridCell& cell, Edge edge)
{
    return gridCellAt(table,
                      cell.row + (edge == Top      ? -1
                                  : edge == Bottom ? cell.rowSpan
                                                   : 0),
                      cell.column + (edge == Left    ? -1
                                     : edge == Right ? cell.columnSpan
                                                     : 0));
}

// Whether the edges of the two cells lie on one line of the grid.
bool sharesAxis(const GridCell& cell, Edge edge, const GridCell& other, Edge otherEdge)
{
    switch (edge) {
    case Top:
        return cell.row == other.row + (otherEdge == Bottom ? other.rowSpan : 0);
    case Bottom:
        return cell.row + cell.rowSpan == other.row + (otherEdge == Top ? 0 : other.rowSpan);
    case Left:
        return cell.column == other.column + (otherEdge == Right ? other.columnSpan : 0);
    default:
        return cell.column + cell.columnSpan ==
               other.column + (otherEdge == Left ? 0 : other.columnSpan);
    }
}

// The border drawn on a cell's edge: of the cells on its two sides the one that wins, and where
// the cell beside starts elsewhere, the cell next to that too.
EdgeData axisEdge(const QTextTable& table, const GridCell& cell, Edge edge)
{
    EdgeData result = ownEdge(cell, edge);
    const GridCell beside = adjacentCell(table, cell, edge);
    result = std::max(result, ownEdge(beside, opposite(edge)));
    if (beside.isValid()) {
        const Edge start = isVertical(edge) ? Top : Left;
        if (!sharesAxis(cell, start, beside, start))
            result = std::max(result, ownEdge(adjacentCell(table, beside, opposite(edge)), edge));
    }
    return result;
}

} // namespace

bool isVertical(Edge edge)
{
    return edge == Right || edge == Left;
}

Edge opposite(Edge edge)
{
    return Edge((edge + 2) % 4);
}

double ownWidth(const QTextTableCell& cell, Edge edge)
{
    return ownEdge({cell}, edge).width;
}

QTextFormat::Property paddingProperty(Edge edge)
{
    return propertiesOf(edge).padding;
}

bool drawsSeparate(const QTextTable& table)
{
    switch (table.format().borderStyle()) {
    case QTextFrameFormat::BorderStyle_None:
    case QTextFrameFormat::BorderStyle_Solid:
    case QTextFrameFormat::BorderStyle_Inset:
    case QTextFrameFormat::BorderStyle_Outset:
        break;
    default:
        return false;
    }
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            for (Edge edge : {Top, Right, Bottom, Left}) {
                if (ownEdge({cell}, edge).set)
                    return false;
            }
        }
    }
    return true;
}

void drawSeparate(QPainter& painter, const QRectF& outer, double width, const QBrush& brush,
                  QTextFrameFormat::BorderStyle style)
{
    if (width == 0 || style == QTextFrameFormat::BorderStyle_None)
        return;
    // As Qt's style sheets draw edges: the left and the right between the top and the bottom,
    // those of a bevel's lit side in a lighter colour.
    const double x = outer.left(), y = outer.top(), w = outer.width(), h = outer.height();
    const QRectF edges[] = {
        {x, y, width, h},                                 // left
        {x + width, y, w - width, width},                 // top
        {x + w - width, y + width, width, h - 2 * width}, // right
        {x + width, y + h - width, w - width, width},     // bottom
    };
    const QBrush lighter(brush.color().lighter());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < std::size(edges); ++i) {
        const bool topOrLeft = i < 2;
        const bool lit = (style == QTextFrameFormat::BorderStyle_Outset && topOrLeft) ||
                         (style == QTextFrameFormat::BorderStyle_Inset && !topOrLeft);
        painter.setBrush(lit ? lighter : brush);
        painter.drawRect(edges[i]);
    }
    painter.restore();
}

void draw(QPainter& painter, const QTextTable& table, int row, int column, const QRectF& rect)
{
    const GridCell cell = gridCellAt(table, row, column);
    // Each border sits on the middle of its grid line, half in either cell; the horizontal ones
    // reach over the corners, as wide as the vertical borders there.
    auto halfOf = [&](const GridCell& of, Edge edge) {
        return of.isValid() ? axisEdge(table, of, edge).width / 2 : 0.0;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (Edge edge : {Top, Right, Bottom, Left}) {
        const EdgeData border = axisEdge(table, cell, edge);
        if (border.width == 0)
            continue;
        const QTextCharFormat format = border.cell.cell.format();
        const EdgeProperties properties = propertiesOf(border.edge);
        const auto style = QTextFrameFormat::BorderStyle(format.intProperty(properties.style));
        if (style == QTextFrameFormat::BorderStyle_None)
            continue;
        QBrush brush = format.brushProperty(properties.brush);
        if (brush.style() == Qt::NoBrush)
            brush = Qt::black;
        const double width = border.width;
        QRectF line;
        if (isVertical(edge)) {
            const double x = edge == Left ? rect.left() - std::ceil(width / 2)
                                          : rect.right() - width + std::floor(width / 2);
            line = QRectF(x, rect.top(), width, rect.height());
        } else {
            const double y = edge == Top ? rect.top() - std::ceil(width / 2)
                                         : rect.bottom() - width + std::floor(width / 2);
            const double left =
                std::max(halfOf(cell, Left), halfOf(adjacentCell(table, cell, edge), Left));
            const double right =
                std::max(halfOf(cell, Right), halfOf(adjacentCell(table, cell, edge), Right));
            line = QRectF(rect.left() - std::ceil(left), y,
                          rect.width() + std::ceil(left) + std::ceil(right), width);
        }
        if (style == QTextFrameFormat::BorderStyle_Double) {
            // Two lines, each a third of the width, the outer and the inner.
            const double third = width / 3;
            const QSizeF size =
                isVertical(edge) ? QSizeF(third, line.height()) : QSizeF(line.width(), third);
            painter.fillRect(QRectF(line.topLeft(), size), brush);
            painter.fillRect(
                QRectF(line.bottomRight() - QPointF(size.width(), size.height()), size), brush);
        } else {
            painter.fillRect(line, brush);
        }
    }
    painter.restore();
}

} // namespace tableBorders
