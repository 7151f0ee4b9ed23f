#pragma once

#include "Formats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <array>
#include <map>
#include <unordered_map>

// Our lists (richtext::List) as QTextLists in the editing area, and back. Each run of a list's
// items at one level, up to the next shallower item, is one QTextList, so Qt numbers them and a
// new item made with Enter counts on. A QTextList keeps the whole list it stands for, for saving.
// Qt 6.4 shows a bullet by depth, or a number in decimal, roman or letters between a prefix and a
// suffix, counted from 1. Any other label (a start past 1, a level text that shows several levels
// such as "1.4.", numbers in words or ordinals) goes in as text at the item's start, and the block
// keeps it so that saving leaves it out while the text still starts with it: the item stays in
// its list, but such a label no longer follows edits.

class QtListBuilder
{
public:
    // Puts the cursor's block, given `paragraph`'s format already, in its list.
    void place(QTextCursor& cursor, const richtext::ParagraphFormat& paragraph);

private:
    // The QTextLists of each list id by level, each the one its next item at that level joins.
    std::map<int, std::array<QTextList*, richtext::maxListLevels>> m_runs;
    richtext::ListNumbering m_numbering; // for the labels kept as text
};

// Reads back the lists of a document's blocks.
class QtListReader
{
public:
    // Sets the list and level of `paragraph` from the block's QTextList, if it has one.
    void read(const QTextBlock& block, richtext::ParagraphFormat& paragraph);

private:
    std::unordered_map<const QTextList*, richtext::Shared<richtext::List>> m_lists;
};

// How many characters at the block's start are its list label as text: not its own text.
qsizetype listLabelLength(const QTextBlock& block);
