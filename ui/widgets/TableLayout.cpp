/*
 * Lays out a QTextTable as Qt's own table layout would, so that its cells, nested tables and
 * paragraphs can be placed, hit-tested and painted from kept geometry. layOut fills a grid,
 * m_cellAtPlace, that maps each row-and-column place to one kept Cell, and works out borders,
 * margins and paddings. It then alternates laying out cells and choosing column widths until the
 * widths settle, and places the rows last. Each nested table gets its own TableLayout, owned by
 * its cell's Nested entry, and placeOf, nestedLayout and hitTest recurse through them. Column and
 * row positions must exist before layOutCell, placeRows or any lookup reads them.
 */
#include "TableLayout.h"

#include "LongParagraph.h"
#include "TableBorders.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>

using namespace tableBorders;

namespace {

// After this many rounds of widening columns, every cell is measured: the widths then depend on
// nothing that changes, and the next round ends it.
constexpr int MeasuringRounds = 3;

} // namespace

// Whether this layout can stand in for Qt's on the table. It needs borders drawn by drawsSeparate
// or, when collapsed, a zero table border, and no frame padding. It needs one width constraint per
// column and no nested tables where any column is variable. Each nested frame must be a table that
// this check accepts in turn.
bool TableLayout::laysOut(const QTextTable& table)
{
    const QTextTableFormat format = table.format();
    const bool borders = format.borderCollapse() ? format.border() == 0 : drawsSeparate(table);
    if (!borders || format.padding() != 0)
        return false;
    const QList<QTextLength> widths = format.columnWidthConstraints();
    const QList<QTextFrame*> nested = table.childFrames();
    // Columns of no set width take the widest lines of their cells, as Qt measures them where
    // the cells hold no tables.
    const bool variable = std::any_of(widths.begin(), widths.end(), [](const QTextLength& width) {
        return width.type() == QTextLength::VariableLength;
    });
    // The check recurses, so a table refused at any depth refuses the whole table.
    return widths.size() == table.columns() && !(variable && !nested.isEmpty()) &&
           std::all_of(nested.begin(), nested.end(), [&](QTextFrame* frame) {
               auto* inCell = qobject_cast<QTextTable*>(frame);
               // Qt moves a line break that starts the paragraph after a table up beside it.
               const QTextBlock after = table.document()->findBlock(frame->lastPosition() + 1);
               return inCell && laysOut(*inCell) && !after.text().startsWith(QChar::LineSeparator);
           });
}

// The table's set width, resolved against the room given, with a negative room taken as zero; a
// percentage is of that room, e.g. 50 percent of 300 gives 150.
double TableLayout::widthIn(const QTextTable& table, double width)
{
    return inQtSteps(table.format().width().value(std::max(0.0, width)));
}

// Offset of the table from the left of a room, e.g. a room of 300 and a table of 200 give 100 when
// right-aligned and 50 when centred. Reads m_size, so it is valid only after placeRows.
double TableLayout::alignedIn(double room) const
{
    // As Qt's layout aligns it, only where it has room to spare.
    const double spare = room - m_size.width();
    if (spare <= 0)
        return 0;
    if (m_alignment & Qt::AlignRight)
        return spare;
    if (m_alignment & Qt::AlignHCenter)
        return inQtSteps(spare / 2);
    return 0;
}

TableLayout::TableLayout() = default;
TableLayout::~TableLayout() = default;
TableLayout::TableLayout(TableLayout&&) noexcept = default;
TableLayout& TableLayout::operator=(TableLayout&&) noexcept = default;

// Index into m_cells of the cell across an edge, or -1 at the table's border. The neighbour is
// taken at the cell's first row or column, e.g. the Right neighbour of a cell at (2,1) spanning
// two columns is the cell covering (2,3).
int TableLayout::besideOf(const Cell& cell, int edge) const
{
    const int row = cell.row + (edge == Top ? -1 : edge == Bottom ? cell.rowSpan : 0);
    const int column = cell.column + (edge == Left ? -1 : edge == Right ? cell.columnSpan : 0);
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return -1;
    return m_cellAtPlace[std::size_t(row * m_columns + column)];
}

// Width of a collapsed border on one edge: the widest of the cell's own border, the neighbour's
// facing border and, where the neighbour starts on another row or column, the border of the cell
// that the neighbour faces back across the same line.
double TableLayout::collapsedBorder(const Cell& cell, int edge) const
{
    // As axisEdge, from the borders kept.
    double width = cell.borders[edge];
    const int beside = besideOf(cell, edge);
    if (beside < 0)
        return width;
    const Cell& other = m_cells[std::size_t(beside)];
    width = std::max(width, other.borders[opposite(Edge(edge))]);
    const bool sameStart =
        isVertical(Edge(edge)) ? other.row == cell.row : other.column == cell.column;
    const int third = sameStart ? -1 : besideOf(other, opposite(Edge(edge)));
    return third < 0 ? width : std::max(width, m_cells[std::size_t(third)].borders[edge]);
}

// Padding per side in Qt steps: the cell's own padding property, else the table's cell padding,
// plus half the collapsed border. collapsedBorder reads neighbours, so every kept cell and all of
// m_cellAtPlace must be filled first.
TableLayout::Padding TableLayout::paddingOf(const QTextTable& table, const QTextTableCell& cell,
                                            const Cell& kept) const
{
    const QTextCharFormat format = cell.format();
    const double cellPadding = inQtSteps(table.format().cellPadding());
    auto side = [&](Edge edge) {
        const QVariant own = format.property(paddingProperty(edge));
        // Each cell has half of a collapsed border in its padding; of separate borders, the
        // cells that we lay out have none of their own.
        return (own.isNull() ? cellPadding : inQtSteps(own.toDouble())) +
               (m_collapsed ? inQtSteps(collapsedBorder(kept, edge) / 2) : 0);
    };
    return {side(Left), side(Top), side(Right), side(Bottom)};
}

const TableLayout::Cell& TableLayout::cellOf(const QTextTableCell& cell) const
{
    return cellAt(cell.row(), cell.column());
}

// m_cellAtPlace holds, for each place in row-major order, the index of the cell covering it, so a
// place inside a span gives the spanning cell. Row and column must lie inside the grid.
const TableLayout::Cell& TableLayout::cellAt(int row, int column) const
{
    return m_cells[std::size_t(m_cellAtPlace[std::size_t(row * m_columns + column)])];
}

// Top-left of the cell covering a place, e.g. any place of a cell that spans two rows from (1,0)
// gives (1,0).
std::pair<int, int> TableLayout::cornerOf(int row, int column) const
{
    const Cell& cell = cellAt(row, column);
    return {cell.row, cell.column};
}

// Lays the cell's content out in the width of its columns less its padding. Records height,
// places, nested and wordsFit, which measure and placeRows then read. Reads m_columnX and
// m_widths, so chooseColumns must have run first.
void TableLayout::layOutCell(const QTextTable& table, Cell& cell,
                             const Paragraphs& paragraphs) const
{
    const std::size_t last = std::size_t(cell.column + cell.columnSpan - 1);
    const double width = m_columnX[last] + m_widths[last] - m_columnX[std::size_t(cell.column)] -
                         cell.padding.left - cell.padding.right;
    const QTextTableCell tableCell = table.cellAt(cell.row, cell.column);
    const QTextDocument& document = *table.document();
    const int first = document.findBlock(tableCell.firstPosition()).blockNumber();
    // One place per block from the cell's first block to its last, including blocks inside nested
    // tables, indexed by block number less the first's; placeOf reads them the same way.
    cell.places.assign(
        std::size_t(document.findBlock(tableCell.lastPosition()).blockNumber() - first + 1),
        QPointF());
    // Each Nested owns its layout, so clearing the list drops the nested layouts of the previous
    // round.
    cell.nested.clear();
    cell.wordsFit = true;
    // The paragraphs' margins overlap; the first's top and the last's bottom count for nothing,
    // and none beside a table in the cell. The empty paragraph before such a table hides in it,
    // the one after it sits at its bottom right: all as in Qt's layout.
    double y = 0;
    bool paragraphBefore = false;
    double bottomMargin = 0; // of the paragraph just before
    bool afterTable = false;
    for (QTextFrame::iterator it = tableCell.begin(); !it.atEnd(); ++it) {
        if (auto* inCell = qobject_cast<QTextTable*>(it.currentFrame())) {
            auto layout = std::make_unique<TableLayout>();
            // A nested table gets the same wrap mode and the whole content width; its own
            // alignment then sets its left within that width.
            layout->layOut(*inCell, width, m_wrap, paragraphs);
            const double height = layout->size().height();
            const double left = layout->alignedIn(width);
            cell.nested.push_back({inCell, QPointF(left, y), std::move(layout)});
            y += height;
            paragraphBefore = false;
            afterTable = true;
            cell.wordsFit = false; // the table's width is measured
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QTextBlockFormat format = block.blockFormat();
        QPointF& place = cell.places[std::size_t(block.blockNumber() - first)];
        // Margins overlap, e.g. a top margin of 6 after a bottom margin of 10 gives a gap of 10;
        // nothing is added above the cell's first paragraph or right after a nested table.
        const double gap =
            paragraphBefore ? inQtSteps(std::max(format.topMargin(), bottomMargin)) : 0;
        const Paragraphs::Laid laid = paragraphs.layOut(block, width);
        if (hiddenBeforeTable(it)) {
            place = QPointF(0, y + gap);
            // The hidden paragraph adds no line height, but its margin still pushes the table
            // below it down.
            y += inQtSteps(std::max(paragraphBefore ? bottomMargin : 0, format.topMargin()));
        } else if (afterTable && block.length() == 1 &&
                   cell.nested.back().table->lastPosition() == block.position() - 1) {
            const Nested& before = cell.nested.back();
            const QSizeF size = before.layout->size();
            place = before.place +
                    QPointF(size.width(), size.height() - block.layout()->boundingRect().height());
        } else {
            place = QPointF(0, y + gap);
            y += gap + laid.height;
            // Only paragraphs laid out in the flow decide wordsFit; any nested table has already
            // set it false.
            cell.wordsFit = cell.wordsFit && laid.wordsFit;
        }
        bottomMargin = format.bottomMargin();
        paragraphBefore = true;
        afterTable = false;
    }
    cell.height = y;
}

// True for an empty paragraph whose next sibling in the cell is a table starting right after it,
// unless the paragraph has a background or a horizontal rule.
bool TableLayout::hiddenBeforeTable(const QTextFrame::iterator& at)
{
    QTextFrame::iterator next = at;
    ++next;
    const QTextBlock block = at.currentBlock();
    const QTextBlockFormat format = block.blockFormat();
    return !next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame()) && block.length() == 1 &&
           next.currentFrame()->firstPosition() == block.position() + 1 &&
           !format.hasProperty(QTextFormat::BackgroundBrush) &&
           !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

// Needs every cell's height and padding and the column positions; sets the row heights and tops,
// each cell's vertical offset and the table's size.
void TableLayout::placeRows()
{
    // Rows as high as their highest cell; a cell over several rows grows only the last.
    m_heights.assign(std::size_t(m_rows), 0);
    m_rowY.assign(std::size_t(m_rows), m_top);
    std::vector<double> toShare(std::size_t(m_columns), 0);
    bool spans = false;
    for (int r = 0; r < m_rows; ++r) {
        const std::size_t row = std::size_t(r);
        if (r > 0)
            m_rowY[row] = m_rowY[row - 1] + m_heights[row - 1] + m_gap;
        for (int c = 0; c < m_columns; ++c) {
            const Cell& cell = cellAt(r, c);
            // A cell spanning columns counts once, at its first column.
            if (cell.columnSpan > 1 && cell.column != c)
                continue;
            // A cell's height waits in toShare for its column until its last row; after each row
            // it shrinks by that row's height and one gap, e.g. 100 over two rows, a first row of
            // 40 and a gap of 4 leave 56 for the second row.
            if (cell.rowSpan > 1) {
                spans = true;
                if (cell.row != r) {
                    if (cell.row + cell.rowSpan - 1 == r)
                        m_heights[row] =
                            qtRounded(std::max(m_heights[row], toShare[std::size_t(c)]));
                    continue;
                }
            }
            const double height = qtRounded(cell.height + cell.padding.bottom + cell.padding.top);
            if (cell.rowSpan > 1)
                toShare[std::size_t(c)] = height;
            else
                m_heights[row] = std::max(m_heights[row], height);
        }
        if (spans) {
            // Columns with nothing waiting stay at zero, since the result is never negative.
            for (double& share : toShare)
                share = std::max(share - m_heights[row] - m_gap, 0.0);
        }
    }
    // Cells aligned to the middle or the bottom of their rows.
    for (Cell& cell : m_cells) {
        const std::size_t last = std::size_t(cell.row + cell.rowSpan - 1);
        const double room = m_rowY[last] + m_heights[last] - m_rowY[std::size_t(cell.row)];
        const double height = cell.height + cell.padding.top + cell.padding.bottom;
        // e.g. a room of 60 and a cell 40 high give an offset of 10 when centred and 20 at the
        // bottom.
        cell.offset = cell.middle   ? inQtSteps((room - height) / 2)
                      : cell.bottom ? room - height
                                    : 0;
    }
    // m_columnX and m_rowY already hold the left and top margins, border and spacing; m_right and
    // m_bottom add those of the other sides.
    m_size = QSizeF(m_columnX.back() + m_widths.back() + m_right,
                    m_rowY.back() + m_heights.back() + m_bottom);
}

// Lays the whole table out afresh in the given width; the cells and nested layouts of any earlier
// layout are dropped.
void TableLayout::layOut(const QTextTable& table, double width, QTextOption::WrapMode wrap,
                         const Paragraphs& paragraphs)
{
    const QTextTableFormat format = table.format();
    m_rows = table.rows();
    m_columns = table.columns();
    m_wrap = wrap;
    m_alignment = format.alignment();
    m_wrapsAnywhere = wrap == QTextOption::WrapAtWordBoundaryOrAnywhere;
    m_cells.clear();
    m_cellAtPlace.assign(std::size_t(m_rows * m_columns), 0);
    // The table's outer edges hold half of their widest border.
    double outer[4] = {};
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            const std::size_t place = std::size_t(r * m_columns + c);
            // Qt's row() and column() of a cell look it up through the whole table.
            const bool fromAbove = r > 0 && table.cellAt(r - 1, c) == cell;
            const bool fromLeft = c > 0 && table.cellAt(r, c - 1) == cell;
            // The first place of each cell starts a new Cell; a place inside a span takes the
            // index of the place above or to the left, which is already filled.
            if (!fromAbove && !fromLeft) {
                m_cellAtPlace[place] = int(m_cells.size());
                const auto alignment = cell.format().verticalAlignment();
                Cell& kept = m_cells.emplace_back();
                kept.row = r;
                kept.column = c;
                kept.rowSpan = cell.rowSpan();
                kept.columnSpan = cell.columnSpan();
                for (Edge edge : {Top, Right, Bottom, Left})
                    kept.borders[edge] = ownWidth(cell, edge);
                kept.middle = alignment == QTextCharFormat::AlignMiddle;
                kept.bottom = alignment == QTextCharFormat::AlignBottom;
            } else {
                m_cellAtPlace[place] =
                    m_cellAtPlace[fromAbove ? place - std::size_t(m_columns) : place - 1];
            }
            // Every place on the table's edge counts, including the covered places of spanning
            // cells.
            for (Edge edge : {Top, Right, Bottom, Left}) {
                const bool outermost =
                    (edge == Top && r == 0) || (edge == Bottom && r == m_rows - 1) ||
                    (edge == Left && c == 0) || (edge == Right && c == m_columns - 1);
                if (outermost)
                    outer[edge] = std::max(outer[edge], ownWidth(cell, edge));
            }
        }
    }
    // Separate borders: the table's around it, then its cells' spacing, each cell's border as
    // wide; collapsed ones: the cells' at the table's edges, half of each outside the cells.
    m_collapsed = format.borderCollapse();
    m_cellBorder = m_collapsed ? 0 : qtRounded(format.border());
    m_spacing = m_collapsed ? 0 : qtRounded(format.cellSpacing());
    // Between two columns or two rows lie two cell borders and one spacing, e.g. a border of 1 and
    // a spacing of 2 give 4; with collapsed borders both are zero.
    m_gap = 2 * m_cellBorder + m_spacing;
    auto outerBorder = [&](Edge edge) {
        return m_collapsed ? qtRounded(outer[edge] / 2) : m_cellBorder;
    };
    const double leftMargin = qtRounded(format.leftMargin());
    const double rightMargin = qtRounded(format.rightMargin());
    const double inner = m_spacing + m_cellBorder;
    m_left = leftMargin + outerBorder(Left) + inner;
    m_right = inner + rightMargin + outerBorder(Right);
    m_top = qtRounded(format.topMargin()) + outerBorder(Top) + inner;
    m_bottom = inner + qtRounded(format.bottomMargin()) + outerBorder(Bottom);
    // Room for the columns in Qt steps; setColumns further takes off the gaps and the spacing.
    m_room = inQtSteps(std::max(0.0, width)) - leftMargin - rightMargin - outerBorder(Left) -
             outerBorder(Right);

    // Paddings wait until the grid is complete, since collapsed borders read neighbouring cells.
    for (Cell& cell : m_cells)
        cell.padding = paddingOf(table, table.cellAt(cell.row, cell.column), cell);

    // The widths that Qt's layout gives after measuring every cell: laid out in the columns as
    // set, only the cells whose words may not fit are measured, and laid out again where that
    // widens their columns.
    chooseColumns(table);
    // layOutCell runs before measure in each round because measure reads the wordsFit and nested
    // that it sets; the round count only forces measure to skip no cell.
    for (int round = 0;; ++round) {
        for (Cell& cell : m_cells) {
            layOutCell(table, cell, paragraphs);
            measure(table, cell, paragraphs, round >= MeasuringRounds);
        }
        const std::vector<double> widths = m_widths;
        chooseColumns(table);
        if (m_widths == widths)
            break;
    }
    placeRows();
}

// Redoes only the cells holding the positions from to to after an edit. Returns false when the
// grid size, a span or the column widths changed; the rows are then not placed again, so m_rowY,
// m_heights and m_size keep their old values.
bool TableLayout::layOutAgain(const QTextTable& table, int from, int to,
                              const Paragraphs& paragraphs)
{
    const QTextTableCell first = table.cellAt(from);
    const QTextTableCell last = table.cellAt(to);
    if (table.rows() != m_rows || table.columns() != m_columns || !first.isValid() ||
        !last.isValid())
        return false;
    // The cells of the changed text, in its order, unless the edit merged or split cells.
    std::vector<std::size_t> changed;
    // Places run in row-major order from the first cell's to the last cell's, so whole rows
    // between them are included.
    for (int place = first.row() * m_columns + first.column();
         place <= last.row() * m_columns + last.column(); ++place) {
        const std::size_t index = std::size_t(m_cellAtPlace[std::size_t(place)]);
        const Cell& cell = m_cells[index];
        // Places inside spans are skipped, so each cell is taken once, at its top-left.
        if (cell.row * m_columns + cell.column != place)
            continue;
        const QTextTableCell now = table.cellAt(cell.row, cell.column);
        if (now.rowSpan() != cell.rowSpan || now.columnSpan() != cell.columnSpan)
            return false;
        changed.push_back(index);
    }
    for (std::size_t index : changed) {
        layOutCell(table, m_cells[index], paragraphs);
        measure(table, m_cells[index], paragraphs, false);
    }
    const std::vector<double> widths = m_widths;
    chooseColumns(table);
    if (m_widths != widths)
        return false;
    placeRows();
    return true;
}

// Origin of a block's first line, relative to the table's origin, at any depth of nesting; a block
// that no kept cell or nested layout holds gives (0,0).
QPointF TableLayout::placeOf(const QTextTable& table, const QTextBlock& block) const
{
    const QTextFrame* frame = table.document()->frameAt(block.position());
    if (frame != &table) {
        // In a table in one of the cells: from where that table sits.
        while (frame && frame->parentFrame() != &table)
            frame = frame->parentFrame();
        const QTextTableCell cell = frame ? table.cellAt(frame->firstPosition()) : QTextTableCell();
        if (!cell.isValid())
            return {};
        for (const Nested& nested : cellOf(cell).nested) {
            if (nested.table == frame)
                return contentOrigin(cell) + nested.place +
                       nested.layout->placeOf(*nested.table, block);
        }
        return {};
    }
    // A block directly in the table: its place from its cell, indexed as layOutCell stored it.
    const QTextTableCell cell = table.cellAt(block.position());
    const Cell& kept = cellOf(cell);
    const int index =
        block.blockNumber() - table.document()->findBlock(cell.firstPosition()).blockNumber();
    const QPointF place = index >= 0 && std::size_t(index) < kept.places.size()
                              ? kept.places[std::size_t(index)]
                              : QPointF();
    return contentOrigin(cell) + place;
}

// Layout of a table nested at any depth, with origin set to its place relative to this table;
// origin must not be null. Each level adds its own cell origin and nested place on the way back
// out.
const TableLayout* TableLayout::nestedLayout(const QTextTable& table, const QTextTable& nested,
                                             QPointF* origin) const
{
    const QTextFrame* frame = &nested;
    while (frame && frame->parentFrame() != &table)
        frame = frame->parentFrame();
    const QTextTableCell cell = frame ? table.cellAt(frame->firstPosition()) : QTextTableCell();
    if (!cell.isValid())
        return nullptr;
    for (const Nested& inCell : cellOf(cell).nested) {
        if (inCell.table != frame)
            continue;
        const QPointF place = contentOrigin(cell) + inCell.place;
        if (inCell.table == &nested) {
            *origin = place;
            return inCell.layout.get();
        }
        const TableLayout* found = inCell.layout->nestedLayout(*inCell.table, nested, origin);
        *origin += place;
        return found;
    }
    return nullptr;
}

const std::vector<TableLayout::Nested>& TableLayout::nestedIn(const QTextTableCell& cell) const
{
    return cellOf(cell).nested;
}

// Top-left of a cell's content: the column start plus the left padding, and the row start plus the
// vertical-alignment offset and the top padding.
QPointF TableLayout::contentOrigin(const QTextTableCell& cell) const
{
    const Cell& kept = cellOf(cell);
    return {m_columnX[std::size_t(kept.column)] + kept.padding.left,
            m_rowY[std::size_t(kept.row)] + kept.offset + kept.padding.top};
}

// Box of a cell across all its rows and columns, padding included and the gaps between cells left
// out.
QRectF TableLayout::rectOf(const Cell& kept) const
{
    const std::size_t row = std::size_t(kept.row);
    const std::size_t column = std::size_t(kept.column);
    const std::size_t lastRow = row + std::size_t(kept.rowSpan) - 1;
    const std::size_t lastColumn = column + std::size_t(kept.columnSpan) - 1;
    return {m_columnX[column], m_rowY[row],
            m_columnX[lastColumn] + m_widths[lastColumn] - m_columnX[column],
            m_rowY[lastRow] + m_heights[lastRow] - m_rowY[row]};
}

// Rows from first up to but not including last that may meet the band, e.g. row tops {10, 50, 90},
// top 60 and bottom 80 give rows 1 to 2: the row starting above the band counts too.
std::pair<int, int> TableLayout::rowsBetween(double top, double bottom) const
{
    auto first = std::lower_bound(m_rowY.begin(), m_rowY.end(), top);
    if (first != m_rowY.begin())
        --first;
    const auto last = std::upper_bound(m_rowY.begin(), m_rowY.end(), bottom);
    return {int(first - m_rowY.begin()), int(last - m_rowY.begin())};
}

// Document position at a point relative to the table's origin. With ExactHit, -1 anywhere but on a
// paragraph's lines; otherwise a point outside the table gives the position after it when below or
// right, and the one before it when above or left.
int TableLayout::hitTest(const QTextTable& table, QPointF point, Qt::HitTestAccuracy accuracy) const
{
    const bool exact = accuracy == Qt::ExactHit;
    // Below the table, which ends the text, the text's end; beside it the end of the paragraph
    // before it, or the start of the one after.
    const int after = std::min(table.lastPosition() + 1, table.document()->characterCount() - 1);
    if (point.y() > m_size.height())
        return exact ? -1 : after;
    if (point.y() < 0 || point.x() < 0)
        return exact ? -1 : table.firstPosition() - 1;
    if (point.x() > m_size.width())
        return exact ? -1 : after;
    // The row and the column that start at or before the point.
    auto at = [](const std::vector<double>& starts, double value) {
        auto found = std::lower_bound(starts.begin(), starts.end(), value);
        if (found == starts.end())
            --found;
        else if (found != starts.begin())
            --found;
        return int(found - starts.begin());
    };
    const QTextTableCell cell = table.cellAt(at(m_rowY, point.y()), at(m_columnX, point.x()));
    if (!cell.isValid())
        return exact ? -1 : table.firstPosition() - 1;

    // Above a paragraph or a table in the cell: its start; below the last: the cell's end. As in
    // Qt's layout, a point before or after a table in the cell counts as such, and the empty
    // paragraph hidden before a table takes none.
    int position = cell.firstPosition();
    bool below = false;
    const auto passBefore = [&](int at) {
        if (at < position) {
            position = at;
            below = false;
        }
    };
    const auto passAfter = [&](int at) {
        if (at > position) {
            position = at;
            below = true;
        }
    };
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (auto* inCell = qobject_cast<QTextTable*>(it.currentFrame())) {
            for (const Nested& nested : nestedIn(cell)) {
                if (nested.table != inCell)
                    continue;
                // The point is taken relative to the nested table's origin, then given to its own
                // layout when it falls within the table.
                const QPointF local = point - contentOrigin(cell) - nested.place;
                const QSizeF size = nested.layout->size();
                if (local.y() < 0 || local.x() < 0)
                    passBefore(inCell->firstPosition() - 1);
                else if (local.y() > size.height() || local.x() > size.width())
                    passAfter(inCell->lastPosition() + 1);
                else
                    return nested.layout->hitTest(*inCell, local, accuracy);
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QPointF place = placeOf(table, block);
        const QTextLayout& layout = *block.layout();
        const QRectF lines = layout.boundingRect().translated(place);
        // The space of a paragraph's top margin is the paragraph's.
        if (point.y() < lines.top() - block.blockFormat().topMargin())
            passBefore(block.position());
        else if (point.y() > lines.bottom())
            passAfter(block.position() + block.length());
        else if (!hiddenBeforeTable(it))
            return hitInLines(layout, layout.lineCount(), point - place, accuracy,
                              block.position());
    }
    if (exact)
        return -1;
    return below ? cell.lastPosition() : position;
}

// Paints the table's background inside its border, with the brush origin at the inner corner so
// that patterns start there, and then the separate border; the margins lie outside the rect.
void TableLayout::drawFrame(QPainter& painter, const QTextTable& table, QPointF origin) const
{
    if (m_collapsed)
        return; // the cells' borders make the table's
    const QTextTableFormat format = table.format();
    const QRectF outer =
        QRectF(origin, m_size)
            .adjusted(qtRounded(format.leftMargin()), qtRounded(format.topMargin()),
                      -qtRounded(format.rightMargin()), -qtRounded(format.bottomMargin()));
    const QBrush background = format.background();
    if (background.style() != Qt::NoBrush) {
        const double b = m_cellBorder;
        painter.save();
        painter.setBrushOrigin(outer.topLeft() + QPointF(b, b));
        painter.fillRect(outer.adjusted(b, b, -b, -b), background);
        painter.restore();
    }
    drawSeparate(painter, outer, m_cellBorder, format.borderBrush(), format.borderStyle());
}

// Paints one cell at the origin of its table: a separate border around its box, its background, or
// with collapsed borders the shared lines through tableBorders.
void TableLayout::drawCell(QPainter& painter, const QTextTable& table, int row, int column,
                           QPointF origin) const
{
    const QRectF rect = rectOf(cellAt(row, column)).translated(origin);
    if (!m_collapsed) {
        // Each cell's border the table's turned inside out.
        const QTextTableFormat format = table.format();
        const auto style = format.borderStyle();
        // Inset and outset swap, so cells look sunk into a raised table and the reverse; other
        // styles stay as they are.
        const auto inverse =
            style == QTextFrameFormat::BorderStyle_Inset    ? QTextFrameFormat::BorderStyle_Outset
            : style == QTextFrameFormat::BorderStyle_Outset ? QTextFrameFormat::BorderStyle_Inset
                                                            : style;
        const double b = m_cellBorder;
        // The border lies in the gap around the box, one border width out on each side.
        drawSeparate(painter, rect.adjusted(-b, -b, b, b), b, format.borderBrush(), inverse);
    }
    const QBrush background = table.cellAt(row, column).format().background();
    if (background.style() != Qt::NoBrush)
        painter.fillRect(rect, background);

    if (m_collapsed)
        tableBorders::draw(painter, table, row, column, rect);
}
