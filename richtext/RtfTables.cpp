/*
 * Builds the row and cell definitions of RTF tables, one for each nesting depth, and makes rows
 * from them. controlWord sends each word to the definition for its depth. Cell words fill a
 * pending cell, and \cellx moves that cell into the row. A side word points the definition's
 * border pointer at the border that the following style, width and colour words set. row copies a
 * definition and fits it to the cells actually ended: it adds or drops cells, and widens
 * boundaries so that each cell has some width.
 */
#include "RtfTables.h"

#include <algorithm>

namespace richtext {

namespace {

// A cell's width when the file gives none, as Word's default of 1.25 inch.
constexpr int defaultCellWidth = 1800;
// Beyond Word's widest page (22 inches) many times over: damage.
constexpr int maxPosition = 31680 * 8;
// RTF \brdrwN: at most 75 (RTF 1.9.1, "Paragraph Borders"); Word reads up to 255.
constexpr int maxBorderWidth = 255;

} // namespace

RtfTableDefinitions::Definition& RtfTableDefinitions::at(int depth)
{
    // Depths below 1 use the first definition and depths above maxTableDepth use the last.
    return m_definitions[std::size_t(std::clamp(depth, 1, maxTableDepth) - 1)];
}

void RtfTableDefinitions::controlWord(TableWord word, int p, int depth, const RtfColorTable& colors)
{
    Definition& d = at(depth);
    RowFormat& row = d.row.format;
    auto border = [&](CellBorder& b) {
        // A side word resets its border to Single with no width or colour.
        b = {CellBorderStyle::Single, 0, std::nullopt}; // the style word that follows says which
        // Points into row.format or next; it is reset to null where next is replaced or the whole
        // definition is cleared.
        d.border = &b;
    };
    auto style = [&](CellBorderStyle s) {
        if (d.border)
            d.border->style = s;
    };
    switch (word) {
    case TableWord::RowDefaults:
        // \trowd clears cells, pending cell and border pointer alike.
        d = {};
        d.row.depth = std::clamp(depth, 1, maxTableDepth);
        return;
    case TableWord::RowLeft:
        // Kept within plus or minus 253440 twips.
        row.left = std::clamp(p, -maxPosition, maxPosition);
        return;
    case TableWord::RowGap:
        row.gap = std::max(p, 0);
        return;
    case TableWord::RowHeader:
        row.header = true;
        return;
    case TableWord::CellBoundary:
        d.next.right = std::clamp(p, -maxPosition, maxPosition);
        // The pending cell joins the row and a fresh one begins; the border pointer pointed into
        // the old one, so it is cleared.
        d.row.cells.push_back(std::exchange(d.next, {}));
        d.border = nullptr;
        return;
    case TableWord::CellBackground:
        d.next.background = colors.at(p);
        return;
    case TableWord::CellShading:
        d.next.shading = std::clamp(p, 0, 10000);
        return;
    case TableWord::CellBorderTop:
        return border(d.next.borders.top);
    case TableWord::CellBorderLeft:
        return border(d.next.borders.left);
    case TableWord::CellBorderBottom:
        return border(d.next.borders.bottom);
    case TableWord::CellBorderRight:
        return border(d.next.borders.right);
    case TableWord::RowBorderTop:
        return border(row.borders.top);
    case TableWord::RowBorderLeft:
        return border(row.borders.left);
    case TableWord::RowBorderBottom:
        return border(row.borders.bottom);
    case TableWord::RowBorderRight:
        return border(row.borders.right);
    case TableWord::RowBorderInside:
        // With no border selected, the style, width and colour words that follow are ignored.
        d.border = nullptr;
        return;
    case TableWord::BorderNone:
        return style(CellBorderStyle::None);
    case TableWord::BorderSingle:
        return style(CellBorderStyle::Single);
    case TableWord::BorderThick:
        return style(CellBorderStyle::Thick);
    case TableWord::BorderDouble:
        return style(CellBorderStyle::Double);
    case TableWord::BorderWidth:
        if (d.border)
            d.border->width = std::clamp(p, 0, maxBorderWidth);
        return;
    case TableWord::BorderColor:
        if (d.border)
            d.border->color = colors.at(p);
        return;
    case TableWord::CellTop:
        d.next.vertical = VerticalAlignment::Top;
        return;
    case TableWord::CellCenter:
        d.next.vertical = VerticalAlignment::Center;
        return;
    case TableWord::CellBottom:
        d.next.vertical = VerticalAlignment::Bottom;
        return;
    case TableWord::MergeFirst:
        d.next.horizontalMerge = Merge::First;
        return;
    case TableWord::Merge:
        d.next.horizontalMerge = Merge::Continue;
        return;
    case TableWord::VerticalMergeFirst:
        d.next.verticalMerge = Merge::First;
        return;
    case TableWord::VerticalMerge:
        d.next.verticalMerge = Merge::Continue;
        return;
    }
}

TableRow RtfTableDefinitions::row(int depth, std::size_t cells) const
{
    TableRow row = m_definitions[std::size_t(std::clamp(depth, 1, maxTableDepth) - 1)].row;
    // Set here because a definition sets its depth only at \trowd.
    row.depth = std::clamp(depth, 1, maxTableDepth);
    if (row.cells.size() > cells)
        row.cells.resize(cells);
    while (row.cells.size() < cells) {
        // Missing cells are 1800 wide after the previous boundary, e.g. left 0 and one cell at
        // 2000 with three cells ended gives 3800 and 5600.
        int left = row.cells.empty() ? row.format.left : row.cells.back().right;
        row.cells.push_back({});
        row.cells.back().right = left + defaultCellWidth;
    }
    // Boundaries only grow, or the cells would have no width.
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        int left = i == 0 ? row.format.left : row.cells[i - 1].right;
        // E.g. left 0 with boundaries 3000 then 2000: the second becomes 3001.
        row.cells[i].right = std::max(row.cells[i].right, left + 1);
    }
    return row;
}

} // namespace richtext
