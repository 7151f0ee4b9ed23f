#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTextOption>
#include <functional>
#include <utility>
#include <vector>

class QPainter;
class QTextBlock;
class QTextDocument;
class QTextTable;
class QTextTableCell;

// The places of a table's cells and of their paragraphs, worked out as Qt's own layout does for
// the tables that the editor reads from RTF: collapsed borders, each cell's half of a border as
// its padding, no spacing, columns of fixed widths that grow to hold a cell's widest word.
// Places are from the table's top left, in Qt's steps of 1/64 pixel and its roundings, so that
// the text sits where Qt's layout puts it.
class TableLayout
{
public:
    // Whether this layout lays the table out; tables of other kinds (pasted from web pages,
    // nested in cells, of widths in percent) are left to Qt's layout.
    static bool laysOut(const QTextTable& table);

    // What the layout asks of the document's layout about a cell's paragraphs.
    struct Paragraphs
    {
        // The narrowest the paragraph can be laid out in, its margins included, breaking lines
        // at word boundaries or, with `anywhere`, anywhere.
        std::function<double(const QTextBlock&, bool anywhere)> minimumWidth;
        // Lays the paragraph out in the width and gives its lines' height.
        std::function<double(const QTextBlock&, double width)> layOut;
    };
    // `width` is that of the frame the table sits in; `wrap` the document's wrap mode.
    void layOut(const QTextTable& table, double width, QTextOption::WrapMode wrap,
                const Paragraphs& paragraphs);

    QSizeF size() const { return m_size; }
    // Where a paragraph's layout sits, by its number counted from the table's first paragraph.
    QPointF placeOf(int paragraph) const { return m_places.at(std::size_t(paragraph)); }
    // Where the cell's first paragraph starts.
    QPointF contentOrigin(const QTextTable& table, const QTextTableCell& cell) const;
    // The cell's rectangle, its borders' middles around it.
    QRectF cellRect(const QTextTableCell& cell) const;
    // The position at a point inside the table's rectangle; -1 for an exact hit on no text.
    int hitTest(const QTextTable& table, QPointF point, Qt::HitTestAccuracy accuracy) const;
    // The cell's background and borders, the table's top left at `origin`.
    void drawCell(QPainter& painter, const QTextTable& table, const QTextTableCell& cell,
                  QPointF origin) const;
    // The rows that a clip's band from `top` to `bottom` reaches, from the first to before the
    // last given.
    std::pair<int, int> rowsBetween(double top, double bottom) const;

private:
    struct Padding
    {
        double left, top, right, bottom;
    };
    Padding paddingOf(const QTextTable& table, const QTextTableCell& cell) const;
    // The columns' widths, and whether they fit in `available`.
    bool setColumns(const QTextTable& table, double available, bool anywhere,
                    const Paragraphs& paragraphs);
    // Lays out the cell's paragraphs one below the other and gives their height; their places
    // are from the cell's content origin until that is known.
    double layOutCell(const QTextDocument& document, const QTextTableCell& cell, double width,
                      const Paragraphs& paragraphs);

    int m_firstBlock = 0; // the number of the table's first paragraph
    double m_left = 0;    // of the first column, the outer border's half included
    std::vector<double> m_widths, m_columnX, m_heights, m_rowY;
    std::vector<double> m_verticalOffsets; // of each grid place, row by row
    std::vector<QPointF> m_places;         // of each paragraph
    QSizeF m_size;
};
