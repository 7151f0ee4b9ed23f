#pragma once

#include <QString>

class QTextBlock;

// Qt's text control and cursors look for the caret's line in the paragraph's own QTextLayout
// whenever the caret moves or is shown, and Qt empties that layout at each edit of the paragraph.
// A lookup in an emptied layout first analyses all of the paragraph's text again: over a second
// for a paragraph of 50 MB. A paragraph laid out in slices has no lines in that layout; given its
// text back, the layout answers at once that it has none.
//
// The text is kept here between edits, so that giving it back changes only what the edits
// changed, in memory already in use: where the system maps fresh memory slowly, as some virtual
// machines do, a new copy of 50 MB takes 300 ms.
class QtLineLookups
{
public:
    // The paragraph's text changed at `position`: `removed` characters gave way to `added`.
    void edited(int position, int removed, int added);
    // Gives the paragraph's own layout its text, unless it still has it.
    void ready(const QTextBlock& block);

private:
    QString m_text;
    // Whether m_text is the paragraph's text but for the characters between those kept at its
    // start and at its end since, and the paragraph's length now.
    bool m_known = false;
    int m_keptStart = 0;
    int m_keptEnd = 0;
    int m_length = 0;
    // Text that an input method is composing, which the layout's text holds at its place too.
    int m_composedAt = 0;
    int m_composedLength = 0;
};
