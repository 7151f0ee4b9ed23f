#pragma once

#include "Formats.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace richtext {

// A table is its rows in reading order; a row's cells hold paragraphs whose tableDepth is the
// row's depth (1 for a table in the body, 2 for a table in a cell of one, ...). Each row has its
// own cell boundaries, as RTF and Word keep them.

enum class CellBorderStyle : std::uint8_t
{
    None,
    Single,
    Thick,
    Double,
};

struct CellBorder
{
    CellBorderStyle style = CellBorderStyle::None;
    int width = 0;              // twips; 0: the reader's default (one pixel)
    std::optional<Color> color; // unset: automatic
    friend bool operator==(const CellBorder&, const CellBorder&) = default;
};

struct CellBorders
{
    CellBorder top, left, bottom, right;
    friend bool operator==(const CellBorders&, const CellBorders&) = default;
};

enum class VerticalAlignment : std::uint8_t
{
    Top,
    Center,
    Bottom,
};

enum class Merge : std::uint8_t
{
    None,
    First,    // \clmgf, \clvmgf: the first cell of merged ones
    Continue, // \clmrg, \clvmrg: covered by the cell before (left or above)
};

struct TableCell
{
    int right = 0; // RTF \cellx: the right boundary, twips from the margin
    std::optional<Color> background;
    int shading = 0; // RTF \clshdng, in hundredths of a percent
    CellBorders borders;
    VerticalAlignment vertical = VerticalAlignment::Top;
    Merge horizontalMerge = Merge::None;
    Merge verticalMerge = Merge::None;
    friend bool operator==(const TableCell&, const TableCell&) = default;
};

// What a row sets for all its cells.
struct RowFormat
{
    int left = 0;        // RTF \trleft: where the row starts
    int gap = 0;         // RTF \trgaph: half the space between cells' text
    bool header = false; // RTF \trhdr: repeated at the top of each page
    CellBorders borders; // RTF \trbrdrt... of the row's outer edges
    friend bool operator==(const RowFormat&, const RowFormat&) = default;
};

struct TableRow
{
    int depth = 1;
    RowFormat format;
    std::vector<TableCell> cells; // one for each cell the row ended
    friend bool operator==(const TableRow&, const TableRow&) = default;
};

// Deeper nesting than this is damage; the reader keeps such cells at this depth.
inline constexpr int maxTableDepth = 32;

} // namespace richtext
