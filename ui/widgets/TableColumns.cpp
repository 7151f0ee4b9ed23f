// The choice of a table's column widths, as Qt's layout makes it from its cells' widest words.
#include "TableLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

// The blocks of a cell, in order.
template <typename Visit>
void forEachBlock(const QTextTableCell& cell, const QTextDocument& document, Visit visit)
{
    for (QTextBlock block = document.findBlock(cell.firstPosition());
         block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
        visit(block);
}

// Qt's products and quotients of sizes in its steps of 1/64, rounded to the nearest step.
std::int64_t stepsOf(double x)
{
    return std::llround(std::abs(x) * 64);
}
double signed64ths(std::int64_t steps, bool negative)
{
    return double(negative ? -steps : steps) / 64;
}
double qtTimes(double a, double b)
{
    return signed64ths((stepsOf(a) * stepsOf(b) + 32) >> 6, (a < 0) != (b < 0));
}
double qtDivided(double a, double b)
{
    if (stepsOf(b) == 0)
        return signed64ths(INT32_MAX, false);
    return signed64ths(((stepsOf(a) << 6) + (stepsOf(b) >> 1)) / stepsOf(b), (a < 0) != (b < 0));
}

QTextLength::Type typeOf(const QList<QTextLength>& constraints, int column)
{
    return column < constraints.size() ? constraints.at(column).type()
                                       : QTextLength::VariableLength;
}

} // namespace

void TableLayout::measure(const QTextTable& table, Cell& cell, const Paragraphs& paragraphs,
                          bool always) const
{
    // A cell of one fixed column whose words fit in it needs no more width.
    if (!always && cell.wordsFit && cell.columnSpan == 1 &&
        typeOf(table.format().columnWidthConstraints(), cell.column) == QTextLength::FixedLength) {
        cell.narrowest = cell.narrowestAnywhere = cell.widest = -1;
        return;
    }
    double narrowest = 0, narrowestAnywhere = 0, widest = 0;
    forEachBlock(table.cellAt(cell.row, cell.column), *table.document(),
                 [&](const QTextBlock& block) {
                     if (table.document()->frameAt(block.position()) != &table)
                         return; // in a table in the cell
                     const Paragraphs::Widths widths = paragraphs.widths(block, false);
                     narrowest = std::max(narrowest, widths.narrowest);
                     widest = std::max(widest, inQtSteps(widths.widest));
                     if (m_wrapsAnywhere)
                         narrowestAnywhere =
                             std::max(narrowestAnywhere, paragraphs.widths(block, true).narrowest);
                 });
    for (const Nested& nested : cell.nested) {
        narrowest = std::max(narrowest, nested.layout->minimumWidth());
        narrowestAnywhere = std::max(narrowestAnywhere, nested.layout->minimumWidth());
    }
    cell.narrowest = inQtSteps(narrowest);
    cell.narrowestAnywhere = inQtSteps(narrowestAnywhere);
    cell.widest = widest > 0 ? widest : -1;
    // Measuring a paragraph with pictures lays out its own layout: in its width again.
    layOutCell(table, cell, paragraphs);
}

bool TableLayout::setColumns(const QTextTable& table, bool anywhere)
{
    // No column narrower than its cells' widest words, nor, where its width is not set, wider
    // than their widest unbroken lines (-1 where none is known); a cell over several columns
    // shares its own out, in Qt's order.
    std::vector<double> minimum(std::size_t(m_columns), 1), maximum(std::size_t(m_columns), -1);
    for (int column = 0; column < m_columns; ++column) {
        for (int row = 0; row < m_rows; ++row) {
            const Cell& cell =
                m_cells[std::size_t(m_cellAtPlace[std::size_t(row * m_columns + column)])];
            if (cell.columnSpan > 1 && column != cell.column)
                continue;
            const double narrowest = anywhere ? cell.narrowestAnywhere : cell.narrowest;
            if (narrowest < 0)
                continue;
            const double padding = cell.padding.left + cell.padding.right;
            double share = narrowest + padding;
            for (int n = 0; n < cell.columnSpan; ++n) {
                double& width = minimum[std::size_t(column + n)];
                width = qtCeiled(std::max(width, inQtSteps(share / (cell.columnSpan - n))));
                share -= width;
                if (share <= 0)
                    break;
            }
            double most = maximum[std::size_t(column)];
            if (cell.widest >= 0)
                most = std::max(most, cell.widest + padding);
            if (most < 0)
                continue;
            most = qtCeiled(most);
            for (int n = 0; n < cell.columnSpan; ++n) {
                const std::size_t at = std::size_t(column + n);
                const double width = inQtSteps(most / (cell.columnSpan - n));
                maximum[at] = std::max(minimum[at], std::max(maximum[at], width));
                most -= maximum[at];
                if (most <= 0)
                    break;
            }
        }
    }
    // As Qt shares the room out: fixed columns at least as wide as their words; those in percent
    // of the whole room, within what the columns after them leave; others as narrow as their
    // words, then given what is left, up to their widest lines, and beyond them where the table
    // has a width of its own.
    const QList<QTextLength> constraints = table.format().columnWidthConstraints();
    std::vector<double> widths = minimum;
    double room = m_room - m_columns * m_gap - m_spacing;
    const double wholeRoom = room;
    double percent = 0;
    for (int i = 0; i < m_columns; ++i) {
        const std::size_t at = std::size_t(i);
        const QTextLength::Type type = typeOf(constraints, i);
        if (type == QTextLength::FixedLength)
            minimum[at] = widths[at] =
                std::max(inQtSteps(constraints.at(i).rawValue()), minimum[at]);
        if (type == QTextLength::PercentageLength)
            percent += inQtSteps(constraints.at(i).rawValue());
        else
            room -= widths[at];
    }
    double after = std::accumulate(minimum.begin(), minimum.end(), 0.0);
    m_minimumWidth = m_left + m_right + (m_columns - 1) * m_gap + after;
    const double inPercent = inQtSteps(qtTimes(wholeRoom, percent) / 100);
    for (int i = 0; i < m_columns; ++i) {
        const std::size_t at = std::size_t(i);
        after -= minimum[at];
        if (typeOf(constraints, i) != QTextLength::PercentageLength)
            continue;
        const double share =
            qtDivided(qtTimes(inPercent, inQtSteps(constraints.at(i).rawValue())), percent);
        const double most = room - after;
        widths[at] = share >= minimum[at] && most > minimum[at]
                         ? std::clamp(share, minimum[at], most)
                         : minimum[at];
        room -= widths[at];
    }
    std::vector<std::size_t> variable, bounded;
    for (int i = 0; i < m_columns; ++i) {
        if (typeOf(constraints, i) == QTextLength::VariableLength) {
            variable.push_back(std::size_t(i));
            if (maximum[std::size_t(i)] >= 0)
                bounded.push_back(std::size_t(i));
        }
    }
    if (!variable.empty() && room > 0) {
        for (double before = room; room > 0; before = room) {
            for (std::size_t k = 0; k < bounded.size(); ++k) {
                const std::size_t at = bounded[k];
                const double width = std::min(maximum[at] - widths[at],
                                              inQtSteps(room / double(bounded.size() - k)));
                widths[at] += width;
                room -= width;
            }
            if (room == before)
                break;
        }
        if (room > 0 && table.format().width().type() != QTextLength::VariableLength) {
            const double each = inQtSteps(room / double(variable.size()));
            for (std::size_t at : variable)
                widths[at] += each;
        }
    }
    // Whole pixels, the error of each carried to the next.
    m_widths.resize(std::size_t(m_columns));
    double error = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        m_widths[i] = qtRounded(widths[i] - error);
        error = m_widths[i] - widths[i];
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
