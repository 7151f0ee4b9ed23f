#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace richtext {

// RTF 1.9.1, "List Levels": nine levels, \ilvl0 to \ilvl8.
inline constexpr int maxListLevels = 9;
// Labels are short: a longer one is damage, and a label is written again on every paragraph of
// its list. The bound holds for a label's text and for \pn's text before and after the number.
inline constexpr std::size_t maxLabelLength = 64;

// \levelnfc values that are not numbers.
inline constexpr int bulletFormat = 23;
inline constexpr int noNumberFormat = 255;

// One level of a list (RTF 1.9.1, "List Table").
struct ListLevel
{
    int format = 0; // \levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter,
                    // 23 bullet, 255 no number; other kinds count in decimal
    int startAt = 1;
    std::u16string text;     // \leveltext: its length, then text with level numbers as 0-8
    int leftIndent = 0;      // the level's \li, twips
    int firstLineIndent = 0; // its \fi
    friend bool operator==(const ListLevel&, const ListLevel&) = default;
};

// A list of the document, all maxListLevels levels of it. Paragraphs of one list share its
// numbering; lists are told apart by their id.
struct List
{
    using value_type = ListLevel;
    int id = 0;
    std::vector<ListLevel> levels;
    bool empty() const { return levels.empty(); }
    friend bool operator==(const List&, const List&) = default;
};

// A level that lists leave out: a bullet, as LibreOffice shows it.
ListLevel bulletLevel(int level);
// The list with `levels` first (bullets among them as bulletLevel() shows them) and bullets for
// the levels it leaves out.
List makeList(int id, std::vector<ListLevel> levels);

// A number as a list level of `format` shows it.
std::u16string formatNumber(int number, int format);

// Numbers the paragraphs of lists in reading order. As in LibreOffice, each list counts on
// across the paragraphs between its items, and deeper levels start again after a shallower
// item.
class ListNumbering
{
public:
    // Counts the next item of `list` at `level` and gives its label (no tab); empty for a
    // level that shows no label.
    std::u16string next(const List& list, int level);

private:
    std::map<int, std::vector<int>> m_counters; // by list id
};

struct ParagraphFormat;
// The label of the next paragraph as text shows it: the label and a tab, or nothing for a
// paragraph in no list or a level without a label.
std::u16string listLabel(ListNumbering& numbering, const ParagraphFormat& paragraph);

} // namespace richtext
