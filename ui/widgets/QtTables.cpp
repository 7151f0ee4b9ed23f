#include "QtTables.h"

#include "QtTextFormats.h"

#include <QTextTable>
#include <algorithm>
#include <set>
#include <span>
#include <utility>

using richtext::Merge;
using richtext::TableCell;
using richtext::TableRow;

namespace {

// Tables' own range of Qt's user properties.
// The table's column boundaries in twips, as a QList<int> from the left edge of the first.
constexpr int boundariesProperty = QTextFormat::UserProperty + 100;
// A cell's definition as the file had it (CellDefinition).
constexpr int cellProperty = QTextFormat::UserProperty + 101;
// A grid place that no cell of its row reaches: not written back.
constexpr int missingProperty = QTextFormat::UserProperty + 102;
// An empty block that Qt keeps beside a table and the file did not have.
constexpr int fillerProperty = QTextFormat::UserProperty + 103;

constexpr double twipsPerPixel = 1440.0 / 96.0;
constexpr int defaultCellWidth = 1800; // twips, as the reader's
// Rows whose boundaries differ share one grid of all of them: past Word's own limit of columns
// the rows go into tables of their own, so that rows of ever other boundaries cannot make a grid
// of millions of cells.
constexpr std::size_t maxColumns = 63;

struct CellDefinition
{
    TableCell cell;
    richtext::RowFormat row;
    friend bool operator==(const CellDefinition&, const CellDefinition&) = default;
};

} // namespace

struct QtTableCollector::Table
{
    struct Item
    {
        QtTableParagraph paragraph;
        std::unique_ptr<Table> table; // set: the item is this table, nested in the cell
    };
    using Cell = std::vector<Item>;
    struct Row
    {
        TableRow definition;
        std::vector<Cell> cells;
    };
    std::vector<Row> rows;
    std::vector<Cell> rowCells; // of the row being read
    Cell cell;                  // being read
};

namespace {

using Table = QtTableCollector::Table;

TableRow defaultRow(int depth, std::size_t cells)
{
    TableRow row;
    row.depth = depth;
    row.cells.resize(cells);
    for (std::size_t i = 0; i < cells; ++i)
        row.cells[i].right = int(i + 1) * defaultCellWidth;
    return row;
}

QColor toQColor(richtext::Color c)
{
    return QColor(c.red, c.green, c.blue);
}

void setBorder(QTextTableCellFormat& f, const richtext::CellBorder& b, int side)
{
    using S = richtext::CellBorderStyle;
    if (b.style == S::None)
        return;
    const double width =
        std::max(1.0, (b.width ? b.width : 15) / twipsPerPixel) * (b.style == S::Thick    ? 2
                                                                   : b.style == S::Double ? 3
                                                                                          : 1);
    const QBrush brush(b.color ? toQColor(*b.color) : QColor(Qt::black));
    const auto style = b.style == S::Double ? QTextFrameFormat::BorderStyle_Double
                                            : QTextFrameFormat::BorderStyle_Solid;
    switch (side) {
    case 0:
        f.setTopBorder(width), f.setTopBorderStyle(style), f.setTopBorderBrush(brush);
        break;
    case 1:
        f.setLeftBorder(width), f.setLeftBorderStyle(style), f.setLeftBorderBrush(brush);
        break;
    case 2:
        f.setBottomBorder(width), f.setBottomBorderStyle(style), f.setBottomBorderBrush(brush);
        break;
    default:
        f.setRightBorder(width), f.setRightBorderStyle(style), f.setRightBorderBrush(brush);
        break;
    }
}

QTextTableCellFormat cellFormat(const CellDefinition& d)
{
    QTextTableCellFormat f;
    f.setProperty(cellProperty, QVariant::fromValue(d));
    if (d.cell.background)
        f.setBackground(toQColor(*d.cell.background));
    // An edge of the row that its cell leaves unset shows the row's.
    const auto& own = d.cell.borders;
    const auto& row = d.row.borders;
    auto pick = [](const richtext::CellBorder& a, const richtext::CellBorder& b) {
        return a.style != richtext::CellBorderStyle::None ? a : b;
    };
    setBorder(f, pick(own.top, row.top), 0);
    setBorder(f, pick(own.left, row.left), 1);
    setBorder(f, pick(own.bottom, row.bottom), 2);
    setBorder(f, pick(own.right, row.right), 3);
    const double padding = d.row.gap / twipsPerPixel;
    f.setLeftPadding(padding);
    f.setRightPadding(padding);
    using V = richtext::VerticalAlignment;
    if (d.cell.vertical == V::Center)
        f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (d.cell.vertical == V::Bottom)
        f.setVerticalAlignment(QTextCharFormat::AlignBottom);
    return f;
}

// Where each cell of the file goes in the grid.
struct Placed
{
    int row, column, rowSpan = 1, columnSpan = 1;
    CellDefinition definition;
    std::vector<Table::Cell*> contents; // merged cells add theirs
};

struct Grid
{
    std::vector<int> boundaries;
    std::vector<Placed> cells; // row by row, left to right
};

// A merged cell's text joins the cell it is merged into; an empty paragraph is no text.
bool hasText(const Table::Cell& cell)
{
    return cell.size() > 1 ||
           (cell.size() == 1 && (cell[0].table || !cell[0].paragraph.runs.empty()));
}

Grid layOut(std::span<Table::Row> rows)
{
    Grid grid;
    for (const Table::Row& row : rows) {
        grid.boundaries.push_back(row.definition.format.left);
        for (const TableCell& cell : row.definition.cells)
            grid.boundaries.push_back(cell.right);
    }
    std::sort(grid.boundaries.begin(), grid.boundaries.end());
    grid.boundaries.erase(std::unique(grid.boundaries.begin(), grid.boundaries.end()),
                          grid.boundaries.end());
    auto column = [&](int position) {
        return int(std::lower_bound(grid.boundaries.begin(), grid.boundaries.end(), position) -
                   grid.boundaries.begin());
    };
    const int columns = std::max(1, int(grid.boundaries.size()) - 1);
    std::vector<int> above(std::size_t(columns), -1); // the placed cell a column ends in
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Table::Row& row = rows[r];
        std::vector<int> here(std::size_t(columns), -1);
        int left = column(row.definition.format.left);
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const TableCell& cell = row.definition.cells[i];
            const int right = std::max(column(cell.right), left + 1);
            const int start = std::min(left, columns - 1);
            const int span = std::min(right, columns) - start;
            left = right;
            if (span <= 0) {
                // Past the grid (boundaries out of order): the text joins the cell before.
                if (!grid.cells.empty())
                    grid.cells.back().contents.push_back(&row.cells[i]);
                continue;
            }
            int owner = -1;
            if (cell.horizontalMerge == Merge::Continue && start > 0 &&
                here[std::size_t(start - 1)] >= 0)
                owner = here[std::size_t(start - 1)];
            else if (cell.verticalMerge == Merge::Continue && above[std::size_t(start)] >= 0)
                owner = above[std::size_t(start)];
            if (owner >= 0) {
                Placed& o = grid.cells[std::size_t(owner)];
                if (cell.horizontalMerge == Merge::Continue)
                    o.columnSpan = start + span - o.column;
                else if (o.column == start && o.columnSpan == span)
                    o.rowSpan = int(r) - o.row + 1;
                else
                    owner = -1; // a vertical merge of other columns: a cell of its own
            }
            if (owner < 0) {
                owner = int(grid.cells.size());
                grid.cells.push_back({int(r), start, 1, span, {cell, row.definition.format}, {}});
                grid.cells.back().contents.push_back(&row.cells[i]);
            } else if (hasText(row.cells[i])) {
                grid.cells[std::size_t(owner)].contents.push_back(&row.cells[i]);
            }
            std::fill_n(here.begin() + start, span, owner);
        }
        above = std::move(here);
    }
    return grid;
}

void insertRuns(QTextCursor& cursor, const std::vector<QtTableRun>& runs,
                const QtTableInserter& inserter)
{
    for (const QtTableRun& run : runs) {
        if (run.asIs)
            cursor.insertText(run.text, run.format);
        else
            inserter.text(cursor, run.text, run.format);
    }
}

void insertTable(QTextCursor& cursor, Table& table, const QtTableInserter& inserter);

// Fills a cell (or merged cells) from its first block on.
void insertCell(QTextCursor& cursor, const std::vector<Table::Cell*>& contents,
                const QtTableInserter& inserter)
{
    bool freshBlock = true; // the cursor's block holds nothing yet
    bool afterTable = false;
    for (Table::Cell* cell : contents) {
        for (Table::Item& item : *cell) {
            afterTable = item.table != nullptr;
            if (item.table) {
                if (freshBlock)
                    markAsFiller(cursor.block()); // Qt's block before a table that opens a cell
                insertTable(cursor, *item.table, inserter);
                freshBlock = true;
                continue;
            }
            if (freshBlock)
                cursor.setBlockFormat(item.paragraph.format);
            else
                cursor.insertBlock(item.paragraph.format);
            freshBlock = false;
            insertRuns(cursor, item.paragraph.runs, inserter);
            inserter.endParagraph(cursor, item.paragraph.read);
        }
    }
    if (afterTable)
        markAsFiller(cursor.block()); // Qt's block after a table that ends a cell
}

// How many of the leading rows go into one grid: at most maxColumns columns, and not mostly
// places that no cell reaches; at least one row.
std::size_t rowsInOneGrid(std::span<const Table::Row> rows)
{
    std::set<int> boundaries;
    std::size_t count = 0, cells = 0;
    for (const Table::Row& row : rows) {
        std::set<int> with = boundaries;
        with.insert(row.definition.format.left);
        for (const TableCell& cell : row.definition.cells)
            with.insert(cell.right);
        const std::size_t places = (count + 1) * (with.size() - 1);
        const std::size_t withCells = cells + row.definition.cells.size();
        if (count > 0 && (with.size() > maxColumns + 1 || places > 4 * withCells + maxColumns))
            break;
        boundaries = std::move(with);
        cells = withCells;
        ++count;
    }
    return count;
}

void insertGrid(QTextCursor& cursor, std::span<Table::Row> tableRows,
                const QtTableInserter& inserter)
{
    Grid grid = layOut(tableRows);
    const int columns = std::max(1, int(grid.boundaries.size()) - 1);
    QTextTableFormat format;
    QList<QTextLength> widths;
    QList<int> boundaries;
    for (int c = 0; c < columns; ++c) {
        const int twips =
            grid.boundaries.size() > std::size_t(c + 1)
                ? grid.boundaries[std::size_t(c + 1)] - grid.boundaries[std::size_t(c)]
                : defaultCellWidth;
        widths.append(QTextLength(QTextLength::FixedLength, twips / twipsPerPixel));
    }
    for (int b : grid.boundaries)
        boundaries.append(b);
    format.setColumnWidthConstraints(widths);
    format.setProperty(boundariesProperty, QVariant::fromValue(boundaries));
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setLeftMargin(std::max(0.0, grid.boundaries.front() / twipsPerPixel));
    int headers = 0;
    while (std::size_t(headers) < tableRows.size() &&
           tableRows[std::size_t(headers)].definition.format.header)
        ++headers;
    format.setHeaderRowCount(headers);
    const int rows = int(tableRows.size());
    QTextTable* qt = cursor.insertTable(rows, columns, format);

    // Places no cell reaches keep no text and are left out on saving.
    std::vector<char> reached(std::size_t(rows * columns), 0);
    for (const Placed& p : grid.cells) {
        if (p.rowSpan > 1 || p.columnSpan > 1)
            qt->mergeCells(p.row, p.column, p.rowSpan, p.columnSpan);
        for (int r = p.row; r < p.row + p.rowSpan; ++r)
            std::fill_n(reached.begin() + r * columns + p.column, p.columnSpan, 1);
    }
    QTextTableCellFormat missing;
    missing.setProperty(missingProperty, true);
    for (int i = 0; i < rows * columns; ++i) {
        if (!reached[std::size_t(i)])
            qt->cellAt(i / columns, i % columns).setFormat(missing);
    }
    for (const Placed& p : grid.cells) {
        QTextTableCell cell = qt->cellAt(p.row, p.column);
        cell.setFormat(cellFormat(p.definition));
        QTextCursor inCell = cell.firstCursorPosition();
        insertCell(inCell, p.contents, inserter);
    }
    cursor = qt->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

void insertTable(QTextCursor& cursor, Table& table, const QtTableInserter& inserter)
{
    std::span<Table::Row> rows(table.rows);
    for (bool first = true; !rows.empty(); first = false) {
        if (!first)
            markAsFiller(cursor.block()); // Qt's block between the parts
        const std::size_t count = rowsInOneGrid(rows);
        insertGrid(cursor, rows.first(count), inserter);
        rows = rows.subspan(count);
    }
}

} // namespace

QtTableCollector::QtTableCollector() = default;
QtTableCollector::~QtTableCollector() = default;

void QtTableCollector::begin(std::vector<QtTableRun> runs)
{
    m_paragraph.runs = std::move(runs);
}

void QtTableCollector::text(const QString& text, const QTextCharFormat& format)
{
    m_paragraph.runs.push_back({text, format});
}

void QtTableCollector::openTo(int depth)
{
    depth = std::clamp(depth, 1, richtext::maxTableDepth);
    while (int(m_open.size()) > depth)
        closeInnermost();
    while (int(m_open.size()) < depth)
        m_open.push_back(std::make_unique<Table>());
}

// A table ends where a paragraph of a shallower depth comes: its unfinished row is a row.
void QtTableCollector::closeInnermost()
{
    std::unique_ptr<Table> table = std::move(m_open.back());
    m_open.pop_back();
    if (!table->cell.empty())
        table->rowCells.push_back(std::move(table->cell));
    if (!table->rowCells.empty()) {
        const std::size_t cells = table->rowCells.size();
        table->rows.push_back(
            {defaultRow(int(m_open.size()) + 1, cells), std::move(table->rowCells)});
    }
    if (m_open.empty())
        m_done = std::move(table);
    else
        m_open.back()->cell.push_back({{}, std::move(table)});
}

void QtTableCollector::endParagraph(const richtext::ParagraphFormat& read,
                                    const QTextBlockFormat& format)
{
    openTo(read.tableDepth);
    m_paragraph.format = format;
    m_paragraph.read = read;
    m_open.back()->cell.push_back({std::exchange(m_paragraph, {}), nullptr});
}

void QtTableCollector::endCell(int depth)
{
    openTo(depth);
    Table& table = *m_open.back();
    table.rowCells.push_back(std::move(table.cell));
    table.cell.clear();
}

void QtTableCollector::endRow(const TableRow& row)
{
    openTo(row.depth);
    Table& table = *m_open.back();
    if (!table.cell.empty())
        table.rowCells.push_back(std::move(table.cell));
    table.cell.clear();
    if (table.rowCells.empty())
        return;
    TableRow definition = row;
    if (definition.cells.size() != table.rowCells.size())
        definition = defaultRow(row.depth, table.rowCells.size());
    table.rows.push_back({std::move(definition), std::move(table.rowCells)});
    table.rowCells.clear();
}

std::vector<QtTableRun> QtTableCollector::insert(QTextCursor& cursor,
                                                 const QtTableInserter& inserter)
{
    while (!m_open.empty())
        closeInnermost();
    if (m_done)
        insertTable(cursor, *m_done, inserter);
    m_done.reset();
    return std::exchange(m_paragraph.runs, {});
}

namespace {

using WriteBlock = std::function<void(const QTextBlock&, int)>;

void writeItems(QTextFrame::iterator it, richtext::DocumentSink& sink, const WriteBlock& block,
                int depth);

QList<int> boundariesOf(const QTextTable& table)
{
    const QTextTableFormat format = table.format();
    QList<int> boundaries = format.property(boundariesProperty).value<QList<int>>();
    if (boundaries.size() == table.columns() + 1)
        return boundaries;
    // A table the file did not give us (or a part of one, pasted): its widths as shown.
    boundaries = {0};
    const QList<QTextLength> widths = format.columnWidthConstraints();
    for (int c = 0; c < table.columns(); ++c) {
        const bool fixed = c < widths.size() && widths[c].type() == QTextLength::FixedLength;
        boundaries.append(boundaries.back() +
                          (fixed ? int(widths[c].rawValue() * twipsPerPixel) : defaultCellWidth));
    }
    return boundaries;
}

bool isEmpty(const QTextTableCell& cell)
{
    return cell.firstPosition() == cell.lastPosition();
}

void writeTable(const QTextTable& table, richtext::DocumentSink& sink, const WriteBlock& block,
                int depth)
{
    const QList<int> boundaries = boundariesOf(table);
    for (int r = 0; r < table.rows(); ++r) {
        TableRow row;
        row.depth = depth;
        bool ownFormat = false; // the row's format is from a cell of the row, not one above
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.column() != c)
                continue; // covered by the cell to its left
            const QTextCharFormat format = cell.format();
            if (format.hasProperty(missingProperty) && isEmpty(cell))
                continue;
            CellDefinition definition = format.property(cellProperty).value<CellDefinition>();
            if (row.cells.empty() || (!ownFormat && cell.row() == r)) {
                const int left = row.cells.empty() ? boundaries[c] : row.format.left;
                row.format = definition.row;
                row.format.left = left;
                ownFormat = cell.row() == r;
            }
            TableCell& written = definition.cell;
            written.right = boundaries[std::min(c + cell.columnSpan(), int(boundaries.size()) - 1)];
            written.horizontalMerge = Merge::None; // a span is one wider cell
            if (cell.row() != r) {
                // Covered from above: an empty cell merged into the one there.
                written.verticalMerge = Merge::Continue;
                richtext::ParagraphFormat empty;
                empty.tableDepth = depth;
                sink.endParagraph(empty);
            } else {
                written.verticalMerge = cell.rowSpan() > 1 ? Merge::First : Merge::None;
                writeItems(cell.begin(), sink, block, depth);
            }
            sink.endCell(depth);
            row.cells.push_back(written);
            c += cell.columnSpan() - 1;
        }
        if (!row.cells.empty())
            sink.endRow(row);
    }
}

void writeItems(QTextFrame::iterator it, richtext::DocumentSink& sink, const WriteBlock& block,
                int depth)
{
    for (; !it.atEnd(); ++it) {
        if (const QTextFrame* frame = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(frame))
                writeTable(*table, sink, block, depth + 1);
            else
                writeItems(frame->begin(), sink, block, depth);
            continue;
        }
        const QTextBlock current = it.currentBlock();
        if (current.length() == 1 && current.blockFormat().hasProperty(fillerProperty))
            continue;
        block(current, depth);
    }
}

} // namespace

void markAsFiller(const QTextBlock& block)
{
    QTextBlockFormat format = block.blockFormat();
    format.setProperty(fillerProperty, true);
    QTextCursor(block).setBlockFormat(format);
}

void writeFrame(const QTextFrame& frame, richtext::DocumentSink& sink, const WriteBlock& writeBlock)
{
    writeItems(frame.begin(), sink, writeBlock, 0);
}
