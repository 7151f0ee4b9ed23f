#pragma once

#include "RtfColorTable.h"
#include "Tables.h"

#include <array>
#include <cstdint>

namespace richtext {

// The row and cell properties of RTF tables (\trowd, \cellx, \clcbpat...), as the control-word
// table's character tells them apart.
enum class TableWord : char16_t
{
    RowDefaults, // \trowd
    RowLeft,
    RowGap,
    RowHeader,
    CellBoundary, // \cellx: the cell defined so far is complete
    CellBackground,
    CellShading,
    CellBorderTop,
    CellBorderLeft,
    CellBorderBottom,
    CellBorderRight,
    RowBorderTop,
    RowBorderLeft,
    RowBorderBottom,
    RowBorderRight,
    RowBorderInside, // \trbrdrh and \trbrdrv: kept by no cell, so not kept
    BorderNone,
    BorderSingle,
    BorderThick,
    BorderDouble,
    BorderWidth,
    BorderColor,
    CellTop,
    CellCenter,
    CellBottom,
    MergeFirst,
    Merge,
    VerticalMergeFirst,
    VerticalMerge,
};

// The definitions of the rows being read, one for each depth: Word and LibreOffice write a
// row's properties before its cells, other writers only before \row, and nested rows carry
// theirs in {\*\nesttableprops} before \nestrow. A definition holds until the next \trowd.
class RtfTableDefinitions
{
public:
    void controlWord(TableWord word, int parameter, int depth, const RtfColorTable& colors);
    // The row at depth as defined, with exactly `cells` cells: a row that ends more cells than
    // it defines gets boundaries for the rest, one that ends fewer keeps only those.
    TableRow row(int depth, std::size_t cells) const;

private:
    struct Definition
    {
        TableRow row;
        TableCell next;               // the cell that the next \cellx completes
        CellBorder* border = nullptr; // what \brdrs, \brdrw... set, in row or next
    };
    Definition& at(int depth);

    std::array<Definition, maxTableDepth> m_definitions;
};

} // namespace richtext
