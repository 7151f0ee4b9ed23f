#pragma once

#include <optional>

class DocumentLayout;

// Up, Down, Home, End, Page Up and Page Down through paragraphs laid out in slices, whose lines
// Qt's own cursor movement does not see: it would take the caret over the whole paragraph.
struct CaretMove
{
    int position;
    double goalX; // the x that further moves up and down keep to
};

// Where the key takes the caret from `position`; nothing when neither the caret's paragraph nor
// the one the key goes into is laid out in slices, and Qt's movement is right. `goalX` is the x
// kept from the moves before, if any.
std::optional<CaretMove> caretMoveThroughSlices(const DocumentLayout& layout, int position, int key,
                                                std::optional<double> goalX, double pageHeight);
