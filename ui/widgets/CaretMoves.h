#pragma once

#include <optional>
#include <utility>

class DocumentLayout;
class QTextBlock;

// Left, Right, Up, Down, Home, End, Page Up and Page Down, and Ctrl+Left and Ctrl+Right, through
// paragraphs laid out in slices.
// Qt's own cursor movement does not see their lines, and it analyses the whole paragraph's text
// again after each edit to step over a character.
struct CaretMove
{
    int position;
    double goalX; // the x that further moves up and down keep to
};

// Where the key takes the caret from `position`; nothing when neither the caret's paragraph nor
// the one the key goes into is laid out in slices, and Qt's movement is right. `goalX` is the x
// kept from the moves before, if any; `byWords` for the keys with Ctrl.
std::optional<CaretMove> caretMoveThroughSlices(const DocumentLayout& layout, int position, int key,
                                                bool byWords, std::optional<double> goalX,
                                                double pageHeight);

// Where a step over one character from `position` takes the caret, forward or back, a letter with
// its accents as one, reading only the text near it; -1 where Qt must decide: outside the
// paragraph's text, in right-to-left text, at a character longer than the text read.
int characterStep(const QTextBlock& block, int position, bool forward);
// The same for a step over a word, as Ctrl+Left and Ctrl+Right take it, reading the text near it,
// more where the word is long; -1 at the paragraph's ends and in right-to-left text.
int wordStep(const QTextBlock& block, int position, bool forward);
// The word that a double-click at the position selects, as Qt selects it, by its start and end;
// empty where there is none, as on the paragraph's last space.
std::pair<int, int> wordAt(const QTextBlock& block, int position);
