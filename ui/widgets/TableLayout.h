#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTextFrame>
#include <QTextOption>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QTextBlock;
class QTextDocument;
class QTextTable;
class QTextTableCell;

// Qt's layouts keep sizes in steps of 1/64 pixel, cut toward zero.
inline double inQtSteps(double x)
{
    return std::trunc(x * 64) / 64;
}
// Some sizes Qt's layout rounds to whole pixels, or up to them.
inline double qtRounded(double x)
{
    return std::floor(inQtSteps(x) + 0.5);
}
inline double qtCeiled(double x)
{
    return std::ceil(inQtSteps(x));
}

// The places of a table's cells and of their paragraphs, worked out as Qt's own layout does for
// the tables that the editor reads from RTF (collapsed borders, each cell's half of a border as
// its padding, no spacing) and for those of web pages with separate borders and spacing: columns
// of fixed widths that grow to hold a cell's widest word, in percent, or of none, sharing the room
// as Qt's layout shares it.
// Places are from the table's top left, in Qt's steps of 1/64 pixel and its roundings, so that
// the text sits where Qt's layout puts it.
class TableLayout
{
public:
    // Whether this layout lays the table out, and the tables in its cells; tables of other kinds
    // (with borders of other styles, tables in columns of no set width) are left to Qt's layout.
    static bool laysOut(const QTextTable& table);

    // The width that Qt's layout gives a table in the document's frame of `width`: its own,
    // fixed or in percent of the frame's, or the frame's. A table in a cell has the cell's.
    static double widthIn(const QTextTable& table, double width);

    TableLayout();
    ~TableLayout();
    TableLayout(TableLayout&&) noexcept;
    TableLayout& operator=(TableLayout&&) noexcept;

    // What the layout asks of the document's layout about a cell's paragraphs.
    struct Paragraphs
    {
        // The narrowest the paragraph can be laid out in, its margins included, breaking lines
        // at word boundaries or, with `anywhere`, anywhere; and the widest it is with no breaks
        // but its own.
        struct Widths
        {
            double narrowest, widest;
        };
        std::function<Widths(const QTextBlock&, bool anywhere)> widths;
        // Lays the paragraph out in the width: the height of its lines, and whether each ends
        // at a space or a line break and is no wider than the width, so that its words fit.
        struct Laid
        {
            double height;
            bool wordsFit;
        };
        std::function<Laid(const QTextBlock&, double width)> layOut;
    };
    // `width` is the table's (see widthIn); `wrap` the document's wrap mode.
    void layOut(const QTextTable& table, double width, QTextOption::WrapMode wrap,
                const Paragraphs& paragraphs);
    // Lays out again only the cells of the text from `from` to `to`, which an edit changed, and
    // moves the rows below them; false where the change moves the columns or changes the grid,
    // and the whole table must be laid out again.
    bool layOutAgain(const QTextTable& table, int from, int to, const Paragraphs& paragraphs);

    QSizeF size() const { return m_size; }
    // How far right of a room's left edge the table sits, aligned in the room as wide as given.
    double alignedIn(double room) const;
    // Where a paragraph of the table's layout sits, in a table in a cell too.
    QPointF placeOf(const QTextTable& table, const QTextBlock& block) const;
    // A table in one of the table's cells (at any depth): its layout and where it sits; null
    // where it is not laid out.
    const TableLayout* nestedLayout(const QTextTable& table, const QTextTable& nested,
                                    QPointF* origin) const;
    // The tables directly in a cell, in their order: each with its layout and its place.
    struct Nested
    {
        const QTextTable* table;
        QPointF place; // from the cell's content origin
        std::unique_ptr<TableLayout> layout;
    };
    const std::vector<Nested>& nestedIn(const QTextTableCell& cell) const;
    // The narrowest the table can be, as Qt counts it for the cell it is in.
    double minimumWidth() const { return m_minimumWidth; }
    // Where the cell's first paragraph starts.
    QPointF contentOrigin(const QTextTableCell& cell) const;
    // The top-left place in the grid of the cell that covers a place.
    std::pair<int, int> cornerOf(int row, int column) const;
    // The position at a point inside the table's rectangle; -1 for an exact hit on no text.
    int hitTest(const QTextTable& table, QPointF point, Qt::HitTestAccuracy accuracy) const;
    // The table's background and its own border, where its borders are separate, the table's top
    // left at `origin`.
    void drawFrame(QPainter& painter, const QTextTable& table, QPointF origin) const;
    // The background and borders of the cell whose top-left place in the grid is `row` and
    // `column`, the table's top left at `origin`.
    void drawCell(QPainter& painter, const QTextTable& table, int row, int column,
                  QPointF origin) const;
    // The rows that a clip's band from `top` to `bottom` reaches, from the first to before the
    // last given.
    std::pair<int, int> rowsBetween(double top, double bottom) const;

private:
    struct Padding
    {
        double left, top, right, bottom;
    };
    // What is kept of each cell, so that an edit lays out only the cells it changed.
    struct Cell
    {
        int row, column, rowSpan, columnSpan;
        Padding padding;
        double borders[4];   // its own: top, right, bottom and left
        bool middle, bottom; // aligned vertically
        // Its paragraphs' minimum widths, breaking at words or anywhere; -1 where not measured,
        // as a cell of one column whose words fit in it needs no more width.
        double narrowest = -1, narrowestAnywhere = -1;
        double widest = -1; // of its paragraphs unbroken; -1 where it has none or not measured
        bool wordsFit = false;
        double height = 0; // of its paragraphs and tables
        double offset = 0; // down from its row's top, as it is aligned
        // Of each of its paragraphs, by their numbers from its first, from its content origin.
        std::vector<QPointF> places;
        std::vector<Nested> nested;
    };
    const Cell& cellOf(const QTextTableCell& cell) const;
    const Cell& cellAt(int row, int column) const;
    // The cell's rectangle, its borders' middles around it.
    QRectF rectOf(const Cell& cell) const;
    // The cell beside a cell's edge; -1 at the table's edge.
    int besideOf(const Cell& cell, int edge) const;
    // The width of the border on a cell's edge, as collapsed with the cells beside it.
    double collapsedBorder(const Cell& cell, int edge) const;
    Padding paddingOf(const QTextTable& table, const QTextTableCell& cell, const Cell& kept) const;
    // Measures the cell's minimum widths where its words may not fit its columns, or always, and
    // lays it out again in its width.
    void measure(const QTextTable& table, Cell& cell, const Paragraphs& paragraphs,
                 bool always) const;
    // The columns' widths, breaking words anywhere where the table does not fit otherwise.
    void chooseColumns(const QTextTable& table);
    // The columns' widths from the cells' minimum widths, and whether they fit in the room.
    bool setColumns(const QTextTable& table, bool anywhere);
    void layOutCell(const QTextTable& table, Cell& cell, const Paragraphs& paragraphs) const;
    // Whether the paragraph is an empty one that Qt hides in the table right after it.
    static bool hiddenBeforeTable(const QTextFrame::iterator& at);
    // The rows' heights and places, and the cells' vertical offsets, from the cells' heights.
    void placeRows();

    int m_rows = 0, m_columns = 0;
    double m_room = 0;              // for the columns
    bool m_wrapsAnywhere = false;   // the document's lines break anywhere where words do not fit
    bool m_anywhere = false;        // the table does not fit: its widest words break too
    bool m_collapsed = true;        // the cells' borders, or separate ones and spacing
    double m_cellBorder = 0;        // of each cell, where borders are separate
    double m_spacing = 0;           // between the cells and around them
    double m_gap = 0;               // between two columns or rows
    double m_left = 0;              // of the first column, the borders left of it included
    double m_top = 0;               // of the first row
    double m_bottom = 0;            // below the last row
    double m_right = 0;             // right of the last column
    std::vector<Cell> m_cells;      // in the order of their first places
    std::vector<int> m_cellAtPlace; // the cell of each grid place, row by row
    std::vector<double> m_widths, m_columnX, m_heights, m_rowY;
    double m_minimumWidth = 0;
    QTextOption::WrapMode m_wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QSizeF m_size;
};
