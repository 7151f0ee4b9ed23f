#pragma once

#include "ControlWords.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace richtext {

// \ls0 is a valid list override (LibreOffice writes it).
inline constexpr int notInList = -1;
// RTF 1.9.1, "List Levels": nine levels, \ilvl0 to \ilvl8.
inline constexpr int maxListLevels = 9;
// Labels are short: a longer one is damage, and a label is written again on every paragraph of
// its list. The bound holds for a label's text and for \pn's text before and after the number.
inline constexpr std::size_t maxLabelLength = 64;

// One level of a \listtable list (RTF 1.9.1, "List Table").
struct ListLevel
{
    int format = 0; // \levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter,
                    // 23 bullet, 255 no number
    int startAt = 1;
    std::u16string text; // \leveltext: its length, then text with level numbers as 0-8
};

// The \listtable and \listoverridetable destinations, and the numbering of the paragraphs
// that name an override of theirs (\lsN, \ilvlN). As in LibreOffice, counting is per \ls and
// deeper levels start again.
class RtfListTable
{
public:
    // A word of the tables, read in the destination `in`; gives the destination the group
    // goes on in (\leveltext opens the level's text).
    Destination controlWord(Word word, int parameter, Destination in);
    // Text of the \leveltext being read, level numbers as characters 0-8.
    void levelText(char16_t c);

    // The levels of the list that override `number` names; null for a list the tables lack.
    const std::vector<ListLevel>* listOf(int number) const;
    // Counts the next paragraph of that list at `level` and gives its label, tab included.
    std::u16string nextLabel(int number, int level);

private:
    std::map<int, std::vector<ListLevel>> m_lists; // by \listid
    std::vector<ListLevel> m_levels;               // of the list being read
    std::map<int, int> m_overrides;                // \ls number -> \listid
    int m_listId = 0;
    std::map<int, std::vector<int>> m_counters; // by \ls number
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
    // The label of the next paragraph, tab included; empty for a continuing paragraph. The text
    // before and after the number holds at most maxLabelLength characters each.
    std::u16string nextLabel();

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
};

// A label as written in \listtext or \pntext, for readers without a list table: a lone
// bullet glyph becomes U+2022. The caller keeps at most maxLabelLength characters of it.
std::u16string listTextLabel(std::u16string label);

} // namespace richtext
