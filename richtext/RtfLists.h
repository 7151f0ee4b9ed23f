#pragma once

#include "ControlWords.h"
#include "Lists.h"
#include "Shared.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace richtext {

// \ls0 is a valid list override (LibreOffice writes it).
inline constexpr int notInList = -1;
// The \listtable and \listoverridetable destinations, and the lists of the paragraphs that name
// an override of theirs (\lsN, \ilvlN). As in LibreOffice, counting is per \ls: each override
// is a list of its own, its id the \ls number.
class RtfListTable
{
public:
    // A word of the tables, read in the destination `in`; gives the destination the group
    // goes on in (\leveltext opens the level's text).
    Destination controlWord(Word word, int parameter, Destination in);
    // Text of the \leveltext being read, level numbers as characters 0-8.
    void levelText(char16_t c);

    // The list that override `number` names; empty for a list the tables lack.
    Shared<List> listOf(int number);

private:
    std::map<int, std::vector<ListLevel>> m_lists; // by \listid
    std::vector<ListLevel> m_levels;               // of the list being read
    std::map<int, int> m_overrides;                // \ls number -> \listid
    int m_listId = 0;
    std::map<int, Shared<List>> m_made; // by \ls number, made when a paragraph first names it
};

// \pn, the paragraph numbering of Word 6 and 95 (RTF 1.9.1, "Paragraph Numbering"): a
// bullet or a number with text before and after it, for the paragraphs up to the next \pard.
class RtfOldListNumbering
{
public:
    // \pn or a word inside it; gives the destination the group goes on in.
    Destination controlWord(const ControlWordInfo& info, int parameter);
    // Text of \pntxtb or \pntxta.
    void character(char16_t c);
    void endParagraphs() { m_list.reset(); } // \pard
    bool active() const { return m_list.has_value(); }
    // The list of the next paragraph, at level 0; empty for a continuing paragraph. The text
    // before and after the number holds at most maxLabelLength characters each.
    Shared<List> nextItem();

private:
    struct Numbering
    {
        bool continued = false; // \pnlvlcont: a further paragraph of an item, with no label
        bool bullet = false;
        int format = 0; // as ListLevel::format
        std::u16string before, after;
    };
    std::optional<Numbering> m_list;
    bool m_textBefore = false; // \pntxtb, not \pntxta
    int m_number = 0;          // the last number given
    Shared<List> m_item;       // the list of the last numbered paragraph
    int m_itemNumber = 0;      // and its number
    int m_lists = 0;           // lists made so far
};

// A label as written in \listtext or \pntext, for readers without a list table: a lone
// bullet glyph becomes U+2022. The caller keeps at most maxLabelLength characters of it.
std::u16string listTextLabel(std::u16string label);

} // namespace richtext
