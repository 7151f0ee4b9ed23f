// The choice of a table's column widths, as Qt's layout makes it from its cells' widest words.
#include "TableLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

namespace {

// The blocks of a cell, in order.
template <typename Visit>
void forEachBlock(const QTextTableCell& cell, const QTextDocument& document, Visit visit)
{
    for (QTextBlock block = document.findBlock(cell.firstPosition());
         block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
        visit(block);
}

} // namespace

void TableLayout::measure(const QTextTable& table, Cell& cell, const Paragraphs& paragraphs,
                          bool always) const
{
    if (!always && cell.wordsFit && cell.columnSpan == 1) {
        cell.narrowest = cell.narrowestAnywhere = -1;
        return;
    }
    double widest = 0, widestAnywhere = 0;
    forEachBlock(
        table.cellAt(cell.row, cell.column), *table.document(), [&](const QTextBlock& block) {
            if (table.document()->frameAt(block.position()) != &table)
                return; // in a table in the cell
            widest = std::max(widest, paragraphs.minimumWidth(block, false));
            if (m_wrapsAnywhere)
                widestAnywhere = std::max(widestAnywhere, paragraphs.minimumWidth(block, true));
        });
    for (const Nested& nested : cell.nested) {
        widest = std::max(widest, nested.layout->minimumWidth());
        widestAnywhere = std::max(widestAnywhere, nested.layout->minimumWidth());
    }
    cell.narrowest = inQtSteps(widest);
    cell.narrowestAnywhere = inQtSteps(widestAnywhere);
    // Measuring a paragraph with pictures lays out its own layout: in its width again.
    layOutCell(table, cell, paragraphs);
}

bool TableLayout::setColumns(const QTextTable& table, bool anywhere)
{
    // No column narrower than its cells' widest words, a cell over several shares its own.
    std::vector<double> minimum(std::size_t(m_columns), 1);
    for (int column = 0; column < m_columns; ++column) {
        for (int row = 0; row < m_rows; ++row) {
            const Cell& cell =
                m_cells[std::size_t(m_cellAtPlace[std::size_t(row * m_columns + column)])];
            if (cell.columnSpan > 1 && column != cell.column)
                continue;
            const double narrowest = anywhere ? cell.narrowestAnywhere : cell.narrowest;
            if (narrowest < 0)
                continue;
            double share = narrowest + cell.padding.left + cell.padding.right;
            for (int n = 0; n < cell.columnSpan; ++n) {
                double& width = minimum[std::size_t(column + n)];
                width = qtCeiled(std::max(width, inQtSteps(share / (cell.columnSpan - n))));
                share -= width;
                if (share <= 0)
                    break;
            }
        }
    }
    const QList<QTextLength> constraints = table.format().columnWidthConstraints();
    m_widths.resize(std::size_t(m_columns));
    // Whole pixels, the error of each carried to the next.
    double error = 0;
    m_minimumWidth = m_left + m_right + (m_columns - 1) * m_gap;
    for (int i = 0; i < m_columns; ++i) {
        // Columns of other widths than fixed ones (in a table that Qt's layout is about to take
        // over) as narrow as their text.
        const bool fixedWidth =
            i < constraints.size() && constraints.at(i).type() == QTextLength::FixedLength;
        const double width = std::max(fixedWidth ? inQtSteps(constraints.at(i).rawValue()) : 0.0,
                                      minimum[std::size_t(i)]);
        m_minimumWidth += width;
        m_widths[std::size_t(i)] = qtRounded(width - error);
        error = m_widths[std::size_t(i)] - width;
    }
    m_columnX.resize(std::size_t(m_columns));
    m_columnX[0] = m_left;
    for (std::size_t i = 1; i < m_columnX.size(); ++i)
        m_columnX[i] = m_columnX[i - 1] + m_widths[i - 1] + m_gap;
    // With the spacing and the cells' borders at both ends.
    return m_columnX.back() + m_widths.back() - m_left + 2 * (m_spacing + m_cellBorder) <= m_room;
}

void TableLayout::chooseColumns(const QTextTable& table)
{
    // A table wider than its room has its words broken anywhere rather than widen it further.
    m_anywhere = !setColumns(table, false) && m_wrapsAnywhere;
    if (m_anywhere)
        setColumns(table, true);
}
